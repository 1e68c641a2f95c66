/*
 * Tests what the program reads and does at start-up: the Windows and Noir keys of
 * gestn/ParamGen.ini, the two scale factors in resolution.txt, the dd/mm/yyyy date text, and
 * execute_demarrage. execute_demarrage fills the given settings, moves delivered files into gestn,
 * and removes stale temporary files. Every case uses its own TempFolder, so no file leaks from one
 * case into the next.
 */
#include "setup/startup_configuration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/temp_folder.h"
#include "base/process_settings.h"

namespace kestrane::setup {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;
using testing::TempFolder;

TEST(ConfigurationGenerale, KeysOfParamGenIni) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
        std::int16_t windows;
        bool noir;
    };
    // Without a usable file, Windows reads 1 and Noir false; with a [General] section, a missing
    // key reads 0. Noir is true only for the value 1 (2 gives false). Both keys take the leading
    // number of their text, and a Windows value beyond the 16-bit range reads 0.
    const Case cases[] = {
        {"no file: title bars, minimised", nullptr, 1, false},
        {"empty file counts as missing", "", 1, false},
        {"section without Windows hides the title bars", "[General]\r\nAutre=3\r\n", 0, false},
        {"Windows=1 and Noir=1", "[General]\r\nWindows=1\r\nNoir=1\r\n", 1, true},
        {"names without regard to case", "[GENERAL]\r\nwindows = 1\r\nNOIR=1\r\n", 1, true},
        {"other values", "[General]\r\nWindows=2\r\nNoir=2\r\n", 2, false},
        {"not a number reads 0", "[General]\r\nWindows=oui\r\nNoir=x\r\n", 0, false},
        {"leading number of the text", "[General]\r\nWindows=1 (barre)\r\nNoir=1.0\r\n", 1, true},
        {"out of the 16-bit range reads 0", "[General]\r\nWindows=70000\r\n", 0, false},
        {"keys of another section are not read", "[Autre]\r\nWindows=1\r\nNoir=1\r\n", 0, false},
    };
    for (const auto& c : cases) {
        TempFolder app;
        if (c.content) app.write("gestn/ParamGen.ini", c.content);
        const ConfigurationGenerale configuration = lit_configuration_generale(app.path());
        EXPECT_EQ(configuration.AvecBarreWindows, c.windows) << c.what;
        EXPECT_EQ(configuration.fond_noir, c.noir) << c.what;
    }
}

// The folder and file names are matched without regard to case, as well as the section and key
// names.
TEST(ConfigurationGenerale, FolderAndFileFoundWithoutRegardToCase) {
    TempFolder app;
    app.write("GESTN/paramgen.INI", "[General]\r\nWindows=0\r\nNoir=1\r\n");
    const ConfigurationGenerale configuration = lit_configuration_generale(app.path());
    EXPECT_EQ(configuration.AvecBarreWindows, 0);
    EXPECT_TRUE(configuration.fond_noir);
}

TEST(Echelles, ResolutionFile) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
        double x;
        double y;
    };
    const Case cases[] = {
        {"no file", nullptr, 1.25, 1.25},
        {"empty file", "", 1.25, 1.25},
        {"design size", "1\r\n1\r\n", 1.0, 1.0},
        {"decimals with a point, LF ends", "1.5\n.8\n", 1.5, 0.8},
        {"0 on line 1", "0\r\n3\r\n", 0.0, 3.0},
        {"leading number of each line", " 1.2 fois\r\n1.1x\r\n", 1.2, 1.1},
        {"a line that is not a number gives 0", "abc\r\n2\r\n", 0.0, 2.0},
        {"decimal comma stops the number", "1,5\r\n2\r\n", 1.0, 2.0},
        {"one line keeps the vertical factor", "1.5\r\n", 1.5, 1.25},
        {"one line without its end", "2", 2.0, 1.25},
        {"empty first line", "\r\n2\r\n", 0.0, 2.0},
        {"lines after the second are ignored", "1\r\n2\r\n3\r\n", 1.0, 2.0},
        {"exponent form", "1e0\r\n2.5E-1\r\n", 1.0, 0.25},
        {"overflow reads 0", "1e999\r\n1\r\n", 0.0, 1.0},
        // Such factors gave windows of negative, nil or unbounded size.
        {"a negative factor reads 0", "-1.25\r\n-2\r\n", 0.0, 0.0},
        {"a factor too large for any screen reads 0", "1e300\r\n10.5\r\n", 0.0, 0.0},
        {"a factor too small to see reads 0", "1e-300\r\n0.09\r\n", 0.0, 0.0},
        {"the bounds are factors", "0.1\r\n10\r\n", 0.1, 10.0},
    };
    for (const auto& c : cases) {
        TempFolder app;
        if (c.content) app.write("resolution.txt", c.content);
        const Echelles echelles = lit_echelles(app.path());
        EXPECT_DOUBLE_EQ(echelles.EchelleX, c.x) << c.what;
        EXPECT_DOUBLE_EQ(echelles.EchelleY, c.y) << c.what;
    }
}

// Day and month always take two digits and the year four, so year 987 is written 0987.
TEST(DateJma, TwoDigitDayAndMonthFourDigitYear) {
    EXPECT_EQ(date_jma(year{2003} / March / day{5}), "05/03/2003");
    EXPECT_EQ(date_jma(year{1999} / December / day{31}), "31/12/1999");
    EXPECT_EQ(date_jma(year{987} / January / day{10}), "10/01/0987");
    EXPECT_TRUE(date_systeme().ok());
}

// On the first start, the delivered param.cgd is moved from the root into gestn. The settings are
// filled from the files and the given date, and the diffusion mode and currency rate go back to
// "non" and 1.0. With no ParamGen.ini the window is not maximised; once the file holds Windows=0
// and Noir=1, it is. A start with nothing new to move does no provisioning.
TEST(Demarrage, SetsTheSettingsThenProvisionsOnlyOnTheFirstStart) {
    TempFolder app;
    app.write("resolution.txt", "1\r\n1.1\r\n");
    app.write("param.cgd", "delivered");
    base::ReglagesProcessus reglages;
    reglages.sModeDiffusion = "oui";
    reglages.TauxMonnaie = 6.55957;
    reglages.AvecBarreWindows = 0;

    const ResultatDemarrage premier = execute_demarrage(app.path(), reglages, year{2003} / March / day{5});
    EXPECT_TRUE(premier.provisionnement_effectue);
    EXPECT_FALSE(premier.fenetre_maximisee);
    EXPECT_EQ(reglages.AvecBarreWindows, 1);
    EXPECT_DOUBLE_EQ(reglages.EchelleX, 1.0);
    EXPECT_DOUBLE_EQ(reglages.EchelleY, 1.1);
    EXPECT_EQ(reglages.sModeDiffusion, "non");
    EXPECT_DOUBLE_EQ(reglages.TauxMonnaie, 1.0);
    EXPECT_EQ(reglages.DateDuJour, "05/03/2003");
    EXPECT_EQ(app.read("gestn/param.cgd"), "delivered");
    EXPECT_FALSE(fs::exists(app.path() / "param.cgd"));

    app.write("gestn/ParamGen.ini", "[General]\r\nWindows=0\r\nNoir=1\r\n");
    const ResultatDemarrage second = execute_demarrage(app.path(), reglages, year{2003} / March / day{6});
    EXPECT_FALSE(second.provisionnement_effectue);
    EXPECT_TRUE(second.fenetre_maximisee);
    EXPECT_EQ(reglages.AvecBarreWindows, 0);
    EXPECT_EQ(reglages.DateDuJour, "06/03/2003");

    // Files delivered again by an installer are moved at the next start.
    app.write("typeM.cgd", "new");
    EXPECT_TRUE(execute_demarrage(app.path(), reglages, year{2003} / March / day{7}).provisionnement_effectue);
    EXPECT_EQ(app.read("gestn/typeM.cgd"), "new");
}

// Only the temporary file back-dated by two hours is removed. The one just written may still
// belong to a running write, so it is kept, and the finished model next to them is never touched.
TEST(Demarrage, RemovesTheTemporaryFilesOfWritesCutShort) {
    TempFolder app;
    app.write("ia/13000.app", "model");
    app.write("ia/13000.app.tmp-k3j4h5g6f7", "half a model");
    app.write("ia/13000.dat.tmp-a1b2c3d4e5", "a write still at work");
    fs::last_write_time(app.path() / "ia/13000.app.tmp-k3j4h5g6f7",
                        fs::file_time_type::clock::now() - std::chrono::hours{2});
    base::ReglagesProcessus reglages;
    EXPECT_EQ(execute_demarrage(app.path(), reglages, year{2003} / March / day{5}).temporaires_supprimes, 1u);
    EXPECT_FALSE(fs::exists(app.path() / "ia/13000.app.tmp-k3j4h5g6f7"));
    EXPECT_TRUE(fs::exists(app.path() / "ia/13000.dat.tmp-a1b2c3d4e5"));
    EXPECT_EQ(app.read("ia/13000.app"), "model");
}

// The reset restores the defaults of the global settings: empty start date, no automatic yes,
// scale 1.25 and diffusion "non". This is why other tests can set these settings and still reset
// them afterwards.
TEST(Demarrage, ProcessSettingsResetForTests) {
    base::reglages_processus().DateDebut = "01/01/2000";
    base::reglages_processus().ReponseOui = true;
    base::reinitialise_reglages_processus();
    EXPECT_EQ(base::reglages_processus().DateDebut, "");
    EXPECT_FALSE(base::reglages_processus().ReponseOui);
    EXPECT_DOUBLE_EQ(base::reglages_processus().EchelleX, 1.25);
    EXPECT_EQ(base::reglages_processus().sModeDiffusion, "non");
}

}  // namespace
}  // namespace kestrane::setup
