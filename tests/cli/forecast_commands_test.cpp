/*
 * Runs the single-stock forecast, view and new commands end to end on a fixture application folder
 * holding sixty working days of quotes for stock 13000, a sine wave between 45 and 55. The
 * forecast writes the stock's files under ia (.dat, .tim, .vlm, .app, and .mth after --method);
 * view prints the same table from those files, and new deletes them after a confirmation read from
 * the input that lance supplies. The tests also cover a kept reliability range, damaged or
 * unreadable files, refused arguments, Ctrl-C during a run, a stock locked by another run and the
 * learning method recorded for a stock.
 */
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "forecast/forecast_fixture.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "forecast/model_check.h"
#include "forecast/range_file.h"
#include "quotes/stock_lock.h"

namespace kestrane::cli {
namespace {

using testing::cotation;
using testing::jours_ouvres;

class ForecastCommands : public testing::ForecastFixture {
protected:
    ForecastCommands() {
        std::vector<quotes::Cotation> c;
        const auto jours = jours_ouvres(20010102, 60);
        for (std::size_t i = 0; i < jours.size(); ++i) {
            // With i/8 the wave is slow: one full period takes about fifty working days, so the
            // prices rise and fall within the sixty.
            c.push_back(cotation(jours[i], 50.0 + 5.0 * std::sin(static_cast<double>(i) / 8.0)));
        }
        ecrit_cotations(c);
    }

    // entree becomes the command's standard input, so a test can answer a confirmation, for
    // instance with an "n" line.
    int lance(const Command& commande, const std::vector<std::string>& args, const std::string& entree = "") {
        out_.str("");
        err_.str("");
        std::istringstream in(entree);
        CommandContext context{app(), out_, err_, in, {}};
        return commande.run(args, context);
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ForecastCommands, ForecastViewAndNew) {
    const std::string rapport = (app() / "rapport.txt").string();
    // Both option forms, spaced and with '=', appear in one call.
    ASSERT_EQ(lance(CommandeForecast(), {"--stock", "13000", "--from", "01/01/2001", "--to=31/12/2001", "--horizon",
                                         "5", "--rate", "0", "--report", rapport}),
              kExitOk)
        << err_.str();
    // .dat holds 65 lines, the 60 of .tim plus 5, the horizon passed; .vlm holds 9.
    EXPECT_EQ(lignes(".dat").size(), 65u);
    EXPECT_EQ(lignes(".tim").size(), 60u);
    EXPECT_EQ(lignes(".vlm").size(), 9u);
    EXPECT_TRUE(std::filesystem::exists(ia(".app")));
    const std::string table = out_.str();
    EXPECT_EQ(table.rfind("Date", 0), 0u);
    EXPECT_NE(table.find("Prévisions"), std::string::npos);
    EXPECT_NE(table.find("Sur 15 jours :  Aucune"), std::string::npos);
    EXPECT_NE(std::filesystem::file_size(rapport), 0u);
    const auto rapport_lignes = forecast::lit_lignes(rapport);
    EXPECT_NE(std::find(rapport_lignes.begin(), rapport_lignes.end(), "Fin."), rapport_lignes.end());

    // No test kept: one line says so and how to get a range.
    EXPECT_NE(table.find("\nFourchette à 80 % : aucune (pas de test de fiabilité gardé) ; « kestrane-cli backtest "
                         "--stock 13000 » la mesure.\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("Basse"), std::string::npos);

    // The view prints the same table from the stored files.
    ASSERT_EQ(lance(CommandeView(), {"--stock", "13000"}), kExitOk);
    EXPECT_EQ(out_.str(), table);

    // "Nouveau" asks; "n" keeps everything, --yes deletes the four files.
    EXPECT_EQ(lance(CommandeNew(), {"--stock", "13000"}, "n\n"), kExitFailure);
    EXPECT_NE(err_.str().find("Confirmez vous"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(ia(".app")));
    EXPECT_EQ(lance(CommandeNew(), {"--stock", "13000", "--yes"}), kExitOk);
    for (const char* ext : {".app", ".vlm", ".dat", ".tim"}) EXPECT_FALSE(std::filesystem::exists(ia(ext))) << ext;

    // With the files gone, both view and a second new fail, and new says no forecast was made.
    EXPECT_EQ(lance(CommandeView(), {"--stock", "13000"}), kExitFailure);
    EXPECT_EQ(lance(CommandeNew(), {"--stock", "13000", "--yes"}), kExitFailure);
    EXPECT_NE(err_.str().find("Impossible, aucune prévision n'a été"), std::string::npos);
}

TEST_F(ForecastCommands, TheViewShowsAKeptRangeBesideTheForecasts) {
    ASSERT_EQ(lance(CommandeForecast(),
                    {"--stock", "13000", "--from", "01/01/2001", "--to=31/12/2001", "--horizon", "5", "--rate", "0"}),
              kExitOk)
        << err_.str();
    // A test of the stored model and period, as backtest keeps it.
    const auto vlm = lignes(".vlm");
    forecast::ReglagesFiabilite r;
    r.dossier_application = app();
    r.code = "13000";
    // The start and end dates stored at indexes 1 and 2 of .vlm are converted by DateJMA_vers_AMJ
    // and read as integers, the form debut_amj and fin_amj hold.
    r.debut_amj = static_cast<std::int32_t>(base::valeur_entiere(base::DateJMA_vers_AMJ(vlm[1])));
    r.fin_amj = static_cast<std::int32_t>(base::valeur_entiere(base::DateJMA_vers_AMJ(vlm[2])));
    r.horizon = 5;
    forecast::FourchetteGardee g;
    g.cle = *forecast::cle_fourchette(r);
    g.horizon = 5;
    g.premier_essai = 20010301;
    g.dernier_essai = 20010320;
    g.essais = 20;
    // Each of the five days gets 20 trials, bounds of 0.5 and 2 times the forecast and 16 hits out
    // of 20, which the assertions below read back from the printed table.
    for (int k = 1; k <= 5; ++k) g.jours.push_back({k, 20, {0.5, 2.0}, {16, 20}});
    std::string erreur;
    ASSERT_TRUE(forecast::garde_fourchette(app(), "13000", g, erreur)) << erreur;

    ASSERT_EQ(lance(CommandeView(), {"--stock", "13000"}), kExitOk);
    const std::string table = out_.str();
    const auto premiere = table.substr(0, table.find('\n'));
    // The header's last 22 characters must be the two new column titles.
    EXPECT_EQ(premiere.substr(premiere.size() - 22), "     Basse       Haute") << premiere;
    // The newest row is the fifth forecast: its range is half to twice it.
    const auto ligne = table.substr(premiere.size() + 1, table.find('\n', premiere.size() + 1) - premiere.size() - 1);
    std::istringstream cases(ligne);
    std::string date, prevision, variation, basse, haute;
    cases >> date >> prevision >> variation >> basse >> haute;
    ASSERT_GT(base::valeur_nombre(prevision), 0.0) << ligne;
    // The tolerances absorb the rounding of the printed numbers, the wider one going with the
    // bound that is twice the forecast.
    EXPECT_NEAR(base::valeur_nombre(basse), base::valeur_nombre(prevision) * 0.5, 0.01) << ligne;
    EXPECT_NEAR(base::valeur_nombre(haute), base::valeur_nombre(prevision) * 2.0, 0.02) << ligne;
    EXPECT_NE(table.find("fourchette "), std::string::npos);
    // The kept first and last trial days come out as day/month/year, followed by the trial count
    // and the hits at a horizon of 5.
    EXPECT_NE(table.find("\nFourchette à 80 % d'après le test de fiabilité du 01/03/2001 au 20/03/2001 (20 essais) : "
                         "à 5 jours, réel dedans 16 fois sur 20.\n"),
              std::string::npos)
        << table;
    // The forecast prints the same.
    ASSERT_EQ(lance(CommandeForecast(), {"--stock", "13000", "--rate", "0"}), kExitOk) << err_.str();
    EXPECT_NE(out_.str().find("     Basse       Haute"), std::string::npos) << out_.str();
}

TEST_F(ForecastCommands, AWeightsFileThatDoesNotLoadExitsWithFailure) {
    // Right mark, then cut short: the tool asks nobody, so the file stays.
    const std::string abime("\xAE\x47\x81\x3F\x02\x00", 6);
    // The stock's weights file is replaced by the six bytes above.
    ASSERT_TRUE(base::remplace_fichier(ia(".app"), abime));
    EXPECT_EQ(
        lance(CommandeForecast(), {"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001", "--rate", "101"}),
        kExitFailure);
    // The error says the stored model is damaged and gives the new command that discards it; .vlm
    // is not written and .app keeps its six bytes.
    EXPECT_NE(err_.str().find("Le modèle enregistré de cette action est endommagé"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("\"new --stock 13000 --yes\" discards it"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(ia(".vlm")));
    EXPECT_EQ(std::filesystem::file_size(ia(".app")), abime.size());
    // new --yes can still remove the damaged weights file.
    EXPECT_EQ(lance(CommandeNew(), {"--stock", "13000", "--yes"}), kExitOk) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(ia(".app")));
}

TEST_F(ForecastCommands, FailuresAndBadArguments) {
    // A period where the fixture has no quotes is a failure, not a usage error.
    EXPECT_EQ(lance(CommandeForecast(), {"--stock", "13000", "--from", "01/01/2010", "--to", "31/12/2010"}),
              kExitFailure);
    EXPECT_NE(err_.str().find("no quotes"), std::string::npos);

    // Each must end in a usage error before any file is made, which the .dat check after the loop
    // confirms.
    const std::vector<std::vector<std::string>> mauvais = {
        {},
        {"--stock", "../x"},
        {"--stock", "13000", "--horizon", "7"},
        {"--stock", "13000", "--from", "2001-01-01"},
        {"--stock", "13000", "--hidden", "0"},
        {"--stock", "13000", "--rate", "-1"},
        {"--stock", "13000", "--tolerance"},
        {"--stock", "13000", "--colour", "red"},
        // An empty value, as an unset shell variable gives it.
        {"--stock", ""},
        {"--stock="},
        {"--stock", ","},
    };
    for (const auto& args : mauvais) {
        EXPECT_EQ(lance(CommandeForecast(), args), kExitUsage) << ::testing::PrintToString(args);
    }
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
}

TEST_F(ForecastCommands, AnUnreadableDisplayRecordIsReportedNotTakenForAPeriodWithoutQuotes) {
    const auto param = app() / "gestn" / "param.cgd";
    std::filesystem::create_directories(param.parent_path());
    // 4096 bytes of 'x' make the display record unreadable.
    ASSERT_TRUE(base::remplace_fichier(param, std::string(4096, 'x')));
    // Without --from the command needs this record, so the failure must name the file rather than
    // report a period without quotes.
    EXPECT_EQ(lance(CommandeForecast(), {"--stock", "13000", "--to", "31/12/2001"}), kExitFailure);
    EXPECT_NE(err_.str().find(param.string()), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find("no quotes"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
    // The period given in full needs no record.
    EXPECT_EQ(
        lance(CommandeForecast(), {"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001", "--rate", "0"}),
        kExitOk)
        << err_.str();
}

TEST_F(ForecastCommands, AQuoteBaseThatCannotBeReadIsAFileFailureNotAPeriodWithoutQuotes) {
    const auto base = app() / "ctns" / "13000.cgd";
    // The same for the quote base itself: junk in 13000.cgd must be reported as a file that could
    // not be read, not as missing quotes.
    ASSERT_TRUE(base::remplace_fichier(base, std::string(4096, 'x')));
    EXPECT_EQ(lance(CommandeForecast(), {"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001"}),
              kExitFailure);
    EXPECT_EQ(err_.str().find("no quotes"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("could not be read or written"), std::string::npos) << err_.str();
}

// Ctrl-C used to do nothing for minutes on one stock: only the batch form
// stopped, and only between stocks. The run now stops at its next step and
// the stock's files stay as they were.
TEST_F(ForecastCommands, CtrlCStopsAOneStockForecastWithItsFilesAsTheyWere) {
    // The test's own handler while the command's is not installed.
    const auto precedent = std::signal(SIGINT, [](int) {});
    std::atomic<bool> fini{false};
    std::thread ctrl_c([&] {
        // As soon as the run has begun to write the stock's data.
        while (!fini.load() && !std::filesystem::exists(ia(".dat.nouv")) && !std::filesystem::exists(ia(".dat"))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The signal goes only to a run still under way; the process signals itself, so the
        // command's handler receives it.
        if (!fini.load()) ::kill(::getpid(), SIGINT);
    });
    // A training that never reaches its objective: three whole attempts at
    // each of thirty steps, minutes of work.
    const int statut = lance(CommandeForecast(), {"--stock", "13000", "--from", "01/01/2001", "--to", "31/12/2001",
                                                  "--horizon", "30", "--rate", "101"});
    // Set before join so the polling thread leaves its loop even if no file ever appeared.
    fini.store(true);
    ctrl_c.join();
    std::signal(SIGINT, precedent);
    EXPECT_EQ(statut, kExitFailure);
    EXPECT_NE(err_.str().find("stock 13000: interrupted; files as they were"), std::string::npos) << err_.str();
    // The stock had no files before the run, so none may remain, the temporary .nouv ones
    // included.
    for (const char* ext : {".dat", ".tim", ".vlm", ".app", ".unt", ".dat.nouv", ".tim.nouv", ".unt.nouv"}) {
        EXPECT_FALSE(std::filesystem::exists(ia(ext))) << ext;
    }
}

TEST_F(ForecastCommands, AStockInUseIsNamedAndLeftAsItIs) {
    const std::vector<std::string> prevision = {"--stock",    "13000",  "--from", "01/01/2001", "--to",
                                                "31/12/2001", "--rate", "0",      "--seed",     "7"};
    // The fixed seed makes this run repeatable, so the rebuild at the end must print the same
    // table.
    ASSERT_EQ(lance(CommandeForecast(), prevision), kExitOk) << err_.str();
    const std::string table = out_.str();
    std::map<std::string, std::string> avant;
    for (const char* ext : {".dat", ".tim", ".vlm", ".app"}) {
        ASSERT_TRUE(forecast::lit_fichier(ia(ext), avant[ext])) << ext;
    }

    // pris tells the main thread the lock is held; fin keeps the other thread, and so its lock,
    // alive until the checks are done.
    std::promise<void> pris;
    std::promise<void> fin;
    std::thread autre_run([&] {
        // The lock lives until the lambda returns, which is only after fin is set.
        auto verrou = quotes::VerrouAction::prend(app(), "13000");
        pris.set_value();
        fin.get_future().wait();
    });
    // Waiting here makes the forecast below meet a held lock rather than race the thread taking
    // it.
    pris.get_future().wait();
    EXPECT_EQ(lance(CommandeForecast(), prevision), kExitFailure);
    EXPECT_NE(err_.str().find("stock 13000 is in use by another run"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(quotes::message_action_occupee_1), std::string::npos) << err_.str();
    EXPECT_EQ(lance(CommandeNew(), {"--stock", "13000", "--yes"}), kExitFailure);
    EXPECT_NE(err_.str().find("stock 13000 is in use by another run; nothing deleted"), std::string::npos)
        << err_.str();
    fin.set_value();
    autre_run.join();
    // Every file must be byte for byte what it was before the two refused runs.
    for (const auto& [ext, contenu] : avant) {
        std::string apres;
        EXPECT_TRUE(forecast::lit_fichier(ia(ext), apres)) << ext;
        EXPECT_EQ(apres, contenu) << ext;
    }

    // A dates file cut short: the view refuses it, the next forecast makes
    // the files again and prints what the clean run printed.
    const auto dates = lignes(".tim");
    ecrit(".tim", {dates.begin(), dates.begin() + 40});
    EXPECT_EQ(lance(CommandeView(), {"--stock", "13000"}), kExitFailure);
    EXPECT_NE(err_.str().find(forecast::kFichiersEndommages), std::string::npos) << err_.str();
    // Even while refusing, the view prints a table showing no last quote.
    EXPECT_NE(out_.str().find("Dernier cour    Aucune"), std::string::npos) << out_.str();
    ASSERT_EQ(lance(CommandeForecast(), prevision), kExitOk) << err_.str();
    // The forecast reports the damage on the error stream but makes the files again, and with seed
    // 7 prints the first run's table.
    EXPECT_NE(err_.str().find(forecast::kFichiersEndommages), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), table);
}

TEST_F(ForecastCommands, MethodOptionAndAModelKeptToItsMethod) {
    const std::vector<std::string> base = {"--stock",    "13000",     "--from", "01/01/2001", "--to",
                                           "31/12/2001", "--horizon", "5",      "--rate",     "0"};
    auto avec = [&](std::vector<std::string> plus) {
        std::vector<std::string> args = base;
        args.insert(args.end(), plus.begin(), plus.end());
        return args;
    };
    // An unknown method name is a usage error naming the two accepted methods, before any file is
    // made.
    EXPECT_EQ(lance(CommandeForecast(), avec({"--method", "level"})), kExitUsage);
    EXPECT_NE(err_.str().find("--method is niveaux or variations"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));

    ASSERT_EQ(lance(CommandeForecast(), avec({"--method", "variations"})), kExitOk) << err_.str();
    EXPECT_EQ(lignes(".dat").size(), 65u);
    // The chosen method is recorded alone in the stock's .mth file.
    EXPECT_EQ(lignes(".mth"), std::vector<std::string>{"variations"});
    // Without --method the stock's own method goes on.
    ASSERT_EQ(lance(CommandeForecast(), base), kExitOk) << err_.str();
    const auto dat = lignes(".dat");
    // Asking for niveaux on a stock whose model was learnt by variations fails and leaves .dat as
    // it was.
    EXPECT_NE(lance(CommandeForecast(), avec({"--method", "niveaux"})), kExitOk);
    EXPECT_NE(err_.str().find("its model was learnt by the method \"variations\""), std::string::npos) << err_.str();
    EXPECT_EQ(lignes(".dat"), dat);
}

}  // namespace
}  // namespace kestrane::cli
