/*
 * Turns CSV text in a given format into trading days. lit_cotations_csv checks that the format has
 * date and close columns and splits the text into non-blank lines. It skips the header and feeds
 * each line to a Lecteur, which either appends one quote with its ChampsDonnes to the shared
 * LectureCsv or records one problem for that line. Finally the quotes are sorted by date, each
 * ChampsDonnes moving with its quote.
 */
#include "setup/csv_quotes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "base/text_trim.h"
#include "setup/csv_fields.h"
#include "setup/csv_values.h"
#include "base/date_text.h"

namespace kestrane::setup {
namespace {

// Progress is reported before lines whose index is a multiple of 256. With a header, the first
// call therefore comes at line index 256.
constexpr std::size_t kPasSuivi = 256;
// Beyond this, a file is not worth listing line by line.
constexpr std::size_t kProblemesMax = 100;

std::string cite(std::string_view champ) {
    std::string court(champ.substr(0, 40));
    return "« " + court + " »";
}

// Reads data lines one at a time into one LectureCsv and remembers each accepted date with its
// line. One reader must therefore see every line of a file for duplicate dates to be caught.
class Lecteur {
public:
    Lecteur(const FormatCsv& format, LectureCsv& sortie) : format_(format), sortie_(sortie) {
        // ClotureAjustee is not among these roles, so a column given that role is never read.
        for (RoleColonne r : {RoleColonne::Date, RoleColonne::Ouverture, RoleColonne::PlusHaut, RoleColonne::PlusBas,
                              RoleColonne::Cloture, RoleColonne::Volume, RoleColonne::Division}) {
            colonnes_[r] = colonne_du_role(format, r);
        }
        // The columns a line must reach; empty fields after them may be left out.
        for (std::size_t i = 0; i < format.roles.size(); ++i) {
            // utiles_ ends as one past the last used column: roles {Date, Cloture, Ignoree} give
            // 2.
            if (format.roles[i] != RoleColonne::Ignoree) utiles_ = i + 1;
        }
    }

    void ligne(const LigneCsv& ligne) {
        if (ligne.texte.size() > kLongueurMaxLigneCsv) return probleme(ligne.numero, "ligne trop longue");
        const auto champs = champs_csv(ligne.texte, format_.separateur);
        // A line must reach every used column and may have at most one field beyond the roles.
        // With roles {Date, Cloture, Ignoree}, 2 to 4 fields pass.
        if (champs.size() < utiles_ || champs.size() > format_.roles.size() + 1) {
            return probleme(ligne.numero, std::to_string(champs.size()) + " champs au lieu de " +
                                              std::to_string(format_.roles.size()));
        }
        const auto champ = [&](RoleColonne r) -> std::optional<std::string_view> {
            const auto c = colonnes_[r];
            if (!c || *c >= champs.size()) return std::nullopt;
            return std::string_view(champs[*c]);
        };
        quotes::Cotation cotation;
        // Always holds a value: a Lecteur exists only when a date column does, and the field count
        // check makes the line reach it. The same holds for the close.
        const std::string_view texte_date = *champ(RoleColonne::Date);
        const auto date = lit_date_csv(texte_date, format_.ordre_date);
        if (!date) return probleme(ligne.numero, "date illisible " + cite(texte_date));
        cotation.DateAMJ = *date;
        cotation.DateJMA = base::DateAMJ_vers_JMA(*date);

        ChampsDonnes donnes;
        const std::string_view texte_cloture = *champ(RoleColonne::Cloture);
        // prix has already recorded the problem when it gives nothing, so the line is just
        // dropped.
        const auto cloture = prix(ligne.numero, "clôture", texte_cloture);
        if (!cloture) return;
        if (*cloture == 0.0) return probleme(ligne.numero, "clôture nulle " + cite(texte_cloture));
        cotation.dernierCours = *cloture;
        // A missing open, high or low is the close.
        for (auto [role, cible, donne, nom] :
             {std::tuple{RoleColonne::Ouverture, &cotation.PremierCours, &donnes.ouverture, "ouverture"},
              std::tuple{RoleColonne::PlusHaut, &cotation.PlusHaut, &donnes.haut, "plus haut"},
              std::tuple{RoleColonne::PlusBas, &cotation.PlusBas, &donnes.bas, "plus bas"}}) {
            const auto texte = champ(role);
            if (!texte || base::sans_blancs(*texte).empty()) {
                *cible = *cloture;
                *donne = false;
                continue;
            }
            const auto valeur = prix(ligne.numero, nom, *texte);
            if (!valeur) return;
            *cible = *valeur;
        }
        // Checked after defaults are filled in. With high blank, low 12 and close 10, the high
        // becomes 10, and the message quotes the close's text as the high.
        if (cotation.PlusHaut < cotation.PlusBas) {
            // A high or low the line leaves out is its close: quote that field.
            const auto donne = [&](RoleColonne r) {
                const auto texte = champ(r);
                return texte && !base::sans_blancs(*texte).empty() ? *texte : texte_cloture;
            };
            return probleme(ligne.numero, "plus haut " + cite(donne(RoleColonne::PlusHaut)) +
                                              " inférieur au plus bas " + cite(donne(RoleColonne::PlusBas)));
        }
        cotation.Volume = quotes::kVolumeInconnu;
        donnes.volume = false;
        if (const auto texte = champ(RoleColonne::Volume); texte && !base::sans_blancs(*texte).empty()) {
            const auto volume = lit_nombre_csv(*texte, format_.decimale);
            if (!volume) return probleme(ligne.numero, "volume non numérique " + cite(*texte));
            if (*volume < 0) return probleme(ligne.numero, "volume négatif " + cite(*texte));
            // The bound keeps llround within int64_t. A fractional volume is rounded, 12.5
            // becoming 13.
            if (*volume > 9.0e15) return probleme(ligne.numero, "volume trop grand " + cite(*texte));
            cotation.Volume = static_cast<std::int64_t>(std::llround(*volume));
            donnes.volume = true;
        }
        donnes.division = false;
        if (const auto texte = champ(RoleColonne::Division); texte && !base::sans_blancs(*texte).empty()) {
            const auto division = lit_nombre_csv(*texte, format_.decimale);
            // Only whole numbers from 1 to 1000000 pass: with decimale '.', "2" and "2.0" are
            // taken while "2.5" and "0" are refused.
            if (!division || *division < 1 || *division > 1.0e6 || *division != std::floor(*division)) {
                return probleme(ligne.numero, "division non entière " + cite(*texte));
            }
            cotation.Division = static_cast<std::int32_t>(*division);
            donnes.division = true;
        }
        // The date is recorded only once the line is otherwise valid. The first good line for a
        // date is kept, and a later one is told that line's number.
        if (const auto [it, nouveau] = lignes_des_dates_.emplace(cotation.DateAMJ, ligne.numero); !nouveau) {
            return probleme(ligne.numero,
                            "date en double " + cite(texte_date) + " (déjà ligne " + std::to_string(it->second) + ")");
        }
        sortie_.cotations.push_back(std::move(cotation));
        sortie_.donnes.push_back(donnes);
    }

private:
    // A price of the line, or nothing after a problem naming its field.
    std::optional<double> prix(std::size_t ligne, std::string_view nom, std::string_view texte) {
        const auto v = lit_nombre_csv(texte, format_.decimale);
        if (!v) {
            probleme(ligne, std::string(nom) + " non numérique " + cite(texte));
            return std::nullopt;
        }
        if (*v < 0) {
            probleme(ligne, std::string(nom) + " : prix négatif " + cite(texte));
            return std::nullopt;
        }
        return v;
    }

    // Every problem is counted, but only the first kProblemesMax (100) texts are kept.
    void probleme(std::size_t ligne, std::string texte) {
        ++sortie_.nombre_problemes;
        if (sortie_.problemes.size() < kProblemesMax) sortie_.problemes.push_back({ligne, std::move(texte)});
    }

    const FormatCsv& format_;
    LectureCsv& sortie_;
    std::map<RoleColonne, std::optional<std::size_t>> colonnes_;
    std::size_t utiles_ = 0;
    std::map<std::int32_t, std::size_t> lignes_des_dates_;
};

}  // namespace

LectureCsv lit_cotations_csv(std::string_view contenu, const FormatCsv& format, const SuiviAvancement& suivi) {
    LectureCsv sortie;
    if (contenu.size() > kTailleMaxFichierCsv) {
        sortie.problemes.push_back({0, "fichier trop gros"});
        sortie.nombre_problemes = 1;
        return sortie;
    }
    if (!colonne_du_role(format, RoleColonne::Date) || !colonne_du_role(format, RoleColonne::Cloture)) {
        sortie.problemes.push_back({0, "il faut une colonne de dates et une colonne de clôture"});
        sortie.nombre_problemes = 1;
        return sortie;
    }
    const auto lignes = lignes_non_vides(contenu);
    Lecteur lecteur(format, sortie);
    // The header is the first non-blank line, so blank lines before it do not shift which line is
    // skipped.
    for (std::size_t i = format.entete ? 1 : 0; i < lignes.size(); ++i) {
        if (suivi && i % kPasSuivi == 0 && !suivi(i, lignes.size())) {
            sortie.annulee = true;
            return sortie;
        }
        lecteur.ligne(lignes[i]);
    }
    // A file holding only a header, or only blank lines, gets this one problem. A file whose every
    // line failed already has its own problems.
    if (sortie.cotations.empty() && sortie.problemes.empty()) {
        sortie.problemes.push_back({0, "aucune ligne de cours"});
        sortie.nombre_problemes = 1;
    }
    // Oldest first, each day with what the file gave for it.
    std::vector<std::size_t> ordre(sortie.cotations.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
    std::sort(ordre.begin(), ordre.end(),
              [&](std::size_t a, std::size_t b) { return sortie.cotations[a].DateAMJ < sortie.cotations[b].DateAMJ; });
    std::vector<quotes::Cotation> cotations;
    std::vector<ChampsDonnes> donnes;
    cotations.reserve(ordre.size());
    donnes.reserve(ordre.size());
    for (std::size_t i : ordre) {
        cotations.push_back(std::move(sortie.cotations[i]));
        donnes.push_back(sortie.donnes[i]);
    }
    sortie.cotations = std::move(cotations);
    sortie.donnes = std::move(donnes);
    return sortie;
}

}  // namespace kestrane::setup
