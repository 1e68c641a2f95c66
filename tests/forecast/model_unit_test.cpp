/*
 * Tests that a stock's four model files are replaced as one unit. UnitePreparee::prepare gives
 * prepared copies of the files, the test overwrites them, and valide commits them and rewrites the
 * record at fichiers_.unite. fichier_hors_unite names the first file that no longer matches that
 * record. commit_en_suspens reports an unfinished commit or emptying. The kill tests make the
 * commit or the EffacementUnite emptying die at a chosen step through KESTRANE_ARRET_UNITE, then
 * check that recupere_unite leaves either the whole old unit or the whole new one and no prepared
 * files.
 */
#include "forecast/model_unit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

#include "forecast/text_lines.h"
#include "support/temp_folder.h"
#include "base/atomic_write.h"

namespace kestrane::forecast {
namespace {

namespace fs = std::filesystem;

// The four files of one stock's model, each with a content that tells the
// old unit from the new one.
class ModelUnit : public ::testing::Test {
protected:
    // The "ia" folder is made before fichiers_action computes stock 13000's paths, and the fixture
    // relies on that call succeeding.
    ModelUnit() {
        fs::create_directories(dossier_.path() / "ia");
        fichiers_ = *fichiers_action(dossier_.path(), "13000");
    }

    // Every missing or unreadable member reads as "<absent>", so comparing two maps also checks
    // which files exist.
    std::map<std::string, std::string> contenu() const {
        std::map<std::string, std::string> c;
        for (const auto& [nom, chemin] : membres()) {
            std::string octets;
            c[nom] = lit_fichier(chemin, octets) ? octets : "<absent>";
        }
        return c;
    }

    // The keys are the file extensions: a changed dates file is reported as "13000.tim" and the
    // weights as "13000.app".
    std::map<std::string, fs::path> membres() const {
        return {{"dat", fichiers_.apprentissage},
                {"tim", fichiers_.dates},
                {"vlm", fichiers_.parametres},
                {"app", fichiers_.poids}};
    }

    // Writes a unit through a commit: every file "<generation> <name>", the
    // weights left out when `sans_poids`.
    void commit(const std::string& generation, bool sans_poids = false) {
        std::string erreur;
        // Writes between prepare and valide go only to the prepared copies, so the committed files
        // stay as they were until valide runs.
        auto unite = UnitePreparee::prepare(fichiers_, false, erreur);
        ASSERT_TRUE(unite) << erreur;
        ecrit_prepares(*unite, generation, sans_poids);
        // An ASSERT in this helper returns only from the helper, but gtest still records the fatal
        // failure for the test.
        ASSERT_TRUE(unite->valide(erreur)) << erreur;
    }

    // Each prepared file gets "<generation> <its own file name>". For example, "ancien" and
    // "13000.dat.nouv" give "ancien 13000.dat.nouv", so the contents also show that the prepared
    // paths were written.
    static void ecrit_prepares(const UnitePreparee& unite, const std::string& generation, bool sans_poids) {
        const FichiersAction& p = unite.fichiers();
        // The weights are kept out of this loop so that they alone can be left out.
        for (const fs::path* chemin : {&p.apprentissage, &p.dates, &p.parametres}) {
            ASSERT_TRUE(base::remplace_fichier(*chemin, generation + " " + chemin->filename().string()));
        }
        if (sans_poids) {
            // With no prepared weights, the commit deletes the committed weights, as the second
            // commit below checks.
            fs::remove(p.poids);
        } else {
            ASSERT_TRUE(base::remplace_fichier(p.poids, generation + " poids"));
        }
    }

    testing::TempFolder dossier_;
    FichiersAction fichiers_;
};

TEST_F(ModelUnit, ACommitReplacesTheFourFilesAndTheirRecord) {
    commit("ancien");
    const auto ancien = contenu();
    EXPECT_EQ(ancien.at("dat"), "ancien 13000.dat.nouv");
    EXPECT_EQ(fichier_hors_unite(fichiers_), std::nullopt);
    EXPECT_FALSE(commit_en_suspens(fichiers_));
    // A finished commit leaves no prepared copy behind.
    for (const auto& [nom, chemin] : membres()) EXPECT_FALSE(fs::exists(chemin_prepare(chemin))) << nom;

    // A unit without weights deletes the old ones.
    commit("nouveau", true);
    // The weights read as "<absent>" because that commit removed their prepared copy.
    EXPECT_EQ(contenu().at("app"), "<absent>");
    EXPECT_EQ(contenu().at("vlm"), "nouveau 13000.vlm.nouv");
    EXPECT_EQ(fichier_hors_unite(fichiers_), std::nullopt);

    // A file changed behind the program's back no longer matches the record.
    ASSERT_TRUE(base::remplace_fichier(fichiers_.dates, "autre chose"));
    // Writing the dates file without a commit makes it the file that differs from the record.
    EXPECT_EQ(fichier_hors_unite(fichiers_), "13000.tim");
    // So does one that appears where the record has none.
    ASSERT_TRUE(base::remplace_fichier(fichiers_.dates, "nouveau 13000.tim.nouv"));
    // The dates file gets its committed bytes back, so only the weights file, which the record
    // lists as absent, is reported.
    ASSERT_TRUE(base::remplace_fichier(fichiers_.poids, "poids"));
    EXPECT_EQ(fichier_hors_unite(fichiers_), "13000.app");
}

TEST_F(ModelUnit, APreparationNeverCommittedChangesNothing) {
    commit("ancien");
    const auto ancien = contenu();
    {
        std::string erreur;
        auto unite = UnitePreparee::prepare(fichiers_, false, erreur);
        ASSERT_TRUE(unite) << erreur;
        // The prepared files start as copies of the unit.
        std::string copie;
        // The prepared dates file holds the committed "ancien" bytes before anything is written to
        // it.
        ASSERT_TRUE(lit_fichier(unite->fichiers().dates, copie));
        EXPECT_EQ(copie, ancien.at("tim"));
        ecrit_prepares(*unite, "abandonne", false);
    }
    EXPECT_EQ(contenu(), ancien);
    for (const auto& [nom, chemin] : membres()) EXPECT_FALSE(fs::exists(chemin_prepare(chemin))) << nom;

    // Files without any record (an earlier build's) are taken as they are.
    fs::remove(fichiers_.unite);
    // With the record removed, no file can differ from it, so none is reported.
    EXPECT_EQ(fichier_hors_unite(fichiers_), std::nullopt);
}

// The program killed at each step of a commit: the recovery that follows
// gives the old unit or the new one, whole, never a mix.
TEST_F(ModelUnit, AKillAtAnyStepOfACommitEndsInOneWholeUnit) {
    // Each step starts again from a freshly committed "ancien" unit with no files and no record
    // left from the previous step.
    for (int etape = 1; etape <= 6; ++etape) {
        for (const auto& [nom, chemin] : membres()) fs::remove(chemin);
        fs::remove(fichiers_.unite);
        commit("ancien");
        const auto ancien = contenu();

        std::string erreur;
        auto unite = UnitePreparee::prepare(fichiers_, false, erreur);
        ASSERT_TRUE(unite) << erreur;
        ecrit_prepares(*unite, "nouveau", false);
        const std::string pas = std::to_string(etape);
        // The child sets the step and commits, and it must die by SIGKILL. Reaching _Exit(0) means
        // it was never killed, which fails the check.
        EXPECT_EXIT(
            {
                ::setenv("KESTRANE_ARRET_UNITE", pas.c_str(), 1);
                std::string e;
                unite->valide(e);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << "step " << etape;

        // Before any recovery the files match a record only when whole.
        if (etape == 1 || etape == 2) {
            // At steps 1 and 2 no committed file has changed yet.
            EXPECT_EQ(contenu(), ancien) << "step " << etape;
        }
        // Between the first rename and the last the files match no record.
        const bool melange = etape > 2 && etape < 6;
        // Only steps 3 to 5 leave files that do not match the record.
        EXPECT_EQ(fichier_hors_unite(fichiers_).has_value(), melange) << "step " << etape;
        // From step 2 on, the commit is marked as pending, so the recovery knows it has to act.
        EXPECT_EQ(commit_en_suspens(fichiers_), etape >= 2) << "step " << etape;

        ASSERT_TRUE(recupere_unite(fichiers_, erreur)) << erreur;
        const auto apres = contenu();
        // Step 1 falls back to the old unit, and every later step completes the new one, weights
        // included ("nouveau poids").
        if (etape == 1) {
            EXPECT_EQ(apres, ancien) << "not committed: the old unit stands";
        } else {
            for (const auto& [nom, valeur] : apres) {
                EXPECT_EQ(valeur.rfind("nouveau", 0), 0u) << "step " << etape << " " << nom << ": " << valeur;
            }
        }
        EXPECT_EQ(fichier_hors_unite(fichiers_), std::nullopt) << "step " << etape;
        EXPECT_FALSE(commit_en_suspens(fichiers_)) << "step " << etape;
        for (const auto& [nom, chemin] : membres()) {
            EXPECT_FALSE(fs::exists(chemin_prepare(chemin))) << "step " << etape << " " << nom;
        }
    }
}

TEST_F(ModelUnit, AnEmptyingKilledHalfWayIsFinishedByTheRecovery) {
    for (int etape = 1; etape <= 6; ++etape) {
        // Each step commits a new "ancien" unit, because the recovery of the previous step may
        // have emptied everything.
        commit("ancien");
        const auto ancien = contenu();
        const std::string pas = std::to_string(etape);
        // The child starts the emptying, deletes all four members and finishes, unless it is
        // killed at the chosen step.
        EXPECT_EXIT(
            {
                ::setenv("KESTRANE_ARRET_UNITE", pas.c_str(), 1);
                std::error_code ec;
                auto effacement = EffacementUnite::commence(fichiers_, ec);
                for (const auto& [nom, chemin] : membres()) effacement->efface(chemin, ec);
                effacement->termine();
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << "step " << etape;
        std::string erreur;
        ASSERT_TRUE(recupere_unite(fichiers_, erreur)) << erreur;
        const auto apres = contenu();
        // A kill at step 1 keeps the unit. From step 2 on, the recovery finishes the emptying and
        // removes the record as well.
        if (etape == 1) {
            EXPECT_EQ(apres, ancien);
        } else {
            for (const auto& [nom, valeur] : apres) EXPECT_EQ(valeur, "<absent>") << "step " << etape << " " << nom;
            EXPECT_FALSE(fs::exists(fichiers_.unite));
        }
        EXPECT_FALSE(commit_en_suspens(fichiers_));
    }
}

// An emptying that is started and then destroyed without termine must clear its pending mark and
// keep every file.
TEST_F(ModelUnit, AnEmptyingCalledOffLeavesTheUnitAsItWas) {
    commit("ancien");
    const auto ancien = contenu();
    {
        std::error_code ec;
        auto effacement = EffacementUnite::commence(fichiers_, ec);
        ASSERT_TRUE(effacement) << ec.message();
        EXPECT_TRUE(commit_en_suspens(fichiers_));
    }
    EXPECT_FALSE(commit_en_suspens(fichiers_));
    EXPECT_EQ(contenu(), ancien);
    EXPECT_EQ(fichier_hors_unite(fichiers_), std::nullopt);
}

}  // namespace
}  // namespace kestrane::forecast
