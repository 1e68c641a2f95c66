/*
 * Tests the data files the application ships with, after `fabrique_fichiers_livres` has built them
 * from the source data folder and `provisionne` has placed them in a temporary application folder.
 * The suite builds and provisions that folder once, and every test reads from it. Each test stops
 * at once if building failed, showing the recorded errors. The tests check that each database and
 * learning file reaches its subfolder, that the default display settings and period leave the
 * stock listed first with enough days, and that each sample stock holds the data case it is built
 * for.
 */
#include "setup/delivered_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quotes/database.h"
#include "quotes/readers.h"
#include "setup/display_parameters.h"
#include "setup/provisioning.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestrane::setup {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;
using testing::TempFolder;

// The source data folder from which the delivered files are built.
fs::path data_folder() { return kestrane::testing::source_dir() / "data"; }

// The delivered files made once into a fresh application folder and provisioned there.
class DeliveredFilesTest : public ::testing::Test {
protected:
    // Building once per suite keeps each test from repeating the file generation. The errors are
    // kept so that every test can show them.
    static void SetUpTestSuite() {
        app_ = new TempFolder;
        std::ostringstream errors;
        made_ = fabrique_fichiers_livres(data_folder(), app_->path(), errors);
        errors_ = errors.str();
        provisionne(app_->path());
    }
    // Deletes the folder created in `SetUpTestSuite` and resets the pointer, so that nothing is
    // left pointing at the deleted object.
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    // A failed build would make every later check meaningless, so each test stops here first with
    // the build's messages.
    void SetUp() override { ASSERT_TRUE(made_) << errors_; }

    static const fs::path& app() { return app_->path(); }

    // Records a failure and returns an empty list when the stock cannot be read, so the size
    // checks that follow fail instead of reading an error value.
    static std::vector<quotes::Cotation> quotes_of(const std::string& code) {
        auto rows = quotes::lit_toutes_cotations(app(), code);
        EXPECT_TRUE(rows.ok()) << code;
        return rows.ok() ? rows.valeur() : std::vector<quotes::Cotation>{};
    }

    static inline TempFolder* app_ = nullptr;
    static inline bool made_ = false;
    static inline std::string errors_;
};

TEST_F(DeliveredFilesTest, EveryDeliveredDatabaseIsMadeAndProvisioned) {
    EXPECT_EQ(errors_, "");
    for (const auto& fichier : fichiers_livres()) {
        const std::string nom(fichier.nom);
        // Only the databases (either case of extension) and Config.ini are checked. Each must sit
        // in its destination subfolder and not be left at the top of the application folder.
        if (nom.ends_with(".cgd") || nom.ends_with(".CGD") || nom == "Config.ini") {
            const fs::path path = app() / fichier.destination / nom;
            ASSERT_TRUE(fs::is_regular_file(path)) << path;
            EXPECT_GT(fs::file_size(path), 0u) << nom << ": an empty file reads as absent";
            EXPECT_FALSE(fs::exists(app() / nom)) << nom;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(app() / "ctns" / "coursB.cgd"));
    // The template stock database exists but holds no rows over the whole range 0 to 99991231.
    auto template_rows = quotes::lit_cotations_fichier(app() / "ctns" / "coursa.cgd", 0, 99991231);
    ASSERT_TRUE(template_rows.ok());
    EXPECT_TRUE(template_rows->empty());
}

// The lines of a learning file that hold numbers (comments start with "'").
static std::vector<std::string> lignes_de_donnees(const fs::path& fichier) {
    // Strips a trailing CR so that files with CR LF line ends give the same lines, then skips
    // empty lines and comment lines.
    std::ifstream f(fichier);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(f, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l.front() != '\'') lignes.push_back(l);
    }
    return lignes;
}

// Each learning file bound for "ia" must hold more than three data lines and must not also be
// copied to the top folder.
TEST_F(DeliveredFilesTest, TheDemonstrationFilesReachTheNetworkFolderWithTheRealSeries) {
    for (const auto& fichier : fichiers_livres_supplementaires()) {
        if (fichier.destination != "ia") continue;
        EXPECT_GT(lignes_de_donnees(app() / "ia" / fichier.nom).size(), 3u) << fichier.nom;
        EXPECT_FALSE(fs::exists(app() / fichier.nom)) << fichier.nom;
    }
    const auto soleil = lignes_de_donnees(app() / "ia" / "soleil.dat");
    ASSERT_EQ(soleil.size(), 289u);  // 1700 to 1988
    EXPECT_EQ(soleil.front(), "5");
    const auto cac = lignes_de_donnees(app() / "ia" / "CAC40.dat");
    ASSERT_EQ(cac.size(), 1860u);
    EXPECT_EQ(cac.front(), "1772.8");
    const auto loto = lignes_de_donnees(app() / "ia" / "loto.dat");
    ASSERT_EQ(loto.size(), 100u);
    // The first raw line is the comment line, which `lignes_de_donnees` skips, so it is read
    // separately here.
    std::ifstream f(app() / "ia" / "loto.dat");
    std::string premiere;
    std::getline(f, premiere);
    EXPECT_NE(premiere.find("GÉNÉRÉS"), std::string::npos) << "said plainly to be generated";
}

TEST_F(DeliveredFilesTest, DefaultPeriodGivesTheFirstStockEnoughDaysToForecast) {
    base::ReglagesProcessus reglages;
    // The delivered parameters give 01/07/1991 with today at 12 December 2026, a start that does
    // not follow today. The background is white, and the curve and text colours must differ from
    // the colours they are drawn on.
    ASSERT_TRUE(Lire_parametres_affichage(app(), reglages, year{2026} / December / day{12}));
    EXPECT_EQ(reglages.DateDebut, "01/07/1991");
    EXPECT_EQ(reglages.affichage.Fond, (base::Colour{255, 255, 255}));
    EXPECT_NE(reglages.affichage.ColCourbe1, reglages.affichage.Fond);
    EXPECT_NE(reglages.affichage.Colcaractere, reglages.affichage.Bordures);

    // The stock preselected by the forecasting window, first in the stock list.
    auto stocks = quotes::BaseCgd::ouvre(app() / "gestn" / "dblistac.cgd", quotes::ModeOuverture::Lecture);
    ASSERT_TRUE(stocks.ok()) << stocks.erreur().texte;
    auto rows = stocks->ouvre_table("ListesActions");
    ASSERT_TRUE(rows.ok()) << rows.erreur().texte;
    ASSERT_EQ(rows->nombre_lignes(), 5u);
    // The first row read is code 13000. The loop then checks that every listed stock has its
    // quotation file.
    EXPECT_EQ(rows->champ("CodeSicoVam").texte(), "13000");
    for (; !rows->fin(); rows->suivant()) {
        EXPECT_TRUE(fs::is_regular_file(app() / "ctns" / (rows->champ("CodeSicoVam").texte() + ".cgd")));
    }

    for (const char* code : {"13000", "350000", "12007", "12040", "12592"}) {
        // The range runs from the default period start to the "today" used above.
        const auto period = quotes::lit_cotations_periode(app(), code, 19910701, 20261212);
        ASSERT_TRUE(period.ok()) << code;
        EXPECT_GT(period->size(), 200u) << code << ": well above the 10 days a forecast needs";
        EXPECT_LE(period->size(), 5000u) << code << ": within the trading-day arrays";
    }

    auto currencies = quotes::lit_monnaies(app());
    ASSERT_TRUE(currencies.ok());
    ASSERT_FALSE(currencies->empty());
    EXPECT_EQ(currencies->front().Nom, "Euro") << "the preselected currency leaves prices as stored";
    EXPECT_DOUBLE_EQ(currencies->front().Cours, 1.0);
}

// 350000 holds the same 1860 days, starting at 1772.8, as CAC40.dat, and has no volumes. 13000
// starts with the same row as the msft CSV head. 12007 spans 1 January 1999. 12040 carries two
// splits. 12592 has some zero-volume days, but fewer than a fifth of them.
TEST_F(DeliveredFilesTest, SampleStocksCarryTheCasesTheyAreMadeFor) {
    const auto index = quotes_of("350000");
    ASSERT_EQ(index.size(), 1860u);
    EXPECT_EQ(index.front().DateAMJ, 19910701);
    EXPECT_DOUBLE_EQ(index.front().dernierCours, 1772.8);
    for (const auto& q : index) EXPECT_EQ(q.Volume, 0) << q.DateAMJ;

    const auto real = quotes_of("13000");
    ASSERT_EQ(real.size(), 249u);
    EXPECT_EQ(real.front().DateAMJ, 20000927);
    EXPECT_DOUBLE_EQ(real.front().PlusBas, 59.8125);
    EXPECT_EQ(real.front().Volume, 53077800);

    const auto francs = quotes_of("12007");
    int before_euro = 0;
    // The bool converts to 0 or 1, so this counts the days before 1999.
    for (const auto& q : francs) before_euro += q.DateAMJ < 19990101;
    EXPECT_GT(before_euro, 100);
    EXPECT_LT(before_euro, static_cast<int>(francs.size()));

    std::vector<std::pair<int, int>> splits;
    for (const auto& q : quotes_of("12040")) {
        if (q.Division != 1) splits.emplace_back(q.DateAMJ, q.Division);
    }
    EXPECT_EQ(splits, (std::vector<std::pair<int, int>>{{20000301, 2}, {20010903, 3}}));

    int quiet = 0;
    const auto thin = quotes_of("12592");
    for (const auto& q : thin) quiet += q.Volume == 0;
    EXPECT_GT(quiet, 5);
    EXPECT_LT(quiet, static_cast<int>(thin.size()) / 5);

    for (const auto& q : thin) {
        EXPECT_LE(q.PlusBas, q.PlusHaut) << q.DateAMJ;
        EXPECT_LE(q.PlusBas, q.dernierCours) << q.DateAMJ;
        EXPECT_GE(q.PlusHaut, q.dernierCours) << q.DateAMJ;
    }
}

// With an empty source folder, building fails and the error text names the missing sources, among
// them dblistac.tsv and Config.ini.
TEST(DeliveredFiles, MissingSourcesAreReported) {
    TempFolder empty;
    TempFolder dist;
    std::ostringstream errors;
    EXPECT_FALSE(fabrique_fichiers_livres(empty.path(), dist.path(), errors));
    EXPECT_NE(errors.str().find("dblistac.tsv"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("Config.ini"), std::string::npos) << errors.str();
}

}  // namespace
}  // namespace kestrane::setup
