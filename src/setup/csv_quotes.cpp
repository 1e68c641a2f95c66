#include "setup/csv_quotes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "setup/csv_fields.h"
#include "setup/csv_values.h"
#include "ui/date_text.h"

namespace kestrane::setup {
namespace {

constexpr std::size_t kPasSuivi = 256;
// Beyond this, a file is not worth listing line by line.
constexpr std::size_t kProblemesMax = 100;

std::string cite(std::string_view champ) {
    std::string court(champ.substr(0, 40));
    return "« " + court + " »";
}

class Lecteur {
public:
    Lecteur(const FormatCsv& format, LectureCsv& sortie) : format_(format), sortie_(sortie) {
        for (RoleColonne r : {RoleColonne::Date, RoleColonne::Ouverture, RoleColonne::PlusHaut, RoleColonne::PlusBas,
                              RoleColonne::Cloture, RoleColonne::Volume, RoleColonne::Division}) {
            colonnes_[r] = colonne_du_role(format, r);
        }
        // The columns a line must reach; empty fields after them may be left out.
        for (std::size_t i = 0; i < format.roles.size(); ++i) {
            if (format.roles[i] != RoleColonne::Ignoree) utiles_ = i + 1;
        }
    }

    void ligne(const LigneCsv& ligne) {
        const auto champs = champs_csv(ligne.texte, format_.separateur);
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
        const std::string_view texte_date = *champ(RoleColonne::Date);
        const auto date = lit_date_csv(texte_date, format_.ordre_date);
        if (!date) return probleme(ligne.numero, "date illisible " + cite(texte_date));
        cotation.DateAMJ = *date;
        cotation.DateJMA = ui::DateAMJ_vers_JMA(*date);

        const std::string_view texte_cloture = *champ(RoleColonne::Cloture);
        const auto cloture = prix(texte_cloture);
        if (!cloture) return probleme(ligne.numero, "prix non numérique " + cite(texte_cloture));
        cotation.dernierCours = *cloture;
        // A missing open, high or low is the close.
        for (auto [role, cible] : {std::pair{RoleColonne::Ouverture, &cotation.PremierCours},
                                   std::pair{RoleColonne::PlusHaut, &cotation.PlusHaut},
                                   std::pair{RoleColonne::PlusBas, &cotation.PlusBas}}) {
            const auto texte = champ(role);
            if (!texte || sans_blancs_csv(*texte).empty()) {
                *cible = *cloture;
                continue;
            }
            const auto valeur = prix(*texte);
            if (!valeur) return probleme(ligne.numero, "prix non numérique " + cite(*texte));
            *cible = *valeur;
        }
        if (const auto texte = champ(RoleColonne::Volume); texte && !sans_blancs_csv(*texte).empty()) {
            const auto volume = lit_nombre_csv(*texte, format_.decimale);
            if (!volume || *volume < 0 || *volume > 9.0e15) {
                return probleme(ligne.numero, "volume non numérique " + cite(*texte));
            }
            cotation.Volume = static_cast<std::int64_t>(std::llround(*volume));
        }
        if (const auto texte = champ(RoleColonne::Division); texte && !sans_blancs_csv(*texte).empty()) {
            const auto division = lit_nombre_csv(*texte, format_.decimale);
            if (!division || *division < 1 || *division > 1.0e6 || *division != std::floor(*division)) {
                return probleme(ligne.numero, "division non entière " + cite(*texte));
            }
            cotation.Division = static_cast<std::int32_t>(*division);
        }
        if (const auto [it, nouveau] = lignes_des_dates_.emplace(cotation.DateAMJ, ligne.numero); !nouveau) {
            return probleme(ligne.numero,
                            "date en double " + cite(texte_date) + " (déjà ligne " + std::to_string(it->second) + ")");
        }
        sortie_.cotations.push_back(std::move(cotation));
    }

private:
    std::optional<double> prix(std::string_view texte) const {
        const auto v = lit_nombre_csv(texte, format_.decimale);
        if (!v || *v < 0) return std::nullopt;
        return v;
    }

    void probleme(std::size_t ligne, std::string texte) {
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
        return sortie;
    }
    if (!colonne_du_role(format, RoleColonne::Date) || !colonne_du_role(format, RoleColonne::Cloture)) {
        sortie.problemes.push_back({0, "il faut une colonne de dates et une colonne de clôture"});
        return sortie;
    }
    const auto lignes = lignes_non_vides(contenu);
    Lecteur lecteur(format, sortie);
    for (std::size_t i = format.entete ? 1 : 0; i < lignes.size(); ++i) {
        if (suivi && i % kPasSuivi == 0 && !suivi(i, lignes.size())) {
            sortie.annulee = true;
            return sortie;
        }
        if (lignes[i].texte.size() > kLongueurMaxLigneCsv) {
            sortie.problemes.push_back({lignes[i].numero, "ligne trop longue"});
            continue;
        }
        lecteur.ligne(lignes[i]);
    }
    if (sortie.cotations.empty() && sortie.problemes.empty()) sortie.problemes.push_back({0, "aucune ligne de cours"});
    std::sort(sortie.cotations.begin(), sortie.cotations.end(),
              [](const quotes::Cotation& a, const quotes::Cotation& b) { return a.DateAMJ < b.DateAMJ; });
    return sortie;
}

}  // namespace kestrane::setup
