/*
 * Tests the weights file of the perceptron: how its bytes are laid out, reading them back,
 * replacing them on a rewrite, and refusing damaged or unusable files. Each test builds networks
 * through the fixture, which points every network at one file in a fresh temporary folder and
 * records the message boxes and report lines the engine produces. `Acces` reaches weights and
 * layers directly, so a test can plant values before a write or check them after a read. Refused
 * reads are checked for two things: the message they show, and a network left exactly as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/perceptron.h"
#include "engine/random.h"
#include "engine/weights_file.h"
#include "allocation_counter.h"
#include "perceptron_test_access.h"
#include "support/recording.h"
#include "support/temp_folder.h"

namespace kestrane::engine {
namespace {

using Acces = PerceptronTestAccess;
using Octets = std::vector<unsigned char>;

// Reads the whole file into bytes; a file that cannot be opened gives an empty vector, not an
// error.
Octets lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return Octets(std::istreambuf_iterator<char>(f), {});
}

// Truncates and writes the given bytes, which is how the tests plant damaged or foreign images at
// the weights path.
void ecrire(const std::string& chemin, const Octets& octets) {
    std::ofstream f(chemin, std::ios::binary);
    f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
}

class WeightsFile : public ::testing::Test {
protected:
    // Sets the layer count before the size of each 1-based layer, then dimensions the network, so
    // the fixture's network has the requested topology before any weight is touched.
    ClsPerceptronMC reseau(const std::vector<std::int16_t>& tailles) {
        ClsPerceptronMC p;
        p.iNbCouches(static_cast<std::int16_t>(tailles.size()));
        for (std::size_t i = 0; i < tailles.size(); ++i) {
            p.iNbNeuronesCouche(static_cast<std::int16_t>(i + 1), tailles[i]);
        }
        p.InitialiserPerceptron();
        EXPECT_TRUE(p.DimensionnerReseau());
        p.ServiceMessages(&messages);
        p.ControleAffichage(&rapport);
        p.sCheminFichierPoids(chemin);
        return p;
    }

    testing::TempFolder dossier;
    testing::RecordingMessageService messages;
    testing::RecordingReportList rapport;
    // Members initialise in declaration order, so `dossier` already exists when its path is used
    // here.
    std::string chemin = (dossier.path() / "reseau.app").string();
};

TEST_F(WeightsFile, A221FileIs48BytesOfCountsThenWeightsInFileOrder) {
    // For {2, 2, 1} the header is 4 mark bytes, a 2-byte layer count and three 2-byte sizes (12
    // bytes), then (2 neurons × 3 slots) + (1 × 3) = 9 floats of 4 bytes, making 48 bytes.
    ClsPerceptronMC p = reseau({2, 2, 1});
    // Weights numbered 1..9 in file order; slot 2 of each neuron is the extra one.
    float n = 1;
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 3; ++k) Acces::poids(p, 1, j, k) = n++;
    }
    for (int k = 0; k < 3; ++k) Acces::poids(p, 2, 0, k) = n++;
    Acces::EcrireFichierPoids(p);
    ASSERT_TRUE(messages.boxes.empty());

    const Octets octets = lire(chemin);
    ASSERT_EQ(octets.size(), 48U);
    // The layer count and the sizes are little-endian 16-bit values: 3, 2, 2, 1.
    EXPECT_EQ(Octets(octets.begin(), octets.begin() + 12), (Octets{0xAE, 0x47, 0x81, 0x3F, 3, 0, 2, 0, 2, 0, 1, 0}));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(fichier_poids::LireFloat(octets.data() + 12 + 4 * i), static_cast<float>(i + 1)) << i;
    }
    EXPECT_EQ(Octets(octets.begin() + 12, octets.begin() + 16), (Octets{0x00, 0x00, 0x80, 0x3F}));  // 1.0F
    // A successful write leaves no temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(chemin + ".tmp"));
}

TEST_F(WeightsFile, ReadingBackRestoresTheTopologyAndEveryWeight) {
    // For 10-15-1: 12 header bytes plus (15 × 11 + 1 × 16) × 4 = 724 weight bytes gives 736.
    ClsPerceptronMC source = reseau({10, 15, 1});
    source.rInitPoidsMin(-3);
    source.Aleatoire().FixerGraine(21);
    Acces::InitialiserPoids(source);
    Acces::poids(source, 2, 0, 15) = -0.125F;  // the extra slot travels too
    Acces::EcrireFichierPoids(source);
    EXPECT_EQ(std::filesystem::file_size(chemin), 736U);

    ClsPerceptronMC lu = reseau({2, 2, 1});
    // A value planted in a network of another shape must not survive: the read replaces both the
    // topology and every weight.
    Acces::poids(lu, 1, 0, 0) = 42;
    ASSERT_TRUE(Acces::bLireFichierPoids(lu));
    EXPECT_EQ(lu.iNbCouches(), 3);
    EXPECT_EQ(lu.iNbNeuronesCouche(1), 10);
    EXPECT_EQ(lu.iNbNeuronesCouche(2), 15);
    EXPECT_EQ(lu.iNbNeuronesCouche(3), 1);
    EXPECT_EQ(lu.EtatPerceptron().iNbEntrees, 10);
    EXPECT_EQ(lu.EtatPerceptron().iNbSorties, 1);
    for (int c = 1; c <= 2; ++c) {
        const TCouche& a = Acces::couches(source)[static_cast<std::size_t>(c)];
        const TCouche& b = Acces::couches(lu)[static_cast<std::size_t>(c)];
        for (int j = 0; j < a.iNbNeurones; ++j) {
            EXPECT_EQ(a.Neurone(j).arPoids, b.Neurone(j).arPoids);
            // Loading clears the step and saved-weight arrays, so nothing from a previous training
            // carries over.
            for (float d : b.Neurone(j).arDeltaPoids) EXPECT_EQ(d, 0.0F);
            for (float s : b.Neurone(j).arPoidsSauves) EXPECT_EQ(s, 0.0F);
        }
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(WeightsFile, ARewriteReplacesTheOldFileWhole) {
    // The old file is larger than the new one, so a 48-byte result shows the file was replaced
    // rather than overwritten in place.
    ecrire(chemin, Octets(5000, 0x55));
    // What a writer killed under a fixed temporary name would leave: the
    // next write must not depend on that name.
    std::filesystem::create_directories(chemin + ".tmp/x");
    ClsPerceptronMC p = reseau({2, 2, 1});
    Acces::EcrireFichierPoids(p);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(lire(chemin).size(), 48U);
    EXPECT_TRUE(fichier_poids::Chargeable(chemin));
    int entrees = 0;
    // The rewritten file and the leftover `.tmp` directory are the only two entries expected in
    // the folder.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier.path())) ++entrees;
    EXPECT_EQ(entrees, 2) << "the file and the old leftover, no new temporary file";
}

TEST_F(WeightsFile, AWriteThatFailsShowsItsMessage) {
    ClsPerceptronMC p = reseau({2, 2, 1});
    // A parent folder that does not exist makes the write fail.
    p.sCheminFichierPoids((dossier.path() / "absent" / "reseau.app").string());
    Acces::EcrireFichierPoids(p);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : EcrireFichierPoids");
    EXPECT_EQ(messages.boxes[0].icon, ui::IconeBoite::Erreur);
}

TEST_F(WeightsFile, RefusedFilesLeaveTheNetworkAsItWas) {
    ClsPerceptronMC modele = reseau({2, 2, 1});
    Acces::EcrireFichierPoids(modele);
    const Octets bon = lire(chemin);

    // Copies the good 48-byte image and overwrites chosen byte offsets: 4–5 hold the layer count,
    // 6–11 the sizes, and 12–47 the nine weights.
    auto avec = [&](std::initializer_list<std::pair<std::size_t, unsigned char>> changes) {
        Octets o = bon;
        for (auto [i, v] : changes) o.at(i) = v;
        return o;
    };
    struct Cas {
        const char* nom;
        Octets octets;
        bool message;
    };
    const Cas cas[] = {
        {"mark 1.0", avec({{0, 0x00}, {1, 0x00}, {2, 0x80}, {3, 0x3F}}), false},
        {"empty", {}, true},
        {"mark only", Octets(bon.begin(), bon.begin() + 4), true},
        {"cut in the sizes", Octets(bon.begin(), bon.begin() + 9), true},
        {"cut in the weights", Octets(bon.begin(), bon.begin() + 30), true},
        {"47 bytes", Octets(bon.begin(), bon.end() - 1), true},
        {"32767 layers", avec({{4, 0xFF}, {5, 0x7F}}), true},
        {"32767 neurons", avec({{8, 0xFF}, {9, 0x7F}}), true},
        {"no layer", avec({{4, 0}, {5, 0}}), true},
        {"negative layer count", avec({{5, 0x80}}), true},
        {"layer of 0 neurons", avec({{10, 0}}), true},
        // A weight that is not a finite number would make every forecast the same.
        {"NaN first weight", avec({{12, 0x00}, {13, 0x00}, {14, 0xC0}, {15, 0x7F}}), true},
        {"infinite last weight", avec({{44, 0x00}, {45, 0x00}, {46, 0x80}, {47, 0x7F}}), true},
        {"minus infinity", avec({{20, 0x00}, {21, 0x00}, {22, 0x80}, {23, 0xFF}}), true},
    };
    for (const Cas& c : cas) {
        messages.boxes.clear();
        ecrire(chemin, c.octets);
        // Each case uses a 3-4-2 network with a marker weight, so a partial load would show as a
        // changed size or a changed marker.
        ClsPerceptronMC p = reseau({3, 4, 2});
        Acces::poids(p, 1, 1, 1) = 0.5F;
        EXPECT_FALSE(Acces::bLireFichierPoids(p)) << c.nom;
        EXPECT_EQ(messages.boxes.size(), c.message ? 1U : 0U) << c.nom;
        if (c.message && !messages.boxes.empty()) {
            EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireFichierPoids") << c.nom;
        }
        EXPECT_EQ(p.iNbNeuronesCouche(2), 4) << c.nom;
        EXPECT_EQ(Acces::poids(p, 1, 1, 1), 0.5F) << c.nom;

        // The same image held in memory is refused the same way.
        messages.boxes.clear();
        ClsPerceptronMC q = reseau({3, 4, 2});
        Acces::poids(q, 1, 1, 1) = 0.5F;
        // The in-memory reader must give the same verdict and the same messages as the file reader
        // for every image.
        EXPECT_FALSE(q.bLirePoids(c.octets)) << c.nom;
        EXPECT_EQ(messages.boxes.size(), c.message ? 1U : 0U) << c.nom;
        EXPECT_EQ(q.iNbNeuronesCouche(2), 4) << c.nom;
        EXPECT_EQ(Acces::poids(q, 1, 1, 1), 0.5F) << c.nom;
    }
}

TEST_F(WeightsFile, NonFiniteWeightsAreNamedAsDamageAndNeverWritten) {
    ClsPerceptronMC modele = reseau({2, 2, 1});
    Acces::EcrireFichierPoids(modele);
    const Octets bon = lire(chemin);
    Octets abime = bon;
    // Bytes 44–47 are the ninth and last weight; the message numbers weights from 1.
    abime[44] = 0x00, abime[45] = 0x00, abime[46] = 0xC0, abime[47] = 0x7F;
    ecrire(chemin, abime);
    ClsPerceptronMC p = reseau({2, 2, 1});
    EXPECT_FALSE(Acces::bLireFichierPoids(p));
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_NE(messages.boxes[0].text.find("Fichier de poids endommagé (poids 9 non fini) : " + chemin),
              std::string::npos)
        << messages.boxes[0].text;
    EXPECT_FALSE(fichier_poids::Chargeable(chemin));

    // A network whose training went wrong keeps the file in place.
    ecrire(chemin, bon);
    messages.boxes.clear();
    // One infinite weight is enough to refuse the write. The failure counter becomes 1, and the
    // good file written just before stays byte for byte.
    Acces::poids(p, 2, 0, 1) = std::numeric_limits<float>::infinity();
    Acces::EcrireFichierPoids(p);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : EcrireFichierPoids");
    EXPECT_EQ(p.lNbEchecsEcriture(), 1);
    EXPECT_EQ(lire(chemin), bon);
}

TEST_F(WeightsFile, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
    // Opening a named pipe for reading waits for a writer that never comes.
    const auto tube = dossier.path() / "tube.app";
    // A named pipe at the weights path, mode 0600; the folder itself serves as the second non-file
    // case.
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    struct Cas {
        std::filesystem::path chemin;
        const char* raison;
    };
    for (const Cas& c :
         {Cas{tube, "Ce n'est pas un fichier ordinaire"}, Cas{dossier.path(), "Le chemin désigne un dossier"}}) {
        messages.boxes.clear();
        ClsPerceptronMC p = reseau({2, 2, 1});
        p.sCheminFichierPoids(c.chemin.string());
        EXPECT_FALSE(Acces::bLireFichierPoids(p)) << c.chemin;
        ASSERT_EQ(messages.boxes.size(), 1U) << c.chemin;
        EXPECT_NE(messages.boxes[0].text.find(std::string(c.raison) + " : " + c.chemin.string()), std::string::npos)
            << messages.boxes[0].text;
        EXPECT_FALSE(fichier_poids::Chargeable(c.chemin.string()));
    }
}

// The file needs 10 header bytes and 32768 floats. Under the 400 KiB limit the file can be read,
// but the network the test comment expects cannot be built, so the failure falls after the read
// has begun.
TEST_F(WeightsFile, AFileTooBigForMemoryLeavesTheNetworkAsItWas) {
    // 32767 inputs and 1 output: a 128 KiB file whose network needs more
    // than 512 KiB once its output neuron is padded to the lanes.
    ClsPerceptronMC grand;
    grand.Variante(VarianteCalcul::Base);
    grand.iNbCouches(2);
    grand.iNbNeuronesCouche(1, 32767);
    grand.iNbNeuronesCouche(2, 1);
    ASSERT_TRUE(grand.DimensionnerReseau());
    grand.sCheminFichierPoids(chemin);
    Acces::EcrireFichierPoids(grand);

    ClsPerceptronMC p = reseau({3, 4, 2});
    p.Variante(VarianteCalcul::Base);
    ASSERT_TRUE(p.DimensionnerReseau());
    Acces::poids(p, 1, 1, 1) = 0.5F;
    bool lu = true;
    {
        // The limit holds only inside this block, so the checks below run with memory as usual.
        testing::EchecAllocationsAuDela memoire_pleine(400 * 1024);
        lu = Acces::bLireFichierPoids(p);
    }
    EXPECT_FALSE(lu);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(p.iNbCouches(), 3);
    EXPECT_EQ(p.iNbNeuronesCouche(1), 3);
    EXPECT_EQ(p.iNbNeuronesCouche(2), 4);
    // Three layer entries are still there, so the layer array was not resized to the file's two.
    ASSERT_EQ(Acces::couches(p).size(), 3U);
    EXPECT_EQ(Acces::poids(p, 1, 1, 1), 0.5F);
    EXPECT_EQ(Acces::etat(p).iNbEntrees, 3);
}

TEST_F(WeightsFile, ATopologyTooBigToBuildIsRefusedBeforeItsWeightsAreRead) {
    // 32767 x 32767 x 32767: more weights than any network may hold; the
    // file is refused on its sizes, whatever follows them.
    Octets o = {0xAE, 0x47, 0x81, 0x3F, 3, 0, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F};
    // Sixty-four zero bytes follow the sizes, so the refusal comes from the sizes themselves and
    // not from a short file.
    o.resize(o.size() + 64, 0);
    ecrire(chemin, o);
    fichier_poids::ContenuPoids contenu;
    std::string erreur;
    // The low-level reader is called directly; it returns a verdict and fills the error text
    // without touching any network.
    EXPECT_EQ(fichier_poids::Lire(chemin, VarianteCalcul::Base, contenu, erreur), fichier_poids::LecturePoids::Refuse);
    EXPECT_NE(erreur.find("Réseau trop grand"), std::string::npos) << erreur;
    EXPECT_FALSE(fichier_poids::Chargeable(chemin));
}

TEST_F(WeightsFile, LongerFilesLoadAndAMissingFileIsReported) {
    ClsPerceptronMC modele = reseau({2, 2, 1});
    Acces::EcrireFichierPoids(modele);
    Octets o = lire(chemin);
    // Bytes after the last weight are accepted: the file still loads, and the network takes its
    // 2-2-1 topology.
    o.insert(o.end(), {1, 2, 3});
    ecrire(chemin, o);
    EXPECT_TRUE(fichier_poids::Chargeable(chemin));
    ClsPerceptronMC p = reseau({3, 4, 2});
    EXPECT_TRUE(Acces::bLireFichierPoids(p));
    EXPECT_EQ(p.iNbNeuronesCouche(1), 2);

    std::filesystem::remove(chemin);
    // Once the file is gone the same network fails to read it and reports once under the reader's
    // title.
    EXPECT_FALSE(Acces::bLireFichierPoids(p));
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireFichierPoids");
}

TEST_F(WeightsFile, LoadingWithNoNameLooksForThePdsBesideTheLearningFile) {
    ClsPerceptronMC p = reseau({2, 2, 1});
    const std::string dat = (dossier.path() / "13000.dat").string();
    const std::string pds = (dossier.path() / "13000.pds").string();
    p.sCheminFichier(dat);
    // With an empty weights path, loading takes the learning file's name with the extension
    // changed, here `13000.dat` to `13000.pds`. That path is kept even when nothing could be
    // loaded.
    p.sCheminFichierPoids("");
    p.ChargerPoids();
    EXPECT_EQ(p.sCheminFichierPoids(), pds);
    ASSERT_FALSE(rapport.lines.empty());
    EXPECT_EQ(rapport.lines.back(), "Impossible de charger les poids");

    rapport.lines.clear();
    // After a write to that derived path, the next load succeeds and adds no report line.
    Acces::EcrireFichierPoids(p);
    p.ChargerPoids();
    EXPECT_TRUE(rapport.lines.empty());
}

}  // namespace
}  // namespace kestrane::engine
