/*
 * Checks how stock codes are accepted and turned into file paths under an application folder. It
 * also checks how relative paths are split into parts and matched against the disk without regard
 * to case, and how the file probe treats absent, empty and filled files. Each test that touches
 * the disk builds its own TempFolder, so no state is shared between tests. Most cases sit in
 * tables that are looped over, and the failing input is streamed into the assertion message.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "quotes/file_probe.h"
#include "base/case_blind_path.h"
#include "quotes/stock_code.h"
#include "store_fixture.h"
#include "support/recording.h"

namespace kestrane::quotes::testing {
namespace {

TEST(CodeAction, LettresChiffresTiretSouligne) {
    // Accepted codes are made of letters, digits, hyphen and underscore, at most 64 characters, so
    // 64 nines pass and 65 fail. The NUL case needs the length-3 constructor; built from a plain
    // literal, the string would stop at "a" and be valid.
    const std::pair<std::string, bool> cas[] = {
        {"12007", true},
        {"350000", true},
        {"FR-0001_a", true},
        {std::string(64, '9'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../12007", false},
        {"a/b", false},
        {"a\\b", false},
        {"12007.cgd", false},
        {"C:", false},
        {"a b", false},
        {"é", false},
        {std::string("a\0b", 3), false},
        {std::string(65, '9'), false},
    };
    for (const auto& [code, valide] : cas) EXPECT_EQ(code_action_valide(code), valide) << code;
}

TEST(CodeAction, CheminsDansLeurDossier) {
    TempFolder dossier;
    const fs::path app = dossier.path();
    // Quote files go in "ctns" with ".cgd" added, and IA files go in "ia" with the given
    // extension. A refused code or an extension without a leading dot or with a separator gives an
    // empty optional, not a path.
    EXPECT_EQ(chemin_cotations(app, "12007"), app / "ctns" / "12007.cgd");
    EXPECT_EQ(chemin_ia(app, "12007", ".vlm"), app / "ia" / "12007.vlm");
    EXPECT_FALSE(chemin_cotations(app, "../x").has_value());
    EXPECT_FALSE(chemin_ia(app, "12007", "/../x").has_value());
    EXPECT_FALSE(chemin_ia(app, "12007", "dat").has_value());
    EXPECT_FALSE(chemin_ia(app, "..", ".dat").has_value());

    // Existing folders and files in another case are found as they are on disk.
    fs::create_directories(app / "CTNS");
    ecrit_texte(app / "CTNS" / "ABC.CGD", "x");
    // "abc" finds both the folder CTNS and the file ABC.CGD as spelt on disk. "def" has no file,
    // so only the folder is taken from the disk and the file name keeps the case it was built
    // with.
    EXPECT_EQ(chemin_cotations(app, "abc"), app / "CTNS" / "ABC.CGD");
    EXPECT_EQ(chemin_cotations(app, "def"), app / "CTNS" / "def.cgd");

    kestrane::testing::RecordingMessageService messages;
    // Only the refused code shows a message, which is why exactly one is recorded after both
    // calls.
    EXPECT_TRUE(verifie_code_action("12007", messages));
    EXPECT_FALSE(verifie_code_action("../12007", messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Code d'action non valide");
}

TEST(CheminSansCasse, ExactPuisAutreCassePuisTelQuel) {
    TempFolder dossier;
    const fs::path app = dossier.path();
    fs::create_directories(app / "GESTN");
    ecrit_texte(app / "GESTN" / "ParamGen.ini", "x");
    fs::create_directories(app / "mod");
    fs::create_directories(app / "MOD");
    // The link points at a missing target, so it exists as an entry but not as a file.
    fs::create_symlink(app / "absent", app / "lien");

    const std::pair<std::vector<std::string_view>, fs::path> cas[] = {
        {{"gestn", "paramgen.INI"}, app / "GESTN" / "ParamGen.ini"},
        {{"GESTN", "ParamGen.ini"}, app / "GESTN" / "ParamGen.ini"},
        // The exact spelling wins over another entry that differs only by case.
        {{"mod"}, app / "mod"},
        {{"MOD"}, app / "MOD"},
        // A dangling link is still the exact entry.
        {{"lien"}, app / "lien"},
        // What is missing is kept as given, and so is everything below it.
        {{"gestn", "Absent.ini"}, app / "GESTN" / "Absent.ini"},
        {{"Neuf", "gestn"}, app / "Neuf" / "gestn"},
        {{}, app},
    };
    for (const auto& [composants, attendu] : cas)
        EXPECT_EQ(base::chemin_sans_casse(app, composants), attendu) << attendu;
}

TEST(CheminSansCasse, PartiesDUnCheminRelatif) {
    using Parties = std::vector<std::string_view>;
    // Both slash kinds separate parts. Empty parts from leading, trailing or repeated separators
    // are dropped, and ".." is kept as an ordinary part rather than resolved.
    const std::pair<std::string_view, Parties> cas[] = {
        {"mod/conseils", {"mod", "conseils"}},
        {"\\inters\\fm2.cd", {"inters", "fm2.cd"}},
        {"gestn", {"gestn"}},
        {"//a\\/b/", {"a", "b"}},
        {"\\..\\etc", {"..", "etc"}},
        {"", {}},
    };
    for (const auto& [relatif, attendu] : cas) EXPECT_EQ(base::parties_chemin(relatif), attendu) << relatif;
}

TEST(FichierPresent, AbsentVideOuRempli) {
    TempFolder dossier;
    const fs::path absent = dossier.path() / "absent.cgd";
    // An absent or empty file counts as not present, and the empty file is removed by the probe. A
    // filled file and a directory of the same name are left in place.
    EXPECT_FALSE(Fichier_present(absent));
    EXPECT_FALSE(fs::exists(absent));  // the probe leaves no file behind

    const fs::path vide = dossier.path() / "vide.cgd";
    ecrit_texte(vide, "");
    EXPECT_FALSE(Fichier_present(vide));
    EXPECT_FALSE(fs::exists(vide));

    const fs::path plein = dossier.path() / "plein.cgd";
    ecrit_texte(plein, "x");
    EXPECT_TRUE(Fichier_present(plein));
    EXPECT_TRUE(fs::exists(plein));

    const fs::path dossier_homonyme = dossier.path() / "dossier.cgd";
    fs::create_directory(dossier_homonyme);
    EXPECT_FALSE(Fichier_present(dossier_homonyme));
    EXPECT_TRUE(fs::is_directory(dossier_homonyme));
}

}  // namespace
}  // namespace kestrane::quotes::testing
