/*
 * Tests the panel that runs a reliability check from the forecast window. The panel hands control
 * back to the interface's event pump during the run, notifies an observer, and ends with a result,
 * a sentence, a remark and an object line. Observateur records whether a notification came while
 * the panel was running. PompeAction runs one injected action at the first yield, standing in for
 * a click made during the run. The fixture writes 70 closes shaped as a sine wave. Free tests
 * cover the rounding of the time-left text and the drawing of one bar and one dot per test day.
 */
#include "forecast/reliability_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "forecast/fiche_ia.h"
#include "forecast/forecast_fixture.h"

namespace kestrane::forecast {
namespace {

using testing::cotation;
using testing::DrawCall;
using testing::jours_ouvres;

// Counts notifications and notes whether any of them arrived while the panel still reported a run
// in progress, which shows that notifications come during the run and not only at its end.
class Observateur : public ObservateurFiabilite {
public:
    // Keeps a reference to the panel, so the panel must outlive every notification; the tests
    // declare the panel before the observer.
    explicit Observateur(const PanneauFiabilite& panneau) : panneau_(panneau) {}
    void fiabilite_modifiee() override {
        ++appels;
        if (panneau_.en_cours()) vu_en_cours = true;
    }
    int appels = 0;
    bool vu_en_cours = false;

private:
    const PanneauFiabilite& panneau_;
};

// Runs an action at the first yield, as a click during the run would.
class PompeAction : public ui::EventPump {
public:
    // The panel calls yield during its run. The action fires only on the first call, so a
    // re-entrant launch or stop happens exactly once.
    void yield() override {
        ++cessions;
        if (action && cessions == 1) action();
    }
    std::function<void()> action;
    int cessions = 0;
};

class ReliabilityPanel : public testing::ForecastFixture {
protected:
    // Seventy closes of 50 + 5·sin(i/8) stay between 45 and 55, so every close is positive and the
    // series is never flat.
    ReliabilityPanel() {
        ecrit_clotures(70, [](std::size_t i) { return 50.0 + 5.0 * std::sin(static_cast<double>(i) / 8.0); });
    }
    // A minimum result rate of 0 and four neurons are the window settings the training reads for
    // these runs.
    void regle(Fiche_IA& f) {
        f.txtTauxresultatMin.set_texte("0");
        f.txtNbrNeurones.set_texte("4");
    }
};

// lance returns only after the run has ended, so en_cours is already false. The observer must have
// seen it true, and the fixture's pump must have been yielded to. Twenty test days are both
// planned and done. The panel leaves no data file for the stock.
TEST_F(ReliabilityPanel, RunsWhileTheInterfaceYieldsAndSaysItInOneSentence) {
    Fiche_IA& f = fiche();
    regle(f);
    PanneauFiabilite panneau(f);
    Observateur observateur(panneau);
    panneau.set_observateur(&observateur);
    panneau.set_travailleurs(2);
    ASSERT_TRUE(panneau.lance());
    EXPECT_FALSE(panneau.en_cours());
    EXPECT_TRUE(observateur.vu_en_cours);
    EXPECT_GT(pompe_.yields, 0);
    ASSERT_TRUE(panneau.resultat());
    EXPECT_EQ(panneau.resultat()->issue, IssueFiabilite::Reussie) << panneau.resultat()->message;
    EXPECT_EQ(panneau.total(), 20);
    EXPECT_EQ(panneau.faits(), 20);
    // The sentence, then the coverage of the range the run kept.
    const std::string& phrase = panneau.phrase();
    // The first line of the panel's text is exactly the shared reliability sentence at horizon 1;
    // the range coverage follows after a newline.
    EXPECT_EQ(phrase.substr(0, phrase.find('\n')), phrase_fiabilite(panneau.resultat()->bilan, 1));
    EXPECT_NE(phrase.find("\nFourchette à 80 % à 1 jour : réel dedans "), std::string::npos) << phrase;
    EXPECT_EQ(panneau.phrase().rfind("Sur 20 essais, l'erreur moyenne est ", 0), 0u) << panneau.phrase();
    EXPECT_TRUE(panneau.remarque().empty());
    // The object line starts with the stock code and a "du" date and names the horizon.
    EXPECT_EQ(panneau.objet().rfind("13000, du ", 0), 0u) << panneau.objet();
    EXPECT_NE(panneau.objet().find(", à 1 jour."), std::string::npos) << panneau.objet();
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
}

// The panel gets its own context and a PompeAction, so an action can be injected at the first
// yield; 200 iterations are set for the training.
TEST_F(ReliabilityPanel, StopAndRefusals) {
    PompeAction pompe;
    forecast::ContexteFiche contexte;
    contexte.dossier_application = app();
    contexte.messages = &messages_;
    contexte.pompe = &pompe;
    contexte.lNbIterations = 200;
    Fiche_IA f(contexte);
    regle(f);
    PanneauFiabilite panneau(f);

    // A training in progress: the test waits, and says so.
    f.set_bCalculEnCours(true);
    // While a forecast is being computed, the launch is refused, and the refusal is given in the
    // panel's sentence rather than in a message box.
    EXPECT_FALSE(panneau.lance());
    EXPECT_EQ(panneau.phrase(), "Une prévision est en cours : testez la fiabilité après sa fin.");
    f.set_bCalculEnCours(false);

    // No stock chosen.
    f.txtCodeSicovam.set_texte(" ");
    // A code of only a space counts as no stock chosen, and exactly one message box is shown.
    EXPECT_FALSE(panneau.lance());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, "Vous devez saisir");

    f.txtCodeSicovam.set_texte(code_);
    f.txtdate1.set_texte("01/01/2001");
    f.txtDate2.set_texte("31/12/2001");
    // A second run asked for during a run is refused; "Arrêter" stops it.
    bool refuse = false;
    // This runs inside the first yield, while the run is in progress: the second launch must fail,
    // and arrete then asks the run to stop.
    pompe.action = [&] {
        refuse = !panneau.lance();
        panneau.arrete();
    };
    // The first launch still returns true, because it did start; its result records the
    // interruption.
    ASSERT_TRUE(panneau.lance());
    EXPECT_TRUE(refuse);
    ASSERT_TRUE(panneau.resultat());
    EXPECT_EQ(panneau.resultat()->issue, IssueFiabilite::Interrompue);
    EXPECT_EQ(panneau.remarque(), "Test de fiabilité interrompu");
}

// "complet" tests every trading day of the last year, at the horizon the
// window shows, and tells the time left once the first days are done.
TEST_F(ReliabilityPanel, CompleteSizeAtTheWindowsHorizonWithTheTimeLeft) {
    // This test uses the "complet" size with a window horizon of 15 days and two workers.
    PompeAction pompe;
    forecast::ContexteFiche contexte;
    contexte.dossier_application = app();
    contexte.messages = &messages_;
    contexte.pompe = &pompe;
    contexte.lNbIterations = 100;
    Fiche_IA f(contexte);
    regle(f);
    f.txtCodeSicovam.set_texte(code_);
    f.txtdate1.set_texte("01/01/2001");
    f.txtDate2.set_texte("31/12/2001");
    f.txtNbrejourPeriode.set_texte("15");
    PanneauFiabilite panneau(f);
    panneau.set_travailleurs(2);
    panneau.set_taille(TailleFiabilite::Complet);
    // A clock that moves a second at each turn of the interface.
    double maintenant = 0.0;
    // An injected clock makes the time estimate repeatable: the local observer adds one second to
    // it at each notification.
    panneau.set_horloge([&] { return maintenant; });
    // An empty action, so the injected pump only counts yields.
    pompe.action = [] {};
    struct Textes : ObservateurFiabilite {
        const PanneauFiabilite* panneau = nullptr;
        double* maintenant = nullptr;
        std::vector<std::string> vus;
        void fiabilite_modifiee() override {
            *maintenant += 1.0;
            // Progress text is kept only while running, so the last text captured belongs to the
            // run itself.
            if (panneau->en_cours()) vus.push_back(panneau->avancement());
        }
    } textes;
    textes.panneau = &panneau;
    textes.maintenant = &maintenant;
    panneau.set_observateur(&textes);
    ASSERT_TRUE(panneau.lance());
    ASSERT_TRUE(panneau.resultat());
    const ResultatFiabilite& r = *panneau.resultat();
    // A short training may miss its goal on a day: that day is named, the others count.
    ASSERT_TRUE(r.issue == IssueFiabilite::Reussie || r.issue == IssueFiabilite::Incomplete) << r.message;
    // More than 15 test days produced a forecast, even if some training missed its goal.
    EXPECT_GT(r.bilan.n, 15u);
    EXPECT_EQ(panneau.horizon(), 15);
    // 70 days: from the 35th (half the period) to the 55th, the last with 15 days after it.
    EXPECT_EQ(r.essais.size(), 21u);
    EXPECT_EQ(r.essais.back().reels_jours.size(), 15u);
    EXPECT_NE(panneau.objet().find(", à 15 jours."), std::string::npos) << panneau.objet();
    EXPECT_NE(panneau.phrase().find("« dans 15 jours = aujourd'hui »"), std::string::npos) << panneau.phrase();
    ASSERT_FALSE(textes.vus.empty());
    EXPECT_EQ(textes.vus.front(), "Préparation du test...");
    bool estime = false;
    // Once a time estimate appears, each progress text reads "Essai k sur 21, environ …".
    for (const std::string& t : textes.vus) {
        if (t.find("environ") == std::string::npos) continue;
        estime = true;
        EXPECT_EQ(t.rfind("Essai ", 0), 0u) << t;
        EXPECT_NE(t.find(" sur 21, environ "), std::string::npos) << t;
    }
    EXPECT_TRUE(estime);
    // After the run there is no time left and no progress text.
    EXPECT_FALSE(panneau.secondes_restantes());
    EXPECT_TRUE(panneau.avancement().empty());
}

TEST(ReliabilityTimeLeft, RoundedUpToFiveSeconds) {
    for (const auto& [secondes, texte] :
         std::vector<std::pair<double, std::string>>{{0.0, "environ 5 s restantes"},
                                                     {12.1, "environ 15 s restantes"},
                                                     {59.0, "environ 1 min restantes"},
                                                     {61.0, "environ 1 min 5 s restantes"},
                                                     {125.0, "environ 2 min 5 s restantes"},
                                                     {-3.0, "environ 5 s restantes"}}) {
        EXPECT_EQ(texte_temps_restant(secondes), texte) << secondes;
    }
}

// The third day has a failure reason and no forecast, so only two days are drawn. The changes from
// the last close of 100 are +1 % and +2 % on the first day, and +4 % and −3 % on the second.
TEST(ReliabilityPicture, ABarAndADotPerTestDay) {
    std::vector<EssaiFiabilite> essais(3);
    essais[0] = {20010102, 20010103, 50, 100, 102, 101, {}, {}, {}};
    essais[1] = {20010103, 20010104, 50, 100, 97, 104, {}, {}, {}};
    essais[2] = {20010104, 20010105, 50, 100, 0, 100, {}, {}, "La phase d'apprentissage a échoué"};
    testing::RecordingCanvas canevas;
    dessine_fiabilite(canevas, essais);
    EXPECT_EQ(canevas.count(DrawCall::Kind::Rectangle), 2u);
    EXPECT_EQ(canevas.count(DrawCall::Kind::Circle), 2u);
    // The scale holds the largest change, 4 %, with a margin, and the legend above.
    const auto echelle = std::find_if(canevas.calls.begin(), canevas.calls.end(),
                                      [](const DrawCall& c) { return c.kind == DrawCall::Kind::Scale; });
    ASSERT_NE(echelle, canevas.calls.end());
    // The scale is symmetric at ±4.6 around the largest change of 4 %, and its top is raised by a
    // factor of 1.3 to leave room for the legend.
    EXPECT_NEAR(echelle->y1, 4.6 * 1.3, 1e-9);
    EXPECT_NEAR(echelle->y2, -4.6, 1e-9);
    const auto barre = std::find_if(canevas.calls.begin(), canevas.calls.end(),
                                    [](const DrawCall& c) { return c.kind == DrawCall::Kind::Rectangle; });
    // The first bar ends at 1, the 1 % from 100 to 101.
    EXPECT_NEAR(barre->y2, 1.0, 1e-9);

    // With no test days, the canvas is still cleared once and nothing else is drawn.
    testing::RecordingCanvas vide;
    dessine_fiabilite(vide, {});
    EXPECT_EQ(vide.count(DrawCall::Kind::Rectangle), 0u);
    EXPECT_EQ(vide.count(DrawCall::Kind::Clear), 1u);
}

}  // namespace
}  // namespace kestrane::forecast
