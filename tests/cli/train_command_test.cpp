/*
 * Runs the train command in-process through CommandeTrain().run, on a four-line learning file
 * written into a temporary folder. The fixture's lancer clears both output streams before each run
 * and builds a CommandContext on that folder. Every assertion therefore sees only the latest run's
 * text, while files written by earlier runs stay in place. The tests cover a full training that
 * writes a weights file and a second run that loads it, repeatability under --seed, the single
 * line of fast mode, argument errors answered with the usage, and learning or weights files that
 * cannot be read or written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "cli/commands.h"
#include "engine/random.h"
#include "base/decimal_separator.h"
#include "support/temp_folder.h"

namespace kestrane::cli {
namespace {

// Splits at '\n'. A final line without a newline is still kept, and an empty text gives no line at
// all.
std::vector<std::string> lignes(const std::string& texte) {
    std::vector<std::string> r;
    std::istringstream in(texte);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

// Matches a whole line exactly, not a substring.
bool contient(const std::vector<std::string>& l, const std::string& ligne) {
    return std::find(l.begin(), l.end(), ligne) != l.end();
}

class TrainCommand : public ::testing::Test {
protected:
    void SetUp() override {
        base::set_separateur_decimal('.');
        dossier = temporaire.path();
        fichier = (dossier / "copie.dat").string();
        // Four rows of three integers; in each row the third value equals the first.
        std::ofstream(fichier) << "0 0 0\n0 1 0\n1 0 1\n1 1 1\n";
    }
    int lancer(std::vector<std::string> args) {
        out.str("");
        err.str("");
        CommandContext context{dossier, out, err, in, {}};
        // Each call makes a new CommandeTrain, so the only thing carried from one run to the next
        // is the files left in the folder.
        return CommandeTrain().run(args, context);
    }

    kestrane::testing::TempFolder temporaire;
    std::filesystem::path dossier;
    std::string fichier;
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
};

TEST_F(TrainCommand, TrainsWritesTheWeightsThenLoadsThem) {
    // Options come after the file; each --set takes NAME=VALUE as its next argument.
    const std::vector<std::string> args = {fichier, "--layers",         "2,2,1",  "--set", "rTauxResultatMin=0",
                                           "--set", "rTauxErreurMax=1", "--seed", "5"};
    ASSERT_EQ(lancer(args), kExitOk) << err.str();
    auto l = lignes(out.str());
    for (const char* attendue :
         {"Valeur min. en entrée : 0", "Nombre de lignes max. du fichier : 4", "Tentative d'apprentissage n°1 / 1",
          "Itération 1/1001 :", "Itération 1001/1001 :", "Test de l'apprentissage", "Bilan final :", "Fin."}) {
        EXPECT_TRUE(contient(l, attendue)) << attendue;
    }
    ASSERT_FALSE(l.empty());
    // The last line is the caption starting "1 / 1  Avancement : ", and it carries an error
    // figure.
    EXPECT_EQ(l.back().rfind("1 / 1  Avancement : ", 0), 0u) << l.back();
    EXPECT_NE(l.back().find("  Erreur : "), std::string::npos);
    // With no --weights, the weights file takes the learning file's name with ".app" in place of
    // ".dat", so copie.dat gives copie.app.
    const auto poids = dossier / "copie.app";
    ASSERT_TRUE(std::filesystem::exists(poids));
    EXPECT_EQ(std::filesystem::file_size(poids), 48u);
    // No weights file to load yet is the normal start of a training: nothing on standard error.
    EXPECT_TRUE(err.str().empty()) << err.str();

    // This second run uses the same arguments, and the weights written above now exist. No
    // learning attempt is printed, yet the test and final lines still are.
    ASSERT_EQ(lancer(args), kExitOk);
    l = lignes(out.str());
    EXPECT_FALSE(contient(l, "Tentative d'apprentissage n°1 / 1"));
    EXPECT_TRUE(contient(l, "Test de l'apprentissage"));
    EXPECT_TRUE(contient(l, "Fin."));
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(TrainCommand, ASeedMakesTheRunRepeatable) {
    // Each run sets bReinitialiserPoids=1, limits the run to 300 iterations and writes to w.app.
    // The lambda returns the whole output except the line starting "Temps de calcul".
    const auto sortie = [&](const std::string& graine) {
        EXPECT_EQ(lancer({fichier, "--layers=2,2,1", "--set=bReinitialiserPoids=1", "--set", "lNbIterations=300",
                          "--weights", (dossier / "w.app").string(), "--seed=" + graine}),
                  kExitOk);
        std::string texte;
        for (const auto& l : lignes(out.str())) {
            if (l.rfind("Temps de calcul", 0) != 0) texte += l + "\n";  // the only clock-dependent line
        }
        return texte;
    };
    const std::string a = sortie("42");
    // The same seed twice must give identical text, and a different seed must change it.
    EXPECT_EQ(sortie("42"), a);
    EXPECT_NE(sortie("43"), a);
    EXPECT_TRUE(std::filesystem::exists(dossier / "w.app"));
    // With --weights given, nothing is written under the default name.
    EXPECT_FALSE(std::filesystem::exists(dossier / "copie.app"));
}

TEST_F(TrainCommand, FastModePrintsOnlyTheCaption) {
    ASSERT_EQ(lancer({fichier, "--layers", "2,2,1", "--set", "bModeRapide=1", "--set", "bReinitialiserPoids=1"}),
              kExitOk);
    const auto l = lignes(out.str());
    // In fast mode the whole output is one caption line at 0%.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].rfind("1 / 1  Avancement : 0%  Résultat : ", 0), 0u) << l[0];
}

TEST_F(TrainCommand, RefusesBadArgumentsWithTheUsage) {
    // Each list is wrong in one place. The cases are: no file or no --layers, --layers with no
    // value, an empty, zero, oversized or non-numeric layer, or an unknown --set name. They also
    // cover --set without '=', a value that does not parse or is out of range, names or values
    // --set refuses, a negative seed, an empty --weights, two files, and an unknown option.
    const std::vector<std::vector<std::string>> cas = {
        {},
        {"f.dat"},
        {"--layers", "2,2,1"},
        {"f.dat", "--layers"},
        {"f.dat", "--layers", "2,,1"},
        {"f.dat", "--layers", "2,0,1"},
        {"f.dat", "--layers", "2,40000"},
        {"f.dat", "--layers", "2,x"},
        {"f.dat", "--layers", "2,1", "--set", "iNbCouchesX=3"},
        {"f.dat", "--layers", "2,1", "--set", "lNbIterations"},
        {"f.dat", "--layers", "2,1", "--set", "lNbIterations=beaucoup"},
        {"f.dat", "--layers", "2,1", "--set", "iNbTentativesMax=40000"},
        {"f.dat", "--layers", "2,1", "--set", "rToleranceErr=1e60"},
        {"f.dat", "--layers", "2,1", "--set", "bGraphique=peut-etre"},
        {"f.dat", "--layers", "2,1", "--set", "bPause=1"},
        {"f.dat", "--layers", "2,1", "--set", "sCheminFichier=/etc/passwd"},
        {"f.dat", "--layers", "2,1", "--seed", "-1"},
        {"f.dat", "--layers", "2,1", "--weights", ""},
        {"f.dat", "g.dat", "--layers", "2,1"},
        {"f.dat", "--layers", "2,1", "--verbose"},
    };
    for (const auto& args : cas) {
        // Every case must give kExitUsage, the train usage somewhere on standard error and nothing
        // at all on standard output.
        EXPECT_EQ(lancer(args), kExitUsage) << ::testing::PrintToString(args);
        EXPECT_NE(err.str().find("usage: kestrane-cli [--app-dir DIR] train FILE --layers"), std::string::npos)
            << err.str();
        EXPECT_TRUE(out.str().empty()) << ::testing::PrintToString(args);
    }
}

TEST_F(TrainCommand, ALearningFileThatCannotBeUsedIsAFailure) {
    // A named pipe would hold a reader until some program writes to it.
    const auto tube = dossier / "tube.dat";
    // The pipe is a path that exists but is not a regular file; 0600 gives its owner read and
    // write.
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    struct Cas {
        std::filesystem::path fichier;
        const char* raison;
    };
    // Three ways the learning path fails: it does not exist, it is a pipe, or it is a folder (the
    // temporary folder itself). Each message names bLireApprentissage, then the reason followed by
    // " : " and the path.
    for (const Cas& c :
         {Cas{dossier / "absent.dat", "Fichier introuvable"}, Cas{tube, "Ce n'est pas un fichier ordinaire"},
          Cas{dossier, "Le chemin désigne un dossier"}}) {
        EXPECT_EQ(lancer({c.fichier.string(), "--layers", "2,2,1"}), kExitFailure) << c.fichier;
        EXPECT_NE(err.str().find("Fonction : bLireApprentissage"), std::string::npos) << c.fichier;
        EXPECT_NE(err.str().find(std::string(c.raison) + " : " + c.fichier.string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("kestrane-cli train: nothing learnt"), std::string::npos) << err.str();
        // Only the caption line reaches standard output before the failure.
        EXPECT_EQ(lignes(out.str()).size(), 1u) << "only the caption";
    }
}

TEST_F(TrainCommand, AWeightsFileThatCannotBeWrittenIsAFailure) {
    // A folder in the weights file's place cannot be replaced.
    const auto poids = dossier / "poids.app";
    // The inner folder makes poids.app a non-empty folder.
    std::filesystem::create_directories(poids / "dedans");
    // These are the first test's options plus a fixed seed, so the run gets as far as writing. The
    // error names EcrireFichierPoids and the path.
    EXPECT_EQ(lancer({fichier, "--layers", "2,2,1", "--weights", poids.string(), "--seed", "3", "--set",
                      "bReinitialiserPoids=1", "--set", "rTauxResultatMin=0", "--set", "rTauxErreurMax=1"}),
              kExitFailure);
    EXPECT_NE(err.str().find("Fonction : EcrireFichierPoids"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the weights file " + poids.string() + " could not be written"), std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace kestrane::cli
