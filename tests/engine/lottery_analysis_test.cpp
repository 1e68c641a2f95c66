/*
 * Checks the lottery analysis that ranks network outputs, compares bet grids with draws and prints
 * a report. The fixture describes a draw of 7 numbers from 49 (outputs 1..49, window 2, format
 * "00") with a seeded random generator. ctx() bundles the settings, state, learning lines,
 * generator and TLoto tables that each analysis call reads and updates. classement and tirage
 * build output and target vectors in which number x sits at index x−1, and the report lines are
 * recorded for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/lottery_analysis.h"
#include "support/recording.h"
#include "base/decimal_separator.h"

namespace kestrane::engine {
namespace {

using Lignes = std::vector<std::string>;

bool contient(const Lignes& lignes, const std::string& ligne) {
    return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
}

// A lottery of 49 numbers (output x stands for number x + 1) with recorded report.
class LotteryAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::set_separateur_decimal('.');
        prm.ControleAffichage = &liste;
        prm.sFormatSignal = "00";
        prm.iNbSortiesSignif = 7;
        etat.rMinSortie = 1.0F;
        etat.rMaxSortie = 49.0F;
        etat.iLargeurFenetre = 2;
        etat.iNbSorties = 49;
        alea.FixerGraine(3);
        loto = PreparerLoto(7);
    }

    // The tests read loto's tables after calls made through a fresh context, and the counts
    // written during those calls appear there.
    TContexteLoto ctx() { return TContexteLoto{prm, etat, lignes, alea, loto}; }

    // Outputs that rank the given numbers first, in that order.
    static std::vector<float> classement(const std::vector<int>& numeros, std::size_t n = 49) {
        std::vector<float> o(n, 0.0F);
        // The first number gets 0.99 and each following one 0.01 less, so the given order is the
        // ranking; numbers not named stay at 0 and rank after them by index.
        float v = 0.99F;
        for (int x : numeros) {
            o[static_cast<std::size_t>(x - 1)] = v;
            v -= 0.01F;
        }
        return o;
    }
    static std::vector<float> tirage(const std::vector<int>& numeros, std::size_t n = 49) {
        std::vector<float> c(n, 0.0F);
        for (int x : numeros) c[static_cast<std::size_t>(x - 1)] = 1.0F;
        return c;
    }
    // A learning line whose first seven inputs hold a draw (normalised).
    static TLigneApprentissage ligneTirage(const std::vector<int>& numeros) {
        TLigneApprentissage l;
        // Maps 1..49 onto 0..1 in steps of 1/48, then pads the line with zeros to 15 inputs.
        for (int x : numeros) l.arEntree.push_back(static_cast<float>(x - 1) / 48.0F);
        l.arEntree.resize(15, 0.0F);
        return l;
    }

    TPrmPerceptron prm;
    TEtatPerceptron etat;
    std::vector<TLigneApprentissage> lignes;
    GenerateurAleatoire alea;
    TLoto loto;
    testing::RecordingReportList liste;
};

TEST_F(LotteryAnalysisTest, OutputsRankByDecreasingValueWithTiesInIndexOrder) {
    const std::vector<float> o{0.2F, 0.9F, 0.2F, 0.5F, 0.9F};
    // The two 0.9 values at indices 1 and 4 come first in index order, then the 0.5 at 3, then the
    // 0.2 values at 0 and 2.
    EXPECT_EQ(TrierSorties(o), (std::vector<int>{1, 4, 3, 0, 2}));
}

TEST_F(LotteryAnalysisTest, AnEntryListsNineLinesThenDotsThenNothing) {
    TCompteLoto compte;
    for (std::int16_t ligne = 0; ligne < 12; ++ligne) {
        // The caller raises iNb itself. Lines print one-based with their suffix; after nine of
        // them a single "..." is added, and later lines add nothing.
        ++compte.iNb;
        NoterLigne(compte, ligne, ligne % 2 == 0 ? "" : "(G2)", false);
    }
    EXPECT_EQ(compte.iNb, 12);
    EXPECT_EQ(compte.sLignes, "1 2(G2) 3 4(G2) 5 6(G2) 7 8(G2) 9 ...");
    EXPECT_TRUE(compte.sLignesCompl.empty());
}

// The second grid is the first six ranked numbers and the 8th ranked one.
TEST_F(LotteryAnalysisTest, TheSecondGridCountsItsEighthNumberAgainstTheDraw) {
    struct Cas {
        int huitieme;
        int k;
        bool compl_;
        const char* liste;
    };
    // Draw 1..6 with complementary 7; the grid holds 1, 2, 3 and four missed numbers.
    const std::vector<int> grille{1, 2, 3, 40, 41, 42, 43};
    const std::vector<float> C = tirage({1, 2, 3, 4, 5, 6, 7});
    for (const Cas& cas : {Cas{7, 3, true, "13(G2) "}, Cas{4, 4, false, "13(G2) "}, Cas{30, 3, false, "13(G2) 13 "}}) {
        loto = PreparerLoto(7);
        std::vector<int> rangs = grille;
        rangs.push_back(cas.huitieme);
        std::vector<float> O = classement(rangs);
        const std::string libelle = "01 02 03 04 05 06 07 ";
        const TLigneLoto ligne{{}, O, C, libelle, 12, true, false, false, false};
        std::string pari;
        auto c = ctx();
        // Returns 3 in every case, the count of drawn numbers in the grid itself.
        EXPECT_EQ(ComparerGrille(c, ligne, O, C, libelle, 7, 7, loto.arCompte2G, false, true, pari), 3);
        const TCompteLoto& g2 = loto.arCompte2G[static_cast<std::size_t>(cas.k)];
        EXPECT_EQ(cas.compl_ ? g2.sLignesCompl : g2.sLignes, cas.liste) << cas.huitieme;
        // The grid itself: three good numbers, no complementary.
        EXPECT_EQ(loto.arCompte2G[3].iNb, cas.k == 3 && !cas.compl_ ? 2 : 1) << cas.huitieme;
    }
}

TEST_F(LotteryAnalysisTest, AGridHoldingTheComplementaryCountsItApart) {
    std::vector<float> O = classement({1, 2, 7, 40, 41, 42, 43, 44});
    const std::vector<float> C = tirage({1, 2, 3, 4, 5, 6, 7});
    const std::string libelle = "x";
    const TLigneLoto ligne{{}, O, C, libelle, 4, true, false, false, false};
    std::string pari;
    auto c = ctx();
    EXPECT_EQ(ComparerGrille(c, ligne, O, C, libelle, 7, 7, loto.arCompte2G, false, false, pari), 3);
    EXPECT_EQ(loto.arCompte2G[2].iNbCompl, 1);
    EXPECT_EQ(loto.arCompte2G[2].sLignesCompl, "5 ");
}

TEST_F(LotteryAnalysisTest, ADisplayedGridPrintsItsInputsTargetsBetAndSuccess) {
    prm.iNbSortiesSignif = 7;
    std::vector<float> O = classement({5, 9, 1, 2, 3, 4, 49, 11, 12, 13});
    const std::vector<float> C = tirage({1, 2, 3, 4, 5, 6, 7});
    // Inputs print denormalised over 1..49 (0→01, 1→49, 0.5→25), and only the first seven of the
    // eight values are printed.
    const std::vector<float> E{0.0F, 1.0F, 0.5F, 0.0F, 0.0F, 0.0F, 0.0F, 0.25F};
    const std::string libelle = "01 02 03 04 05 06 07 ";
    const TLigneLoto ligne{E, O, C, libelle, 2, false, true, false, true};
    std::string pari;
    auto c = ctx();
    EXPECT_EQ(ComparerGrille(c, ligne, O, C, libelle, 7, 7, loto.arCompte2G, true, true, pari), 5);
    EXPECT_EQ(liste.lines, (Lignes{"Entree : 01 49 25 01 01 01 01 ", "Cible  : 01 02 03 04 05 06 07 ",
                                   "Sortie : 05 09 01 02 03 04 49  (11 12 13)", "Succès ligne : 3 : 5 / 7"}));
    EXPECT_EQ(pari, "Sortie : 05 09 01 02 03 04 49  (11 12 13)");
    EXPECT_EQ(loto.arCompte2G[5].iNb, 0);  // a learning-zone line is not counted
}

TEST_F(LotteryAnalysisTest, AOneNumberBetIsTheBestRankedAndTakesTheFirstOutput) {
    prm.iNbSortiesSignif = 1;
    prm.sFormatSignal = "0";
    etat.rMinSortie = 0.0F;
    etat.rMaxSortie = 9.0F;
    etat.iLargeurFenetre = 2;
    etat.iNbSorties = 10;
    loto = PreparerLoto(1);
    // Ten outputs and the run's spare slot, which must be neither ranked nor printed.
    std::vector<float> O{0.1F, 0.2F, 0.3F, 0.9F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.5F, 0.95F};
    std::vector<float> C(11, 0.0F);
    C[3] = 1.0F;
    const std::vector<float> E{0.0F, 1.0F};
    lignes.assign(6, TLigneApprentissage{E, C, "3 ", 0.0F});
    const std::string libelle = "3 ";
    const TLigneLoto ligne{E, O, C, libelle, 3, true, true, false, true};
    std::int16_t succes = -1;
    auto c = ctx();
    // The best rank is output 3 (0.9), then 9 (0.5). With outputs 0..9 each index prints as its
    // own number, and O[0] is overwritten with 3 scaled over 0..9, that is 3/9.
    AnalyserTirage(c, ligne, succes);
    EXPECT_EQ(succes, 1);
    EXPECT_FLOAT_EQ(O[0], 3.0F / 9.0F);
    EXPECT_TRUE(contient(liste.lines, "Sortie : 3  (3 9 2 1 0 4 5 6 7 8)"));
    EXPECT_EQ(loto.sPrevision1, "Sortie : 3  (3 9 2 1 0 4 5 6 7 8)");
    EXPECT_EQ(loto.arCompte2G[1].iNb, 1);
    EXPECT_EQ(loto.arCompte2G[1].sLignes, "4 ");

    prm.iNbLignesAPredire = 1;
    liste.lines.clear();
    AfficherAnalyseLoto(c);
    // For one predicted draw, the summary prints its header and the counts for one and zero good
    // numbers.
    EXPECT_EQ(liste.lines, (Lignes{"", "Analyse des 1 tirage(s) en prédiction ponctuelle :",
                                   "1 bon(s) numéro(s) : 1 tirage(s)", "0 bon(s) numéro(s) : 0 tirage(s)"}));
}

TEST_F(LotteryAnalysisTest, FivePredictedDrawsOfSevenFillTheTablesAsTheIntegrityLinesExpect) {
    // Learning lines 0..9, predicted lines 10..14: lines 11, 13 and 15 (1-based)
    // go to the first table, 12 and 14 to the second.
    const std::vector<int> numeros{3, 8, 15, 22, 31, 40, 47};
    // Twenty identical lines, of which 10 to 14 are analysed as predicted draws.
    lignes.assign(20, ligneTirage(numeros));
    const std::vector<float> C = tirage(numeros);
    // Ranks 3, 8, 15 and 22 first, then three numbers not drawn, then 47 eighth.
    std::vector<float> O = classement({3, 8, 15, 22, 1, 2, 4, 47});
    const std::string libelle = "03 08 15 22 31 40 47 ";
    for (std::int16_t j = 10; j < 15; ++j) {
        const TLigneLoto ligne{
            lignes[static_cast<std::size_t>(j)].arEntree, O, C, libelle, j, true, false, false, j == 14};
        std::int16_t succes = 0;
        auto c = ctx();
        AnalyserTirage(c, ligne, succes);
        EXPECT_EQ(succes, 4);
    }
    // Four good numbers in the grid; its second grid adds the complementary 47.
    EXPECT_EQ(loto.arCompte2G[4].iNb, 3);
    EXPECT_EQ(loto.arCompte2G[4].sLignes, "11 13 15 ");
    EXPECT_EQ(loto.arCompte2G[4].iNbCompl, 3);
    EXPECT_EQ(loto.arCompte2G[4].sLignesCompl, "11(G2) 13(G2) 15(G2) ");
    EXPECT_EQ(loto.arCompte2T[4].sLignes, "12 14 ");

    prm.iNbLignesAPredire = 5;
    liste.lines.clear();
    auto c = ctx();
    AfficherAnalyseLoto(c);
    const Lignes& l = liste.lines;
    EXPECT_TRUE(contient(l, "Analyse des 5 tirages en prédiction ponctuelle :"));
    EXPECT_TRUE(contient(l, "Attention : on ne peut jouer réellement que les tirages impairs"));
    EXPECT_TRUE(contient(l, "4 bon(s) numéro(s) + complém.: 3 tirage(s)"));
    EXPECT_TRUE(contient(l, "  --> 11(G2) 13(G2) 15(G2) "));
    EXPECT_TRUE(contient(l, "4 bon(s) numéro(s) 2T : 2 tirage(s)"));
    EXPECT_TRUE(contient(l, "3 / 10 = 30.0000% : 1 / 22 196 soit 0.0 tirage(s)"));
    EXPECT_TRUE(contient(l, "3 / 10 = 30.0000% : 1 / 1 083 soit 0.0 tirage(s)"));
    // 3 x 290 + 3 x 145 in the first table, 2 x 290 + 2 x 145 in the second; costs 7.87 x 5 / 2.
    EXPECT_TRUE(contient(l, "Gains 2G  en FF : 1305 / Coûts : 20"));
    EXPECT_TRUE(contient(l, "Gains 2T  en FF : 870 / Coûts : 20"));
    ASSERT_GE(l.size(), 8u);
    // The report ends with the integrity counts, then the final forecast, which is the text kept
    // in sPrevision1.
    EXPECT_EQ(Lignes(l.end() - 8, l.end()),
              (Lignes{"", "Intégrité des résultats : 6 / 6", "Intégrité des résultats avec 2T : 4 / 4",
                      "Intégrité des résultats avec rnd : 10 / 10", "",
                      "Prévision finale du prochain tirage : ", loto.sPrevision1, ""}));
}

TEST_F(LotteryAnalysisTest, RandomBetsRepeatWithAFixedSeed) {
    const std::vector<float> C = tirage({3, 8, 15, 22, 31, 40, 47});
    // Reseeds and rebuilds the tables on each call, so two runs with the same seed can be compared
    // whole.
    const auto tables = [&](std::uint64_t graine) {
        alea.FixerGraine(graine);
        loto = PreparerLoto(7);
        auto c = ctx();
        for (int i = 0; i < 50; ++i) CompterTirageAleatoire(c, C, 47);
        std::vector<int> r;
        for (const TCompteLoto& e : loto.arCompteRnd) {
            r.push_back(e.iNb);
            r.push_back(e.iNbCompl);
        }
        return r;
    };
    const std::vector<int> a = tables(5);
    EXPECT_EQ(a, tables(5));
    int total = 0;
    for (int v : a) total += v;
    // The 50 calls add 100 across iNb and iNbCompl, two per call.
    EXPECT_EQ(total, 100);

    // Eight numbers drawn from 1..49 must each lie in range and appear once.
    const std::vector<int> n = TirerNumeros(alea, 8, 1, 49);
    ASSERT_EQ(n.size(), 8u);
    for (std::size_t i = 0; i < n.size(); ++i) {
        EXPECT_GE(n[i], 1);
        EXPECT_LE(n[i], 49);
        EXPECT_EQ(std::count(n.begin(), n.end(), n[i]), 1);
    }
}

}  // namespace
}  // namespace kestrane::engine
