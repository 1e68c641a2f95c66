/*
 * Tests the reliability run, which retrains the forecast on earlier parts of a stock's closes and
 * compares each forecast with the close that followed. The pure functions are checked on
 * hand-worked numbers: the summary (bilan_fiabilite), the Wilson interval, the sentence and the
 * choice of test days. The fixture writes 90 closes that rise by 0.5 a day, so the naive error is
 * known exactly. lance_fiabilite is then run across horizons, worker counts, failed trainings, a
 * stop, a missing scratch folder, refused settings and a locked stock. reglages_de_fiche is
 * checked as it reads the window's fields.
 */
#include "forecast/reliability_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>

#include "forecast/fiche_ia.h"
#include "forecast/forecast_fixture.h"
#include "quotes/stock_lock.h"
#include "base/decimal_separator.h"

namespace kestrane::forecast {
namespace {

using testing::cotation;
using testing::jours_ouvres;

// Builds a test day with only the last close, the forecast, the actual close and an optional
// failure reason set; the rest stays default.
EssaiFiabilite essai(double dernier, double prevision, double reel, std::string echec = {}) {
    EssaiFiabilite e;
    e.dernier = dernier;
    e.prevision = prevision;
    e.reel = reel;
    e.echec = std::move(echec);
    return e;
}

// Program errors are 1, 4, 3 and 1, which sum to 9; naive errors are 1, 3, 2 and 2, which sum to
// 8, giving a ratio of 9/8. The bias is the mean of forecast minus actual, (1 − 4 + 3 − 1)/4. The
// direction bounds are the Wilson interval for 2 right out of 4. The failed day counts in none of
// these figures.
TEST(ReliabilityFigures, MeanErrorsRatioDirectionAndBias) {
    const std::vector<EssaiFiabilite> essais = {
        essai(100, 102, 101),                                     // up, up: right; error 1, naive 1
        essai(100, 99, 103),                                      // down, up: wrong; error 4, naive 3
        essai(100, 101, 98),                                      // up, down: wrong; error 3, naive 2
        essai(100, 97, 98),                                       // down, down: right; error 1, naive 2
        essai(100, 50, 60, "La phase d'apprentissage a échoué"),  // no forecast: left out
    };
    const BilanFiabilite b = bilan_fiabilite(essais);
    EXPECT_EQ(b.n, 4u);
    EXPECT_DOUBLE_EQ(b.erreur_programme, 9.0 / 4);
    EXPECT_DOUBLE_EQ(b.erreur_naive, 8.0 / 4);
    ASSERT_TRUE(b.rapport);
    EXPECT_DOUBLE_EQ(*b.rapport, 9.0 / 8);
    EXPECT_EQ(b.sens_justes, 2u);
    EXPECT_DOUBLE_EQ(b.biais, (1.0 - 4 + 3 - 1) / 4);
    EXPECT_NEAR(b.sens_bas, 0.15003, 1e-5);
    EXPECT_NEAR(b.sens_haut, 0.84997, 1e-5);

    // Where the naive forecast is exact the ratio has no value, and a flat
    // forecast of a flat close has the direction right.
    const std::vector<EssaiFiabilite> plat = {essai(50, 50.5, 50), essai(50, 50, 50)};
    // The naive error is 0 because both actual closes equal the last close, so there is no ratio.
    // The program error is (0.5 + 0)/2. Only the flat forecast has the right direction; the rise
    // forecast against a flat close does not.
    const BilanFiabilite p = bilan_fiabilite(plat);
    EXPECT_FALSE(p.rapport);
    EXPECT_DOUBLE_EQ(p.erreur_naive, 0.0);
    EXPECT_DOUBLE_EQ(p.erreur_programme, 0.25);
    EXPECT_EQ(p.sens_justes, 1u);

    EXPECT_EQ(bilan_fiabilite({}).n, 0u);
}

// The values match the 95 % Wilson score interval with z = 1.96. For 11 out of 20: p = 0.55, the
// centre is (0.55 + 0.09604)/1.19208 ≈ 0.542 and the half-width is about 0.200. All 0 or all 10
// pins one bound to 0 or 1, and 0 out of 0 gives the whole range from 0 to 1.
TEST(ReliabilityFigures, WilsonInterval) {
    struct Cas {
        std::size_t k, n;
        double bas, haut;
    };
    for (const Cas& c : {Cas{11, 20, 0.342085, 0.741802}, Cas{0, 10, 0.0, 0.277533}, Cas{10, 10, 0.722467, 1.0},
                         Cas{0, 0, 0.0, 1.0}}) {
        const auto [bas, haut] = intervalle_wilson(c.k, c.n);
        EXPECT_NEAR(bas, c.bas, 1e-6) << c.k << "/" << c.n;
        EXPECT_NEAR(haut, c.haut, 1e-6) << c.k << "/" << c.n;
    }
}

TEST(ReliabilityFigures, SentenceUsesTheScreenSeparator) {
    BilanFiabilite b;
    b.n = 20;
    b.rapport = 1.7;
    b.sens_justes = 11;
    // The decimal separator is global state read by phrase_fiabilite, so the test sets it to a
    // comma and then puts the point back for later tests.
    base::set_separateur_decimal(',');
    EXPECT_EQ(phrase_fiabilite(b, 1),
              "Sur 20 essais, l'erreur moyenne est 1,7 fois celle de la prévision « demain = aujourd'hui » ; "
              "sens juste 11 fois sur 20.");
    // Horizon 1 reads "demain"; every other horizon reads "dans N jours".
    EXPECT_NE(phrase_fiabilite(b, 5).find("« dans 5 jours = aujourd'hui »"), std::string::npos);
    EXPECT_NE(phrase_fiabilite(b, 15).find("« dans 15 jours = aujourd'hui »"), std::string::npos);
    EXPECT_NE(phrase_fiabilite(b, 30).find("« dans 30 jours = aujourd'hui »"), std::string::npos);
    base::set_separateur_decimal('.');
    EXPECT_NE(phrase_fiabilite(b, 1).find("est 1.7 fois"), std::string::npos);
    b.rapport.reset();
    b.erreur_programme = 0.25;
    EXPECT_NE(phrase_fiabilite(b, 1).find("ne se trompe jamais"), std::string::npos);
}

// Dates of weekdays from 03/01/2000, as the day arrays hold them (index 0 unused).
std::vector<double> dates_jours(std::size_t n) {
    // The slot at index 0 is a placeholder, so day i is dates[i] and day numbers run from 1 to n.
    std::vector<double> dates{0.0};
    for (auto d : jours_ouvres(20000103, n)) dates.push_back(d);
    return dates;
}

TEST(ReliabilityTestDays, SpreadOverTheLastYear) {
    const auto dates = dates_jours(400);  // 03/01/2000 .. 13/07/2001
    struct Cas {
        std::size_t periode;
        int horizon, essais;
        std::size_t nombre, premier, dernier;
    };
    // The last year starts after 13/07/2000: day 140 is its first.
    for (const Cas& c : {Cas{400, 1, 20, 20, 200, 399},  // half the period comes after the year's start
                         Cas{200, 1, 20, 20, 140, 399}, Cas{200, 5, 20, 20, 140, 395}, Cas{200, 1, 1, 1, 399, 399},
                         Cas{780, 1, 20, 10, 390, 399}, Cas{800, 1, 20, 0, 0, 0},
                         // Every trading day of the last year, as the "complet" size asks.
                         Cas{200, 1, kTousLesJours, 260, 140, 399}, Cas{200, 30, kTousLesJours, 231, 140, 370}}) {
        // Checked case by case, the first day is the later of day 140 and half the period, and the
        // last is 400 minus the horizon. Periods of 400, 780 and 800 start at 200, 390 and 400,
        // giving 20, 10 and 0 days. With one trial requested, only the last day is kept. All days
        // at horizon 30 means 140 to 370, which is 231 days. Each result is sorted and has no
        // duplicates.
        const auto jours = jours_essai(dates, c.periode, c.horizon, c.essais);
        ASSERT_EQ(jours.size(), c.nombre) << c.periode << " " << c.horizon;
        if (jours.empty()) continue;
        EXPECT_EQ(jours.front(), c.premier);
        EXPECT_EQ(jours.back(), c.dernier);
        EXPECT_TRUE(std::is_sorted(jours.begin(), jours.end()));
        EXPECT_EQ(std::adjacent_find(jours.begin(), jours.end()), jours.end());
    }
    EXPECT_TRUE(jours_essai(dates_jours(15), 15, 1, 20).empty());
}

class ReliabilityRun : public testing::ForecastFixture {
protected:
    // A close that rises by 0.5 every day: the naive forecast errs by exactly
    // 0.5 per day of horizon.
    ReliabilityRun() {
        // Close i is 40 + 0.5·i, so the close h days after any day is exactly 0.5·h higher.
        ecrit_clotures(90, [](std::size_t i) { return 40.0 + 0.5 * static_cast<double>(i); });
    }

    ReglagesFiabilite reglages(int horizon = 1, unsigned travailleurs = 1) const {
        return reglages_fiabilite(horizon, travailleurs);
    }
};

// The stock already has its own data, weights and settings files. Each must come back unchanged:
// the same lines, the same write time for the weights, and no timeline file created.
TEST_F(ReliabilityRun, KnownNaiveErrorAndTheStockFilesUntouched) {
    // The stock has a trained model of its own: the run must leave it as it is.
    ecrit(".dat", {"1", "2", "3"});
    ecrit(".app", {"poids"});
    ecrit(".vlm", {"3"});
    // The weights file's write time is kept so the test can prove the run never rewrote it.
    const auto avant = std::filesystem::last_write_time(ia(".app"));

    for (int horizon : {1, 5, 15, 30}) {
        ReglagesFiabilite reglages_horizon = reglages(horizon);
        // Two test days at the longest horizons keep the run short.
        if (horizon > 5) reglages_horizon.essais = 2;
        const ResultatFiabilite r = lance_fiabilite(reglages_horizon);
        ASSERT_EQ(r.issue, IssueFiabilite::Reussie) << r.message;
        ASSERT_EQ(r.essais.size(), static_cast<std::size_t>(reglages_horizon.essais));
        EXPECT_EQ(r.bilan.n, r.essais.size());
        EXPECT_DOUBLE_EQ(r.bilan.erreur_naive, 0.5 * horizon);
        ASSERT_TRUE(r.bilan.rapport);
        EXPECT_DOUBLE_EQ(*r.bilan.rapport, r.bilan.erreur_programme / (0.5 * horizon));
        // Half of the 90 days learnt at least; the last test day as late as the horizon allows.
        EXPECT_EQ(r.essais.front().jours_appris, 45u);
        // The first test day has learnt 45 closes, half of 90. The last has learnt 90 − h, so that
        // h closes remain to compare with.
        EXPECT_EQ(r.essais.back().jours_appris, 90u - static_cast<std::size_t>(horizon));
        for (const auto& e : r.essais) {
            EXPECT_DOUBLE_EQ(e.reel - e.dernier, 0.5 * horizon);
            // The last close seen is close number jours_appris − 1 of the series, counted from 0.
            EXPECT_DOUBLE_EQ(e.dernier, 40.0 + 0.5 * static_cast<double>(e.jours_appris - 1));
            EXPECT_GT(e.date_cible, e.date);
            EXPECT_GT(e.prevision, 0.0);
            // Every day ahead is kept, each with the close that came that day.
            ASSERT_EQ(e.previsions_jours.size(), static_cast<std::size_t>(horizon));
            ASSERT_EQ(e.reels_jours.size(), static_cast<std::size_t>(horizon));
            EXPECT_EQ(e.previsions_jours.back(), e.prevision);
            EXPECT_EQ(e.reels_jours.back(), e.reel);
            for (std::size_t i = 0; i < e.reels_jours.size(); ++i) {
                EXPECT_DOUBLE_EQ(e.reels_jours[i] - e.dernier, 0.5 * static_cast<double>(i + 1));
            }
        }
    }
    EXPECT_EQ(lignes(".dat"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(lignes(".vlm"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(std::filesystem::last_write_time(ia(".app")), avant);
    EXPECT_FALSE(std::filesystem::exists(ia(".tim")));
}

// Splitting the days across two workers must give the same dates, bit-identical forecasts and the
// same CSV as a single worker.
TEST_F(ReliabilityRun, SameFiguresWhateverTheNumberOfWorkers) {
    const ResultatFiabilite un = lance_fiabilite(reglages(1, 1));
    const ResultatFiabilite deux = lance_fiabilite(reglages(1, 2));
    ASSERT_EQ(un.issue, IssueFiabilite::Reussie) << un.message;
    ASSERT_EQ(deux.issue, IssueFiabilite::Reussie) << deux.message;
    EXPECT_EQ(deux.travailleurs, 2u);
    ASSERT_EQ(un.essais.size(), deux.essais.size());
    for (std::size_t j = 0; j < un.essais.size(); ++j) {
        EXPECT_EQ(un.essais[j].date, deux.essais[j].date);
        EXPECT_EQ(un.essais[j].prevision, deux.essais[j].prevision) << j;
    }
    EXPECT_EQ(csv_fiabilite(un.essais), csv_fiabilite(deux.essais));
}

TEST_F(ReliabilityRun, FailedTrainingsAndStopAreReportedByDay) {
    // A result rate of 100 % within no tolerance is never reached.
    ReglagesFiabilite r = reglages(1, 2);
    r.taux_resultat_min = "100";
    r.tolerance = "0";
    const ResultatFiabilite echec = lance_fiabilite(r);
    EXPECT_EQ(echec.issue, IssueFiabilite::Incomplete);
    EXPECT_EQ(echec.bilan.n, 0u);
    EXPECT_NE(echec.message.find("La phase d'apprentissage a échoué"), std::string::npos) << echec.message;
    EXPECT_NE(echec.message.find("4 essai(s) sur 4"), std::string::npos) << echec.message;
    EXPECT_NE(csv_fiabilite(echec.essais).find("\"La phase d'apprentissage a échoué\""), std::string::npos);

    // With the stop flag set before the start, every day is marked "interrompu" and no data or
    // weights file is left for the stock.
    SuiviFiabilite suivi;
    suivi.arret = true;
    const ResultatFiabilite arret = lance_fiabilite(reglages(1, 2), &suivi);
    EXPECT_EQ(arret.issue, IssueFiabilite::Interrompue);
    for (const auto& e : arret.essais) EXPECT_EQ(e.echec, "interrompu");
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
    EXPECT_FALSE(std::filesystem::exists(ia(".app")));
}

// Pointing TMPDIR at a folder that does not exist makes the scratch folder impossible to create,
// so every day fails and gives that reason. The variable is restored before any check, so a failed
// expectation cannot leave it changed for later tests.
TEST_F(ReliabilityRun, NoScratchFolderFailsEveryDayWithItsReason) {
    const char* avant = std::getenv("TMPDIR");
    const std::string garde = avant ? avant : "";
    ::setenv("TMPDIR", (app() / "absent" / "dossier").c_str(), 1);
    const ResultatFiabilite r = lance_fiabilite(reglages(1, 2));
    if (avant) {
        ::setenv("TMPDIR", garde.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(r.issue, IssueFiabilite::Incomplete);
    EXPECT_NE(r.message.find("4 essai(s) sur 4 sans prévision, dont celui du "), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("dossier de travail"), std::string::npos) << r.message;
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
}

// Horizon 10 is not one of 1, 5, 15 or 30, and a code with "../" is refused. An end date leaving
// ten days of quotes is a lack of data, not a refusal.
TEST_F(ReliabilityRun, RefusedSettingsAndTooFewQuotes) {
    ReglagesFiabilite r = reglages();
    r.horizon = 10;
    EXPECT_EQ(lance_fiabilite(r).issue, IssueFiabilite::Refusee);
    r = reglages();
    r.code = "../x";
    EXPECT_EQ(lance_fiabilite(r).issue, IssueFiabilite::Refusee);
    r = reglages();
    r.fin_amj = 20010115;  // ten days of quotes
    EXPECT_EQ(lance_fiabilite(r).issue, IssueFiabilite::SansDonnees);
}

// The first promise ensures the other thread holds the stock lock before the run starts. The
// second keeps the lock held until the run has returned, and is then released so the thread can
// end.
TEST_F(ReliabilityRun, AStockInUseIsNotRead) {
    // Another run (here a thread of this process) is writing the stock.
    std::promise<void> pris;
    std::promise<void> fini;
    std::thread autre([&] {
        auto verrou = quotes::VerrouAction::prend(app(), code_);
        pris.set_value();
        fini.get_future().wait();
    });
    pris.get_future().wait();
    const ResultatFiabilite r = lance_fiabilite(reglages());
    fini.set_value();
    autre.join();
    EXPECT_EQ(r.issue, IssueFiabilite::Refusee);
    EXPECT_EQ(r.message,
              std::string(quotes::message_action_occupee_1) + " " + std::string(quotes::message_action_occupee_2));
    EXPECT_TRUE(r.essais.empty());
    // Free again, it runs.
    EXPECT_EQ(lance_fiabilite(reglages()).issue, IssueFiabilite::Reussie);
}

// Horizons below 5, along with an empty or zero field, fall to 1. Those from 5 to 14 fall to 5, 15
// to 29 to 15, and 30 or more to 30, so 7 gives 5, 20 gives 15 and 90 gives 30.
TEST_F(ReliabilityRun, SettingsOfTheWindow) {
    Fiche_IA& f = fiche("02/01/2001", "30/04/2001");
    f.txtNbrNeurones.set_texte("8");
    const ReglagesFiabilite r = reglages_de_fiche(f);
    EXPECT_EQ(r.code, "13000");
    EXPECT_EQ(r.debut_amj, 20010102);
    EXPECT_EQ(r.fin_amj, 20010430);
    EXPECT_EQ(r.neurones, "8");
    EXPECT_EQ(r.iterations, 200);
    EXPECT_EQ(r.essais, 20);
    // The test runs at the horizon the window shows; another count of days
    // goes down to the nearest horizon tested.
    for (const auto& [texte, horizon] : std::vector<std::pair<std::string, int>>{{"1", 1},
                                                                                 {"5", 5},
                                                                                 {"15", 15},
                                                                                 {"30", 30},
                                                                                 {"", 1},
                                                                                 {"0", 1},
                                                                                 {"3", 1},
                                                                                 {"7", 5},
                                                                                 {"20", 15},
                                                                                 {"90", 30}}) {
        f.txtNbrejourPeriode.set_texte(texte);
        EXPECT_EQ(reglages_de_fiche(f).horizon, horizon) << texte;
    }
    EXPECT_EQ(essais_de_taille(TailleFiabilite::Rapide), 20);
    EXPECT_EQ(essais_de_taille(TailleFiabilite::Complet), kTousLesJours);
}

}  // namespace
}  // namespace kestrane::forecast
