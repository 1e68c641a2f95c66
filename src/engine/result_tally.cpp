/*
 * Keeps the running tallies of a run's lines: each CumulerBilan call builds a new TBilan from the
 * previous one and one more line, and sFormaterBilan turns a tally into its report text. The
 * caller holds the tally and the streak counter that CompterPrevisionsConsecutives updates. The
 * last two functions only decide which iterations and lines appear in the report.
 */
#include "engine/result_tally.h"

#include <cmath>
#include <limits>

#include "base/number_format.h"

namespace kestrane::engine {
namespace {

float quotient(std::int32_t a, std::int32_t b) {
    // A zero denominator gives 0 instead of a division by zero.
    return b == 0 ? 0.0F : static_cast<float>(static_cast<double>(a) / b);
}

}  // namespace

TBilan CumulerBilan(std::int16_t iNbSucces, std::int16_t iNbSortiesSignif, float rErreur, const TBilan& precedent,
                    bool bSeul, bool bPrevision) {
    TBilan b;
    // A lone line ignores precedent entirely.
    if (bSeul) {
        b.lNbLignesAppr = 1;
        b.lNbSuccesAppr = iNbSucces;
        b.rSommeErreurs = rErreur;
    } else if (bPrevision) {
        b.lNbLignesPrev = precedent.lNbLignesPrev + 1;
        b.lNbSuccesPrev = precedent.lNbSuccesPrev + iNbSucces;
        b.rSommeErreursPrev = precedent.rSommeErreursPrev + rErreur;
        // The learning fields mirror the prediction fields, so readers of the learning fields see
        // the prediction zone too.
        b.lNbLignesAppr = b.lNbLignesPrev;
        b.lNbSuccesAppr = b.lNbSuccesPrev;
        b.rSommeErreurs = b.rSommeErreursPrev;
    } else {
        b.lNbLignesAppr = precedent.lNbLignesAppr + 1;
        b.lNbSuccesAppr = precedent.lNbSuccesAppr + iNbSucces;
        b.rSommeErreurs = precedent.rSommeErreurs + rErreur;
    }
    // bSeul wins over bPrevision: a lone line is always read from the learning fields.
    const bool zone_prevision = bPrevision && !bSeul;
    const std::int32_t n = zone_prevision ? b.lNbLignesPrev : b.lNbLignesAppr;
    const std::int32_t s = zone_prevision ? b.lNbSuccesPrev : b.lNbSuccesAppr;
    const float x = zone_prevision ? b.rSommeErreursPrev : b.rSommeErreurs;
    b.lNbLignes = n;
    // For example, 120 lines with 1 significant output give 120 possibles, and 95 successes give a
    // rate of 0.7917.
    b.lNbPossibles = n * iNbSortiesSignif;
    b.rTauxResultat = quotient(s, b.lNbPossibles);
    b.rErreurMoyenne = n == 0 ? 0.0F : x / static_cast<float>(n);
    return b;
}

std::string sFormaterBilan(const TPrmPerceptron& prm, const TEtatPerceptron& etat, const TBilan& bilan,
                           bool bPrevision) {
    // Only the success count follows bPrevision. The lines and possibles come from the tally as it
    // was built.
    const std::int32_t k = bPrevision ? bilan.lNbSuccesPrev : bilan.lNbSuccesAppr;
    // Without significant outputs there is nothing possible: the rate shows 0.
    const double taux = bilan.lNbPossibles == 0 ? 0.0 : static_cast<double>(k) / bilan.lNbPossibles;
    std::string texte = "L" + std::to_string(bilan.lNbLignes) + " : " + std::to_string(k) + "/" +
                        std::to_string(bilan.lNbPossibles) + " soit " + base::Format(taux, "0.00%");
    if (!prm.bModeLoto) {
        texte += " à " + base::Format(prm.rToleranceErr, "0%");
        if (!prm.bNormalisationIndep) {
            // The absolute tolerance needs one shared output scale. For example, 0.5 * (30 - 5)
            // shows as 12.5.
            texte += " près = " + base::Format(prm.rToleranceErr * (etat.rMaxSortie - etat.rMinSortie), "0.0");
        }
    }
    return texte;
}

void CompterPrevisionsConsecutives(std::int32_t& c, std::int16_t iNbSucces, std::int32_t lSuccesCumules,
                                   std::int32_t lIndice, std::int16_t iNbSortiesSignif) {
    if (iNbSortiesSignif != 1) return;
    // A failure on the first line sets a streak of 0. Otherwise the first failure while c is still
    // negative stores the cumulated count passed in. Once c is 0 or more, nothing here changes it
    // again.
    if (lIndice == 0 && iNbSucces == 0) {
        c = 0;
    } else if (iNbSucces != 1 && c < 0) {
        c = lSuccesCumules;
    }
}

bool bIterationAffichee(std::int32_t lIteration, std::int32_t lNbIterations, float rFreqAffichagePourcent) {
    // The step is lNbIterations * freq / 100: 1000 iterations at 10% report at 0, 100, 200 and so
    // on. At a frequency of 0 the divisor is infinite and the step is 0, so no iteration is
    // reported.
    const float diviseur = 100.0F / rFreqAffichagePourcent;
    const double pas_exact = static_cast<double>(lNbIterations) / static_cast<double>(diviseur);
    if (!std::isfinite(pas_exact)) return false;
    // Halves to even, as the default rounding mode does.
    const double pas_arrondi = std::nearbyint(pas_exact);
    // The step is checked before the cast to int32 and before it is used as a modulus.
    if (pas_arrondi == 0.0 || std::fabs(pas_arrondi) > std::numeric_limits<std::int32_t>::max()) return false;
    const auto pas = static_cast<std::int32_t>(pas_arrondi);
    return lIteration % pas == 0;
}

bool bLigneAffichee(std::int32_t n) {
    if (n <= 20) return true;
    if (n <= 100) return n % 10 == 0;
    return n % 100 == 0;
}

}  // namespace kestrane::engine
