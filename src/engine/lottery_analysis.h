#pragma once

// Lottery mode: each simulated line's ranked outputs are read as a bet and
// judged against the actual draw; the counts per number of good numbers,
// with a random bet beside them as a baseline, end the test as an analysis
// with the odds, the expected counts and the prizes against the costs.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/perceptron.h"

namespace kestrane::engine {

// A fresh area for S significant outputs.
TLoto PreparerLoto(std::int16_t iNbSortiesSignif);

// What the analysis works on: the run's settings (its report goes to their
// list), its state, its learning lines and the generator of the random bets.
struct TContexteLoto {
    TPrmPerceptron& prm;
    const TEtatPerceptron& etat;
    const std::vector<TLigneApprentissage>& lignes;
    GenerateurAleatoire& alea;
    TLoto& loto;
};

// One simulated line, with the arguments of the step that simulated it.
struct TLigneLoto {
    std::span<const float> arEntree;
    std::span<float> arSortie;
    std::span<const float> arCible;
    const std::string& sLigneCible;
    std::int16_t iNumLigne = 0;
    bool bModePrevision = false;
    bool bAfficherRes = false;
    bool bApprentissage = false;
    bool bDerniereLigne = false;
};

// Output indices by decreasing value; equal values keep increasing index order.
std::vector<int> TrierSorties(std::span<const float> arSortie);

// Adds a line to a table entry whose count has just been incremented:
// "12(G2) " while the count is 9 or less, "..." at the tenth, nothing after.
void NoterLigne(TCompteLoto& compte, std::int16_t iNumLigne, const std::string& sSuffixe, bool bAvecCompl);

// Judges one ranked grid of g numbers against one draw; returns the number
// of good numbers among the grid (the complementary included). In the
// prediction zone the grid (and, with bG2, the second grid made of the 8th
// ranked number) is counted into the table. sPari receives the bet text.
int ComparerGrille(TContexteLoto& ctx, const TLigneLoto& ligne, std::span<float> O, std::span<const float> C,
                   const std::string& sLibelle, int c, int g, std::vector<TCompteLoto>& table, bool bAfficher, bool bG2,
                   std::string& sPari);

// n distinct numbers uniform in iMin..iMax, each drawn again while it
// repeats an earlier one.
std::vector<int> TirerNumeros(GenerateurAleatoire& alea, int n, int iMin, int iMax);

// The random baseline for a draw of seven numbers whose complementary is c:
// two random grids counted into arCompteRnd. The generator is reseeded first
// (from the clock unless its seed is fixed).
void CompterTirageAleatoire(TContexteLoto& ctx, std::span<const float> C, int c);

// The lottery step of a line's result: judges its grids and sets iNbSucces.
void AnalyserTirage(TContexteLoto& ctx, const TLigneLoto& ligne, std::int16_t& iNbSucces);

// The analysis printed at the end of a test with lines to predict.
void AfficherAnalyseLoto(TContexteLoto& ctx);

}  // namespace kestrane::engine
