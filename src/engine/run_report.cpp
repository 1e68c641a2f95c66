/*
 * Writes a run's report lines. RunReport forwards to AjouterLigneRapport with the network's prm_
 * and etat_, which also refreshes the progress caption and yields to the event pump. The list and
 * the interface share prm_: a full list sets bStop, and AttendreFinPause loops on bPause and
 * bStop, which only event handlers run during a yield can change. AfficherParametresRN writes the
 * parameter summary through the same path.
 */
#include "engine/run_report.h"

#include "base/number_format.h"
#include "base/number_text.h"
#include "ui/report_list.h"

namespace kestrane::engine {
namespace {

// The number of trailing lines dropped to make room for the list-full notice.
constexpr int kLignesRetireesListePleine = 11;

void ceder(const TPrmPerceptron& prm) {
    // Without an event pump there is nothing to yield to.
    if (prm.PompeEvenements != nullptr) prm.PompeEvenements->yield();
}

}  // namespace

std::string sLegendeAvancement(const TPrmPerceptron& prm, const TEtatPerceptron& etat) {
    // Zero iterations show 0% instead of dividing by zero. Iteration 45 of 100 shows as 45%.
    const double avancement = prm.lNbIterations == 0 ? 0.0 : static_cast<double>(etat.lIteration) / prm.lNbIterations;
    return std::to_string(etat.iTentative) + " / " + std::to_string(prm.iNbTentativesMax) +
           "  Avancement : " + base::Format(avancement, "0%") +
           "  Résultat : " + base::Format(etat.rTauxResultat, "0.00%") +
           "  Erreur : " + base::Format(etat.rTauxErreur, "0.0000");
}

void AjouterLigneRapport(TPrmPerceptron& prm, const TEtatPerceptron& etat, const std::string& texte,
                         bool ligne_vide_apres) {
    ui::ReportList* liste = prm.ControleAffichage;
    // In fast mode or without a list, nothing happens: no line, no caption and no yield.
    if (liste == nullptr || prm.bModeRapide) return;

    bool ajoutee = liste->add_line(texte);
    // The empty line is tried only if the text went in, and its failure also counts as a full
    // list.
    if (ajoutee && ligne_vide_apres) ajoutee = liste->add_line("");

    if (prm.ControleAvancement != nullptr && prm.iNbTentativesMax > 0 && prm.lNbIterations > 0) {
        prm.ControleAvancement->set_caption(sLegendeAvancement(prm, etat));
    }
    // The yield comes before the full-list handling, so pending events run even after a failed
    // add.
    ceder(prm);

    if (!ajoutee) {
        for (int i = 0; i < kLignesRetireesListePleine; ++i) liste->remove_last_line();
        // The notice goes in after the removals, so it ends up as the last line.
        liste->add_line("Liste pleine, diminuez la fréquence d'affichage");
        prm.bStop = true;
    }
}

bool RunReport::Actif() const { return reseau_.prm_.ControleAffichage != nullptr && !reseau_.prm_.bModeRapide; }

void RunReport::Ligne(const std::string& texte, bool ligne_vide_apres) {
    AjouterLigneRapport(reseau_.prm_, reseau_.etat_, texte, ligne_vide_apres);
}

void RunReport::Ceder() { ceder(reseau_.prm_); }

void RunReport::AttendreFinPause() {
    TPrmPerceptron& prm = reseau_.prm_;
    // Without a pump nothing could change bPause, so the function returns at once. A set bStop
    // also ends the wait while paused.
    if (prm.PompeEvenements == nullptr) return;
    while (prm.bPause && !prm.bStop) prm.PompeEvenements->yield();
}

void ClsPerceptronMC::AfficherParametresRN() {
    RunReport rapport(*this);
    // When inactive, none of the summary texts are built.
    if (!rapport.Actif()) return;
    const auto nombre = [](auto v) { return base::texte_nombre_ecran(v); };
    const TPrmPerceptron& p = prm_;

    rapport.Ligne("");
    rapport.Ligne("Nombre de couches : " + nombre(p.iNbCouches));
    // Layers are numbered from 1 in iNbNeuronesCouche.
    for (std::int16_t n = 1; n <= p.iNbCouches; ++n) {
        rapport.Ligne("Nombre de neurones de la couche " + nombre(n) + " : " + nombre(iNbNeuronesCouche(n)));
    }
    rapport.Ligne("");
    rapport.Ligne("Chemin du fichier d'apprentissage : ");
    rapport.Ligne("  " + p.sCheminFichier);
    if (p.bFenetreGlissante) {
        // Without significant outputs the window counts in single values.
        const double largeur = p.iNbSortiesSignif == 0 ? static_cast<double>(etat_.iNbEntrees)
                                                       : static_cast<double>(etat_.iNbEntrees) / p.iNbSortiesSignif;
        // Twelve inputs with 3 significant outputs show as 4 entrées. The width is a double, so an
        // uneven ratio keeps its fraction.
        rapport.Ligne("Fenêtre glissante sur " + nombre(largeur) + " entrées");
    }
    // Optional limits appear only when they are non-zero.
    if (p.lNbLignesApprentissageMax != 0) {
        rapport.Ligne("Nombre de lignes d'apprentissage max.: " + nombre(p.lNbLignesApprentissageMax));
    }
    if (p.iNbLignesAIgnorerAuDebut != 0) {
        rapport.Ligne("Nombre de lignes à ignorer au début du fichier : " + nombre(p.iNbLignesAIgnorerAuDebut));
    }
    if (etat_.bPrevision) rapport.Ligne("Nombre de lignes à prédire : " + nombre(p.iNbLignesAPredire));
    if (p.bModeLoto) {
        rapport.Ligne("");
        rapport.Ligne("Mode Loto");
    }
    if (p.bModeOCR) {
        rapport.Ligne("");
        rapport.Ligne("Mode OCR :");
        // In OCR mode the line limit is reported as the number of characters learned.
        rapport.Ligne("Nombre de caractères de l'apprentissage : " + nombre(p.lNbLignesApprentissageMax));
        rapport.Ligne("Nombre de pixels en largeur : " + nombre(p.iNbPixelsLarg));
        rapport.Ligne("Nombre de pixels en hauteur : " + nombre(p.iNbPixelsHaut));
    }
    rapport.Ligne("");
    rapport.Ligne("Nombre d'itérations : " + nombre(p.lNbIterations));
    rapport.Ligne("Coefficient d'ajustement des poids (Alpha) : " + nombre(p.rCoeffAjustPoid));
    rapport.Ligne("Coefficient Signal x Erreur (Eta) : " + nombre(p.rCoeffSignalXErr));
    rapport.Ligne("Gain de la fct d'activation : " + nombre(p.rGainSignal));
    rapport.Ligne("Nombre de sorties significatives : " + nombre(p.iNbSortiesSignif));
    // The tolerance means nothing to a lottery run; its objectives still do.
    if (!p.bModeLoto) rapport.Ligne("Tolérance à l'erreur : " + nombre(p.rToleranceErr));
    // Objectives appear only when they restrict the run: a minimum above 0 or a maximum below 1.
    if (p.rTauxResultatMin > 0.0F) rapport.Ligne("Taux de résultat minimum : " + nombre(p.rTauxResultatMin) + "%");
    if (p.rTauxErreurMax < 1.0F) rapport.Ligne("Taux d'erreur maximal : " + nombre(p.rTauxErreurMax));
    rapport.Ligne("Nombre minimum de tentatives : " + nombre(p.iNbTentativesMin));
    rapport.Ligne("Nombre maximum de tentatives : " + nombre(p.iNbTentativesMax));
    if (p.bNormalisationIndep) rapport.Ligne("Normalisation indépendante de chaque sortie");
    rapport.Ligne("Fréquence d'affichage des résultats : " + nombre(p.rFreqAffichagePourcent) + "%");
    rapport.Ligne("");
}

}  // namespace kestrane::engine
