/*
 * Turns the stored display-parameter record into process settings: its colours and
 * chart-background option, plus a period start computed from the choice flags. The start is
 * counted back from a given today in whole months or years. A day that the target month lacks is
 * clamped to that month's last day. Lire_parametres_affichage reads the record, and
 * applique_parametres_affichage does the copying.
 */
#include "setup/display_parameters.h"

#include "setup/startup_configuration.h"

namespace kestrane::setup {
namespace {

using namespace std::chrono;

// The same day of another month, or that month's last day when it is shorter.
year_month_day jour_ou_fin_de_mois(year annee, month mois, day jour) {
    // For example, 31 August 2024 six months back gives 31 February 2024, which is not ok, so the
    // result is 29 February 2024.
    const year_month_day date{annee, mois, jour};
    if (date.ok()) return date;
    return year_month_day{year_month_day_last{annee, month_day_last{mois}}};
}

year_month_day mois_en_arriere(year_month_day aujourdhui, int nombre_mois) {
    // Month arithmetic on plain ints wraps once into the year before. From March back 6 months: 3
    // - 6 = -3, giving month 12 - 3 = 9 of the previous year, that is September. The calls here
    // use 3 and 6, which a single wrap covers.
    int mois = static_cast<int>(static_cast<unsigned>(aujourdhui.month())) - nombre_mois;
    year annee = aujourdhui.year();
    if (mois <= 0) {
        mois = 12 - (-mois);
        annee -= years{1};
    }
    return jour_ou_fin_de_mois(annee, month{static_cast<unsigned>(mois)}, aujourdhui.day());
}

year_month_day annees_en_arriere(year_month_day aujourdhui, int nombre_annees) {
    // 29 February 2024 one year back falls on 29 February 2023, which does not exist, and becomes
    // 28 February 2023.
    return jour_ou_fin_de_mois(aujourdhui.year() - years{nombre_annees}, aujourdhui.month(), aujourdhui.day());
}

}  // namespace

std::optional<std::string> date_debut_selon_choix(const quotes::EnregistrementParametres& enregistrement,
                                                  year_month_day aujourdhui) {
    // The checks run in order and each set flag overwrites the date, so the highest-numbered flag
    // set decides.
    std::optional<std::string> date;
    if (enregistrement.Choix1) date = enregistrement.date_debut_periode;
    if (enregistrement.Choix2) date = date_jma(annees_en_arriere(aujourdhui, 2));
    if (enregistrement.Choix3) date = date_jma(annees_en_arriere(aujourdhui, 1));
    if (enregistrement.Choix4) date = date_jma(mois_en_arriere(aujourdhui, 6));
    if (enregistrement.Choix5) date = date_jma(mois_en_arriere(aujourdhui, 3));
    return date;
}

void applique_parametres_affichage(const quotes::EnregistrementParametres& enregistrement,
                                   base::ReglagesProcessus& reglages, year_month_day aujourdhui) {
    reglages.affichage = quotes::affichage_de(enregistrement);
    if (auto debut = date_debut_selon_choix(enregistrement, aujourdhui)) reglages.DateDebut = std::move(*debut);
}

bool Lire_parametres_affichage(const std::filesystem::path& dossier_application, base::ReglagesProcessus& reglages,
                               year_month_day aujourdhui) {
    const auto enregistrement = quotes::lit_parametres_affichage(dossier_application);
    // False both when reading fails and when the read succeeds with no record, and in both cases
    // the settings are not touched.
    if (!enregistrement || !enregistrement.valeur()) return false;
    applique_parametres_affichage(*enregistrement.valeur(), reglages, aujourdhui);
    return true;
}

}  // namespace kestrane::setup
