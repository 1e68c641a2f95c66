#include "forecast/forecast_run.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/perceptron.h"
#include "engine/random.h"
#include "forecast/forecasts_view.h"
#include "forecast/model_check.h"
#include "forecast/parameter_file.h"
#include "forecast/stock_files.h"
#include "forecast_fixture.h"
#include "quotes/stock_lock.h"
#include "base/atomic_write.h"
#include "base/number_text.h"
#include "base/rounding.h"

namespace kestrane::forecast {
namespace {

using testing::cotation;
using testing::ForecastFixture;
using testing::jours_ouvres;

// An event pump that runs one action at the first yield, as a click would
// while a training keeps the interface alive.
class PompeAvecClic : public ui::EventPump {
public:
    std::function<void()> clic;
    void yield() override {
        if (clic) std::exchange(clic, nullptr)();
    }
};

class ForecastRun : public ForecastFixture {
protected:
    static constexpr std::size_t kJours = 120;

    ForecastRun() {
        // A gentle wave: easy to learn in a few iterations.
        ecrit_clotures(kJours, [](std::size_t i) { return 50.0 + 5.0 * std::sin(static_cast<double>(i) / 8.0); });
    }

    Fiche_IA& fenetre(const std::string& horizon) {
        Fiche_IA& f = fiche("01/01/2001", "31/12/2001");
        f.txtNbrejourPeriode.set_texte(horizon);
        // The run's own objective is not what these tests are about.
        f.txtTauxresultatMin.set_texte("0");
        return f;
    }

    // A second window on the same folder and stock, with its own event pump.
    std::unique_ptr<Fiche_IA> autre_fenetre(const std::string& horizon, ui::EventPump* pompe = nullptr) {
        forecast::ContexteFiche contexte = fiche().contexte();
        if (pompe) contexte.pompe = pompe;
        auto f = std::make_unique<Fiche_IA>(contexte);
        f->txtCodeSicovam.set_texte(code_);
        f->txtCodeSicovamGraph.set_texte(code_);
        f->txtdate1.set_texte("01/01/2001");
        f->txtDate2.set_texte("31/12/2001");
        f->txtNbrejourPeriode.set_texte(horizon);
        f->txtTauxresultatMin.set_texte("0");
        return f;
    }

    std::string octets(const std::string& extension) {
        std::string contenu;
        EXPECT_TRUE(lit_fichier(ia(extension), contenu));
        return contenu;
    }
};

TEST_F(ForecastRun, FreshStockThenSecondRunThenNouveau) {
    Fiche_IA& f = fenetre("5");
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    EXPECT_EQ(lignes(".dat").size(), kJours + 5);
    EXPECT_EQ(lignes(".tim").size(), kJours);
    const auto vlm = lignes(".vlm");
    ASSERT_EQ(vlm.size(), 9u);
    EXPECT_EQ(vlm[0], "120");
    EXPECT_EQ(vlm[1], "01/01/2001");
    EXPECT_EQ(vlm[2], "18/06/2001");  // the end moved to the last quoted day
    EXPECT_EQ(vlm[3], "15");
    EXPECT_EQ(vlm[8], "1");
    EXPECT_GT(std::filesystem::file_size(ia(".app")), 0u);
    EXPECT_EQ(f.txtNbreCour.texte(), "125");
    EXPECT_EQ(f.etat_modele(), EtatModele::Oui);
    EXPECT_TRUE(f.poui.visible());
    EXPECT_FALSE(f.bCalculEnCours());
    EXPECT_EQ(f.Gauge1(), 800);
    // The learning lines stay those of the period while the lines to predict grow.
    EXPECT_EQ(f.perceptron().lNbLignesApprentissageMax(), static_cast<std::int32_t>(kJours) - 1);
    EXPECT_EQ(f.perceptron().iNbLignesAPredire(), 5);
    EXPECT_FALSE(f.txtResultat.texte().empty());
    // Each forecast is the one the step left in the window.
    ASSERT_FALSE(f.txtValeurpredite.texte().empty());
    EXPECT_EQ(lignes(".dat").back(),
              base::texte_nombre(base::Arrondi_deux_decimales(base::valeur_nombre(f.txtValeurpredite.texte()))));
    for (const auto& m : messages_.shown) ADD_FAILURE() << m.first << " / " << m.second;

    // A second run cuts back to the period, reuses the weights, appends again.
    const std::string poids = octets(".app");
    const std::string parametres = octets(".vlm");
    const auto avant = lignes(".dat");
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    const auto apres = lignes(".dat");
    ASSERT_EQ(apres.size(), kJours + 5);
    EXPECT_TRUE(std::equal(avant.begin(), avant.begin() + kJours, apres.begin()));
    EXPECT_EQ(octets(".app"), poids);
    EXPECT_EQ(octets(".vlm"), parametres);

    // The view shows the five forecasts.
    LabelongletB_Click(f);
    ASSERT_EQ(f.Grid1().size(), kJours + 5);
    EXPECT_EQ(f.Grid1()[4][0], "19/06/2001");
    EXPECT_EQ(f.Grid1()[0][0], "25/06/2001");
    EXPECT_NE(f.CoursPrevision[2].texte(), "Aucune");
    EXPECT_EQ(f.CoursPrevision[4].texte(), "Aucune");

    // "Nouveau", refused once, then confirmed.
    f.clic_horizon(OptionHorizon::J5);
    messages_.answers = {false, true};
    EXPECT_EQ(Command3_Click(f), IssueNouveau::NonConfirme);
    EXPECT_TRUE(std::filesystem::exists(ia(".app")));
    EXPECT_EQ(Command3_Click(f), IssueNouveau::Effectue);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].first, "Confirmez vous");
    EXPECT_EQ(messages_.shown[1].second, "l'opération ?");
    for (const char* ext : {".app", ".vlm", ".dat", ".tim"}) EXPECT_FALSE(std::filesystem::exists(ia(ext))) << ext;
    EXPECT_TRUE(f.pnon.visible());
    EXPECT_FALSE(f.poui.visible());
    EXPECT_EQ(f.horizon(), OptionHorizon::J1);
    EXPECT_EQ(f.txtNbrejourPeriode.texte(), "1");
    EXPECT_EQ(f.txtResultat.texte(), "");
    EXPECT_TRUE(f.txtdate1.actif());
    EXPECT_TRUE(f.Command2.actif());

    // Without a model "Nouveau" explains and deletes nothing.
    messages_.shown.clear();
    EXPECT_EQ(Command3_Click(f), IssueNouveau::SansModele);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, "Impossible, aucune prévision n'a été");
}

// Switches the C locale for one scope, as the windowing toolkit does from the
// environment, and restores the previous one.
class LocaleC {
public:
    explicit LocaleC(const char* nom) : precedente_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, nom) != nullptr;
    }
    ~LocaleC() { std::setlocale(LC_ALL, precedente_.c_str()); }
    LocaleC(const LocaleC&) = delete;
    LocaleC& operator=(const LocaleC&) = delete;
    bool active() const { return active_; }

private:
    std::string precedente_;
    bool active_ = false;
};

TEST_F(ForecastRun, FrenchLocaleKeepsTwoDecimalClosesAndTheSameForecasts) {
    std::string francais;
    {
        LocaleC locale("fr_FR.UTF-8");
        if (!locale.active()) GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed (scripts/setup.sh installs it)";
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        Fiche_IA& f = fenetre("5");
        ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
        EXPECT_EQ(f.txtDernierCours.texte().find(','), std::string::npos);
        francais = octets(".dat");
    }
    const auto lignes_fr = lignes(".dat");
    ASSERT_EQ(lignes_fr.size(), kJours + 5);
    // The closes are the stored ones rounded to the cent, with their decimals.
    for (std::size_t i = 0; i < kJours; ++i) {
        const double cloture = 50.0 + 5.0 * std::sin(static_cast<double>(i) / 8.0);
        EXPECT_EQ(lignes_fr[i], base::texte_nombre(base::Arrondi_deux_decimales(cloture))) << "line " << i + 1;
    }
    EXPECT_NE(lignes_fr[1].find('.'), std::string::npos);

    // The same run under the C locale gives the same file, forecasts included.
    for (const char* ext : {".app", ".vlm", ".dat", ".tim"}) std::filesystem::remove(ia(ext));
    ASSERT_EQ(Command1_Click(*autre_fenetre("5")), IssuePrevision::Reussie);
    EXPECT_EQ(octets(".dat"), francais);
}

// A crash used to be able to leave an empty or cut weights file; the file
// probe then deleted the empty one and the run trained over the model in silence.
TEST_F(ForecastRun, ADamagedModelIsNeverDroppedWithoutAsking) {
    Fiche_IA& f = fenetre("1");
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    const std::string poids = octets(".app");
    const std::string parametres = octets(".vlm");
    for (const std::string& abime : {std::string(), poids.substr(0, poids.size() / 2)}) {
        ASSERT_TRUE(base::remplace_fichier(ia(".app"), abime));
        messages_.shown.clear();
        messages_.answers = {false};
        affiche_parametre(f);
        EXPECT_EQ(f.etat_modele(), EtatModele::Oui) << "the stock still shows its model";
        EXPECT_EQ(Command1_Click(f), IssuePrevision::ModeleEndommage);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].first, "Le modèle enregistré de cette action est endommagé");
        EXPECT_TRUE(messages_.shown[0].question);
        EXPECT_EQ(octets(".app"), abime) << "kept as it is when the user says no";
        EXPECT_EQ(octets(".vlm"), parametres);
    }
    // Yes: the model is made again from the quotes.
    messages_.shown.clear();
    messages_.answers = {true};
    EXPECT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_GT(octets(".app").size(), poids.size() / 2);
    EXPECT_EQ(lignes(".dat").size(), kJours + 1);
}

TEST_F(ForecastRun, NetworkIsConfiguredAsTheWindowDoes) {
    Fiche_IA& f = fenetre("1");
    f.txtNbrNeurones.set_texte("12");
    f.txtToleranceErr.set_texte("20");
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    const engine::ClsPerceptronMC& r = f.perceptron();
    EXPECT_EQ(r.iNbCouches(), 3);
    EXPECT_EQ(r.iNbNeuronesCouche(1), 1);
    EXPECT_EQ(r.iNbNeuronesCouche(2), 12);
    EXPECT_EQ(r.iNbNeuronesCouche(3), 1);
    EXPECT_EQ(r.lNbLignesApprentissageMax(), static_cast<std::int32_t>(kJours) - 1);
    EXPECT_EQ(r.iNbLignesAPredire(), 1);
    EXPECT_FLOAT_EQ(r.rToleranceErr(), 0.2F);
    EXPECT_FLOAT_EQ(r.rTauxErreurMax(), 0.1F);
    EXPECT_EQ(r.iNbTentativesMax(), 3);
    EXPECT_EQ(r.sFormatSignal(), "0000");
    EXPECT_TRUE(r.bFenetreGlissante());
    EXPECT_FALSE(r.bReinitialiserPoids());
    EXPECT_GT(f.ListResultats().line_count(), 0u);
}

TEST_F(ForecastRun, TheDemonstrationChosenAtLoadGivesWayToTheForecastSettings) {
    Fiche_IA& f = fenetre("5");
    EXPECT_TRUE(f.ListDemo().empty());
    f.remplit_ListDemo();
    ASSERT_EQ(f.ListDemo().size(), 15u);
    EXPECT_EQ(f.ListDemo()[0], "XOR");
    EXPECT_EQ(f.ListDemo_ListIndex(), 0);
    // The "XOR" set-up stands on the window's network, described in its report.
    EXPECT_EQ(f.perceptron().iNbNeuronesCouche(1), 2);
    EXPECT_EQ(f.perceptron().iNbNeuronesCouche(3), 1);
    EXPECT_FALSE(f.perceptron().bFenetreGlissante());
    EXPECT_GT(f.ListResultats().line_count(), 0u);
    EXPECT_TRUE(messages_.shown.empty());

    // The forecast replaces it: same settings and same files as a window that never had it.
    ASSERT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    const engine::ClsPerceptronMC& r = f.perceptron();
    EXPECT_EQ(r.iNbNeuronesCouche(1), 1);
    EXPECT_EQ(r.iNbNeuronesCouche(2), 15);
    EXPECT_TRUE(r.bFenetreGlissante());
    EXPECT_EQ(r.sFormatSignal(), "0000");
    const std::string dat = octets(".dat");
    const std::string vlm = octets(".vlm");
    for (const char* ext : {".app", ".vlm", ".dat", ".tim"}) std::filesystem::remove(ia(ext));
    ASSERT_EQ(Command1_Click(*autre_fenetre("5")), IssuePrevision::Reussie);
    EXPECT_EQ(octets(".dat"), dat);
    EXPECT_EQ(octets(".vlm"), vlm);
}

TEST_F(ForecastRun, FailedTrainingShowsTheMessageAndAppendsNothing) {
    Fiche_IA& f = fenetre("5");
    f.txtTauxresultatMin.set_texte("101");  // a rate no training reaches
    EXPECT_EQ(Command1_Click(f), IssuePrevision::EchecApprentissage);
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown[0].first, "La phase d'apprentissage a échoué");
    EXPECT_EQ(messages_.shown[0].second, "Changez vos paramêtres");
    EXPECT_EQ(messages_.shown.size(), 1u);  // once, for the first step
    EXPECT_EQ(lignes(".dat").size(), kJours);
    EXPECT_FALSE(std::filesystem::exists(ia(".app")));
    EXPECT_FALSE(std::filesystem::exists(ia(".vlm")));
    EXPECT_TRUE(f.pnon.visible());

    // After the failure the user changes the period: the next run learns it.
    f.txtTauxresultatMin.set_texte("0");
    f.txtdate1.set_texte("01/03/2001");
    f.txtNbrejourPeriode.set_texte("1");
    EXPECT_EQ(Command1_Click(f), IssuePrevision::Reussie);
    EXPECT_EQ(lignes(".tim").front(), "20010301");
    EXPECT_EQ(lignes(".vlm")[1], "01/03/2001");
}

TEST_F(ForecastRun, ClosingDuringATrainingStopsItAndKeepsTheWindow) {
    PompeAvecClic pompe;
    const auto fenetre_avec_pompe = autre_fenetre("5", &pompe);
    Fiche_IA& fenetre_pompe = *fenetre_avec_pompe;

    bool ferme = true;
    IssuePrevision seconde = IssuePrevision::Reussie;
    pompe.clic = [&] {
        seconde = Command1_Click(fenetre_pompe);  // a second "Prévision" is refused
        ferme = fenetre_pompe.Form_Unload();
    };
    EXPECT_EQ(Command1_Click(fenetre_pompe), IssuePrevision::Interrompue);
    EXPECT_EQ(seconde, IssuePrevision::Refusee);
    EXPECT_FALSE(ferme);
    EXPECT_FALSE(fenetre_pompe.bCalculEnCours());
    // The stopped run changed no file of the stock, and left nothing behind.
    for (const char* ext : {".dat", ".tim", ".vlm", ".app", ".unt", ".dat.nouv", ".app.nouv"}) {
        EXPECT_FALSE(std::filesystem::exists(ia(ext))) << ext;
    }
    EXPECT_TRUE(fenetre_pompe.Form_Unload());
    EXPECT_FALSE(fenetre_pompe.a_un_perceptron());
}

TEST_F(ForecastRun, NouveauReportsWhatItCouldNotDeleteAndLeavesNoModelBehind) {
    // A folder in a file's place cannot be deleted as a file: the delete fails.
    const auto bloque = [&](const char* extension) {
        std::filesystem::remove(ia(extension));
        std::filesystem::create_directories(ia(extension) / "bloque");
    };
    const auto prepare = [&] {
        for (const char* ext : {".app", ".vlm", ".dat", ".tim"}) {
            std::filesystem::remove_all(ia(ext));
            ecrit(ext, {"1"});
        }
        messages_.boxes.clear();
        messages_.answers = {true};
    };
    Fiche_IA& f = fenetre("5");

    // The weights stay: nothing else is deleted and the stock keeps its model.
    prepare();
    bloque(".app");
    f.passe_etat_modele(EtatModele::Oui);
    f.txtResultat.set_texte("71");
    EXPECT_EQ(Command3_Click(f), IssueNouveau::Echec);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].title, "Fonction : Command3_Click");
    EXPECT_NE(messages_.boxes[0].text.find("13000.app"), std::string::npos) << messages_.boxes[0].text;
    for (const char* ext : {".vlm", ".dat", ".tim"}) EXPECT_TRUE(std::filesystem::exists(ia(ext))) << ext;
    EXPECT_TRUE(f.poui.visible());
    EXPECT_EQ(f.txtResultat.texte(), "71");

    // The weights go but the learning file stays: the model is gone, and the
    // failure is told.
    prepare();
    bloque(".dat");
    f.passe_etat_modele(EtatModele::Oui);
    EXPECT_EQ(Command3_Click(f), IssueNouveau::Echec);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_NE(messages_.boxes[0].text.find("13000.dat"), std::string::npos) << messages_.boxes[0].text;
    for (const char* ext : {".app", ".vlm", ".tim"}) EXPECT_FALSE(std::filesystem::exists(ia(ext))) << ext;
    EXPECT_TRUE(f.pnon.visible());
}

TEST_F(ForecastRun, RefusedWithoutAStockOrWithAnUnsafeCode) {
    Fiche_IA& f = fenetre("1");
    f.txtCodeSicovam.set_texte("  ");
    EXPECT_EQ(Command1_Click(f), IssuePrevision::Refusee);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, "Vous devez saisir");
    EXPECT_EQ(messages_.shown[0].second, "une action ou un indice");
    f.txtCodeSicovam.set_texte("../../etc");
    EXPECT_EQ(Command1_Click(f), IssuePrevision::Refusee);
    EXPECT_EQ(messages_.shown.size(), 2u);
    EXPECT_FALSE(f.a_un_perceptron());
}

TEST_F(ForecastRun, NoQuotesInThePeriodEndsWithoutTraining) {
    Fiche_IA& f = fiche("01/01/2010", "31/12/2010");
    EXPECT_EQ(Command1_Click(f), IssuePrevision::SansDonnees);
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
    EXPECT_FALSE(f.a_un_perceptron());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, "La phase d'apprentissage a échoué");
    EXPECT_EQ(messages_.shown[0].second, "Changez vos paramêtres");
}

TEST_F(ForecastRun, LearningDataThatCannotBeRebuiltStopTheRunBeforeTheOldFile) {
    // The learning file of an earlier period, left by a failed training.
    const std::vector<std::string> ancien(kJours, "42.5");
    struct Cas {
        const char* nom;
        std::string debut, fin;
        bool sans_base;
        const char* premier_message;
    };
    const Cas cas[] = {
        {"start date that is not a date", "31/02/2001", "31/12/2001", false, "La date n'est pas correct"},
        {"empty start date", "", "31/12/2001", false, "Format de date"},
        {"end before start", "31/12/2001", "01/01/2001", false, "Attention date de fin "},
        {"no quote in the period", "01/01/2010", "31/12/2010", false, "La phase d'apprentissage a échoué"},
        {"no quote database", "01/01/2001", "31/12/2001", true, "La phase d'apprentissage a échoué"},
    };
    for (const Cas& c : cas) {
        messages_.shown.clear();
        ecrit(".dat", ancien);
        if (c.sans_base) std::filesystem::rename(app() / "ctns" / "13000.cgd", app() / "ctns" / "13000.bak");
        Fiche_IA& f = fenetre("1");
        f.txtdate1.set_texte(c.debut);
        f.txtDate2.set_texte(c.fin);
        EXPECT_EQ(Command1_Click(f), IssuePrevision::SansDonnees) << c.nom;
        ASSERT_FALSE(messages_.shown.empty()) << c.nom;
        EXPECT_EQ(messages_.shown.front().first, c.premier_message) << c.nom;
        EXPECT_EQ(messages_.shown.back().first, "La phase d'apprentissage a échoué") << c.nom;
        EXPECT_EQ(messages_.shown.back().second, "Changez vos paramêtres") << c.nom;
        // Nothing learnt from the old file, nothing locked.
        EXPECT_FALSE(f.a_un_perceptron()) << c.nom;
        EXPECT_FALSE(std::filesystem::exists(ia(".app"))) << c.nom;
        EXPECT_FALSE(std::filesystem::exists(ia(".vlm"))) << c.nom;
        EXPECT_EQ(lignes(".dat"), ancien) << c.nom;
        if (c.sans_base) std::filesystem::rename(app() / "ctns" / "13000.bak", app() / "ctns" / "13000.cgd");
    }
}

TEST_F(ForecastRun, AWeightsFileThatDoesNotLoadIsNoModel) {
    // Right mark, one layer of 3 then nothing: cut short.
    const std::string abime("\xAE\x47\x81\x3F\x02\x00\x03\x00", 8);
    ASSERT_TRUE(base::remplace_fichier(ia(".app"), abime));
    Fiche_IA& f = fenetre("5");
    f.txtTauxresultatMin.set_texte("101");  // a new training fails
    // Kept as it is until the user agrees to make it again.
    messages_.answers = {false};
    EXPECT_EQ(Command1_Click(f), IssuePrevision::ModeleEndommage);
    EXPECT_EQ(octets(".app"), abime);
    EXPECT_FALSE(f.a_un_perceptron()) << "nothing learnt from it";
    messages_.answers = {true};
    EXPECT_EQ(Command1_Click(f), IssuePrevision::EchecApprentissage);
    EXPECT_FALSE(std::filesystem::exists(ia(".vlm")));
    EXPECT_EQ(lignes(".dat").size(), kJours);
    EXPECT_TRUE(f.pnon.visible());
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown.back().first, "La phase d'apprentissage a échoué");
}

TEST_F(ForecastRun, AForecastThatCannotBeAppendedEndsTheRun) {
    PompeAvecClic pompe;
    const auto fenetre_avec_pompe = autre_fenetre("5", &pompe);
    Fiche_IA& f = *fenetre_avec_pompe;
    // While the first step trains, the learning file the run prepares turns
    // into a folder: the append of its forecast cannot be written.
    pompe.clic = [&] {
        std::filesystem::remove(ia(".dat.nouv"));
        std::filesystem::create_directories(ia(".dat.nouv") / "bloque");
    };
    EXPECT_EQ(Command1_Click(f), IssuePrevision::EchecFichier);
    ASSERT_FALSE(messages_.boxes.empty());
    EXPECT_EQ(messages_.boxes.back().title, "Fonction : Rajoute_cours_dans_fichier_dat");
    EXPECT_EQ(f.perceptron().iNbLignesAPredire(), 1);
    // The stock's own files are as they were: none.
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
    EXPECT_FALSE(std::filesystem::exists(ia(".app")));
}

// Damaged files used to give a plausible wrong view, and runs on them kept
// appending forecasts that the next took for closes. Files that disagree with
// each other, with their record or with the quotes are said so and made again
// from the quotes: the run then gives what a clean run gives.
TEST_F(ForecastRun, DamagedFilesAreReportedAndMadeAgainFromTheQuotes) {
    ASSERT_EQ(Command1_Click(*autre_fenetre("5")), IssuePrevision::Reussie);
    std::map<std::string, std::string> propre;
    for (const char* ext : {".dat", ".tim", ".vlm", ".app"}) propre[ext] = octets(ext);
    const auto dates = lignes(".tim");
    const auto cours = lignes(".dat");

    struct Cas {
        const char* nom;
        std::function<void()> abime;
    };
    const Cas cas[] = {
        {"dates file cut to 1000 bytes",
         [&] { ASSERT_TRUE(base::remplace_fichier(ia(".tim"), propre[".tim"].substr(0, 1000))); }},
        {"garbage dates file", [&] { ecrit(".tim", std::vector<std::string>(dates.size(), "\x01\x02garbage")); }},
        {"learning file cut to 73 lines",
         [&] {
             ecrit(".dat", {cours.begin(), cours.begin() + 73});
         }},
        {"dates of other days",
         [&] {
             // Well-formed, in order and within the period, but a Saturday
             // in place of the Monday quoted.
             auto decalees = dates;
             ASSERT_EQ(decalees[4], "20010108");
             decalees[4] = "20010106";
             ecrit(".tim", decalees);
         }},
        {"a close changed",
         [&] {
             auto changes = cours;
             changes[10] = "99.99";
             ecrit(".dat", changes);
         }},
    };
    for (const bool avec_enregistrement : {true, false}) {
        for (const Cas& c : cas) {
            // "a close changed" is only seen through the record of the unit.
            if (!avec_enregistrement && std::string(c.nom) == "a close changed") continue;
            const std::string nom = std::string(c.nom) + (avec_enregistrement ? "" : ", no record");
            for (const auto& [ext, contenu] : propre) ASSERT_TRUE(base::remplace_fichier(ia(ext), contenu));
            if (avec_enregistrement) {
                ASSERT_EQ(Command1_Click(*autre_fenetre("5")), IssuePrevision::Reussie) << nom;
            } else {
                std::filesystem::remove(ia(".unt"));
            }
            c.abime();

            messages_.shown.clear();
            const auto vue = autre_fenetre("5");
            LabelongletB_Click(*vue);
            EXPECT_TRUE(vue->Grid1().empty()) << nom;
            for (const auto& label : vue->CoursPrevision) EXPECT_EQ(label.texte(), "Aucune") << nom;
            ASSERT_EQ(messages_.shown.size(), 1u) << nom;
            EXPECT_EQ(messages_.shown[0].first, kFichiersEndommages) << nom;

            messages_.shown.clear();
            const auto fenetre_suivante = autre_fenetre("5");
            affiche_parametre(*fenetre_suivante);
            EXPECT_EQ(Command1_Click(*fenetre_suivante), IssuePrevision::Reussie) << nom;
            ASSERT_EQ(messages_.shown.size(), 1u) << nom;
            EXPECT_EQ(messages_.shown[0].first, kFichiersEndommages) << nom;
            for (const auto& [ext, contenu] : propre) EXPECT_EQ(octets(ext), contenu) << nom << " " << ext;
        }
    }
}

// Another run (the other window, the command line) holds the stock: after the
// lock's wait, "in use" is said and nothing changes.
TEST_F(ForecastRun, AStockInUseIsLeftAsItIs) {
    ASSERT_EQ(Command1_Click(*autre_fenetre("1")), IssuePrevision::Reussie);
    std::map<std::string, std::string> avant;
    for (const char* ext : {".dat", ".tim", ".vlm", ".app", ".unt"}) avant[ext] = octets(ext);

    std::promise<void> pris;
    std::promise<void> fin;
    std::thread autre_run([&] {
        auto verrou = quotes::VerrouAction::prend(app(), code_);
        pris.set_value();
        fin.get_future().wait();
    });
    pris.get_future().wait();

    messages_.shown.clear();
    Fiche_IA& f = fenetre("5");
    affiche_parametre(f);
    EXPECT_EQ(Command1_Click(f), IssuePrevision::Occupee);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, quotes::message_action_occupee_1);
    EXPECT_EQ(messages_.shown[0].second, quotes::message_action_occupee_2);
    EXPECT_FALSE(f.bPrevisionEnCours());

    messages_.answers = {true};
    EXPECT_EQ(Command3_Click(f), IssueNouveau::Occupee);
    EXPECT_EQ(messages_.shown.back().first, quotes::message_action_occupee_1);
    EXPECT_TRUE(f.poui.visible());
    fin.set_value();
    autre_run.join();
    for (const auto& [ext, contenu] : avant) EXPECT_EQ(octets(ext), contenu) << ext;
}

// Killed as the parameter file was put in place after a run on one period, a
// later run on another period used to reuse that model in silence. After any
// kill the next run sees the old unit or the new one, whole.
TEST_F(ForecastRun, AKillDuringTheCommitNeverTiesTheModelToAnotherPeriod) {
    // What clean runs give on each period.
    std::map<std::string, std::map<std::string, std::string>> propre;
    for (const char* debut : {"01/03/2001", "01/01/2001"}) {
        const auto f = autre_fenetre("5");
        f->txtdate1.set_texte(debut);
        ASSERT_EQ(Command1_Click(*f), IssuePrevision::Reussie) << debut;
        for (const char* ext : {".dat", ".tim", ".vlm", ".app"}) propre[debut][ext] = octets(ext);
        for (const char* ext : {".dat", ".tim", ".vlm", ".app", ".unt"}) std::filesystem::remove(ia(ext));
    }
    for (int etape = 1; etape <= 6; ++etape) {
        const std::string pas = std::to_string(etape);
        EXPECT_EXIT(
            {
                ::setenv("KESTRANE_ARRET_UNITE", pas.c_str(), 1);
                const auto f = autre_fenetre("5");
                f->txtdate1.set_texte("01/03/2001");
                Command1_Click(*f);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << "step " << etape;
        // The next run asks for another period, as the command line does.
        const auto suivante = autre_fenetre("5");
        affiche_parametre(*suivante);
        EXPECT_EQ(Command1_Click(*suivante), IssuePrevision::Reussie) << "step " << etape;
        // Killed before its commit the first run left nothing; after it, its
        // model, whose period wins over the one asked.
        const auto& attendu = propre[etape == 1 ? "01/01/2001" : "01/03/2001"];
        for (const auto& [ext, contenu] : attendu) EXPECT_EQ(octets(ext), contenu) << "step " << etape << " " << ext;
        for (const char* ext : {".dat", ".tim", ".vlm", ".app", ".unt"}) std::filesystem::remove(ia(ext));
    }
}

}  // namespace
}  // namespace kestrane::forecast
