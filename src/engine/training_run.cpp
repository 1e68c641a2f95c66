/*
 * Runs one training session of a ClsPerceptronMC, from reading its data to the final report.
 * Executer calls Preparer, then either loads saved weights or trains through Apprendre; only then
 * does it test, and Terminer writes the averages last. Apprendre repeats Tentative, each attempt
 * starting from fresh weights and calling Iteration once per pass over the learning lines. After
 * each pass the mean error decides whether the best weights are saved, restored or left alone.
 * TesterPrevisionPonctuelle replays every line with the trained network, and PrevoirMoyenTerme
 * then feeds each forecast back in as the next input. The network's prm_ and etat_ carry the
 * settings and results that all these steps read and write.
 */
#include "engine/training_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/chronometer.h"
#include "engine/lottery_analysis.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/percentages.h"
#include "base/rounding.h"

namespace kestrane::engine {
namespace {

// Curve colours passed to TracerCourbes; the legend printed by BilanMoyenTerme says what each
// colour shows.
constexpr base::Colour kNoir{0, 0, 0};
constexpr base::Colour kBleu{0, 0, 255};
constexpr base::Colour kVert{0, 255, 0};
constexpr base::Colour kJaune{255, 255, 0};
constexpr base::Colour kRouge{255, 0, 0};

std::string entier(std::int64_t v) { return std::to_string(v); }
template <typename T>
std::string general(T v) {
    return base::texte_nombre_ecran(v);
}

}  // namespace

// A strictly lower error saves, an error more than 20% above the best restores, and anything in
// between is neutral. With a best of 0.10, a mean of 0.11 is neutral, 0.13 is above 0.12 and
// restores, and 0.10 itself is neutral rather than a save. The product is taken in double before
// the cast to float.
GardePoids DeciderGardePoids(float rErreurMoyenne, float rMeilleureErreur) {
    if (rErreurMoyenne < rMeilleureErreur) return GardePoids::Sauvegarde;
    if (rErreurMoyenne > static_cast<float>(1.2 * static_cast<double>(rMeilleureErreur)))
        return GardePoids::Restauration;
    return GardePoids::Neutre;
}

// The test uses the absolute difference, so a small rise counts as stagnation as well as a small
// fall: 0.05012 against 0.05005 differs by 0.00007 and stagnates.
bool bErreurStagne(float rErreurPrecedente, float rErreurMoyenne) {
    return std::fabs(rErreurPrecedente - rErreurMoyenne) < 0.0001F;
}

// A temporary TrainingRun over this network does the whole session and is gone once Executer
// returns.
void ClsPerceptronMC::Demarrer() { TrainingRun(*this).Executer(); }

TrainingRun::TrainingRun(ClsPerceptronMC& reseau)
    : reseau_(reseau), prm_(reseau.prm_), etat_(reseau.etat_), rapport_(reseau) {}

// operator[] does no bounds check, so callers must keep j below arLignes_.size(), as the guarded
// curve writes do.
TLigneApprentissage& TrainingRun::Ligne(std::int32_t j) { return reseau_.arLignes_[static_cast<std::size_t>(j)]; }

// Maps a normalised output back to the raw range: with min 10 and max 30, 0.25 gives 15.
float TrainingRun::rBrutSortie(float v) const { return etat_.rMinSortie + v * (etat_.rMaxSortie - etat_.rMinSortie); }

// The same mapping for inputs, using the input range instead of the output range.
float TrainingRun::rBrutEntree(float v) const { return etat_.rMinEntree + v * (etat_.rMaxEntree - etat_.rMinEntree); }

// A zero reference value leaves dVariation_ as it was, so the last nonzero case is still what
// PrevoirMoyenTerme and BilanMoyenTerme read.
void TrainingRun::NoterVariation(float y0, float y1) {
    if (y0 == 0.0F) return;
    dVariation_ = base::Ecart_pourcent(y1, y0);
}

bool TrainingRun::bLigneTestAffichee(std::int32_t j) const {
    return j < lNbLignesAppr_ ? bLigneAffichee(j + 1) : bLigneAffichee(j - lNbLignesAppr_ + 1);
}

std::string TrainingRun::sBilan(const TBilan& bilan, bool bPrevision) const {
    return sFormaterBilan(prm_, etat_, bilan, bPrevision);
}

// A null graph control means there is no graph to clear.
void TrainingRun::Effacer() {
    if (prm_.ControleGraphique != nullptr) prm_.ControleGraphique->clear();
}

void TrainingRun::TracerDonnees() {
    reseau_.TracerCourbes(lNbLignesTotal_, 0, lNbLignesTotal_ - 1, kNoir, kBleu, lDernierPasAppris_, false);
}

void TrainingRun::Executer() {
    // The result is stored on the network before the early return, so a failed read leaves
    // bDonneesLues_ false and Terminer does not run.
    reseau_.bDonneesLues_ = Preparer();
    if (!reseau_.bDonneesLues_) return;
    if (lNbLignesAppr_ > 0) {
        if (bLoto_) reseau_.loto_ = PreparerLoto(prm_.iNbSortiesSignif);
        Suite suite = Suite::Fin;
        // The existence check comes before the read, so an untrained network goes to Apprendre
        // without attempting a read; a read that fails also falls through to training.
        if (!prm_.bReinitialiserPoids && PoidsEnregistres() && reseau_.bLireFichierPoids()) {
            // The file may hold another topology than the one configured.
            arSortie_.assign(static_cast<std::size_t>(etat_.iNbSorties) + 1, 0.0F);
            etat_.arEcartSortie.assign(static_cast<std::size_t>(etat_.iNbSorties) + 1, 0.0F);
            Effacer();
            TracerDonnees();
            suite = Suite::Test;
        } else {
            suite = Apprendre();
        }
        // Only a loaded file or an attempt that met the objective leads to the test; a stop or a
        // failed training goes straight to Terminer.
        if (suite == Suite::Test) TesterPrevisionPonctuelle();
    }
    Terminer();
}

// A network never trained has no weights file yet: that is the normal way into
// training, not a read error to put in front of the user.
bool TrainingRun::PoidsEnregistres() const {
    // The error_code overload reports a filesystem failure as false instead of throwing, so a path
    // that cannot be checked counts as absent and leads to training.
    std::error_code erreur;
    return std::filesystem::exists(prm_.sCheminFichierPoids, erreur);
}

bool TrainingRun::Preparer() {
    // Curve values are stored whenever a graph is requested or there is a single significant
    // output.
    bCourbe_ = prm_.bGraphique || prm_.iNbSortiesSignif == 1;
    bLoto_ = prm_.bModeLoto;
    // The etat_ fields copied below are read only after this read has succeeded.
    if (!reseau_.bLireApprentissage(false)) return false;

    lLargeurFenetre_ = etat_.iLargeurFenetre;
    lNbLignesAppr_ = etat_.iNbLignesAppr;
    lNbLignesAPredire_ = prm_.iNbLignesAPredire;
    // Counts learning lines, then lines to forecast, then the window: 100 + 10 + 5 gives 115, and
    // fewer than 2 ends the run.
    lNbLignesTotal_ = lNbLignesAppr_ + lNbLignesAPredire_ + lLargeurFenetre_;
    if (lNbLignesTotal_ < 2) {
        rapport_.Ligne("Nombre de lignes insuffisant");
        return false;
    }
    // With a sliding window the last learned step moves forward by the window minus one: 100 lines
    // with a window of 5 give 104 instead of 100.
    lDernierPasAppris_ = prm_.bFenetreGlissante ? lNbLignesAppr_ + lLargeurFenetre_ - 1 : lNbLignesAppr_;
    arSortie_.assign(static_cast<std::size_t>(etat_.iNbSorties) + 1, 0.0F);
    etat_.arEcartSortie.assign(static_cast<std::size_t>(etat_.iNbSorties) + 1, 0.0F);

    // A minimum rate of 0 and a maximum error of 1 mean no objective, and the report then leaves
    // these suffixes empty.
    if (prm_.rTauxResultatMin > 0.0F) sObjectifTaux_ = " / " + general(prm_.rTauxResultatMin) + "%";
    if (prm_.rTauxErreurMax < 1.0F) sObjectifErreur_ = " / " + general(prm_.rTauxErreurMax);
    ImprimerEntete();
    return true;
}

void TrainingRun::ImprimerEntete() {
    rapport_.Ligne("Valeur min. en entrée : " + general(etat_.rMinEntree));
    rapport_.Ligne("Valeur max. en entrée : " + general(etat_.rMaxEntree));
    rapport_.Ligne("Valeur min. en sortie : " + general(etat_.rMinSortie));
    rapport_.Ligne("Valeur max. en sortie : " + general(etat_.rMaxSortie));
    rapport_.Ligne("Nombre de lignes max. du fichier : " + entier(lNbLignesTotal_));
    rapport_.Ligne("");
}

// Attempts continue until one meets the objective at or after attempt iNbTentativesMin. A failed
// attempt ends training only once both iNbTentativesMin and iNbTentativesMax have been reached.
// With a minimum of 1 and a maximum of 3, a success at attempt 1 goes to the test, while three
// failures give "Echec".
TrainingRun::Suite TrainingRun::Apprendre() {
    rTauxMax_ = 0.0F;
    rErreurMin_ = 1.0F;
    etat_.iTentative = 0;
    etat_.iNbTentativesReussies = 0;
    etat_.CumulMoyennes = TMoyennes{};
    DemarrerChronometre(kChronometreGlobal);

    for (;;) {
        if (!Tentative()) return Suite::Fin;

        const bool actif = rapport_.Actif();
        // lIteration_ is at least 1 here because Tentative's do-while runs at least one pass, so
        // the division is defined. For example, 30 saves over 120 passes give 0.25.
        const auto compte = [&](const char* libelle, std::int32_t n) {
            if (!actif) return;
            rapport_.Ligne(libelle + entier(n) + " / " + entier(lIteration_) + " : " +
                           base::Format(static_cast<double>(n) / lIteration_, "0.00%"));
        };
        compte("Sauvegardes des poids : ", lSauvegardes_);
        compte("Restaurations des poids : ", lRestaurations_);
        compte("Itérations neutres : ", lNeutres_);
        const float duree = ArreterChronometre(kChronometreGlobal);
        if (actif) rapport_.Ligne("Temps de calcul de l'apprentissage : " + base::Format(duree, "Fixed") + " sec.");
        rapport_.Ligne("");

        if (ObjectifAtteint()) {
            if (prm_.rTauxResultatMin > 0.0F || prm_.rTauxErreurMax < 1.0F) {
                rapport_.Ligne("Objectif atteint :");
                rapport_.Ligne("Taux de résultat : " + base::Format(etat_.rTauxResultat, "0.00%") +
                               " >= " + general(prm_.rTauxResultatMin) + "%");
                rapport_.Ligne("Taux d'erreur    : " + base::Format(etat_.rTauxErreur, "0.0000") + " <  " +
                                   general(prm_.rTauxErreurMax),
                               true);
            }
            // These sums are divided by the number of successful attempts in Terminer;
            // lIterationObjectif is the first pass at which this attempt met the objective.
            ++etat_.iNbTentativesReussies;
            TMoyennes& cumul = etat_.CumulMoyennes;
            cumul.rTauxResultat += etat_.rTauxResultat;
            cumul.rTauxPremiereSortie += etat_.rTauxPremiereSortie;
            cumul.rTauxErreur += etat_.rTauxErreur;
            cumul.lNbIterationsMin += etat_.lIterationObjectif;
            // Every successful attempt writes the weights file again, so when several attempts are
            // required the last write is the one kept.
            reseau_.EcrireFichierPoids();
            if (etat_.iTentative >= prm_.iNbTentativesMin) return Suite::Test;
            continue;
        }
        if (etat_.iTentative < prm_.iNbTentativesMax || etat_.iTentative < prm_.iNbTentativesMin) continue;
        rapport_.Ligne("Echec de l'apprentissage");
        return Suite::Fin;
    }
}

// The rate is a fraction and the minimum is in percent, so 0.83 becomes 83 and passes a minimum of
// 80. The error must be strictly below the maximum. With the no-objective values 0 and 1, any
// attempt whose error is below 1 counts as met.
bool TrainingRun::ObjectifAtteint() const {
    return etat_.rTauxResultat * 100.0F >= prm_.rTauxResultatMin && etat_.rTauxErreur < prm_.rTauxErreurMax;
}

// Passes run from 0 to lNbIterations inclusive, so 100 iterations give 101 passes, and only the
// pass numbered 100 is flagged as the last. A stagnation flag or a stop ends the attempt earlier.
// The method returns false only when the user stopped.
bool TrainingRun::Tentative() {
    ++etat_.iTentative;
    Effacer();
    TracerDonnees();
    lIteration_ = 0;
    etat_.lIteration = 0;
    etat_.lIterationObjectif = 0;
    etat_.rTauxResultat = 0.0F;
    etat_.rTauxErreur = 0.0F;
    // A best error of 1 makes the first pass with an error below 1 save its weights.
    rMeilleureErreur_ = 1.0F;
    // The first reported pass compares with 0, so it stagnates only if its own error is under
    // 0.0001.
    rErreurRapportPrecedent_ = 0.0F;
    lSauvegardes_ = lRestaurations_ = lNeutres_ = 0;
    bFinTentative_ = false;
    rapport_.Ligne("");
    rapport_.Ligne("Tentative d'apprentissage n°" + entier(etat_.iTentative) + " / " + entier(prm_.iNbTentativesMax),
                   true);
    reseau_.alea_.Reinitialiser();
    reseau_.InitialiserPoids();

    do {
        etat_.lIteration = lIteration_;
        Iteration(bIterationAffichee(etat_.lIteration, prm_.lNbIterations, prm_.rFreqAffichagePourcent),
                  lIteration_ >= prm_.lNbIterations);
    } while (!bFinTentative_ && lIteration_ <= prm_.lNbIterations && !prm_.bStop);
    return !prm_.bStop;
}

// One pass over the learning lines. Only a reported pass computes results and
// builds texts; the others just learn, but for the last pass of an attempt,
// which measures its first output so that the attempt ends with the rate of
// its final weights, whatever the reporting step.
void TrainingRun::Iteration(bool bRapportee, bool bDernierPassage) {
    const bool mesuree = bRapportee || bDernierPassage;
    float somme = 0.0F;
    bilanPassage_ = TBilan{};
    // These sums are divided by the learning-line count after the pass, so they must restart from
    // zero on each pass.
    std::fill(etat_.arEcartSortie.begin(), etat_.arEcartSortie.end(), 0.0F);
    etat_.rTauxPremiereSortie = 0.0F;
    const std::int16_t S = prm_.iNbSortiesSignif;
    const auto nb_lignes = static_cast<std::int32_t>(reseau_.arLignes_.size());

    for (std::int32_t j = 0; j < lNbLignesAppr_; ++j) {
        TLigneApprentissage& ligne = Ligne(j);
        const bool affichee = bRapportee && bLigneAffichee(j + 1);
        std::int16_t succes = 0;
        const float e = reseau_.rSimuler(ligne.arEntree, arSortie_, ligne.arCible, ligne.sLigneCible,
                                         static_cast<std::int16_t>(j), succes, false, affichee, mesuree, true, false);
        if (bRapportee) {
            // The running bilan is built only on reported passes, to keep the other passes cheap.
            bilanPassage_ = CumulerBilan(succes, S, e, bilanPassage_, false, false);
            if (affichee && rapport_.Actif()) rapport_.Ligne("Appr. cumul. " + sBilan(bilanPassage_, false));
        }
        somme += e;
        if (bCourbe_ && j + lLargeurFenetre_ < nb_lignes) Ligne(j + lLargeurFenetre_).rSortie = arSortie_[0];
    }

    ++lIteration_;
    // lNbLignesAppr_ is positive here, because Executer enters training only when there are
    // learning lines.
    const float m = somme / static_cast<float>(lNbLignesAppr_);
    etat_.rTauxErreur = m;
    rErreurMin_ = std::min(rErreurMin_, m);

    // A restore puts back the best weights saved so far, so the next pass starts again from them.
    switch (DeciderGardePoids(m, rMeilleureErreur_)) {
        case GardePoids::Sauvegarde:
            rMeilleureErreur_ = m;
            reseau_.SauverPoids();
            ++lSauvegardes_;
            break;
        case GardePoids::Restauration:
            reseau_.RestaurerPoids();
            ++lRestaurations_;
            break;
        case GardePoids::Neutre: ++lNeutres_; break;
    }

    if (bRapportee) {
        RapporterIteration(m);
    } else if (mesuree) {
        // A sum of 12 over 100 lines gives a first-output rate of 0.88.
        etat_.rTauxPremiereSortie = 1.0F - etat_.arEcartSortie[0] / static_cast<float>(lNbLignesAppr_);
    }
}

// lIteration_ has already been incremented, so pass 0 is reported as iteration 1 of lNbIterations
// + 1. A zero lIterationObjectif means the objective has not yet been met in this attempt; once
// set, it is at least 1.
void TrainingRun::RapporterIteration(float m) {
    etat_.rTauxResultat = bilanPassage_.rTauxResultat;
    rTauxMax_ = std::max(rTauxMax_, etat_.rTauxResultat);
    if (etat_.lIterationObjectif == 0 && ObjectifAtteint()) etat_.lIterationObjectif = lIteration_;

    const bool actif = rapport_.Actif();
    if (actif) {
        rapport_.Ligne("Itération " + entier(lIteration_) + "/" +
                       entier(static_cast<std::int64_t>(prm_.lNbIterations) + 1) + " :");
        rapport_.Ligne("Taux Résultat final : " + entier(bilanPassage_.lNbSuccesAppr) + "/" +
                       entier(bilanPassage_.lNbPossibles) + " = " + base::Format(etat_.rTauxResultat, "0.00%") +
                       " (max = " + base::Format(rTauxMax_, "0.00%") + sObjectifTaux_ + ")");
        rapport_.Ligne("Erreur moyenne = " + base::Format(m, "0.0000") +
                       "           (min = " + base::Format(rErreurMin_, "0.0000") + sObjectifErreur_ + ")");
    }
    const auto A = static_cast<float>(lNbLignesAppr_);
    // This must come before the loop below, which overwrites arEcartSortie[0] with its value in
    // raw units.
    etat_.rTauxPremiereSortie = 1.0F - etat_.arEcartSortie[0] / A;
    if (actif) {
        rapport_.Ligne(" Taux d'apprentissage de la première sortie : " +
                       base::Format(etat_.rTauxPremiereSortie, "0.00%"));
    }
    // Each output's deviation sum becomes a mean in its own raw range: a range of 50 with a sum of
    // 4 over 100 lines gives 2. Outputs beyond arBornesSortie take a default TBornes.
    if (prm_.bNormalisationIndep) {
        for (std::int32_t k = 0; k < etat_.iNbSorties; ++k) {
            const TBornes b = k < static_cast<std::int32_t>(etat_.arBornesSortie.size())
                                  ? etat_.arBornesSortie[static_cast<std::size_t>(k)]
                                  : TBornes{};
            const float R = b.rMax - b.rMin;
            float& ecart = etat_.arEcartSortie[static_cast<std::size_t>(k)];
            ecart = R * ecart / A;
            if (!actif) continue;
            const std::string numero = entier(k + 1);
            rapport_.Ligne(" Ecart " + numero + " = " + base::Format(ecart, prm_.sFormatSignal) + " à " +
                           base::Format(prm_.rToleranceErr, "0%") +
                           " près = " + base::Format(prm_.rToleranceErr * R, "0.0") + " Min " + numero + " = " +
                           base::Format(b.rMin, prm_.sFormatSignal) + " Max " + numero + " = " +
                           base::Format(b.rMax, prm_.sFormatSignal));
        }
    }
    // Stagnation is checked only from a third of the passes on (pass 100 of 300), and against the
    // previous reported pass rather than the previous pass.
    if (lIteration_ >= static_cast<double>(prm_.lNbIterations) / 3.0 && bErreurStagne(rErreurRapportPrecedent_, m)) {
        rapport_.Ligne(" -> L'erreur ne diminue plus, fin de cette tentative");
        bFinTentative_ = true;
    }
    rErreurRapportPrecedent_ = m;
    rapport_.Ligne("");
    if (bCourbe_) {
        reseau_.TracerCourbes(lNbLignesTotal_, lLargeurFenetre_, lNbLignesAppr_ + lLargeurFenetre_ - 1, kVert, kVert,
                              lDernierPasAppris_, true);
    }
    rapport_.AttendreFinPause();
}

// Each line is replayed once up to the total minus the window, or up to the end of arLignes_ if
// that comes first: 115 total with a window of 5 gives 110 lines, 100 learned and 10 forecast.
// Learning lines update the rates in etat_, and the later lines count as forecasts.
void TrainingRun::TesterPrevisionPonctuelle() {
    std::string titre = "Test de l'apprentissage";
    if (lNbLignesAPredire_ != 0) {
        titre = prm_.bModeOCR ? "Test de reconnaissance" : "Prévision ponctuelle (à partir des données exactes)";
    }
    rapport_.Ligne(titre, true);
    reseau_.alea_.Reinitialiser();
    bilansSeuls_.assign(static_cast<std::size_t>(lNbLignesTotal_), TBilan{});
    bilansCumules_.assign(static_cast<std::size_t>(lNbLignesTotal_), TBilan{});
    cumulPonctuel_ = TBilan{};
    // The value stays -1 until CompterPrevisionsConsecutives sets it; if it never does, the
    // summary uses the total count of successful forecasts.
    lConsecutivesPonctuelles_ = -1;
    const std::int16_t S = prm_.iNbSortiesSignif;
    if (bLoto_) reseau_.loto_ = PreparerLoto(S);
    const auto nb_lignes = static_cast<std::int32_t>(reseau_.arLignes_.size());
    const std::int32_t fin = std::min(lNbLignesTotal_ - lLargeurFenetre_, nb_lignes);

    for (std::int32_t j = 0; j < fin; ++j) {
        const bool derniere = j == fin - 1;
        const bool affichee = derniere || bLigneTestAffichee(j);
        const bool prevision = j >= lNbLignesAppr_;
        TLigneApprentissage& ligne = Ligne(j);
        std::int16_t succes = 0;
        const float e =
            reseau_.rSimuler(ligne.arEntree, arSortie_, ligne.arCible, ligne.sLigneCible, static_cast<std::int16_t>(j),
                             succes, prevision, affichee, true, false, derniere);
        if (j > 9) NoterVariation(rBrutSortie(Ligne(j - 1).rSortie), rBrutSortie(ligne.rSortie));
        if (bCourbe_ && j + lLargeurFenetre_ < nb_lignes) Ligne(j + lLargeurFenetre_).rSortie = arSortie_[0];

        const auto index = static_cast<std::size_t>(j);
        // Both bilans start from the cumul before this line, so the single-line bilan has to be
        // taken before cumulPonctuel_ is updated.
        bilansSeuls_[index] = CumulerBilan(succes, S, e, cumulPonctuel_, true, prevision);
        cumulPonctuel_ = CumulerBilan(succes, S, e, cumulPonctuel_, false, prevision);
        bilansCumules_[index] = cumulPonctuel_;
        if (prevision) {
            if (affichee && rapport_.Actif()) rapport_.Ligne("Prév. ponct. cumul. " + sBilan(cumulPonctuel_, true));
            CompterPrevisionsConsecutives(lConsecutivesPonctuelles_, succes, cumulPonctuel_.lNbSuccesPrev,
                                          j - lNbLignesAppr_, S);
        } else {
            etat_.rTauxResultat = cumulPonctuel_.rTauxResultat;
            etat_.rTauxErreur = cumulPonctuel_.rErreurMoyenne;
            if (affichee && rapport_.Actif()) rapport_.Ligne("Appr. cumul. " + sBilan(cumulPonctuel_, false));
        }
        rapport_.AttendreFinPause();
        if (prm_.bStop) break;
    }
    // The curve is drawn even after a stop, but the summaries that follow are skipped.
    reseau_.TracerCourbes(lNbLignesTotal_, lLargeurFenetre_, lNbLignesTotal_ - 1, kJaune, kVert, lDernierPasAppris_,
                          true);
    if (prm_.bStop) return;

    BilanPrevisionPonctuelle();
    if (bLoto_) {
        TContexteLoto ctx{prm_, etat_, reseau_.arLignes_, reseau_.alea_, reseau_.loto_};
        AfficherAnalyseLoto(ctx);
    }
    // The medium-term test feeds one output back as an input, so it needs a single output as well
    // as a curve.
    if (etat_.bPrevision && bCourbe_ && etat_.iNbSorties == 1) PrevoirMoyenTerme();
}

void TrainingRun::BilanPrevisionPonctuelle() {
    rapport_.Ligne("");
    rapport_.Ligne("Bilan final :");
    if (rapport_.Actif()) {
        for (std::int32_t j = 0; j < lNbLignesTotal_; ++j) {
            const TBilan& bilan = bilansCumules_[static_cast<std::size_t>(j)];
            // Lines the test never reached still have an empty bilan and are skipped.
            if (bilan.lNbLignesAppr <= 0 || !bLigneTestAffichee(j)) continue;
            if (j == lNbLignesAppr_) {
                rapport_.Ligne(prm_.bModeOCR ? "Test de reconnaissance :" : "Prédiction ponctuelle :");
            }
            if (bLoto_) {
                // In loto mode only the learning lines and the first forecast line are listed.
                // Each one shows its rate times S, rounded: 0.5 with S = 6 gives 3 numbers.
                if (j > lNbLignesAppr_) continue;
                const std::int16_t S = prm_.iNbSortiesSignif;
                const double bons =
                    std::nearbyint(static_cast<double>(bilansSeuls_[static_cast<std::size_t>(j)].rTauxResultat) * S);
                rapport_.Ligne("Loto : Résultats Ligne : " + entier(j + 1) + " : " +
                               entier(static_cast<std::int64_t>(bons)) + " bon(s) numéro(s) / " + entier(S));
                continue;
            }
            std::string texte = sBilan(bilan, false);
            if (prm_.bModeOCR) texte += " (" + Ligne(j).sLigneCible + ")";
            rapport_.Ligne(texte);
        }
    }
    // This is the value from the last attempt, not the average that Terminer computes.
    if (prm_.bReinitialiserPoids) rapport_.Ligne("Nbre d'itérations min.: " + entier(etat_.lIterationObjectif));
    if (etat_.bPrevision && bCourbe_) {
        if (lConsecutivesPonctuelles_ == -1) lConsecutivesPonctuelles_ = cumulPonctuel_.lNbSuccesPrev;
        rapport_.Ligne("Nombre de prévisions ponctuelles consécutives correctes : " +
                       entier(lConsecutivesPonctuelles_));
        if (!bLoto_) {
            rapport_.Ligne("à " + base::Format(prm_.rToleranceErr, "0%") + " près = " +
                           base::Format(prm_.rToleranceErr * (etat_.rMaxSortie - etat_.rMinSortie), "0.0"));
        }
    }
}

// Each forecast becomes the newest value of the next input window.
void TrainingRun::PrevoirMoyenTerme() {
    rapport_.Ligne("");
    rapport_.Ligne("Test de prévision à moyen terme", true);
    reseau_.alea_.Reinitialiser();
    // A negative input count is clamped to 0; x has one slot more than the inputs.
    const auto nb_entrees = static_cast<std::size_t>(std::max<std::int16_t>(etat_.iNbEntrees, 0));
    const auto nb_lignes = static_cast<std::int32_t>(reseau_.arLignes_.size());
    std::vector<float> x(nb_entrees + 1, 0.0F);
    // With no forecast line in arLignes_, the window starts as all zeros.
    if (lNbLignesAppr_ < nb_lignes) {
        const std::vector<float>& premiere = Ligne(lNbLignesAppr_).arEntree;
        std::copy_n(premiere.begin(), std::min(premiere.size(), x.size()), x.begin());
    }
    bilansMoyenTerme_.assign(static_cast<std::size_t>(lNbLignesTotal_), TBilan{});
    cumulMoyenTerme_ = TBilan{};
    lConsecutivesCumulees_ = -1;
    const std::int16_t S = prm_.iNbSortiesSignif;
    const float rMin = etat_.rMinEntree;
    const float etendue = etat_.rMaxEntree - etat_.rMinEntree;

    for (std::int32_t i = 0; i < lNbLignesAPredire_; ++i) {
        const std::int32_t j = lNbLignesAppr_ + i;
        // This stops before Ligne is indexed past arLignes_ at j plus the window.
        if (j + lLargeurFenetre_ >= nb_lignes) break;
        // i counts forecast lines, not training passes: lIteration keeps the
        // training's count, which the progress caption divides by lNbIterations.
        const bool affichee = bLigneAffichee(i + 1);
        TLigneApprentissage& ligne = Ligne(j);
        std::int16_t succes = 0;
        const float e = reseau_.rSimuler(x, arSortie_, ligne.arCible, ligne.sLigneCible, static_cast<std::int16_t>(j),
                                         succes, true, affichee, true, false, false);
        if (bCourbe_) Ligne(j + lLargeurFenetre_).rSortie = arSortie_[0];
        const TLigneApprentissage& veille = Ligne(j + lLargeurFenetre_ - 1);
        NoterVariation(rBrutSortie(veille.rSortie), rBrutSortie(arSortie_[0]));

        // The new value is built from the previous line's raw first input and the last noted
        // variation, through base::Applique_pourcent, or base::Retire_pourcent with its magnitude
        // when the variation is negative.
        const double ancre = rBrutEntree(veille.arEntree.empty() ? 0.0F : veille.arEntree[0]);
        const double z = dVariation_ >= 0.0 ? base::Applique_pourcent(ancre, dVariation_)
                                            : base::Retire_pourcent(ancre, std::fabs(dVariation_));
        if (nb_entrees > 0) {
            // Drops the oldest input and shifts the rest left by one: [a, b, c] becomes [b, c,
            // new]. The extra slot at nb_entrees is left untouched.
            std::copy(x.begin() + 1, x.begin() + static_cast<std::ptrdiff_t>(nb_entrees), x.begin());
            // A constant input column keeps raw values, as the reader leaves it.
            x[nb_entrees - 1] = etendue == 0.0F ? static_cast<float>(z) : static_cast<float>((z - rMin) / etendue);
        }

        cumulMoyenTerme_ = CumulerBilan(succes, S, e, cumulMoyenTerme_, false, true);
        bilansMoyenTerme_[static_cast<std::size_t>(j)] = cumulMoyenTerme_;
        if (affichee && rapport_.Actif()) rapport_.Ligne("Prév. " + sBilan(cumulMoyenTerme_, true));
        CompterPrevisionsConsecutives(lConsecutivesCumulees_, succes, cumulMoyenTerme_.lNbSuccesPrev, i, S);
        rapport_.AttendreFinPause();
        if (prm_.bStop) break;
    }
    if (!prm_.bStop) BilanMoyenTerme();
}

void TrainingRun::BilanMoyenTerme() {
    rapport_.Ligne("");
    rapport_.Ligne("Bilan final :");
    if (rapport_.Actif()) {
        // Only forecast lines inside the total are listed, each with its own forecast-line number
        // passed to the display check.
        for (std::int32_t j = lNbLignesAppr_; j < lNbLignesAppr_ + lNbLignesAPredire_ && j < lNbLignesTotal_; ++j) {
            if (!bLigneAffichee(j - lNbLignesAppr_ + 1)) continue;
            std::string texte = sBilan(bilansMoyenTerme_[static_cast<std::size_t>(j)], true);
            if (prm_.bModeOCR) texte += " (" + Ligne(j).sLigneCible + ")";
            rapport_.Ligne(texte);
        }
    }
    if (etat_.bPrevision && bCourbe_) {
        if (lConsecutivesCumulees_ == -1) lConsecutivesCumulees_ = cumulMoyenTerme_.lNbSuccesPrev;
        rapport_.Ligne("Nombre de prévisions ponctuelles consécutives correctes : " +
                       entier(lConsecutivesPonctuelles_));
        rapport_.Ligne("Total : " + sBilan(cumulPonctuel_, true));
        rapport_.Ligne("Nombre de prévisions cumulées consécutives correctes : " + entier(lConsecutivesCumulees_));
        rapport_.Ligne("Total : " + sBilan(cumulMoyenTerme_, true));
    }
    reseau_.TracerCourbes(lNbLignesTotal_, lLargeurFenetre_, lNbLignesTotal_ - 1, kJaune, kRouge, lDernierPasAppris_,
                          true);

    ForecastWindowFields* champs = reseau_.hote_.champs_fenetre;
    // dVariation_ is the last variation noted, from the final forecast step; the up or down
    // picture follows its sign.
    if (dVariation_ != 0.0 && champs != nullptr) {
        const char* image = dVariation_ >= 0.0 ? "haut.bmp" : "bas.bmp";
        champs->set_ImVariation2(reseau_.hote_.dossier_application / "mod" / image);
        champs->set_txtTauxpredit(base::Tronque_texte(base::texte_nombre(dVariation_)));
    }

    rapport_.Ligne("");
    for (const char* ligne :
         {"Légende", "En noir  : Les données exactes apprises", "En Bleu  : Les données exactes non apprises",
          "En vert  : Prévision au jour le jour à partir des données exactes",
          "En jaune : Les données apprises au mieux", "En rouge : Prévision à moyen terme : la prévision au temps t",
          " est utilisée pour la prévision suivante au temps t+1",
          "La cible magenta marque la fin de la zone d'apprentissage"}) {
        rapport_.Ligne(ligne);
    }
    rapport_.Ligne("");
}

// The averages cover successful attempts only, with the iteration count rounded to the nearest
// integer: 250 over 3 gives 83. Without any success, the last attempt's values are used and
// iNbTentatives is 0.
void TrainingRun::Terminer() {
    TMoyennes& moyennes = etat_.Moyennes;
    const std::int16_t reussies = etat_.iNbTentativesReussies;
    if (reussies > 0) {
        const TMoyennes& cumul = etat_.CumulMoyennes;
        const auto n = static_cast<float>(reussies);
        moyennes.rTauxResultat = cumul.rTauxResultat / n;
        moyennes.rTauxPremiereSortie = cumul.rTauxPremiereSortie / n;
        moyennes.rTauxErreur = cumul.rTauxErreur / n;
        moyennes.lNbIterationsMin =
            static_cast<std::int32_t>(std::nearbyint(static_cast<double>(cumul.lNbIterationsMin) / reussies));
        moyennes.iNbTentatives = reussies;
    } else {
        moyennes.rTauxResultat = etat_.rTauxResultat;
        moyennes.rTauxPremiereSortie = etat_.rTauxPremiereSortie;
        moyennes.rTauxErreur = etat_.rTauxErreur;
        moyennes.lNbIterationsMin = etat_.lIterationObjectif;
        moyennes.iNbTentatives = 0;
    }
    // The summary appears only when several attempts were required and each one started from new
    // weights.
    if (prm_.iNbTentativesMin > 1 && prm_.bReinitialiserPoids) {
        rapport_.Ligne("Nbre de tentatives réussies : " + entier(reussies) + " / " + entier(prm_.iNbTentativesMin));
        rapport_.Ligne("Moyenne des tentatives :");
        rapport_.Ligne("Taux Resultat  : " + base::Format(moyennes.rTauxResultat, "0.00"));
        rapport_.Ligne("Taux Erreur    : " + base::Format(moyennes.rTauxErreur, "0.00"));
        rapport_.Ligne("Itérations Min.: " + entier(moyennes.lNbIterationsMin));
    }
    if (prm_.bStop) rapport_.Ligne("Interruption de l'utilisateur");
    rapport_.Ligne("Fin.", true);
    etat_.lIteration = 0;
}

}  // namespace kestrane::engine
