/*
 * Checks whether a stock's stored model files still agree with each other and with the quote
 * database. The result is a text naming the first file found out of line, or nothing. ecart_modele
 * is the entry point: with no parameter file there is no model to check. Otherwise it runs the
 * unit check, then reads the three files. ecart_fichiers_prevision then compares the parameter
 * file's day count and period with the dates file and the learning file. Last,
 * ecart_dates_cotations compares the dates file with the quotes of the recorded period.
 */
#include "forecast/model_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/text_trim.h"
#include "forecast/model_unit.h"
#include "forecast/text_lines.h"
#include "forecast/trading_days.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "base/date_text.h"
#include "base/number_text.h"

namespace kestrane::forecast {

namespace {

// An empty text is never counted as digits, so an empty field fails every check that uses this.
bool chiffres(std::string_view texte) {
    return !texte.empty() && std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value as the program writes it into its files: an optional minus, digits
// with at most one point, an optional exponent ("12.5", ".75", "-3", "1E-06").
bool texte_nombre_valide(std::string_view t) {
    // Trace of "-1E-06": the minus is dropped, leaving mantissa "1" and exponent "-06". The
    // exponent's sign is dropped and "06" is digits. With no point, the result is chiffres("1"),
    // true. A lone "-" becomes empty and fails.
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    const auto e = t.find_first_of("Ee");
    std::string_view mantisse = t.substr(0, e);
    if (e != std::string_view::npos) {
        std::string_view exposant = t.substr(e + 1);
        if (!exposant.empty() && (exposant.front() == '+' || exposant.front() == '-')) exposant.remove_prefix(1);
        if (!chiffres(exposant)) return false;
    }
    const auto point = mantisse.find('.');
    if (point == std::string_view::npos) return chiffres(mantisse);
    const std::string_view avant = mantisse.substr(0, point);
    const std::string_view apres = mantisse.substr(point + 1);
    // For "12.5", avant is "12" and apres is "5". ".75" passes through the empty-avant case, while
    // "12." fails because apres is empty. With a point, the value of the whole text, sign
    // included, must also parse to a finite number.
    return (avant.empty() || chiffres(avant)) && chiffres(apres) && std::isfinite(base::valeur_nombre(t));
}

std::string nom(std::string_view code, const char* extension) { return std::string(code) + extension; }

std::string ligne(const std::vector<std::string>& lignes, std::size_t numero) {
    // numero counts from 1. A line past the end reads as empty text, which then fails the check
    // that uses it.
    return numero <= lignes.size() ? std::string(base::sans_blancs(lignes[numero - 1])) : std::string();
}

// yyyymmdd of a line of the dates file written as its eight digits.
std::optional<std::int32_t> date_ligne(const std::string& texte) {
    const std::string t = std::string(base::sans_blancs(texte));
    // Exactly eight digits are required, so a seven-digit line or one carrying a sign is refused
    // before conversion.
    if (t.size() != 8 || !chiffres(t)) return std::nullopt;
    return base::DateAMJ_de(base::valeur_nombre(t));
}

std::int32_t amj(const std::string& jma) {
    // Turns a period bound from the parameter file into an integer, so it can be compared with the
    // values read from the dates file.
    return static_cast<std::int32_t>(base::valeur_entiere(base::DateJMA_vers_AMJ(jma)));
}

}  // namespace

std::optional<std::string> ecart_fichiers_prevision(const std::vector<std::string>& parametres,
                                                    const std::vector<std::string>& dates,
                                                    const std::vector<std::string>& apprentissage,
                                                    std::string_view code) {
    const std::string vlm = nom(code, ".vlm");
    const std::string compte = ligne(parametres, 1);
    // The count must be one to four digits, at least 1 and at most the capacity of the trading-day
    // arrays. The length limit also keeps valeur_entiere from seeing long digit runs.
    if (!chiffres(compte) || compte.size() > 4 || base::valeur_entiere(compte) < 1 ||
        static_cast<std::size_t>(base::valeur_entiere(compte)) > SeriesJours::kCapacite) {
        return vlm + " : nombre de jours illisible";
    }
    const auto n = static_cast<std::size_t>(base::valeur_entiere(compte));
    const std::string debut = ligne(parametres, 2);
    const std::string fin = ligne(parametres, 3);
    // Date_valide runs first, so amj only converts texts already accepted. An end earlier than the
    // start is refused.
    if (!base::Date_valide(debut) || !base::Date_valide(fin) || amj(fin) < amj(debut)) {
        return vlm + " : période illisible";
    }

    const std::string tim = nom(code, ".tim");
    if (dates.size() != n) {
        return tim + " : " + std::to_string(dates.size()) + " dates pour " + std::to_string(n) + " jours";
    }
    // precedente starts at 0, below any date, so the first line only has to be a date. Each later
    // line must be strictly later, so a repeated day is refused too.
    std::int32_t precedente = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto date = date_ligne(dates[i]);
        if (!date) return tim + " : la ligne " + std::to_string(i + 1) + " n'est pas une date";
        if (*date <= precedente) return tim + " : dates dans le désordre à la ligne " + std::to_string(i + 1);
        precedente = *date;
    }
    // n is at least 1 and every line passed date_ligne, so front() exists and holds a value.
    // precedente now holds the last date.
    const std::int32_t premiere = *date_ligne(dates.front());
    if (premiere < amj(debut) || precedente > amj(fin)) return tim + " : dates hors de la période enregistrée";

    const std::string dat = nom(code, ".dat");
    // The learning file may hold more lines than days, such as forecasts appended after the
    // closes, but never fewer. Every line, forecasts included, must be a number.
    if (apprentissage.size() < n) {
        return dat + " : " + std::to_string(apprentissage.size()) + " cours pour " + std::to_string(n) + " jours";
    }
    for (std::size_t i = 0; i < apprentissage.size(); ++i) {
        if (!texte_nombre_valide(base::sans_blancs(apprentissage[i]))) {
            return dat + " : la ligne " + std::to_string(i + 1) + " n'est pas un cours";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ecart_dates_cotations(const std::filesystem::path& dossier_application,
                                                 std::string_view code, const std::vector<std::string>& parametres,
                                                 const std::vector<std::string>& dates) {
    const auto base = quotes::chemin_cotations(dossier_application, code);
    // With no quote base, or a read that fails, there is nothing to compare, and this is not
    // treated as a discrepancy.
    if (!base || !quotes::Fichier_present(*base)) return std::nullopt;
    auto lues = quotes::lit_cotations_periode(dossier_application, code, amj(ligne(parametres, 2)),
                                              amj(ligne(parametres, 3)), quotes::Ordre::Croissant);
    if (!lues) return std::nullopt;
    const auto& cotations = lues.valeur();
    // The learning data keep the newest days when the period is longer than the arrays.
    const std::size_t garde = std::min(cotations.size(), SeriesJours::kCapacite);
    // When the period has more quotes than kCapacite, the dates file must hold the last kCapacite
    // of them, so dates[i] is compared with cotations[size - garde + i]. A count mismatch fails
    // before any comparison, and an unreadable date never equals a quote's date.
    bool egales = garde == dates.size();
    for (std::size_t i = 0; egales && i < garde; ++i) {
        egales = date_ligne(dates[i]) == cotations[cotations.size() - garde + i].DateAMJ;
    }
    if (egales) return std::nullopt;
    return nom(code, ".tim") + " : dates différentes des cotations de la période";
}

std::optional<std::string> ecart_modele(const std::filesystem::path& dossier_application, std::string_view code,
                                        const FichiersAction& fichiers) {
    // No parameter file means no model, so there is nothing to check.
    if (!quotes::Fichier_present(fichiers.parametres)) return std::nullopt;
    // The unit check runs before any line is read, and its result names the file concerned.
    if (const auto hors = fichier_hors_unite(fichiers)) {
        return *hors + " ne correspond plus au modèle enregistré";
    }
    const auto parametres = lit_lignes_existantes(fichiers.parametres);
    const auto dates = lit_lignes_existantes(fichiers.dates);
    const auto apprentissage = lit_lignes_existantes(fichiers.apprentissage);
    if (!parametres) return fichiers.parametres.filename().string() + " illisible";
    if (!dates) return fichiers.dates.filename().string() + " illisible";
    if (!apprentissage) return fichiers.apprentissage.filename().string() + " illisible";
    // The first discrepancy among the files ends the check. The quote comparison runs only when
    // the files agree, so its amj calls get a period already validated.
    if (auto ecart = ecart_fichiers_prevision(*parametres, *dates, *apprentissage, code)) return ecart;
    return ecart_dates_cotations(dossier_application, code, *parametres, *dates);
}

}  // namespace kestrane::forecast
