/*
 * Tests the batch form of the forecast command and the prevoit_actions scheduler behind it. The
 * fixture writes forty working days of quotes for stock 13000, rising by 0.2 a day, and for 12007,
 * falling by 0.1 a day, then copies 12007's quote file as coursa.cgd, a quote file that must not
 * be taken for a stock. The command tests run CommandeForecast on string streams through lance;
 * the stop tests call prevoit_actions directly with a shared atomic stop flag and a function run
 * once per started stock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/forecast_batch.h"
#include "cli/commands.h"
#include "forecast/forecast_fixture.h"

namespace kestrane::cli {
namespace {

using testing::cotation;
using testing::jours_ouvres;

// Two stocks with quotes, and the quote template that is no stock.
class ForecastBatch : public testing::ForecastFixture {
protected:
    ForecastBatch() {
        for (const char* code : {"13000", "12007"}) {
            // code_ is set on each pass before that stock's quotes are built, and the slope of its
            // prices depends on it.
            code_ = code;
            std::vector<quotes::Cotation> c;
            const auto jours = jours_ouvres(20010102, 40);
            for (std::size_t i = 0; i < jours.size(); ++i) {
                c.push_back(cotation(jours[i], 50.0 + (code_ == "13000" ? 0.2 : -0.1) * static_cast<double>(i)));
            }
            ecrit_cotations(c);
        }
        std::filesystem::copy_file(app() / "ctns" / "12007.cgd", app() / "ctns" / "coursa.cgd");
    }

    int lance(const std::vector<std::string>& args) {
        // Clearing both streams keeps each run's output apart from the previous run's.
        out_.str("");
        err_.str("");
        std::istringstream in;
        CommandContext context{app(), out_, err_, in, {}};
        return CommandeForecast().run(args, context);
    }
    std::size_t lignes_de(const std::string& code, const char* extension) const {
        return forecast::lit_lignes(app() / "ia" / (code + extension)).size();
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ForecastBatch, SeveralStocksSideBySideEachWithItsOwnFiles) {
    ASSERT_EQ(lance({"--stock", "13000,12007,13000", "--from", "01/01/2001", "--to", "31/12/2001", "--horizon", "5",
                     "--rate", "0", "--jobs", "2", "--seed", "7"}),
              kExitOk)
        << err_.str();
    for (const char* code : {"13000", "12007"}) {
        // The .dat file holds 45 lines, five more than the forty of .tim, with a horizon of 5
        // passed.
        EXPECT_EQ(lignes_de(code, ".dat"), 45u) << code;
        EXPECT_EQ(lignes_de(code, ".tim"), 40u) << code;
        EXPECT_TRUE(std::filesystem::exists(app() / "ia" / (std::string(code) + ".app"))) << code;
    }
    const std::string sortie = out_.str();
    // 13000 is listed twice yet its block must appear only once, and before 12007's, in the order
    // of the list, even with two workers.
    const auto premier = sortie.find("Action 13000");
    const auto second = sortie.find("Action 12007");
    ASSERT_NE(premier, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(premier, second);
    EXPECT_EQ(sortie.find("Action 13000", premier + 1), std::string::npos);

    // --all takes every stock with a quote file, not the template.
    ASSERT_EQ(lance({"--all", "--from", "01/01/2001", "--to", "31/12/2001", "--rate", "0", "--seed", "7"}), kExitOk)
        << err_.str();
    EXPECT_NE(out_.str().find("Action 12007"), std::string::npos);
    EXPECT_EQ(out_.str().find("coursa"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(app() / "ia" / "coursa.dat"));
}

TEST_F(ForecastBatch, AFailingStockIsNamedAndTheOthersStillForecast) {
    EXPECT_EQ(
        lance({"--stock", "99999,12007", "--from", "01/01/2001", "--to", "31/12/2001", "--rate", "0", "--seed", "7"}),
        kExitFailure);
    // The failing stock is named and the count of failures given, and the exit is a failure even
    // though 12007 succeeded.
    EXPECT_NE(err_.str().find("no quotes of stock 99999"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("1 of 2 stocks failed"), std::string::npos) << err_.str();
    // 41 lines here, one more than the forty quote days, since no --horizon is passed.
    EXPECT_EQ(lignes_de("12007", ".dat"), 41u);
    EXPECT_FALSE(std::filesystem::exists(app() / "ia" / "99999.dat"));

    // Each is refused as usage: a code holding a path, --all beside --stock, no stock at all,
    // --report with several stocks, zero workers and a negative seed.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--stock", "13000,../x"},
                                                                  {"--all", "--stock", "13000"},
                                                                  {"--rate", "0"},
                                                                  {"--stock", "13000,12007", "--report", "r.txt"},
                                                                  {"--stock", "13000", "--jobs", "0"},
                                                                  {"--stock", "13000", "--seed", "-1"}}) {
        EXPECT_EQ(lance(args), kExitUsage) << args[0] << " " << args[1];
    }
}

// A stop (Ctrl-C) lets the stocks under way finish and starts no other one;
// those never started are named. A stock that throws fails alone.
TEST(ForecastBatchStop, StocksUnderWayFinishAndTheOthersAreNamed) {
    const std::vector<std::string> codes = {"A", "B", "C", "D"};
    for (unsigned travailleurs : {1U, 2U}) {
        std::atomic<bool> arret{false};
        std::mutex verrou;
        std::vector<std::string> faites;
        // With two workers the function may run for two stocks at once, so the list of started
        // codes is guarded by the mutex.
        const auto resultats = prevoit_actions(codes, travailleurs, arret, [&](const std::string& code) {
            {
                const std::lock_guard<std::mutex> garde(verrou);
                faites.push_back(code);
            }
            // The stop is raised while A, the first code, is under way; with one worker nothing
            // starts after it.
            if (code == "A") arret.store(true);
            PrevisionAction p;
            p.statut = kExitOk;
            p.sortie = code;
            return p;
        });
        ASSERT_EQ(resultats.size(), codes.size());
        // Results follow the order of codes, not of completion, so index 0 is always A.
        EXPECT_TRUE(resultats[0].commencee);
        EXPECT_EQ(resultats[0].sortie, "A");
        // One worker stops right after A; with two, the other one may have
        // started stocks meanwhile: each of those ran to its end.
        if (travailleurs == 1) {
            EXPECT_EQ(faites, std::vector<std::string>{"A"});
        }
        std::string restees;
        for (std::size_t j = 0; j < codes.size(); ++j) {
            const bool faite = std::find(faites.begin(), faites.end(), codes[j]) != faites.end();
            EXPECT_EQ(resultats[j].commencee, faite) << codes[j];
            // A stock never started counts as failed and has commencee false.
            EXPECT_EQ(resultats[j].statut, faite ? kExitOk : kExitFailure) << codes[j];
            if (!faite) restees += (restees.empty() ? "" : ", ") + codes[j];
        }
        // actions_non_commencees joins the unstarted codes with ", ", in the order of codes; with
        // one worker that is "B, C, D".
        EXPECT_EQ(actions_non_commencees(codes, resultats), restees);
    }

    std::atomic<bool> jamais{false};
    const auto resultats = prevoit_actions(codes, 2, jamais, [](const std::string& code) {
        // The exception thrown for C becomes C's failure alone: D still succeeds and no stock is
        // left unstarted.
        if (code == "C") throw std::runtime_error("disque plein");
        PrevisionAction p;
        p.statut = kExitOk;
        return p;
    });
    EXPECT_EQ(actions_non_commencees(codes, resultats), "");
    EXPECT_EQ(resultats[2].statut, kExitFailure);
    // The error text is the command prefix, the stock code, then the exception's message, ending
    // with a newline.
    EXPECT_EQ(resultats[2].erreurs, "kestrane-cli forecast: stock C: disque plein\n");
    EXPECT_EQ(resultats[3].statut, kExitOk);
}

}  // namespace
}  // namespace kestrane::cli
