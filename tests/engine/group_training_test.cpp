/*
 * Checks that EntrainementGroupe gives each network the same weights file it gets when trained
 * alone. A supplier callback feeds it networks one at a time, and a second callback receives each
 * outcome. For each variant VariantesDisponibles reports, 37 networks on random-walk series are
 * first trained alone with Demarrer. They are then rebuilt the same way in another folder and run
 * as a group, together with one network of another shape that must come back NonPris. A second
 * test raises the stop flag when the third network is supplied, then expects all three reported
 * Interrompu and no weights file written.
 */
#include "engine/group_training.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "base/number_text.h"

namespace kestrane::engine {
namespace {

// One network as a forecast step sets it up: a sliding window over a
// series, one output, three attempts at most.
struct Cas {
    // jours is the number of values in the series, entrees and caches the first two layer sizes,
    // and graine seeds both the series and the network.
    std::size_t jours;
    std::int16_t entrees;
    std::int16_t caches;
    std::uint64_t graine;
    float taux_min = 50.0F;
    float tolerance = 0.15F;
};

std::string serie(std::size_t n, std::uint64_t graine) {
    // A random walk from 100 with normally distributed steps of standard deviation 1.5, each value
    // ended by "\r\n"; the same seed always gives the same text.
    std::mt19937 alea(static_cast<std::uint32_t>(graine));
    std::normal_distribution<double> pas(0.0, 1.5);
    std::string texte;
    double v = 100.0;
    for (std::size_t i = 0; i < n; ++i) {
        v += pas(alea);
        // Rounds to two decimals before printing: 101.2345 becomes 10123.45, rounds to 10123 and
        // prints as 101.23.
        texte += base::texte_nombre(std::round(v * 100.0) / 100.0) + "\r\n";
    }
    return texte;
}

std::unique_ptr<ClsPerceptronMC> reseau(const testing::TempFolder& dossier, const std::string& nom, const Cas& c,
                                        VarianteCalcul variante) {
    // Settings are applied in a fixed order: variant and seed, then layers, InitialiserPerceptron
    // and DimensionnerReseau, then files and training values. Two calls with the same Cas and
    // variant in different folders give networks whose weights files can be compared byte for
    // byte.
    auto p = std::make_unique<ClsPerceptronMC>();
    p->Variante(variante);
    p->Aleatoire().FixerGraine(c.graine);
    p->iNbCouches(3);
    p->iNbNeuronesCouche(1, c.entrees);
    p->iNbNeuronesCouche(2, c.caches);
    p->iNbNeuronesCouche(3, 1);
    p->InitialiserPerceptron();
    EXPECT_TRUE(p->DimensionnerReseau());
    p->sCheminFichier(dossier.write(nom + ".dat", serie(c.jours, c.graine)).string());
    p->sCheminFichierPoids((dossier.path() / (nom + ".app")).string());
    p->iNbSortiesSignif(1);
    p->bFenetreGlissante(true);
    // Learning lines are capped at jours - 1, for example 29 for the first case's 30-value series.
    p->lNbLignesApprentissageMax(static_cast<std::int32_t>(c.jours) - 1);
    p->iNbLignesAPredire(1);
    p->rToleranceErr(c.tolerance);
    p->lNbIterations(60);
    p->rTauxResultatMin(c.taux_min);
    p->rTauxErreurMax(0.1F);
    p->iNbTentativesMax(3);
    p->rFreqAffichagePourcent(10);
    return p;
}

// Varied lengths, windows, sizes and seeds; more networks than lanes, so
// freed lanes take new ones; one goal missed at every attempt.
std::vector<Cas> cas() {
    std::vector<Cas> c;
    for (std::uint64_t i = 0; i < 37; ++i) {
        // Lengths run from 30 to 282 in steps of 7 and seeds from 1000 to 1036; every case has 1
        // input and 15 hidden neurons.
        c.push_back(Cas{30 + 7 * i, 1, 15, 1000 + i});
    }
    // The test needs at least one failure and at least one success, and cases 5 and 9 carry the
    // strict goals.
    c[5].taux_min = 100.0F;
    c[5].tolerance = 0.0001F;
    c[9].taux_min = 95.0F;
    return c;
}

class GroupTraining : public ::testing::TestWithParam<VarianteCalcul> {};

// One instance per variant, named by NomVariante.
INSTANTIATE_TEST_SUITE_P(Builds, GroupTraining, ::testing::ValuesIn(VariantesDisponibles()),
                         [](const ::testing::TestParamInfo<VarianteCalcul>& info) {
                             return std::string(NomVariante(info.param));
                         });

TEST_P(GroupTraining, EachNetworkEndsWithTheWeightsFileOfItsOwnRun) {
    const auto tous = cas();
    testing::TempFolder seuls;
    testing::TempFolder groupe;
    std::vector<std::unique_ptr<ClsPerceptronMC>> reseaux;
    for (std::size_t i = 0; i < tous.size(); ++i) {
        const std::string nom = "r" + std::to_string(i);
        // The lone run writes its file in seuls; reading it back as empty later marks that run as
        // failed.
        reseau(seuls, nom, tous[i], GetParam())->Demarrer();
        reseaux.push_back(reseau(groupe, nom, tous[i], GetParam()));
        // Group networks only have their learning file read here; Executer does their training.
        ASSERT_TRUE(reseaux.back()->bLireApprentissage(false));
    }
    // A network of another shape than the group's first is left to train alone.
    testing::TempFolder autre;
    reseaux.push_back(reseau(autre, "autre", Cas{40, 2, 6, 7}, GetParam()));
    ASSERT_TRUE(reseaux.back()->bLireApprentissage(false));

    // The supplier hands out networks in vector order, then null once none remain. Outcomes are
    // stored by address, so the size check below shows every network was reported at least once.
    std::size_t suivant = 0;
    std::map<const ClsPerceptronMC*, IssueGroupe> issues;
    const std::atomic<bool> arret{false};
    EntrainementGroupe(GetParam())
        .Executer([&]() { return suivant < reseaux.size() ? reseaux[suivant++].get() : nullptr; },
                  [&](ClsPerceptronMC& r, IssueGroupe issue) { issues[&r] = issue; }, arret);

    ASSERT_EQ(issues.size(), reseaux.size());
    EXPECT_EQ(issues[reseaux.back().get()], IssueGroupe::NonPris);
    std::size_t echecs = 0;
    for (std::size_t i = 0; i < tous.size(); ++i) {
        const std::string fichier = "r" + std::to_string(i) + ".app";
        const std::string attendu = seuls.read(fichier);
        const IssueGroupe issue = issues[reseaux[i].get()];
        // A network whose lone run wrote nothing must be reported Echec and leave no file in the
        // group folder. Every other network must be Entraine, with file contents identical to its
        // lone run's.
        if (attendu.empty()) {
            ++echecs;
            EXPECT_EQ(issue, IssueGroupe::Echec) << i;
            EXPECT_FALSE(std::filesystem::exists(groupe.path() / fichier)) << i;
            continue;
        }
        EXPECT_EQ(issue, IssueGroupe::Entraine) << i;
        EXPECT_EQ(groupe.read(fichier), attendu) << i;
    }
    // At least one failure but not all, so both branches above are exercised.
    EXPECT_GE(echecs, 1u);
    EXPECT_LT(echecs, tous.size());
}

TEST(GroupTraining, AStopEndsEveryTrainingAndAsksForNoMore) {
    testing::TempFolder dossier;
    std::vector<std::unique_ptr<ClsPerceptronMC>> reseaux;
    for (std::uint64_t i = 0; i < 3; ++i) {
        reseaux.push_back(reseau(dossier, "r" + std::to_string(i), Cas{60, 1, 15, 50 + i}, VarianteGroupe()));
        // A very long run, so each training is ended by the stop and not by reaching its last
        // iteration.
        reseaux.back()->lNbIterations(100000);
        ASSERT_TRUE(reseaux.back()->bLireApprentissage(false));
    }
    std::atomic<bool> arret{false};
    std::size_t demandes = 0;
    std::vector<IssueGroupe> issues;
    EntrainementGroupe().Executer(
        [&]() -> ClsPerceptronMC* {
            ++demandes;
            if (demandes == 3) arret = true;
            return demandes <= reseaux.size() ? reseaux[demandes - 1].get() : nullptr;
        },
        [&](ClsPerceptronMC&, IssueGroupe issue) { issues.push_back(issue); }, arret);
    // The stop came with the third network: none is asked for after it.
    EXPECT_EQ(demandes, 3u);
    ASSERT_EQ(issues.size(), 3u);
    // All three, including the network supplied together with the stop, end Interrompu, and none
    // of them writes a weights file.
    for (IssueGroupe issue : issues) EXPECT_EQ(issue, IssueGroupe::Interrompu);
    for (std::size_t i = 0; i < reseaux.size(); ++i) {
        EXPECT_FALSE(std::filesystem::exists(dossier.path() / ("r" + std::to_string(i) + ".app")));
    }
}

}  // namespace
}  // namespace kestrane::engine
