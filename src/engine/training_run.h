#pragma once

// One call of Demarrer: read the learning file, load the weights or train in
// attempts, then test on the learning lines and the lines after them and, for
// a single-output series, forecast step by step from the network's own
// forecasts. The run's working values live here; the results go back to the
// perceptron's state, its report list, its drawing surface and the host's
// forecasting window fields.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/perceptron.h"
#include "engine/result_tally.h"
#include "engine/run_report.h"

namespace kestrane::engine {

// What a training pass does with the weights after its mean error m: save
// them when m beats the best error, restore the saved ones when m is more
// than 1.2 times the best (the product rounded to float), else nothing.
enum class GardePoids { Sauvegarde, Restauration, Neutre };
GardePoids DeciderGardePoids(float rErreurMoyenne, float rMeilleureErreur);

// The report's stagnation test: the mean error moved by less than 0.0001
// since the previous report, compared in single precision.
bool bErreurStagne(float rErreurPrecedente, float rErreurMoyenne);

class TrainingRun {
public:
    explicit TrainingRun(ClsPerceptronMC& reseau);

    void Executer();

private:
    enum class Suite { Test, Fin };

    bool Preparer();
    bool PoidsEnregistres() const;
    void ImprimerEntete();
    // Trains in attempts; says whether the test follows.
    Suite Apprendre();
    // One attempt; false when the user stopped it.
    bool Tentative();
    void Iteration(bool bRapportee, bool bDernierPassage);
    void RapporterIteration(float rErreurMoyenne);
    bool ObjectifAtteint() const;
    void TesterPrevisionPonctuelle();
    void BilanPrevisionPonctuelle();
    void PrevoirMoyenTerme();
    void BilanMoyenTerme();
    void Terminer();

    void TracerDonnees();
    void Effacer();
    float rBrutSortie(float v) const;
    float rBrutEntree(float v) const;
    // (y1 / y0 - 1) x 100; the last value stands when y0 is 0.
    void NoterVariation(float y0, float y1);
    bool bLigneTestAffichee(std::int32_t j) const;
    std::string sBilan(const TBilan& bilan, bool bPrevision) const;
    TLigneApprentissage& Ligne(std::int32_t j);

    ClsPerceptronMC& reseau_;
    TPrmPerceptron& prm_;
    TEtatPerceptron& etat_;
    RunReport rapport_;

    bool bCourbe_ = false;
    bool bLoto_ = false;
    std::int32_t lLargeurFenetre_ = 0;    // sliding-window width in lines
    std::int32_t lNbLignesAppr_ = 0;      // learning lines
    std::int32_t lNbLignesAPredire_ = 0;  // lines forecast after them
    std::int32_t lNbLignesTotal_ = 0;     // lines drawn: learning, forecast and the window's
    std::int32_t lDernierPasAppris_ = 0;  // last learnt time step
    // The iteration report's objectives after its rate and its error
    // (" / 80%", " / 0.01"); empty when none is set.
    std::string sObjectifTaux_;
    std::string sObjectifErreur_;
    std::vector<float> arSortie_;

    // Training.
    std::int32_t lIteration_ = 0;  // iterations of the current attempt
    float rMeilleureErreur_ = 1.0F;
    float rErreurRapportPrecedent_ = 0.0F;
    float rTauxMax_ = 0.0F;
    float rErreurMin_ = 1.0F;
    std::int32_t lSauvegardes_ = 0;
    std::int32_t lRestaurations_ = 0;
    std::int32_t lNeutres_ = 0;
    bool bFinTentative_ = false;
    TBilan bilanPassage_;

    // Tests.
    std::vector<TBilan> bilansSeuls_;
    std::vector<TBilan> bilansCumules_;
    TBilan cumulPonctuel_;
    std::vector<TBilan> bilansMoyenTerme_;
    TBilan cumulMoyenTerme_;
    // Correct forecasts in a row from the first test line, one-step and
    // cumulated; -1 until a forecast fails.
    std::int32_t lConsecutivesPonctuelles_ = -1;
    std::int32_t lConsecutivesCumulees_ = -1;
    double dVariation_ = 0.0;
};

}  // namespace kestrane::engine
