/*
 * Reads and writes the seven-line quote text format. lit_cotations_texte splits the text into
 * lines, takes each line's leading number into a group of seven, and once a group is full checks
 * that every line began with a number, rounds the whole-number fields with entier, checks division
 * and volume and makes a row through cotation_depuis. Any failure drops every row already read and
 * reports a line and reason. texte_cotations writes rows back in the field order the reader
 * expects.
 */
#include "setup/quote_text_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "base/file_read.h"
#include "base/leading_number.h"
#include "setup/startup_configuration.h"
#include "base/number_text.h"

namespace kestrane::setup {
namespace {

constexpr std::size_t kLignesParJour = 7;

// Rounded to the nearest whole number, halves to even; 0 when out of range.
std::int64_t entier(double valeur) {
    const double arrondi = std::nearbyint(valeur);
    // Keeps the cast within the int64 range; NaN fails both comparisons and also gives 0.
    if (!(arrondi > -9.0e18 && arrondi < 9.0e18)) return 0;
    return static_cast<std::int64_t>(arrondi);
}

// A line that starts, after blanks, with a number: digits, or a point then a digit.
bool commence_par_un_nombre(std::string_view ligne) {
    std::size_t i = ligne.find_first_not_of(" \t");
    if (i == std::string_view::npos) return false;
    // One sign, then an optional point, must be followed by a digit: " -.5" qualifies, "-", "."
    // and "x3" do not.
    if (ligne[i] == '-' || ligne[i] == '+') ++i;
    if (i < ligne.size() && ligne[i] == '.') ++i;
    return i < ligne.size() && ligne[i] >= '0' && ligne[i] <= '9';
}

// Index k names line k of a group, in the order the file gives them.
constexpr const char* kNomsLignes[kLignesParJour] = {"date",      "division",      "premier cours", "plus bas",
                                                     "plus haut", "dernier cours", "volume"};

}  // namespace

std::optional<quotes::Cotation> cotation_depuis(const JourTexte& jour) {
    using namespace std::chrono;
    // Restricts the year to four digits; e.g. 12341301 splits into year 1234, month 13, day 1,
    // which ok() refuses.
    if (jour.DateAMJ < 10000101 || jour.DateAMJ > 99991231) return std::nullopt;
    const year_month_day date{year{static_cast<int>(jour.DateAMJ / 10000)},
                              month{static_cast<unsigned>(jour.DateAMJ / 100 % 100)},
                              day{static_cast<unsigned>(jour.DateAMJ % 100)}};
    if (!date.ok()) return std::nullopt;
    // The function is public and JourTexte holds the division as int64, so the narrowing cast
    // below needs this bound.
    if (jour.Division < std::numeric_limits<std::int32_t>::min() ||
        jour.Division > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    quotes::Cotation cotation;
    cotation.DateAMJ = static_cast<std::int32_t>(jour.DateAMJ);
    cotation.DateJMA = date_jma(date);
    cotation.PremierCours = jour.PremierCours;
    cotation.PlusHaut = jour.PlusHaut;
    cotation.PlusBas = jour.PlusBas;
    cotation.dernierCours = jour.dernierCours;
    cotation.Volume = jour.Volume;
    cotation.Division = static_cast<std::int32_t>(jour.Division);
    return cotation;
}

LectureTexte lit_cotations_texte(std::string_view contenu) {
    LectureTexte lecture;
    // Every failure clears the rows read so far: a caller gets all days or none.
    const auto echec = [&](std::size_t ligne, std::string raison) {
        lecture.cotations.clear();
        lecture.ligne = ligne;
        lecture.raison = std::move(raison);
        return std::move(lecture);
    };
    if (contenu.size() > base::kTailleMaxFichierLu) return echec(0, "fichier trop gros");
    std::array<double, kLignesParJour> valeurs{};
    std::array<bool, kLignesParJour> lisibles{};
    std::size_t rang = 0;
    std::size_t numero = 0;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        // Lines end in CR LF, LF or a lone CR (older editors).
        auto fin = contenu.find_first_of("\r\n", debut);
        if (fin == std::string_view::npos) fin = contenu.size();
        const std::string_view ligne = contenu.substr(debut, fin - debut);
        // CR followed by LF ends one line, not two; fin then points at the LF, which debut = fin +
        // 1 skips.
        if (fin + 1 < contenu.size() && contenu[fin] == '\r' && contenu[fin + 1] == '\n') ++fin;
        ++numero;
        if (ligne.size() > kLongueurMaxLigneTexte) return echec(numero, "ligne trop longue");
        // rang is the line's position within the current group; both arrays are reused for every
        // group.
        lisibles[rang] = commence_par_un_nombre(ligne);
        valeurs[rang++] = base::nombre_en_tete(ligne);
        debut = fin + 1;
        // Lines of a last group shorter than seven are read but never become a day.
        if (rang < kLignesParJour) continue;
        rang = 0;
        // First line of the group: after the second group's volume line numero is 14, so premiere
        // is 8 and the volume line is reported as 14.
        const std::size_t premiere = numero - kLignesParJour + 1;
        for (std::size_t k = 0; k < kLignesParJour; ++k) {
            // The first unreadable line is reported, not the line that completed the group.
            if (!lisibles[k]) return echec(premiere + k, std::string(kNomsLignes[k]) + " : pas un nombre");
        }
        const JourTexte jour{entier(valeurs[0]), entier(valeurs[1]), valeurs[2],        valeurs[3],
                             valeurs[4],         valeurs[5],         entier(valeurs[6])};
        if (jour.Division < 0 || jour.Division > std::numeric_limits<std::int32_t>::max()) {
            return echec(premiere + 1, "division incorrecte");
        }
        // quotes::kVolumeInconnu itself passes, as a traded day of unknown volume.
        if (jour.Volume < quotes::kVolumeInconnu) return echec(premiere + 6, "volume négatif");
        const auto cotation = cotation_depuis(jour);
        if (!cotation) return echec(premiere, "date incorrecte (aaaammjj)");
        lecture.cotations.push_back(*cotation);
    }
    // Replacing a history with nothing is never what the file meant.
    if (lecture.cotations.empty()) return echec(0, "aucune séance complète (sept lignes par séance)");
    return lecture;
}

std::string texte_cotations(std::vector<quotes::Cotation> cotations) {
    // Sorts the by-value copy, newest first; the caller's vector is untouched.
    std::sort(cotations.begin(), cotations.end(),
              [](const quotes::Cotation& a, const quotes::Cotation& b) { return a.DateAMJ > b.DateAMJ; });
    std::string texte;
    for (const auto& c : cotations) {
        // Same field order as kNomsLignes, low before high, so the reader takes the lines back in
        // place.
        for (const std::string& ligne :
             {base::texte_nombre(c.DateAMJ), base::texte_nombre(c.Division), base::texte_nombre(c.PremierCours),
              base::texte_nombre(c.PlusBas), base::texte_nombre(c.PlusHaut), base::texte_nombre(c.dernierCours),
              base::texte_nombre(c.Volume)}) {
            texte += ligne;
            texte += "\r\n";
        }
    }
    return texte;
}

}  // namespace kestrane::setup
