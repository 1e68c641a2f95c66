/*
 * Tests the backtest command through a fixture that stores 70 business days of steadily rising
 * closes for stock 13000 and runs CommandeBacktest against in-memory output and error streams.
 * Each test builds an argument list, calls lance, and checks the exit code, the text on out_ or
 * err_, the CSV of trials, and which files exist beside the stock's files afterwards. lance
 * empties both streams first, so one test can run the command several times and compare the
 * outputs.
 */
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "forecast/forecast_fixture.h"

namespace kestrane::cli {
namespace {

using testing::cotation;
using testing::jours_ouvres;

class BacktestCommand : public testing::ForecastFixture {
protected:
    // The closes are 30 + 0.25 × i over 70 business days from 20010102: 30.00 on the first day,
    // 47.25 on the last. Every day is a rise of exactly 0.25, which makes the naive forecast's
    // direction always wrong.
    BacktestCommand() {
        std::vector<quotes::Cotation> c;
        const auto jours = jours_ouvres(20010102, 70);
        for (std::size_t i = 0; i < jours.size(); ++i)
            c.push_back(cotation(jours[i], 30.0 + 0.25 * static_cast<double>(i)));
        ecrit_cotations(c);
    }

    // Clearing both streams first means out_ and err_ hold only this run's text. The input stream
    // is empty, so the command never gets anything to read.
    int lance(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        std::istringstream in;
        CommandContext context{app(), out_, err_, in, {}};
        return CommandeBacktest().run(args, context);
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(BacktestCommand, FiguresTableAndCsvTheSameWithOneOrTwoJobs) {
    const std::string csv = (app() / "essais.csv").string();
    const std::vector<std::string> base = {"--stock", "13000", "--from", "01/01/2001", "--to",     "31/12/2001",
                                           "--days",  "3",     "--rate", "0",          "--hidden", "4"};
    // Copies base and appends the extra options, so every run in the test shares the same period,
    // trial count and training settings.
    auto avec = [&](std::vector<std::string> plus) {
        std::vector<std::string> args = base;
        args.insert(args.end(), plus.begin(), plus.end());
        return args;
    };
    // The error stream is printed on failure so a broken run shows the command's own message.
    ASSERT_EQ(lance(avec({"--jobs", "1", "--csv", csv})), kExitOk) << err_.str();
    const std::string table = out_.str();
    for (const char* attendu : {"Erreur moyenne de la prévision", "Erreur moyenne de « demain = aujourd'hui »",
                                "Sens juste", "biais", "Sur 3 essais, l'erreur moyenne est", "1 fil"}) {
        EXPECT_NE(table.find(attendu), std::string::npos) << attendu << "\n" << table;
    }
    // The naive forecast misses every rise of 0.25.
    EXPECT_NE(table.find("« demain = aujourd'hui » : 0"), std::string::npos) << table;
    const auto lignes = forecast::lit_lignes(csv);
    // One header line plus one line per trial: --days 3 gives 4 lines.
    ASSERT_EQ(lignes.size(), 4u);
    EXPECT_EQ(lignes[0].rfind("date,date_prevue,jours_appris,dernier,prevision,reel", 0), 0u);

    // The second run uses two jobs and no CSV. Its table may differ only in the thread count, so
    // swapping "2 fils" (6 bytes) for "1 fil" must give back the one-job table byte for byte.
    ASSERT_EQ(lance(avec({"--jobs", "2"})), kExitOk) << err_.str();
    std::string deux = out_.str();
    deux.replace(deux.find("2 fils"), 6, "1 fil");
    EXPECT_EQ(deux, table);
    // A backtest trains its own models and writes no forecast or model file for the stock.
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
    EXPECT_FALSE(std::filesystem::exists(ia(".app")));
}

// --days all: every trading day of the last year of the period (70 days:
// from the 35th, half the period, to the 69th, the last with a day after it).
TEST_F(BacktestCommand, EveryDayOfTheLastYearAtEveryHorizon) {
    // base ends with "--days", so the first option that avec appends is its value.
    const std::vector<std::string> base = {"--stock", "13000", "--from",   "01/01/2001", "--to",  "31/12/2001",
                                           "--rate",  "0",     "--hidden", "4",          "--days"};
    auto avec = [&](std::vector<std::string> plus) {
        std::vector<std::string> args = base;
        args.insert(args.end(), plus.begin(), plus.end());
        return args;
    };
    const std::string csv = (app() / "essais.csv").string();
    ASSERT_EQ(lance(avec({"all", "--csv", csv})), kExitOk) << err_.str();
    // With "all", 35 trials are run, from the 35th day to the 69th. The CSV then has 35 lines plus
    // its header.
    EXPECT_NE(out_.str().find(": 35 essais du "), std::string::npos) << out_.str();
    EXPECT_EQ(forecast::lit_lignes(csv).size(), 36u);
    // At longer horizons, both the table title and the naive baseline's label name the horizon in
    // days.
    for (const auto& [horizon, naive] : std::vector<std::pair<std::string, std::string>>{
             {"15", "Erreur moyenne de « dans 15 jours = aujourd'hui »"},
             {"30", "Erreur moyenne de « dans 30 jours = aujourd'hui »"}}) {
        // "2" is the --days value, which keeps these two runs short.
        ASSERT_EQ(lance(avec({"2", "--horizon", horizon})), kExitOk) << err_.str();
        const std::string table = out_.str();
        EXPECT_NE(table.find("horizon " + horizon + " jours"), std::string::npos) << table;
        EXPECT_NE(table.find(naive), std::string::npos) << table;
        EXPECT_NE(table.find("« dans " + horizon + " jours = aujourd'hui » ; sens juste"), std::string::npos) << table;
    }
}

TEST_F(BacktestCommand, ReportsTheRangesCoverageAndKeepsItBesideTheStocksFiles) {
    ASSERT_EQ(lance({"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001", "--days", "12", "--rate", "0",
                     "--hidden", "4", "--jobs", "2"}),
              kExitOk)
        << err_.str();
    // With 12 trials, enough for an 80 % range, the coverage line is printed and the range file is
    // kept.
    EXPECT_NE(out_.str().find("Fourchette à 80 %                          : réel dedans "), std::string::npos)
        << out_.str();
    EXPECT_TRUE(std::filesystem::is_regular_file(ia(".fch")));
    // The stock's model and quotes stay as they were: none is made.
    for (const char* ext : {".app", ".vlm", ".dat", ".tim"}) EXPECT_FALSE(std::filesystem::exists(ia(ext))) << ext;

    // Too few test days for a range: said, and nothing kept.
    std::filesystem::remove(ia(".fch"));
    // With only 3 trials, below the minimum of 10, the range is not computed and no .fch file is
    // written.
    ASSERT_EQ(lance({"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001", "--days", "3", "--rate", "0",
                     "--hidden", "4"}),
              kExitOk)
        << err_.str();
    EXPECT_NE(out_.str().find("Fourchette à 80 % à 1 jour : il faut au moins 10 essais"), std::string::npos)
        << out_.str();
    EXPECT_FALSE(std::filesystem::exists(ia(".fch")));
}

TEST_F(BacktestCommand, RefusedOptionsAndFailedDays) {
    // Each row is an option, its value, and the expected message. The "--rate 1,5" row has an
    // empty message, and find("") always matches, so only the usage exit code is checked for it.
    for (const auto& [option, valeur, message] : std::vector<std::array<std::string, 3>>{
             {"--horizon", "10", "--horizon is 1, 5, 15 or 30"},
             {"--horizon", "15.0", "--horizon is 1, 5, 15 or 30"},
             {"--horizon", "x", "--horizon is 1, 5, 15 or 30"},
             {"--days", "0", "--days needs a whole number from 1 to 1000, or all"},
             {"--days", "ALL", "--days needs a whole number from 1 to 1000, or all"},
             {"--days", "1001", "--days needs a whole number from 1 to 1000, or all"},
             {"--jobs", "x", "--jobs needs a whole number from 1 to 256"},
             {"--rate", "1,5", ""}}) {
        // Only --stock and the bad option are given: the refusal comes before any data is read.
        EXPECT_EQ(lance({"--stock", "13000", option, valeur}), kExitUsage) << option << " " << valeur;
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
    // Trainings that never reach their goal: the days are named, the exit is a failure.
    EXPECT_EQ(lance({"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001", "--days", "2", "--rate", "100",
                     "--tolerance", "0", "--hidden", "2"}),
              kExitFailure);
    // Training at rate 100 with zero tolerance never converges, and the error names the failed
    // phase.
    EXPECT_NE(err_.str().find("La phase d'apprentissage a échoué"), std::string::npos) << err_.str();
    // The period from 01/01 to 12/01/2001 holds only the first few quoted days, too few for any
    // trial.
    EXPECT_EQ(lance({"--stock", "13000", "--from", "01/01/2001", "--to", "12/01/2001"}), kExitFailure);
    EXPECT_NE(err_.str().find("Pas assez de cours"), std::string::npos) << err_.str();
}

TEST_F(BacktestCommand, MethodOption) {
    const std::vector<std::string> base = {"--stock", "13000", "--from", "01/01/2001", "--to",     "31/12/2001",
                                           "--days",  "2",     "--rate", "0",          "--hidden", "4"};
    auto avec = [&](std::vector<std::string> plus) {
        std::vector<std::string> args = base;
        args.insert(args.end(), plus.begin(), plus.end());
        return args;
    };
    // The levels stay the default: naming them changes nothing.
    ASSERT_EQ(lance(base), kExitOk) << err_.str();
    const std::string niveaux = out_.str();
    // Naming the default method explicitly must produce the same output as leaving it out.
    ASSERT_EQ(lance(avec({"--method", "niveaux"})), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), niveaux);
    // The "--option=value" form is accepted as well as the separate form, and the variations
    // method gives a different table.
    ASSERT_EQ(lance(avec({"--method=variations"})), kExitOk) << err_.str();
    EXPECT_NE(out_.str(), niveaux);
    EXPECT_NE(out_.str().find("Sur 2 essais"), std::string::npos) << out_.str();
    // Method names are case-sensitive, only the two French names are accepted, and an empty value
    // is refused.
    for (const char* mauvaise : {"Variations", "levels", ""}) {
        EXPECT_EQ(lance(avec({"--method", mauvaise})), kExitUsage) << mauvaise;
        EXPECT_NE(err_.str().find("--method is niveaux or variations"), std::string::npos) << err_.str();
    }
}

}  // namespace
}  // namespace kestrane::cli
