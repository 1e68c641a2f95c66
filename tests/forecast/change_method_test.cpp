#include "forecast/change_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "forecast/forecast_fixture.h"
#include "forecast/learning_data_builder.h"
#include "forecast/method_setting.h"
#include "forecast/parameter_file.h"
#include "forecast/reliability_run.h"
#include "support/temp_folder.h"

namespace kestrane::forecast {
namespace {

using testing::cotation;
using testing::ForecastFixture;
using testing::jours_ouvres;

TEST(ChangeMethod, ChangesOfCloses) {
    struct Cas {
        const char* nom;
        std::vector<double> clotures;
        std::vector<double> variations;
    };
    const Cas cas[] = {
        {"rising", {10, 10.5, 11.25}, {0.5, 0.75}},
        {"flat", {5, 5, 5}, {0, 0}},
        // Counts that fall to zero and start again (yearly sunspot numbers).
        {"zeros", {0, 3, 0, 0, 4.1}, {3, -3, 0, 4.1}},
        {"below zero", {-1, 2.5, -0.25}, {3.5, -2.75}},
        // Differences of cents hold no binary noise.
        {"cents", {0.1, 0.3, 0.7}, {0.2, 0.4}},
        {"one close", {12}, {}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(variations_de_clotures(c.clotures), c.variations) << c.nom;
    }
}

TEST(ChangeMethod, ForecastChangesAddUpToCloses) {
    struct Cas {
        const char* nom;
        double dernier;
        std::vector<double> variations;
        double amortissement;
        std::vector<double> clotures;
    };
    const Cas cas[] = {
        {"followed", 100, {1, 2, -0.5}, 1.0, {101, 103, 102.5}},
        {"halved", 100, {1, 2, -0.5}, 0.5, {100.5, 101.5, 101.25}},
        // A change damped to nothing still says which way: one cent.
        {"damped away", 100, {1, -3}, 0.0, {100.01, 99.99}},
        {"back to the start", 100, {1, -1}, 0.0, {100.01, 100}},
        {"too small to show", 20, {0.004}, 1.0, {20.01}},
        {"from zero", 0, {-2}, 0.0, {-0.01}},
        {"no change", 7.5, {0, 0}, 1.0, {7.5, 7.5}},
        {"turned", 100, {1, 2}, -0.5, {99.5, 98.5}},
    };
    for (const Cas& c : cas) {
        const std::vector<Amortissement> amortissements(c.variations.size(),
                                                        Amortissement{c.amortissement, c.amortissement < 0 ? -1 : 1});
        const auto clotures = cumule_variations(c.dernier, c.variations, amortissements);
        ASSERT_EQ(clotures.size(), c.clotures.size()) << c.nom;
        for (std::size_t i = 0; i < clotures.size(); ++i) EXPECT_DOUBLE_EQ(clotures[i], c.clotures[i]) << c.nom << i;
    }
    // Each day ahead has its own damping of the sum so far.
    EXPECT_EQ(
        cumule_variations(100, std::vector<double>{1, 2, 2}, std::vector<Amortissement>{{1, 1}, {0.5, 1}, {0, 1}}),
        (std::vector<double>{101, 101.5, 100.01}));
    // A change too weak to follow points the way the held-out days went.
    EXPECT_EQ(cumule_variations(100, std::vector<double>{1, -3}, std::vector<Amortissement>{{0, -1}, {0, -1}}),
              (std::vector<double>{99.99, 100.01}));
}

TEST(ChangeMethod, DampingFollowsTheSkillOnHeldOutDays) {
    const std::vector<double> reelles = {1, -2, 0.5, 3, -1};
    std::vector<double> opposees;
    std::vector<double> doubles;
    for (double r : reelles) {
        opposees.push_back(-r);
        doubles.push_back(2 * r);
    }
    const std::vector<double> uns = {1, 1, 1};
    const std::vector<double> trois = {1, 1, -0.2};
    const std::vector<double> trois_opposes = {-1, -1, 0.2};
    // Thirty such days make a gain stand out; overlapping sums of 4 days count as 7.5.
    std::vector<double> trente;
    for (int i = 0; i < 10; ++i) trente.insert(trente.end(), trois.begin(), trois.end());
    const std::vector<double> uns_trente(30, 1.0);
    struct Cas {
        const char* nom;
        std::vector<double> prevues;
        std::vector<double> reelles;
        int jours;
        double facteur;
        int sens;
    };
    const Cas cas[] = {
        {"followed", reelles, reelles, 1, 1.0, 1},
        {"twice too large", doubles, reelles, 1, 0.5, 1},
        // The network's changes went the other way on every held-out day.
        {"turned", opposees, reelles, 1, -1.0, -1},
        // Right half the time: neither way helps, the smaller factor wins.
        {"coin", {1, -1, 1, -1}, {1, 1, -1, -1}, 1, 0.0, 1},
        {"no pair", {}, {}, 1, 0.0, 1},
        // Following helps on two days of three, but a gain that chance would
        // often give is no skill: only the way is kept.
        {"chance", uns, trois, 1, 0.0, 1},
        {"chance the other way", uns, trois_opposes, 1, 0.0, -1},
        {"thirty days", uns_trente, trente, 1, 1.0, 1},
        {"thirty days, overlapping sums", uns_trente, trente, 4, 0.0, 1},
    };
    for (const Cas& c : cas) {
        const Amortissement a = amortissement_variations(c.prevues, c.reelles, c.jours);
        EXPECT_DOUBLE_EQ(a.facteur, c.facteur) << c.nom;
        EXPECT_EQ(a.sens, c.sens) << c.nom;
    }

    // A quarter of the windows kept aside, never leaving fewer than 10 to learn.
    EXPECT_EQ(fenetres_reservees(10), 0u);
    EXPECT_EQ(fenetres_reservees(12), 2u);
    EXPECT_EQ(fenetres_reservees(40), 10u);
    EXPECT_EQ(fenetres_reservees(1000), 250u);
}

class ChangeMethodStock : public ForecastFixture {
protected:
    static constexpr std::size_t kJours = 90;

    // A close that rises by 0.5 every day.
    ChangeMethodStock() {
        ecrit_clotures(kJours, [](std::size_t i) { return 40.0 + 0.5 * static_cast<double>(i); });
    }

    Fiche_IA& fenetre(const std::string& horizon) {
        Fiche_IA& f = fiche();
        f.txtNbrejourPeriode.set_texte(horizon);
        f.txtTauxresultatMin.set_texte("0");
        return f;
    }
};

TEST_F(ChangeMethodStock, ADivisionLeavesNoJumpInTheChanges) {
    // 2 for 1 after the second day: that day and the one before are halved.
    const auto jours = jours_ouvres(20010102, 14);
    std::vector<quotes::Cotation> c;
    const double avant[] = {100, 102, 51.5, 52, 52, 53, 52.5, 54, 55, 55, 56, 57, 56, 58};
    for (std::size_t i = 0; i < jours.size(); ++i) c.push_back(cotation(jours[i], avant[i], 1000, i == 1 ? 2 : 1));
    code_ = "12007";
    ecrit_cotations(c);
    fiche().txtCodeSicovam.set_texte(code_);
    fiche().txtCodeSicovamGraph.set_texte(code_);
    ASSERT_TRUE(Creer_fichier_Dat(fiche()));
    std::vector<double> clotures;
    for (const auto& l : lignes(".dat")) clotures.push_back(base::valeur_nombre(l));
    const auto variations = variations_de_clotures(clotures);
    ASSERT_EQ(variations.size(), 13u);
    EXPECT_DOUBLE_EQ(variations[0], 1.0);
    EXPECT_DOUBLE_EQ(variations[1], 0.5);
    EXPECT_DOUBLE_EQ(variations[2], 0.5);
}

TEST_F(ChangeMethodStock, ReliabilityOfASteadyRiseIsExact) {
    // Every change is 0.5: the network learns it, the held-out days show it
    // right, and the closes ahead are within a cent a day at every horizon.
    for (int horizon : {1, 5}) {
        ReglagesFiabilite r = reglages_fiabilite(horizon);
        r.methode = MethodePrevision::Variations;
        r.essais = 3;
        const ResultatFiabilite resultat = lance_fiabilite(r);
        ASSERT_EQ(resultat.issue, IssueFiabilite::Reussie) << resultat.message;
        for (const EssaiFiabilite& e : resultat.essais) {
            ASSERT_EQ(e.previsions_jours.size(), static_cast<std::size_t>(horizon));
            for (std::size_t i = 0; i < e.previsions_jours.size(); ++i) {
                EXPECT_NEAR(e.previsions_jours[i], e.reels_jours[i], 0.01 * static_cast<double>(i + 1) + 1e-9)
                    << horizon << " " << i;
            }
        }
        EXPECT_EQ(resultat.bilan.sens_justes, resultat.bilan.n);
        ASSERT_TRUE(resultat.bilan.rapport);
        EXPECT_LT(*resultat.bilan.rapport, 0.05);
    }
    // The test never writes the stock's files.
    EXPECT_FALSE(std::filesystem::exists(ia(".mth")));
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
}

TEST_F(ChangeMethodStock, TestDaysTrainedSideBySideGiveTheSameFiguresWhateverTheirNeighbours) {
    // A close that wanders: each test day's network learns something of its own.
    std::uint32_t alea = 12345;
    double cloture = 50.0;
    std::vector<double> clotures;
    ecrit_clotures(160, [&](std::size_t i) {
        alea = alea * 1103515245U + 12345U;
        // Small moves and now and then a large one, as closes have.
        const double pas = (static_cast<double>((alea >> 16) % 201) - 100.0) / 100.0;
        cloture = std::round((cloture + (i % 20 == 7 ? 6.0 * pas : pas)) * 100.0) / 100.0;
        clotures.push_back(cloture);
        return cloture;
    });
    ReglagesFiabilite r = reglages_fiabilite(5);
    r.methode = MethodePrevision::Variations;
    // Six days in the lanes of one worker, then three in those of each of
    // two: other neighbours in the lanes.
    r.essais = 6;
    const ResultatFiabilite un = lance_fiabilite(r);
    r.travailleurs = 2;
    const ResultatFiabilite deux = lance_fiabilite(r);
    ASSERT_EQ(un.issue, IssueFiabilite::Reussie) << un.message;
    EXPECT_EQ(csv_fiabilite(un.essais), csv_fiabilite(deux.essais));
    std::set<double> previsions;
    for (const EssaiFiabilite& e : un.essais) previsions.insert(e.prevision - e.dernier);
    EXPECT_GT(previsions.size(), 1u) << "every day forecast the same change: the test shows nothing";

    // Each day as its own forecast by changes would make it, trained alone
    // from the closes learnt up to that day, with the day's seed.
    for (const EssaiFiabilite& e : un.essais) {
        const kestrane::testing::TempFolder dossier;
        std::filesystem::create_directories(dossier.path() / "ia");
        ContexteFiche contexte;
        contexte.dossier_application = dossier.path();
        contexte.lNbIterations = r.iterations;
        contexte.graine_aleatoire = static_cast<std::uint64_t>(e.date);
        Fiche_IA seule(contexte);
        seule.txtCodeSicovam.set_texte(code_);
        seule.txtTauxresultatMin.set_texte("0");
        seule.txtNbrNeuronesEntree_LostFocus();
        const auto appris = std::span<const double>(clotures).first(e.jours_appris);
        ASSERT_DOUBLE_EQ(appris.back(), e.dernier);
        std::string echec;
        bool stoppe = false;
        const auto p = prevoit_variations(seule, appris, r.horizon, dossier.path() / "ia" / "v.dat", echec, stoppe);
        ASSERT_TRUE(p) << echec;
        EXPECT_EQ(p->clotures, e.previsions_jours) << e.date;
    }

    // A goal never reached fails each day alike, however it was trained.
    r.taux_resultat_min = "100";
    r.tolerance = "0";
    const ResultatFiabilite echec = lance_fiabilite(r);
    EXPECT_EQ(echec.issue, IssueFiabilite::Incomplete);
    for (const EssaiFiabilite& e : echec.essais) EXPECT_EQ(e.echec, "La phase d'apprentissage a échoué") << e.date;
}

TEST_F(ChangeMethodStock, TheSettingIsKeptAndAnOldStockReadsAsLevels) {
    const auto chemin = chemin_methode(app(), code_);
    ASSERT_TRUE(chemin);
    std::string erreur;
    EXPECT_EQ(lit_methode(*chemin, erreur), MethodePrevision::Niveaux);

    Fiche_IA& f = fenetre("1");
    affiche_parametre(f);
    EXPECT_EQ(f.methode(), MethodePrevision::Niveaux);
    EXPECT_EQ(choisit_methode(f, MethodePrevision::Variations), IssueMethode::Choisie);
    EXPECT_EQ(lignes(".mth"), std::vector<std::string>{"variations"});
    f.set_methode(MethodePrevision::Niveaux);
    affiche_parametre(f);
    EXPECT_EQ(f.methode(), MethodePrevision::Variations);

    ecrit(".mth", {"niveau"});
    EXPECT_FALSE(lit_methode(*chemin, erreur));
    EXPECT_NE(erreur.find(chemin->string()), std::string::npos) << erreur;
    affiche_parametre(f);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(f.methode(), MethodePrevision::Niveaux);
}

TEST_F(ChangeMethodStock, AForecastByChangesAndAModelKeptToItsMethod) {
    Fiche_IA& f = fenetre("5");
    EXPECT_EQ(choisit_methode(f, MethodePrevision::Variations), IssueMethode::Choisie);
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    for (const auto& m : messages_.shown) ADD_FAILURE() << m.first << " / " << m.second;
    // The learning file keeps the closes, then the five forecasts.
    const auto dat = lignes(".dat");
    ASSERT_EQ(dat.size(), kJours + 5);
    EXPECT_EQ(dat[kJours - 1], "84.5");
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(base::valeur_nombre(dat[kJours + i]), 84.5 + 0.5 * static_cast<double>(i + 1),
                    0.01 * static_cast<double>(i + 1) + 1e-9)
            << i;
    }
    EXPECT_EQ(lignes(".tim").size(), kJours);
    EXPECT_EQ(lignes(".vlm").front(), std::to_string(kJours));
    EXPECT_EQ(lignes(".mth"), std::vector<std::string>{"variations"});
    EXPECT_EQ(f.etat_modele(), EtatModele::Oui);
    EXPECT_FALSE(f.cboMethode.actif());

    // A second run reuses the model and forecasts the same.
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    EXPECT_EQ(lignes(".dat"), dat);

    // The model belongs to its method: the other one is refused, nothing changes.
    EXPECT_EQ(choisit_methode(f, MethodePrevision::Niveaux), IssueMethode::Modele);
    EXPECT_EQ(f.methode(), MethodePrevision::Variations);
    f.set_methode(MethodePrevision::Niveaux);
    const auto poids = lignes(".app");
    EXPECT_EQ(Command1_Click(f), IssuePrevision::AutreMethode);
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown.back().first, "Le modèle de cette action a été appris par variations");
    EXPECT_EQ(lignes(".dat"), dat);
    EXPECT_EQ(lignes(".app"), poids);
    EXPECT_EQ(lignes(".mth"), std::vector<std::string>{"variations"});

    // Without the model the method is free again.
    messages_.default_answer = true;
    ASSERT_EQ(Command3_Click(f), IssueNouveau::Effectue);
    EXPECT_TRUE(f.cboMethode.actif());
    f.set_methode(MethodePrevision::Niveaux);
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    EXPECT_EQ(lignes(".mth"), std::vector<std::string>{"niveaux"});
}

}  // namespace
}  // namespace kestrane::forecast
