#include "setup/display_parameters.h"

#include "setup/startup_configuration.h"

namespace kestrane::setup {
namespace {

using namespace std::chrono;

// The same day of another month, or that month's last day when it is shorter.
year_month_day jour_ou_fin_de_mois(year annee, month mois, day jour) {
    const year_month_day date{annee, mois, jour};
    if (date.ok()) return date;
    return year_month_day{year_month_day_last{annee, month_day_last{mois}}};
}

year_month_day mois_en_arriere(year_month_day aujourdhui, int nombre_mois) {
    int mois = static_cast<int>(static_cast<unsigned>(aujourdhui.month())) - nombre_mois;
    year annee = aujourdhui.year();
    if (mois <= 0) {
        mois = 12 - (-mois);
        annee -= years{1};
    }
    return jour_ou_fin_de_mois(annee, month{static_cast<unsigned>(mois)}, aujourdhui.day());
}

year_month_day annees_en_arriere(year_month_day aujourdhui, int nombre_annees) {
    return jour_ou_fin_de_mois(aujourdhui.year() - years{nombre_annees}, aujourdhui.month(), aujourdhui.day());
}

}  // namespace

ui::Colour couleur_stockee(std::int64_t valeur) {
    return ui::Colour{static_cast<std::uint8_t>(valeur & 0xFF), static_cast<std::uint8_t>((valeur >> 8) & 0xFF),
                      static_cast<std::uint8_t>((valeur >> 16) & 0xFF)};
}

std::int64_t valeur_couleur(ui::Colour couleur) {
    return static_cast<std::int64_t>(couleur.r) | (static_cast<std::int64_t>(couleur.g) << 8) |
           (static_cast<std::int64_t>(couleur.b) << 16);
}

std::optional<std::string> date_debut_selon_choix(const quotes::ParametresAffichage& enregistrement,
                                                  year_month_day aujourdhui) {
    std::optional<std::string> date;
    if (enregistrement.Choix1) date = enregistrement.date_debut_periode;
    if (enregistrement.Choix2) date = date_jma(annees_en_arriere(aujourdhui, 2));
    if (enregistrement.Choix3) date = date_jma(annees_en_arriere(aujourdhui, 1));
    if (enregistrement.Choix4) date = date_jma(mois_en_arriere(aujourdhui, 6));
    if (enregistrement.Choix5) date = date_jma(mois_en_arriere(aujourdhui, 3));
    return date;
}

void appliquer_parametres_affichage(const quotes::ParametresAffichage& enregistrement, ui::ReglagesProcessus& reglages,
                                    year_month_day aujourdhui) {
    ui::ParametresAffichage& affichage = reglages.affichage;
    affichage.Fond = couleur_stockee(enregistrement.Fond);
    affichage.Bordures = couleur_stockee(enregistrement.Bordures);
    affichage.PetitBordure = couleur_stockee(enregistrement.PetitBordure);
    affichage.Colcaractere = couleur_stockee(enregistrement.Colcaractere);
    affichage.ColCourbe1 = couleur_stockee(enregistrement.ColCourbe1);
    affichage.ColCourbe2 = couleur_stockee(enregistrement.ColCourbe2);
    affichage.ColCourbe3 = couleur_stockee(enregistrement.ColCourbe3);
    affichage.ColCourbe4 = couleur_stockee(enregistrement.ColCourbe4);
    affichage.Colquadrillage = couleur_stockee(enregistrement.Colquadrillage);
    affichage.DBGrid1Color = couleur_stockee(enregistrement.DBGrid1Color);
    affichage.DBGrid1textColor = couleur_stockee(enregistrement.DBGrid1textColor);
    if (auto debut = date_debut_selon_choix(enregistrement, aujourdhui)) reglages.DateDebut = std::move(*debut);
    affichage.Graphique = enregistrement.Graphique ? 1 : 0;
}

bool Lire_parametres_affichage(const std::filesystem::path& dossier_application, ui::ReglagesProcessus& reglages,
                               year_month_day aujourdhui) {
    const auto enregistrement = quotes::lit_parametres_affichage(dossier_application);
    if (!enregistrement || !enregistrement.valeur()) return false;
    appliquer_parametres_affichage(*enregistrement.valeur(), reglages, aujourdhui);
    return true;
}

}  // namespace kestrane::setup
