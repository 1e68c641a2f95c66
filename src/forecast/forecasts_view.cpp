/*
 * Rebuilds the "Prévisions" tab from three stored files of the chosen stock. The parameter file's
 * first line holds n, the number of real closes. The dates file holds their dates. The learning
 * file holds those closes followed by the forecasts. The tab click empties the tab and checks that
 * the files exist. It finishes any cut-short model commit under the stock's lock and checks the
 * model record. It then passes the lines to affiche_previsions. That function fills 1-based
 * series, the grid (newest first) and the summary labels at 1, 5, 15 and 30 trading days. The
 * other tab clicks only switch panels.
 */
#include "forecast/forecasts_view.h"

#include <algorithm>
#include <vector>

#include "base/text_trim.h"
#include "forecast/model_check.h"
#include "forecast/model_unit.h"
#include "forecast/stock_files.h"
#include "forecast/text_lines.h"
#include "quotes/file_probe.h"
#include "quotes/stock_lock.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "base/rounding.h"

namespace kestrane::forecast {

namespace {

// The number text used both for display and as the input of variation, which works from texts.
std::string texte(double v) { return base::texte_nombre(v); }

// V(a, b): the change from a to b in percent, from their number texts.
double variation(double a, double b) { return base::Variation_pourcent(texte(a), texte(b)); }

std::string date_jma(std::int32_t amj) { return base::DateAMJ_vers_JMA(texte(amj)); }

// One value per line, in file order, so element i-1 holds line i.
std::vector<double> valeurs(const std::vector<std::string>& lignes) {
    std::vector<double> v;
    v.reserve(lignes.size());
    for (const auto& l : lignes) v.push_back(base::valeur_nombre(l));
    return v;
}

// Exactly one of the three panels is left visible.
void montre_onglet(Fiche_IA& fiche, int onglet) {
    fiche.PanneauA.set_visible(onglet == 0);
    fiche.PanneauB.set_visible(onglet == 1);
    fiche.PanneauC.set_visible(onglet == 2);
}

}  // namespace

void LabelongletA_Click(Fiche_IA& fiche) { montre_onglet(fiche, 0); }

void LabelongletC_Click(Fiche_IA& fiche) {
    montre_onglet(fiche, 2);
    // The chart title follows the chosen stock; the chart itself is drawn elsewhere.
    fiche.txtNomAction.set_texte(fiche.lblNomAction.texte());
}

// The grid and labels are emptied before any check, so a stock without files or with damaged files
// shows "Aucune" instead of the previous stock's figures.
void LabelongletB_Click(Fiche_IA& fiche) {
    fiche.set_Grid1({});
    for (auto& label : fiche.CoursPrevision) label.set_texte("Aucune");
    montre_onglet(fiche, 1);

    const auto& dossier = fiche.contexte().dossier_application;
    const std::string code = std::string(base::sans_blancs(fiche.txtCodeSicovam.texte()));
    const auto fichiers = fichiers_action(dossier, code);
    // No parameter file means no saved model: the tab stays empty with no message.
    if (!fichiers || !quotes::Fichier_present(fichiers->parametres)) return;
    auto* messages = fiche.contexte().messages;
    if (!quotes::Fichier_present(fichiers->apprentissage) || !quotes::Fichier_present(fichiers->dates)) return;
    // A commit that a kill cut short is finished first: the view must show
    // the old model or the new one, never a mix of both.
    if (commit_en_suspens(*fichiers)) {
        // The recovery needs the lock; when it cannot be taken, the files are judged as they stand
        // by ecart_modele below.
        if (auto verrou = quotes::VerrouAction::prend(dossier, code)) {
            std::string ignore;
            // The recovery's own message is not shown here.
            recupere_unite(*fichiers, ignore);
        }
    }
    if (const auto ecart = ecart_modele(dossier, code, *fichiers)) {
        if (messages) messages->affiche_message(std::string(kFichiersEndommages), *ecart);
        return;
    }
    affiche_previsions(fiche, lit_lignes(fichiers->parametres, messages), lit_lignes(fichiers->dates, messages),
                       lit_lignes(fichiers->apprentissage, messages), code);
}

bool affiche_previsions(Fiche_IA& fiche, const std::vector<std::string>& parametres,
                        const std::vector<std::string>& lignes_dates,
                        const std::vector<std::string>& lignes_apprentissage, std::string_view code) {
    // Files that disagree show no figure at all: a cut dates file would pass
    // closes off as forecasts, a cut learning file forecasts as closes.
    if (const auto ecart = ecart_fichiers_prevision(parametres, lignes_dates, lignes_apprentissage, code)) {
        if (auto* messages = fiche.contexte().messages) {
            messages->affiche_message(std::string(kFichiersEndommages), *ecart);
        }
        return false;
    }
    // Example: n = 200 and a learning file of 230 lines give m = 230, that is 200 closes at
    // positions 1..200 and 30 forecasts at 201..230.
    const long n = base::valeur_entiere(parametres.front());
    const std::vector<double> dates = valeurs(lignes_dates);
    const std::vector<double> cours = valeurs(lignes_apprentissage);
    const long m = static_cast<long>(cours.size());

    SeriesJours& series = fiche.series();
    // Index 0 is left unused so that positions run from 1 to m.
    series.Serie_dates.assign(static_cast<std::size_t>(m) + 1, 0.0);
    series.Serie_dernier.assign(static_cast<std::size_t>(m) + 1, 0.0);
    // Only the n real closes have stored dates; dates past n stay 0 and the forecast rows compute
    // theirs below.
    for (long l = 1; l <= n; ++l)
        series.Serie_dates[static_cast<std::size_t>(l)] = dates[static_cast<std::size_t>(l - 1)];
    for (long l = 1; l <= m; ++l)
        series.Serie_dernier[static_cast<std::size_t>(l)] = cours[static_cast<std::size_t>(l - 1)];
    auto valeur = [&](long l) { return series.Serie_dernier[static_cast<std::size_t>(l)]; };

    fiche.ImVariation2.set_visible(false);
    fiche.ImVariation3.set_visible(false);

    std::vector<LigneGrille> grille(static_cast<std::size_t>(m));
    // Position l goes to row m - l, so with m = 230 the last forecast (l = 230) is row 0 and the
    // oldest close (l = 1) is row 229.
    auto rangee = [&](long l) -> LigneGrille& { return grille[static_cast<std::size_t>(m - l)]; };
    for (long l = 1; l <= n; ++l) {
        LigneGrille& r = rangee(l);
        r[0] = date_jma(base::DateAMJ_de(series.Serie_dates[static_cast<std::size_t>(l)]).value_or(0));
        r[1] = texte(valeur(l));
        // The oldest close has no predecessor, so its change cell stays empty.
        if (l > 1) r[2] = texte(variation(valeur(l - 1), valeur(l)));
    }
    // Each forecast is dated the weekday after the one before.
    std::int32_t date_prevue = base::DateAMJ_de(series.Serie_dates[static_cast<std::size_t>(n)]).value_or(0);
    // Forecast rows fill only the forecast columns 3 and 4; the first one's change is measured
    // from the last real close, valeur(n).
    for (long l = n + 1; l <= m; ++l) {
        LigneGrille& r = rangee(l);
        date_prevue = base::Jour_ouvre_suivant(date_prevue).value_or(0);
        if (date_prevue > 0) r[0] = date_jma(date_prevue);
        r[3] = texte(valeur(l));
        r[4] = texte(variation(valeur(l - 1), valeur(l)));
    }
    fiche.set_Grid1(std::move(grille));

    // Label 8 shows the last real close, the base of every horizon change below.
    fiche.CoursPrevision[8].set_texte(texte(valeur(n)));
    const long f = m - n;
    // A zero change counts as a rise and gets the upward picture.
    const auto tendance = [&](Controle& image, double change) {
        const auto dossier = fiche.contexte().dossier_application / "mod";
        image.set_texte((dossier / (change >= 0 ? "haut.bmp" : "bas.bmp")).string());
        image.set_visible(true);
    };
    struct Horizon {
        long jours;
        std::size_t valeur, change;
        Controle* image;
    };
    // Each entry gives the days after the last close, the label indexes for value and change, and
    // an optional arrow. With f = 10, only the 1 and 5 day entries fill their labels. The loop
    // stops at 15, so labels 4 to 7 keep "Aucune" and ImVariation3 stays hidden.
    const Horizon horizons[] = {
        {1, 0, 1, nullptr}, {5, 2, 3, &fiche.ImVariation2}, {15, 4, 5, &fiche.ImVariation3}, {30, 6, 7, nullptr}};
    for (const auto& h : horizons) {
        if (f < h.jours) break;
        // The change spans the whole horizon from the last real close, not from the forecast
        // before it.
        const double change = variation(valeur(n), valeur(n + h.jours));
        fiche.CoursPrevision[h.valeur].set_texte(texte(valeur(n + h.jours)));
        fiche.CoursPrevision[h.change].set_texte(texte(change));
        if (h.image) tendance(*h.image, change);
    }
    fiche.set_Prevision_de_courbe(true);
    return true;
}

}  // namespace kestrane::forecast
