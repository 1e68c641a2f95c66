/*
 * Tests the range file (".fch") that keeps reliability-test results per horizon. texte_fourchettes
 * and lit_texte_fourchettes convert the records to and from a CRLF text, and lit_texte_fourchettes
 * refuses a damaged text as a whole. garde_fourchette writes under the stock's lock, and only
 * while the current model files still give the record's key. fourchette_valable returns a stored
 * record only for that exact key, choosing by horizon. garde_test turns a test result into a
 * record and keeps it only when the test ended with Reussie and a key exists.
 */
#include "forecast/range_file.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "forecast/forecast_fixture.h"
#include "quotes/stock_lock.h"

namespace kestrane::forecast {
namespace {

using testing::ForecastFixture;

// Builds a record with one day per horizon up to 2. Day 1 carries the extra inside/counted pair
// ("11 13") and day 2 does not, so both line shapes are covered.
FourchetteGardee exemple(int horizon = 5) {
    FourchetteGardee g;
    g.cle = {"0123456789abcdef", 20010102, 20011231, MethodePrevision::Niveaux};
    g.horizon = horizon;
    g.premier_essai = 20010402;
    g.dernier_essai = 20011224;
    g.essais = 20;
    g.jours.push_back({1, 19, {0.9712, 1.0313}, {15, 19}, {11, 13}});
    if (horizon > 1) g.jours.push_back({2, 19, {0.95, 1.05}, {16, 19}});
    return g;
}

TEST(RangeFileText, ReadsBackWhatItWrote) {
    const std::vector<FourchetteGardee> gardees = {exemple(1), exemple(5)};
    const std::string texte = texte_fourchettes(gardees);
    // The header line "Fourchette Kestrane 1" plus CRLF is 23 characters.
    EXPECT_EQ(texte.substr(0, 23), "Fourchette Kestrane 1\r\n");
    // Numbers below one are written without a leading zero, as in ".9712".
    EXPECT_NE(texte.find("jour 1 19 .9712 1.0313 15 19 11 13\r\n"), std::string::npos) << texte;
    const auto lues = lit_texte_fourchettes(texte);
    ASSERT_TRUE(lues);
    EXPECT_EQ(*lues, gardees);
    // A header alone reads as an empty list, not as a failure.
    EXPECT_EQ(lit_texte_fourchettes("Fourchette Kestrane 1\r\n"), std::vector<FourchetteGardee>{});
}

TEST(RangeFileText, DamagedOrForeignTextsAreRefusedWhole) {
    const std::string bon = texte_fourchettes({exemple(1), exemple(5)});
    // Only the first occurrence is replaced, so patterns shared by both records change only the
    // horizon 1 record. The EXPECT_NE makes sure that each bad text really differs from the good
    // one.
    auto remplace = [&](const std::string& de, const std::string& par) {
        std::string t = bon;
        const auto p = t.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        return t.replace(p, de.size(), par);
    };
    const std::vector<std::string> mauvais = {
        "",
        "\x7f"
        "ELF\x02\x01",
        remplace("Fourchette Kestrane 1", "Fourchette Kestrane 2"),
        bon.substr(0, bon.size() - 6),       // the last "fin" cut off
        remplace("horizon 5", "horizon 7"),  // not a horizon of the program
        remplace("horizon 5", "horizon 1"),  // two results for one horizon
        remplace("modele 0123456789abcdef", "modele xyz"),
        remplace("methode niveaux", "methode autre"),
        remplace("periode 20010102 20011231", "periode 20011231 20010102"),
        remplace("jour 1 19 .9712", "jour 2 19 .9712"),  // days out of order
        remplace("jour 1 19 .9712", "jour 1 8 .9712"),   // fewer errors than a range needs
        remplace("jour 1 19 .9712", "jour 1 19 1.5"),    // low above high
        remplace("jour 1 19 .9712", "jour 1 19 ,9712"),  // a decimal comma
        remplace("jour 1 19 .9712", "jour 1 19 nan"),
        remplace("15 19 11 13", "20 19 11 13"),  // more inside than counted
        remplace("15 19 11 13", "15 19 14 13"),
        remplace("15 19 11 13", "15 19 11"),
        remplace("essais 20010402 20011224 20", "essais 20010402 20011224"),
        remplace("fin\r\n", "\r\nfin\r\n"),
        bon + "\r\n",
    };
    // Any of these damages makes the whole read fail, including a blank line before "fin" or after
    // the end.
    for (const std::string& t : mauvais) EXPECT_FALSE(lit_texte_fourchettes(t)) << t;
}

class RangeFile : public ForecastFixture {
protected:
    // The start date is set to 20010102, the period start used by exemple.
    ReglagesFiabilite reglages() {
        ReglagesFiabilite r = reglages_fiabilite(5);
        r.debut_amj = 20010102;
        return r;
    }
    // The key comes from the stock's current model files, so the record matches what
    // cle_fourchette returns now.
    FourchetteGardee gardee_pour(const ReglagesFiabilite& r) {
        const auto cle = cle_fourchette(r);
        EXPECT_TRUE(cle);
        FourchetteGardee g = exemple(r.horizon);
        g.cle = *cle;
        return g;
    }
};

// The key is made of the period start, the period end, the method and a model value. The model
// value changes with the ".vlm" contents and with whether ".app" exists.
TEST_F(RangeFile, KeptForItsKeyOnlyAndEachChangeInvalidatesIt) {
    ecrit_poids();
    ecrit(".vlm", {"250", "02/01/2001", "31/12/2001", "15", "70", "15", "0", "0", "1"});
    const ReglagesFiabilite r = reglages();
    std::string erreur;
    ASSERT_TRUE(garde_fourchette(app(), code_, gardee_pour(r), erreur)) << erreur;
    EXPECT_TRUE(std::filesystem::exists(ia(".fch")));
    const auto cle = *cle_fourchette(r);
    // The lookup succeeds only with the exact key that was saved.
    const auto lue = fourchette_valable(app(), code_, cle, 5);
    ASSERT_TRUE(lue);
    EXPECT_EQ(*lue, gardee_pour(r));

    // Another period or method finds nothing.
    CleFourchette autre = cle;
    // Moving the start by a single day is enough to find nothing.
    autre.debut_amj = 20010103;
    EXPECT_FALSE(fourchette_valable(app(), code_, autre, 5));
    autre = cle;
    autre.fin_amj = 20011228;
    EXPECT_FALSE(fourchette_valable(app(), code_, autre, 5));
    autre = cle;
    autre.methode = MethodePrevision::Variations;
    EXPECT_FALSE(fourchette_valable(app(), code_, autre, 5));

    // A model trained again, or new parameters, make another key.
    ecrit(".vlm", {"250", "02/01/2001", "31/12/2001", "20", "70", "15", "0", "0", "1"});
    // Changing only the neurons from 15 to 20 changes the model value, and the original lines give
    // the same value back.
    EXPECT_NE(cle_fourchette(r)->modele, cle.modele);
    EXPECT_FALSE(fourchette_valable(app(), code_, *cle_fourchette(r), 5));
    ecrit(".vlm", {"250", "02/01/2001", "31/12/2001", "15", "70", "15", "0", "0", "1"});
    EXPECT_EQ(cle_fourchette(r)->modele, cle.modele);
    std::filesystem::remove(ia(".app"));
    EXPECT_NE(cle_fourchette(r)->modele, cle.modele);
}

// With horizons 1 and 5 stored, a request for 1 gives 1 and a request for 5 gives 5. A request for
// 30, which nothing covers, gives the longest stored horizon, 5.
TEST_F(RangeFile, OneResultPerHorizonTheShortestThatCoversServes) {
    const ReglagesFiabilite r5 = reglages();
    ReglagesFiabilite r1 = reglages();
    r1.horizon = 1;
    std::string erreur;
    ASSERT_TRUE(garde_fourchette(app(), code_, gardee_pour(r5), erreur)) << erreur;
    ASSERT_TRUE(garde_fourchette(app(), code_, gardee_pour(r1), erreur)) << erreur;
    const auto cle = *cle_fourchette(r5);
    EXPECT_EQ(fourchette_valable(app(), code_, cle, 1)->horizon, 1);
    EXPECT_EQ(fourchette_valable(app(), code_, cle, 5)->horizon, 5);
    // Nothing covers 30 days: the longest serves its own days only.
    EXPECT_EQ(fourchette_valable(app(), code_, cle, 30)->horizon, 5);

    // A test on another period drops the results of the old one.
    ReglagesFiabilite autre = reglages();
    // Saving under another period's key removes the records of the earlier key, and only one
    // record remains.
    autre.debut_amj = 20010301;
    ASSERT_TRUE(garde_fourchette(app(), code_, gardee_pour(autre), erreur)) << erreur;
    EXPECT_FALSE(fourchette_valable(app(), code_, cle, 1));
    EXPECT_EQ(lit_fourchettes(app(), code_).size(), 1u);
}

TEST_F(RangeFile, DamagedFileGivesNoRangeAndIsReplacedByTheNextTest) {
    const ReglagesFiabilite r = reglages();
    const auto cle = *cle_fourchette(r);
    for (const std::string& contenu :
         {std::string("Fourchette Kestrane 1\r\nhorizon 5\r\n"), std::string(200000, 'x')}) {
        // Both a truncated record and 200000 bytes of 'x' read as an empty list.
        ASSERT_TRUE(base::remplace_fichier(ia(".fch"), contenu));
        EXPECT_TRUE(lit_fourchettes(app(), code_).empty());
        EXPECT_FALSE(fourchette_valable(app(), code_, cle, 5));
    }
    std::filesystem::remove(ia(".fch"));
    // A folder in the file's place also gives no range.
    std::filesystem::create_directory(ia(".fch"));  // not a plain file
    EXPECT_FALSE(fourchette_valable(app(), code_, cle, 5));
    std::filesystem::remove(ia(".fch"));
    // The next successful save replaces an unreadable file.
    ASSERT_TRUE(base::remplace_fichier(ia(".fch"), "garbage"));
    std::string erreur;
    ASSERT_TRUE(garde_fourchette(app(), code_, gardee_pour(r), erreur)) << erreur;
    EXPECT_TRUE(fourchette_valable(app(), code_, cle, 5));
}

// The other thread takes the stock's lock and holds it until relache is set, so the save is
// refused with "Action en cours d'utilisation" and nothing is written.
TEST_F(RangeFile, WrittenUnderTheStocksLockAndOnlyForTheModelTested) {
    const ReglagesFiabilite r = reglages();
    const FourchetteGardee g = gardee_pour(r);
    std::promise<void> pris;
    std::promise<void> relache;
    std::thread autre([&] {
        auto verrou = quotes::VerrouAction::prend(app(), code_);
        ASSERT_TRUE(verrou);
        pris.set_value();
        relache.get_future().wait();
    });
    pris.get_future().wait();
    std::string erreur;
    EXPECT_FALSE(garde_fourchette(app(), code_, g, erreur));
    EXPECT_NE(erreur.find("Action en cours d'utilisation"), std::string::npos) << erreur;
    EXPECT_FALSE(std::filesystem::exists(ia(".fch")));
    relache.set_value();
    autre.join();

    // A model trained while the test ran: the result speaks of the old one.
    ecrit_poids();
    // The record's key was computed before new weights were written, so the save is refused with
    // "a changé pendant le test".
    erreur.clear();
    EXPECT_FALSE(garde_fourchette(app(), code_, g, erreur));
    EXPECT_NE(erreur.find("a changé pendant le test"), std::string::npos) << erreur;
    EXPECT_FALSE(std::filesystem::exists(ia(".fch")));
}

// Builds 12 trials of 5 days each, dated 20011001 to 20011012.
TEST_F(RangeFile, AFinishedTestIsKeptAStoppedOneIsNot) {
    const ReglagesFiabilite r = reglages();
    ResultatFiabilite resultat;
    for (int i = 0; i < 12; ++i) {
        EssaiFiabilite e;
        e.date = 20011001 + i;
        for (int k = 0; k < 5; ++k) {
            e.previsions_jours.push_back(100.0);
            e.reels_jours.push_back(95.0 + i + k);
        }
        resultat.essais.push_back(e);
    }
    resultat.issue = IssueFiabilite::Interrompue;
    // An Interrompue test still gives its 5 days but is not kept.
    SuiteFourchette suite = garde_test(cle_fourchette(r), r, resultat);
    EXPECT_EQ(suite.jours.size(), 5u);
    EXPECT_FALSE(suite.gardee);
    EXPECT_FALSE(std::filesystem::exists(ia(".fch")));

    resultat.issue = IssueFiabilite::Reussie;
    // A Reussie test is kept with 12 trials, the first dated 20011001 and the last 20011001 + 11 =
    // 20011012.
    suite = garde_test(cle_fourchette(r), r, resultat);
    EXPECT_TRUE(suite.gardee) << suite.erreur;
    const auto lue = fourchette_valable(app(), code_, *cle_fourchette(r), 5);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->jours.size(), 5u);
    EXPECT_EQ(lue->essais, 12u);
    EXPECT_EQ(lue->premier_essai, 20011001);
    EXPECT_EQ(lue->dernier_essai, 20011012);

    // Without a key, nothing is kept and an error is given.
    suite = garde_test(std::nullopt, r, resultat);
    EXPECT_FALSE(suite.gardee);
    EXPECT_FALSE(suite.erreur.empty());
}

}  // namespace
}  // namespace kestrane::forecast
