#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ini_keys.h"
#include "engine/meta_host.h"
#include "engine/meta_perceptron.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/decimal_separator.h"
#include "base/ini_profile.h"

namespace kestrane::engine {

// Reaches the search's private steps that the tests check directly.
class MetaTestAccess {
public:
    static void TirerEtAppliquerPrm(ClsMetaPerceptron& m, bool tirer, bool appliquer) {
        m.TirerEtAppliquerPrm(tirer, appliquer);
    }
    static std::string sFormaterValeurPrm(const ClsMetaPerceptron& m, float v, int i) {
        return m.sFormaterValeurPrm(v, i);
    }
    static void NoterConfig(ClsMetaPerceptron& m, TMoyennes& r, bool confirme) { m.NoterConfig(r, confirme); }
    static bool IndexerEntree(ClsMetaPerceptron& m, const std::vector<TLigneApprentissage>& lignes) {
        return m.IndexerEntree(static_cast<int>(lignes.size()), m.iNbNeuronesEntree(), lignes);
    }
    static void Compteurs(ClsMetaPerceptron& m, std::int32_t essais_rnd, std::int32_t essais_meta, bool essai_meta) {
        m.lNbEssaisRnd_ = essais_rnd;
        m.lNbEssaisMeta_ = essais_meta;
        m.bEssaiMeta_ = essai_meta;
    }
    static void ScoreMax(ClsMetaPerceptron& m, std::int32_t v) { m.lScoreMax_ = v; }
    static void ProbaEnreg(ClsMetaPerceptron& m, float v) { m.rProbaEnreg_ = v; }
};

namespace {

using Acces = MetaTestAccess;
using namespace std::string_literals;

std::string lire(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Lines of the meta learning file that hold data (not comments, not empty).
std::vector<std::string> lignes_donnees(const std::filesystem::path& p) {
    std::vector<std::string> lignes;
    std::istringstream in(lire(p));
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l.front() != '\'') lignes.push_back(l);
    }
    return lignes;
}

// The laboratory's search on a short series of closes, made small: few
// trials, few screened configurations, and no message box left unanswered.
struct Recherche {
    testing::TempFolder dossier;
    THoteRecherche hote;
    ClsPerceptronMC rn, rnMeta;
    ClsMetaPerceptron meta;
    testing::RecordingReportList liste;
    testing::RecordingMessageService messages;

    explicit Recherche(std::uint64_t graine = 1) {
        std::string closes;
        for (int i = 0; i < 90; ++i) closes += std::to_string(100 + 10 * std::sin(i / 4.0) + i % 3) + "\r\n";
        hote = {dossier.write("closes.dat", closes), dossier.path() / "Meta"};
        Preparer(graine);
    }

    void Preparer(std::uint64_t graine) {
        EXPECT_TRUE(ConfigurerRecherche(hote, meta, rn, rnMeta));
        meta.iNbEssaisRnd(3);
        meta.lNbEssaisSimules(200);
        meta.iNbEssaisMeta(2);
        meta.ControleAffichage(&liste);
        rn.ServiceMessages(&messages);
        rnMeta.ServiceMessages(&messages);
        meta.Aleatoire().FixerGraine(graine);
        rn.Aleatoire().FixerGraine(graine + 1);
        rnMeta.Aleatoire().FixerGraine(graine + 2);
    }

    std::filesystem::path f(const std::string& suffixe) const { return meta.Fichier(suffixe); }
};

TEST(MetaSearch, RunsTrialsWritesItsFilesAndGoesOnFromThemUntilReset) {
    base::set_separateur_decimal('.');
    Recherche r;
    r.meta.lNbEssaisMax(8);
    ASSERT_TRUE(r.meta.DemoMetaRN());
    EXPECT_EQ(r.meta.lNbEssaisFaits(), 8);
    EXPECT_TRUE(r.meta.bLimiteAtteinte());
    EXPECT_FALSE(r.liste.lines.empty());

    // The base file, the list of the meta network's inputs, then the runs.
    const std::string dat = lire(r.f(".dat"));
    ASSERT_TRUE(dat.starts_with(sContenuFichierBase()));
    EXPECT_NE(dat.find("' Entrées du méta-RN :\r\n' NbCouchesInter = [1, 2] Précision : 1\r\n"), std::string::npos);
    EXPECT_NE(dat.find("' TauxErreurMax = [0.02, 0.2] Précision : 0.01\r\n"), std::string::npos);
    for (const std::string& l : lignes_donnees(r.f(".dat"))) {
        std::istringstream in(l);
        const std::vector<std::string> nombres{std::istream_iterator<std::string>(in),
                                               std::istream_iterator<std::string>()};
        EXPECT_EQ(nombres.size(), 11U + 4U) << l;  // eleven variable settings, four outcomes
    }
    EXPECT_TRUE(r.meta.FichiersEndommages().empty());
    const std::int32_t score = r.meta.lScoreMax();
    EXPECT_EQ(base::read_profile_string(r.f(".ini"), "Configuration", "MeilleureConfig", "").empty(), score == 0);

    // A second search starts from the summary and adds to the learning file.
    const std::size_t lignes_avant = lignes_donnees(r.f(".dat")).size();
    ClsMetaPerceptron suite;
    ClsPerceptronMC rn2, rnMeta2;
    ASSERT_TRUE(ConfigurerRecherche(r.hote, suite, rn2, rnMeta2));
    EXPECT_EQ(suite.lScoreMax(), score);
    suite.iNbEssaisRnd(3);
    suite.lNbEssaisSimules(200);
    suite.iNbEssaisMeta(2);
    suite.lNbEssaisMax(6);
    suite.Aleatoire().FixerGraine(7);
    ASSERT_TRUE(suite.DemoMetaRN());
    EXPECT_GE(suite.lScoreMax(), score);
    EXPECT_TRUE(lire(r.f(".dat")).starts_with(sContenuFichierBase()));
    EXPECT_GE(lignes_donnees(r.f(".dat")).size() + 6, lignes_avant);  // duplicates may merge, nothing else goes

    // A reset starts again from the base file.
    r.meta.ReinitialiserRecherche();
    EXPECT_TRUE(lignes_donnees(r.f(".dat")).empty());
    EXPECT_TRUE(lire(r.f(".dat")).starts_with(sContenuFichierBase()));
    EXPECT_FALSE(std::filesystem::exists(r.f(".log")));
    EXPECT_FALSE(std::filesystem::exists(r.f(".pds")));
    EXPECT_EQ(base::read_profile_string(r.f(".ini"), "Configuration", "MeilleureConfig", ""), "---");
    EXPECT_EQ(r.meta.lScoreMax(), 0);
}

TEST(MetaSearch, AStopEndsTheSearchWithItsFilesWhole) {
    Recherche r;
    // The stop comes from the interface at the search's third line.
    struct Arret : ui::EventPump {
        ClsPerceptronMC* rn = nullptr;
        int n = 0;
        void yield() override {
            if (++n == 3) rn->bStop(true);
        }
    } arret;
    arret.rn = &r.rn;
    r.rnMeta.PompeEvenements(&arret);
    ASSERT_TRUE(r.meta.DemoMetaRN());
    EXPECT_LE(r.meta.lNbEssaisFaits(), 3);
    EXPECT_TRUE(r.meta.FichiersEndommages().empty());
    EXPECT_TRUE(lire(r.f(".dat")).starts_with(sContenuFichierBase()));
}

TEST(MetaSearch, ADamagedFileIsShownWithAResetOfferAndNeverRunsAsIs) {
    struct Cas {
        const char* suffixe;
        std::string contenu;
    };
    const Cas cas[] = {
        {".ini", "[Configuration]\r\nScoreMax=abc\r\n"},
        {".ini", "[Configuration]\r\nNbLigneAppr=-4\r\n"},
        {".ini", "[Configuration]\r\nScoreMax=1\0\0\0"s},
        {".dat", "1 2 3\r\n"},  // a line cut short
        {".dat", " 1 02 15 03 0.15 0.15 1.8 -0.6 0.6 0300 0.16 497 .94 59 x\r\n"},
        {".dat", "' base\r\n\0\0\0\0"s},  // zeros of a torn write
        // A number the learning-file reader cannot hold (41 digits).
        {".dat", " 1 02 15 03 0.15 0.15 1.8 -0.6 0.6 0300 0.16 497 .94 59 1" + std::string(40, '0') + "\r\n"},
    };
    for (const Cas& c : cas) {
        for (const bool accepte : {false, true}) {
            Recherche r;
            r.meta.lNbEssaisMax(2);
            r.meta.ReinitialiserRecherche();
            std::ofstream(r.f(c.suffixe), std::ios::binary) << c.contenu;
            ASSERT_FALSE(r.meta.FichiersEndommages().empty()) << c.suffixe << " " << c.contenu;
            r.messages.answers.push_back(accepte);
            EXPECT_EQ(r.meta.DemoMetaRN(), accepte);
            ASSERT_EQ(r.messages.shown.size(), 1U);
            EXPECT_TRUE(r.messages.shown[0].question);
            EXPECT_NE(r.messages.shown[0].first.find(r.f(c.suffixe).string()), std::string::npos);
            EXPECT_EQ(r.messages.shown[0].second, "Recommencer la recherche à zéro ?");
            if (accepte) {
                EXPECT_TRUE(r.meta.FichiersEndommages().empty());
                EXPECT_EQ(r.meta.lNbEssaisFaits(), 2);
            } else {
                EXPECT_EQ(lire(r.f(c.suffixe)), c.contenu);  // left for the user to look at
                EXPECT_EQ(r.meta.lNbEssaisFaits(), 0);
            }
        }
    }
}

TEST(MetaSearch, ALearningFileLinkedToItselfIsDamagedNotAbsent) {
    for (const bool accepte : {false, true}) {
        Recherche r;
        r.meta.lNbEssaisMax(1);
        std::filesystem::create_symlink(r.f(".dat").filename(), r.f(".dat"));
        r.messages.answers.push_back(accepte);
        EXPECT_EQ(r.meta.DemoMetaRN(), accepte);
        ASSERT_EQ(r.messages.shown.size(), 1U);
        EXPECT_NE(r.messages.shown[0].first.find(r.f(".dat").string() + " (illisible)"), std::string::npos)
            << r.messages.shown[0].first;
        // Kept for the user to look at, or replaced by a fresh search.
        EXPECT_EQ(std::filesystem::is_symlink(r.f(".dat")), !accepte);
    }
}

TEST(MetaSearch, FailedWritesAreCountedForTheHost) {
    Recherche r;
    EXPECT_EQ(r.meta.lNbEchecsEcriture(), 0);
    // A folder that cannot be removed stands where the summary goes.
    std::filesystem::create_directories(r.f(".ini") / "dedans");
    r.meta.ReinitialiserRecherche();
    EXPECT_EQ(r.meta.lNbEchecsEcriture(), 4);  // ScoreMax, MeilleureConfig, NbLigneAppr, ScoreMaxAppr
    EXPECT_TRUE(r.messages.boxes.empty()) << "INI writes stay silent";
}

TEST(MetaSearch, DrawsApplyTheSettingsToTheTargetNetwork) {
    Recherche r;
    // One hidden layer: the second and third hidden sizes are dropped.
    r.meta.EcrireValeurPrmMeta("NbCouchesInter", 1.4F);
    r.meta.EcrireValeurPrmMeta("NbNeuronesEntree", 4.6F);
    r.meta.EcrireValeurPrmMeta("NbNeurC2", 7.5F);  // halves to even: 8
    r.meta.EcrireValeurPrmMeta("NbIterations", 250.5F);
    Acces::TirerEtAppliquerPrm(r.meta, false, true);
    EXPECT_EQ(r.rn.iNbCouches(), 3);
    EXPECT_EQ(r.rn.iNbNeuronesCouche(1), 5);
    EXPECT_EQ(r.rn.iNbNeuronesCouche(2), 8);
    EXPECT_EQ(r.rn.iNbNeuronesCouche(3), 1);
    EXPECT_EQ(r.rn.lNbIterations(), 250);
    EXPECT_FLOAT_EQ(r.rn.rToleranceErr(), 0.1F);

    // Draws stay in their ranges, a range of weights comes out ordered, and
    // the hidden sizes beyond the drawn layer count are 0.
    for (int i = 0; i < 50; ++i) {
        Acces::TirerEtAppliquerPrm(r.meta, true, false);
        EXPECT_LE(r.meta.rLireValeurPrmMeta("InitPoidsMin"), r.meta.rLireValeurPrmMeta("InitPoidsMax"));
        const float couches = r.meta.rLireValeurPrmMeta("NbCouchesInter");
        EXPECT_GE(couches, 1.0F);
        EXPECT_LE(couches, 2.0F);
        if (std::nearbyint(couches) < 2) {
            EXPECT_EQ(r.meta.rLireValeurPrmMeta("NbNeurC3"), 0.0F);
        }
        EXPECT_EQ(r.meta.rLireValeurPrmMeta("NbNeurC4"), 0.0F);
        EXPECT_EQ(r.meta.rLireValeurPrmMeta("NbNeuronesSortie"), 1.0F);  // fixed
    }
    EXPECT_EQ(r.meta.rLireValeurPrmMeta("PasDeclare"), 0.0F);
}

TEST(MetaSearch, DeclarationsFixedSettingsAndRecordedValueTexts) {
    ClsPerceptronMC rn, rnMeta;
    rn.sCheminFichier("/tmp/x/cours.dat");
    ClsMetaPerceptron m;
    m.InitialiserMetaRN(rn, rnMeta);
    EXPECT_EQ(m.sChemin(), "/tmp/x/coursMeta");
    EXPECT_EQ(rnMeta.sCheminFichier(), "/tmp/x/coursMeta.dat");
    m.InitPrmMeta("NbCouchesInter", 0, 2, 1, "0");
    m.InitPrmMeta("Fixe1", 3, 3, 1, "0");
    m.InitPrmMeta("Fixe2", 0.25F, 999999, 0.01F, "0.00");
    m.InitPrmMeta("CoeffSignalXErr", 0.05F, 0.9F, 0.05F, "0.00");
    EXPECT_EQ(m.iNbNeuronesEntree(), 2);
    EXPECT_EQ(m.iNbNeuronesSortie(), 4);
    EXPECT_EQ(m.sNomCoeffVariable(0), "NbCouchesInter");
    EXPECT_EQ(m.sNomCoeffVariable(1), "CoeffSignalXErr");
    EXPECT_EQ(m.sNomCoeffVariable(2), "");
    EXPECT_EQ(m.rLirePrmMetaMaxDef("Fixe2"), 0.25F);

    struct Cas {
        float valeur;
        int indice;
        const char* texte;
    };
    const Cas cas[] = {
        {0.4F, 0, "0"},     {1.5F, 0, "2"},      {0.37F, 3, "0.35"},  // to the precision's step, "." always
        {0.99F, 3, "0.90"}, {0.01F, 3, "0.05"},                       // held within the declared range
        {1e30F, 3, "0.90"}, {-1e30F, 3, "0.05"},                      // a value from a damaged file breaks nothing
    };
    for (const Cas& c : cas) EXPECT_EQ(Acces::sFormaterValeurPrm(m, c.valeur, c.indice), c.texte) << c.valeur;
}

TEST(MetaSearch, ScoreAndWhatIsRecorded) {
    Recherche r;
    r.meta.ReinitialiserRecherche();
    // NbCouchesInter 0.4 rounds to 0 hidden layers, whose sizes a draw sets
    // to 0: a 2-layer target, c = 3.
    r.meta.EcrireValeurPrmMeta("NbCouchesInter", 0.4F);
    r.meta.EcrireValeurPrmMeta("NbNeurC2", 0);
    r.meta.EcrireValeurPrmMeta("NbNeurC3", 0);
    Acces::TirerEtAppliquerPrm(r.meta, false, true);
    EXPECT_EQ(r.rn.iNbCouches(), 2);
    r.rn.iNbTentativesMin(2);

    TMoyennes m;
    m.rTauxPremiereSortie = 0.75F;
    m.iNbTentatives = 1;
    m.lNbIterationsMin = 100;
    Acces::ProbaEnreg(r.meta, 0);
    Acces::NoterConfig(r.meta, m, true);
    // 1e9 * .75 * .5² / (2 * 3³ * 100)
    EXPECT_FLOAT_EQ(m.rScoreConfig, static_cast<float>(1e9 * 0.75 * 0.25 / (2 * 27 * 100)));
    EXPECT_EQ(r.meta.lScoreMax(), 34722);
    EXPECT_EQ(lignes_donnees(r.f(".dat")).size(), 1U);
    EXPECT_TRUE(m.sLigneConfig.ends_with(" 34722 0.75 00100 0.50")) << m.sLigneConfig;
    EXPECT_EQ(base::read_profile_string(r.f(".ini"), "Configuration", "MeilleureConfig", ""), m.sLigneConfig.substr(1));

    // Below the minimum rate, or with no iteration count, the score is 0.
    for (const auto& [taux, iterations] : {std::pair{0.59F, 100}, std::pair{0.9F, 0}}) {
        TMoyennes z;
        z.rTauxPremiereSortie = taux;
        z.iNbTentatives = 2;
        z.lNbIterationsMin = iterations;
        Acces::NoterConfig(r.meta, z, false);
        EXPECT_EQ(z.rScoreConfig, 0.0F);
        // No score, no success ratio: its target stays at the run's 0.
        EXPECT_TRUE(z.sLigneConfig.ends_with(" 0.00")) << z.sLigneConfig;
    }
    // A first run with a positive score is recorded only by its confirming run.
    TMoyennes premier = m;
    Acces::NoterConfig(r.meta, premier, false);
    EXPECT_GT(premier.rScoreConfig, 0.0F);
    EXPECT_EQ(lignes_donnees(r.f(".dat")).size(), 1U);

    // With random trials 0 and meta trials run, the rates start with a line break.
    Acces::Compteurs(r.meta, 0, 0, true);
    TMoyennes t = m;
    Acces::NoterConfig(r.meta, t, false);
    EXPECT_TRUE(t.sTauxReussite.starts_with("\r\n' Taux de réussite Méta : 1 / 1 = 100.00%")) << t.sTauxReussite;
}

TEST(MetaSearch, DuplicateLinesKeepTheBestScoreInTheOrderFirstMet) {
    Recherche r;
    r.meta.ReinitialiserRecherche();
    const auto ligne = [](std::vector<float> entree, std::vector<float> cible) {
        TLigneApprentissage l;
        l.arEntree = std::move(entree);
        l.arCible = std::move(cible);
        return l;
    };
    const std::vector<float> a{1, 2, 2, 2, 0.1F, 0.1F, 1, -0.5F, 0.5F, 300, 0.1F};
    std::vector<float> b = a;
    b[1] = 6;
    std::vector<float> a_proche = a;
    a_proche[9] = 310;  // the same configuration once recorded at its step
    const std::vector<TLigneApprentissage> lignes{ligne(a, {100, 0.75F, 40, 1}), ligne(b, {50, 0.5F, 20, 0.5F}),
                                                  ligne(a_proche, {250, 0.8F, 30, 1})};
    ASSERT_TRUE(Acces::IndexerEntree(r.meta, lignes));
    const std::vector<std::string> resultat = lignes_donnees(r.f(".dat"));
    ASSERT_EQ(resultat.size(), 2U);
    EXPECT_EQ(resultat[0], " 1 02 02 02 0.10 0.10 1.0 -0.5 0.5 0300 0.10 250 .8 30 1 ");
    EXPECT_EQ(resultat[1], " 1 06 02 02 0.10 0.10 1.0 -0.5 0.5 0300 0.10 50 .5 20 .5 ");
    EXPECT_TRUE(r.meta.FichiersEndommages().empty());
    EXPECT_FALSE(Acces::IndexerEntree(r.meta, {lignes[0], lignes[1]}));
}

}  // namespace
}  // namespace kestrane::engine
