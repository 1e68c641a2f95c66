/*
 * Prepares and draws the forecast chart of a stock. SourceFichiers reads the quote file for the
 * period, the learning lines, the dates file and the volumes. prepare_affichage checks the entry
 * boxes and fills DaySeries from these sources in order (closes, dates, forecast band, volumes),
 * then prepare_graphe2 fills the lower panel from one indicator. Calcul_Click runs the
 * preparation, draws with Dessine_graphique and reports why a chart is empty. valeur_reglage and
 * verifie_reglage check the numbers typed into the settings boxes.
 */
#include "charts/chart_data.h"

#include <algorithm>
#include <cmath>

#include "base/text_trim.h"
#include "forecast/learning_data_builder.h"
#include "forecast/model_check.h"
#include "forecast/stock_files.h"
#include "forecast/text_lines.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "quotes/price_conversion.h"
#include "base/rounding.h"

namespace kestrane::charts {

namespace {}  // namespace

// A missing quote file gives nullopt without a message, and a read error is shown in a box. Only
// the count of quote rows in the period is kept.
std::optional<SeancesPeriode> SourceFichiers::seances(std::string_view code, long debut_amj, long fin_amj) {
    const auto chemin = quotes::chemin_cotations(dossier_, base::sans_blancs(code));
    if (!chemin || !quotes::Fichier_present(*chemin)) return std::nullopt;
    auto lues = quotes::lit_cotations_periode(dossier_, base::sans_blancs(code), static_cast<std::int32_t>(debut_amj),
                                              static_cast<std::int32_t>(fin_amj), quotes::Ordre::Decroissant);
    if (!lues) {
        messages_.affiche_boite_message(lues.erreur().texte, "Fonction : Calcul_Click", ui::IconeBoite::Erreur);
        return std::nullopt;
    }
    return SeancesPeriode{static_cast<int>(lues.valeur().size())};
}

// No learning file means no forecast curve. When fichiers_action finds nothing, the consistency
// check is skipped and the lines are read as they are.
std::optional<std::vector<std::string>> SourceFichiers::lignes_apprentissage(std::string_view code) {
    const auto chemin = quotes::chemin_ia(dossier_, code, ".dat");
    if (!chemin || !quotes::Fichier_present(*chemin)) return std::nullopt;
    // A model whose files disagree draws no forecast: its closes and dates
    // could be shifted against each other.
    if (const auto fichiers = forecast::fichiers_action(dossier_, code)) {
        if (const auto ecart = forecast::ecart_modele(dossier_, base::sans_blancs(code), *fichiers)) {
            messages_.affiche_message(std::string(forecast::kFichiersEndommages), *ecart);
            return std::nullopt;
        }
    }
    return forecast::lit_lignes_existantes(*chemin, &messages_);
}

// Each line is read as a number and then as a yyyymmdd date. An unreadable line keeps its place as
// 0, so the positions still match the learning lines.
std::vector<double> SourceFichiers::dates(std::string_view code) {
    std::vector<double> dates;
    const auto chemin = quotes::chemin_ia(dossier_, code, ".tim");
    if (!chemin || !quotes::Fichier_present(*chemin)) return dates;
    const auto lignes = forecast::lit_lignes_existantes(*chemin, &messages_);
    if (!lignes) return dates;
    // A line that is not a date gives a day without date, and the user is told once.
    bool illisible = false;
    for (const auto& ligne : *lignes) {
        const auto date = base::DateAMJ_de(base::valeur_nombre(ligne));
        illisible = illisible || !date;
        dates.push_back(date.value_or(0));
    }
    if (illisible) messages_.affiche_message("Fichier des dates endommagé", chemin->filename().string());
    return dates;
}

// The result has one volume per entry of dates, 0 where no quote matches.
std::vector<double> SourceFichiers::volumes(std::string_view code, const std::vector<double>& dates) {
    std::vector<double> volumes(dates.size(), 0.0);
    // The learned period is the span of the dates file; a day the file could
    // not read (0) bounds nothing.
    double debut = 0;
    double fin = 0;
    for (const double date : dates) {
        if (date <= 0) continue;
        // The first positive date starts the span, and later dates only widen it.
        debut = debut == 0 ? date : std::min(debut, date);
        fin = std::max(fin, date);
    }
    if (fin == 0) return volumes;
    const auto chemin = quotes::chemin_cotations(dossier_, base::sans_blancs(code));
    if (!chemin || !quotes::Fichier_present(*chemin)) return volumes;
    const auto lues = quotes::lit_cotations_periode(dossier_, base::sans_blancs(code), static_cast<std::int32_t>(debut),
                                                    static_cast<std::int32_t>(fin), quotes::Ordre::Decroissant);
    if (!lues) {
        messages_.affiche_boite_message(lues.erreur().texte, "Fonction : Calcul_Click", ui::IconeBoite::Erreur);
        return volumes;
    }
    // Adjusted as the learning file was built: the division factor counts back
    // from the newest learned day, whatever period the chart shows.
    forecast::SeriesJours jours;
    forecast::remplit_series_jours(lues.valeur(), jours);
    // Index 0 is skipped. lower_bound needs Serie_dates sorted ascending from index 1.
    const auto premier = jours.Serie_dates.begin() + 1;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        const auto trouve = std::lower_bound(premier, jours.Serie_dates.end(), dates[k]);
        if (trouve != jours.Serie_dates.end() && *trouve == dates[k]) {
            volumes[k] = jours.Serie_volume[static_cast<std::size_t>(trouve - jours.Serie_dates.begin())];
        }
    }
    return volumes;
}

// Computes only the indicator chosen by txtGraph1, then copies days 1..r of its series into
// Serie_graphe2_a. Panels with two curves also fill Serie_graphe2_b; otherwise Serie_graphe2_b is
// left as it was.
void prepare_graphe2(const ChartSettings& reglages, DaySeries& jours, IndicatorSeries& s, int r) {
    r = std::clamp(r, 0, kCapaciteJours);
    const IndicatorPeriods& p = reglages.periodes;
    const Serie* a = nullptr;
    const Serie* b = nullptr;
    switch (reglages.txtGraph1) {
        case Graphe2::Volume: a = &jours.Serie_volume; break;
        case Graphe2::DIplusDImoins:
        case Graphe2::DX:
        case Graphe2::ADX:
            Calcul_DMI(jours, s, r, p.txtDMI);
            a = reglages.txtGraph1 == Graphe2::DX    ? &s.Serie_DX
                : reglages.txtGraph1 == Graphe2::ADX ? &s.Serie_ADX
                                                     : &s.Serie_DIplus;
            if (reglages.txtGraph1 == Graphe2::DIplusDImoins) b = &s.Serie_DImoins;
            break;
        case Graphe2::CCI:
            Calcul_CCI(jours, s, r, p.txtCCI);
            a = &s.Serie_CCI;
            break;
        case Graphe2::RSI:
            Calcul_RSI(jours, s, r, p.txtNrejourRSI);
            a = &s.Serie_RSI;
            break;
        case Graphe2::RWilliam:
            Calcul_RWilliam(jours, s, r, p.txtRWilliam);
            a = &s.Serie_RWilliam;
            break;
        case Graphe2::Stochastiques:
            Calcul_Stochastique(jours, s, r, p.txtStoch1, p.txtStoch2);
            a = &s.Serie_stochK;
            b = &s.Serie_stochD;
            break;
        case Graphe2::MACD:
            Calcul_MACD(jours, s, r, p.txtMoyMACD1, p.txtMoyMACD2, p.txtMoyMACD3);
            a = &s.Serie_MACD;
            b = &s.Serie_signal_MACD;
            break;
        case Graphe2::Momentum:
            Calcul_Momentum(jours, s, r, p.txtmomentum);
            a = &s.Serie_momentum;
            break;
        case Graphe2::ROC:
            Calcul_ROC(jours, s, r, p.txtROC);
            a = &s.Serie_ROC;
            break;
    }
    std::copy(a->begin() + 1, a->begin() + 1 + r, jours.Serie_graphe2_a.begin() + 1);
    if (b) std::copy(b->begin() + 1, b->begin() + 1 + r, jours.Serie_graphe2_b.begin() + 1);
}

AffichageResultat prepare_affichage(const AffichageEntrees& e, ChartSettings& reglages, DaySeries& jours,
                                    IndicatorSeries& indicateurs, SourceDonneesGraphique& source,
                                    ui::MessageService& messages) {
    AffichageResultat resultat;
    // Without Prevision_de_courbe nothing is done, and the result stays not ready.
    if (!e.Prevision_de_courbe) return resultat;
    if (base::sans_blancs(e.txtCodeSicovamGraph).empty()) {
        messages.affiche_message("Impossible vous devez saisir", "une action");
        return resultat;
    }
    const std::string debut = std::string(base::sans_blancs(e.txtdate1));
    const std::string fin = std::string(base::sans_blancs(e.txtDate2));
    // Both dates must be ten characters long, as dd/mm/yyyy.
    if (debut.size() != 10 || fin.size() != 10) {
        messages.affiche_message("Format de date", "incorrect");
        return resultat;
    }
    const double debut_amj = base::valeur_nombre(base::DateJMA_vers_AMJ(debut));
    const double fin_amj = base::valeur_nombre(base::DateJMA_vers_AMJ(fin));
    // The order of the dates is checked only when both day fields are non-zero, and this check
    // comes before the validity checks.
    const bool jours_non_nuls =
        base::valeur_nombre(debut.substr(0, 2)) != 0 && base::valeur_nombre(fin.substr(0, 2)) != 0;
    if (jours_non_nuls && fin_amj <= debut_amj) {
        messages.affiche_message("Attention date de fin ", "inférieur à date de début");
        resultat.a_vider = BoiteDate::txtdate1;
        return resultat;
    }
    if (!base::Date_valide(debut)) {
        messages.affiche_message("La date n'est pas correct", "");
        resultat.a_vider = BoiteDate::txtdate1;
        return resultat;
    }
    if (!base::Date_valide(fin)) {
        messages.affiche_message("La date n'est pas correct", "");
        resultat.a_vider = BoiteDate::txtDate2;
        return resultat;
    }
    // Both branches further down overwrite this value. The 10 stays only when the code or quote
    // checks below return early.
    if (reglages.txtmoyenne1 <= 1) reglages.txtmoyenne1 = 10;

    // The real days are those of the chosen stock, whose learning file is drawn.
    const std::string code = std::string(base::sans_blancs(e.TxtCodeSicovam));
    if (!quotes::verifie_code_action(code, messages)) return resultat;
    const auto seances = source.seances(code, static_cast<long>(debut_amj), static_cast<long>(fin_amj));
    if (!seances) return resultat;
    int r = seances->nombre;

    const auto lignes = source.lignes_apprentissage(code);
    // Two curves when the learning file was read, one otherwise.
    reglages.txtNbrecourbes = lignes ? 2 : 1;
    // Days beyond the capacity of the day series are not drawn.
    const int l = lignes ? static_cast<int>(std::min<std::size_t>(lignes->size(), kCapaciteJours)) : 0;
    resultat.L = l;

    // r counts the quote days in the period and l counts the learning lines. With l = 120, r = 150
    // and a period box of 20, txtmoyenne1 becomes 100 and r becomes 120. With r = 80, txtmoyenne1
    // becomes 80.
    if (r < l) {
        reglages.txtmoyenne1 = r;
    } else {
        reglages.txtmoyenne1 = l - std::round(base::valeur_nombre(e.txtNbrejourPeriode));
        r = l;
    }
    resultat.R = r;

    // Each learning value fills all five price series, so the indicators read the same value as
    // close, high, low and open. When there are no lines, l is 0 and the loop does not run.
    for (int n = 1; n <= l; ++n) {
        const double cours = base::valeur_nombre((*lignes)[static_cast<std::size_t>(n - 1)]);
        for (Serie* s : {&jours.Serie_prevision, &jours.Serie_dernier, &jours.Serie_haut, &jours.Serie_bas,
                         &jours.Serie_premier}) {
            (*s)[n] = cours;
        }
        if (n >= 2) {
            // The daily change starts at day 2 and goes through the number text of both closes.
            jours.Serie_variation[n] =
                base::Variation_pourcent(base::texte_nombre(jours.Serie_dernier[n - 1]), base::texte_nombre(cours));
        }
    }
    // Dates of the dates file; forecast days have none.
    const auto dates = source.dates(code);
    for (int n = 1; n <= l; ++n) {
        // Days beyond the dates file, which are the forecast days, get date 0.
        jours.Serie_dates[n] = static_cast<std::size_t>(n) <= dates.size() ? dates[n - 1] : 0;
    }
    jours.bande = bande_prevision(jours.Serie_prevision, static_cast<int>(dates.size()), l, e.fourchette);
    // The volumes follow the closes day for day; forecast days have none.
    const auto volumes = source.volumes(code, dates);
    // Volumes are filled only over the r real days.
    for (int n = 1; n <= r; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        jours.Serie_volume[n] = k < volumes.size() ? volumes[k] : 0;
    }
    prepare_graphe2(reglages, jours, indicateurs, r);
    resultat.pret = true;
    return resultat;
}

// The preparation result is copied out before the ready check, so the caller sees which date box
// to clear even on failure.
std::optional<ChartFrame> Calcul_Click(const AffichageEntrees& entrees, ChartSettings& reglages, DaySeries& jours,
                                       IndicatorSeries& indicateurs, SourceDonneesGraphique& source,
                                       ui::MessageService& messages, ChartSurfaces surfaces,
                                       const base::ParametresAffichage& couleurs, AffichageResultat* resultat) {
    const AffichageResultat prepare = prepare_affichage(entrees, reglages, jours, indicateurs, source, messages);
    if (resultat) *resultat = prepare;
    if (!prepare.pret) return std::nullopt;
    const ChartFrame cadre = Dessine_graphique(surfaces, jours, reglages, couleurs, prepare.L, prepare.R);
    // The message about a grid that is too fine takes precedence over the one about too few
    // prices.
    if (cadre.grille_trop_fine) {
        const MessageDeuxLignes m = message_grille_trop_fine();
        messages.affiche_message(m.ligne1, m.ligne2);
    } else if (prepare.L < 2) {
        // A chart of one day or none draws no curve: say why it is empty.
        messages.affiche_message("Pas assez de cours", "pour tracer le graphique");
    }
    return cadre;
}

namespace {

// The whole trimmed text is a plain number: digits with at most one decimal
// separator ("." or ","); nullopt otherwise.
std::optional<double> nombre_du_texte(std::string_view texte) {
    // A comma is turned into "." so that valeur_nombre reads it: "1,5" gives 1.5. "1.2.3", "." and
    // "-3" give nullopt, since a sign is not a digit.
    std::string t = std::string(base::sans_blancs(texte));
    if (t.empty()) return std::nullopt;
    bool separateur = false;
    bool chiffre = false;
    for (char& c : t) {
        if (c >= '0' && c <= '9') {
            chiffre = true;
        } else if ((c == '.' || c == ',') && !separateur) {
            separateur = true;
            c = '.';
        } else {
            return std::nullopt;
        }
    }
    if (!chiffre) return std::nullopt;
    return base::valeur_nombre(t);
}

}  // namespace

std::optional<double> valeur_reglage(std::string_view texte, NatureReglage nature) {
    const auto valeur = nombre_du_texte(texte);
    if (!valeur) return std::nullopt;
    // A box size only has to be above 0 and at most 9999, and it is not rounded.
    if (nature == NatureReglage::TailleCase) {
        if (!(*valeur > 0) || *valeur > 9999) return std::nullopt;
        return *valeur;
    }
    // Other settings are rounded to a whole number first: "0.5" gives 1 and is accepted, "0.4"
    // gives 0 and is refused, "999.4" gives 999.
    const double entier = std::round(*valeur);
    if (entier < 1 || entier > 999) return std::nullopt;
    return entier;
}

std::optional<MessageDeuxLignes> verifie_reglage(std::string_view texte, NatureReglage nature) {
    // A valid text gives no message. Otherwise the message depends on the kind of setting.
    if (valeur_reglage(texte, nature)) return std::nullopt;
    switch (nature) {
        case NatureReglage::Periode:
            return MessageDeuxLignes{"Période incorrecte", "Entrez un nombre de jours de 1 à 999"};
        case NatureReglage::TailleCase:
            return MessageDeuxLignes{"Taille de case incorrecte", "Entrez un nombre supérieur à 0"};
        case NatureReglage::Retournement:
            return MessageDeuxLignes{"Retournement incorrect", "Entrez un nombre de cases de 1 à 999"};
    }
    // Reached only for a NatureReglage value not listed in the switch.
    return std::nullopt;
}

MessageDeuxLignes message_grille_trop_fine() {
    return {"Taille de case trop petite", "Entrez une taille de case plus grande"};
}

}  // namespace kestrane::charts
