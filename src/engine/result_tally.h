#pragma once

// Result accounting of a training run: tallies of correct outputs and errors
// over lines, their report text, the run of consecutive correct predictions,
// and which iterations and lines the report shows.

#include <cstdint>
#include <string>

#include "engine/perceptron.h"

namespace kestrane::engine {

struct TBilan {
    std::int32_t lNbLignes = 0;
    std::int32_t lNbLignesAppr = 0;
    std::int32_t lNbSuccesAppr = 0;
    std::int32_t lNbPossibles = 0;
    float rTauxResultat = 0.0F;
    float rSommeErreurs = 0.0F;
    float rErreurMoyenne = 0.0F;
    std::int32_t lNbLignesPrev = 0;
    std::int32_t lNbSuccesPrev = 0;
    float rSommeErreursPrev = 0.0F;
    std::string sTexte;
};

// The tally of one line alone (bSeul), or the previous tally with one more
// line of the learning zone or of the prediction zone (bPrevision). A first
// prediction line after learning lines starts from a fresh prediction count.
TBilan CumulerBilan(std::int16_t iNbSucces, std::int16_t iNbSortiesSignif, float rErreur, const TBilan& precedent,
                    bool bSeul, bool bPrevision);

// "L120 : 95/120 soit 79.17% à 49% près = 12.3"
std::string sFormaterBilan(const TPrmPerceptron& prm, const TEtatPerceptron& etat, const TBilan& bilan,
                           bool bPrevision);

// Keeps c at -1 while every prediction so far was correct; at the first
// failure c becomes the number of correct predictions before it. Counts only
// for a single significant output.
void CompterPrevisionsConsecutives(std::int32_t& c, std::int16_t iNbSucces, std::int32_t lSuccesCumules,
                                   std::int32_t lIndice, std::int16_t iNbSortiesSignif);

// True when the iteration is reported: every rFreqAffichagePourcent % of
// lNbIterations, iteration 0 included; never when that step rounds to 0.
bool bIterationAffichee(std::int32_t lIteration, std::int32_t lNbIterations, float rFreqAffichagePourcent);

// Lines 1 to 20, then every 10th up to 100, then every 100th.
bool bLigneAffichee(std::int32_t n);

}  // namespace kestrane::engine
