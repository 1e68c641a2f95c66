/*
 * Tests the parameter file (".vlm") that goes with a stock's trained model. Enregistre_parametre
 * writes its nine CRLF lines only when a loadable weights file exists, never rewrites them, and
 * locks the form. affiche_parametre and Affiche_dernier_cour read the file back into the form,
 * keep the neuron counts within limits and use an optional tenth line to fix the period. The last
 * test checks that a form observer hears each real change once, in order.
 */
#include "forecast/parameter_file.h"

#include "forecast/learning_data_builder.h"

#include <gtest/gtest.h>

#include "forecast_fixture.h"

namespace kestrane::forecast {
namespace {

using testing::ForecastFixture;

class ParameterFile : public ForecastFixture {};

TEST_F(ParameterFile, WrittenOnceWithTheWindowValuesThenLocked) {
    Fiche_IA& f = fiche("02/01/2001", "28/06/2001");
    // Surrounding spaces are dropped on writing, so " 120" becomes "120" and " 85.00%  " becomes
    // "85.00%".
    f.txtNombreJour.set_texte(" 120");
    f.txtResultat.set_texte(" 85.00%  ");

    EXPECT_FALSE(Enregistre_parametre(f));  // no weights file: the training failed
    EXPECT_FALSE(std::filesystem::exists(ia(".vlm")));
    EXPECT_EQ(f.etat_modele(), EtatModele::Non);

    // A weights file that does not load is no model either.
    ecrit(".app", {"weights"});
    // ecrit writes a one-line ".app" that does not load as weights, while ecrit_poids writes
    // loadable ones.
    EXPECT_FALSE(Enregistre_parametre(f));
    EXPECT_FALSE(std::filesystem::exists(ia(".vlm")));
    EXPECT_EQ(f.etat_modele(), EtatModele::Non);

    ecrit_poids();
    ASSERT_TRUE(Enregistre_parametre(f));
    EXPECT_EQ(lignes(".vlm"),
              (std::vector<std::string>{"120", "02/01/2001", "28/06/2001", "15", "70", "15", "85.00%", "0", "1"}));
    std::string octets;
    ASSERT_TRUE(lit_fichier(ia(".vlm"), octets));
    // Lines end in CRLF.
    EXPECT_EQ(octets.substr(0, 5), "120\r\n");
    EXPECT_FALSE(f.txtdate1.actif());
    EXPECT_FALSE(f.txtDate2.actif());
    EXPECT_FALSE(f.Command2.actif());
    EXPECT_FALSE(f.Command4.actif());
    EXPECT_EQ(f.etat_modele(), EtatModele::Oui);
    EXPECT_TRUE(f.poui.visible());
    EXPECT_FALSE(f.pnon.visible());

    // A later successful run leaves the file byte for byte as it was.
    f.txtNombreJour.set_texte("125");
    // A second save with different values returns true but leaves the existing file untouched.
    f.txtNbrNeurones.set_texte("30");
    EXPECT_TRUE(Enregistre_parametre(f));
    std::string apres;
    ASSERT_TRUE(lit_fichier(ia(".vlm"), apres));
    EXPECT_EQ(apres, octets);
}

TEST_F(ParameterFile, ReadBackShowsAndLocksTheStoredModel) {
    ecrit(".app", {"weights"});
    // The nine lines are read back into the same fields they were written from.
    ecrit(".vlm", {"120", "02/01/2001", "28/06/2001", "20", "60", "10", "80%", ".05", "3"});
    Fiche_IA& f = fiche("01/01/2000", "31/12/2000");  // the period the home window proposed
    // With a period text of "15", the horizon is J15, and the read-back enables Command1 again.
    f.txtNbrejourPeriode.set_texte("15");
    f.Command1.set_actif(false);
    affiche_parametre(f);
    EXPECT_EQ(f.txtNombreJour.texte(), "120");
    EXPECT_EQ(f.txtdate1.texte(), "02/01/2001");
    EXPECT_EQ(f.txtDate2.texte(), "28/06/2001");
    EXPECT_EQ(f.txtNbrNeurones.texte(), "20");
    EXPECT_EQ(f.txtTauxresultatMin.texte(), "60");
    EXPECT_EQ(f.txtToleranceErr.texte(), "10");
    EXPECT_EQ(f.txtResultat.texte(), "80%");
    EXPECT_EQ(f.txtErreur.texte(), ".05");
    EXPECT_EQ(f.txtNbrNeuronesEntree.texte(), "3");
    // affiche_parametre sets the horizon from the period text "15", which is J15.
    EXPECT_EQ(f.horizon(), OptionHorizon::J15);
    EXPECT_TRUE(f.Command1.actif());
    EXPECT_EQ(f.etat_modele(), EtatModele::Oui);
    EXPECT_TRUE(f.Prevision_de_courbe());
    for (const Controle* c : {&f.txtdate1, &f.txtDate2, &f.Command2, &f.Command4, &f.txtNbrNeurones,
                              &f.txtTauxresultatMin, &f.txtToleranceErr, &f.txtNbrNeuronesEntree, &f.txtNombreJour}) {
        EXPECT_FALSE(c->actif());
    }

    // Then a stock without model: state "non", the previous values stay, editable.
    code_ = "12000";
    f.txtCodeSicovam.set_texte(code_);
    affiche_parametre(f);
    EXPECT_EQ(f.etat_modele(), EtatModele::Non);
    EXPECT_TRUE(f.pnon.visible());
    EXPECT_FALSE(f.Prevision_de_courbe());
    EXPECT_EQ(f.txtdate1.texte(), "02/01/2001");
    EXPECT_EQ(f.txtNbrNeurones.texte(), "20");
    for (const Controle* c :
         {&f.txtdate1, &f.txtNbrNeurones, &f.txtTauxresultatMin, &f.txtToleranceErr, &f.txtNombreJour}) {
        EXPECT_TRUE(c->actif());
    }
    // Going to "non" enables the other fields but leaves the input neurons as they were.
    EXPECT_FALSE(f.txtNbrNeuronesEntree.actif());  // "non" leaves it as it was
}

TEST_F(ParameterFile, StoredSettingsAreKeptWithinTheWindowLimits) {
    ecrit(".app", {"weights"});
    // Out-of-range counts: 99999999 neurons and 30000 input neurons.
    ecrit(".vlm", {"120", "02/01/2001", "28/06/2001", "99999999", "70", "15", "0", "0", "30000"});
    ecrit(".dat", std::vector<std::string>(120, "10"));
    Fiche_IA& f = fiche();
    affiche_parametre(f);
    // The neurons are capped at 32767, and the input neurons at 10, the same cap that the observer
    // test's focus loss applies.
    EXPECT_EQ(f.txtNbrNeurones.texte(), "32767");
    EXPECT_EQ(f.txtNbrNeuronesEntree.texte(), "10");
    // The same values read again before each forecast step.
    f.txtNbrNeurones.set_texte("15");
    // These values are set inside the limits to show that Affiche_dernier_cour writes the stored
    // values back over them.
    f.txtNbrNeuronesEntree.set_texte("1");
    Affiche_dernier_cour(f);
    EXPECT_EQ(f.txtNbrNeurones.texte(), "32767");
    EXPECT_EQ(f.txtNbrNeuronesEntree.texte(), "10");
    // Nothing below one neuron.
    ecrit(".vlm", {"120", "02/01/2001", "28/06/2001", "-4", "70", "15", "0", "0", "x"});
    // -4 and an unreadable "x" both become 1.
    affiche_parametre(f);
    EXPECT_EQ(f.txtNbrNeurones.texte(), "1");
    EXPECT_EQ(f.txtNbrNeuronesEntree.texte(), "1");
}

TEST_F(ParameterFile, TenthLineFixesTheHorizonAndDisablesPrevision) {
    ecrit(".app", {"weights"});
    // The optional tenth line, "30", takes the place of the period text and locks it together with
    // Command1.
    ecrit(".vlm", {"120", "02/01/2001", "28/06/2001", "15", "70", "15", "0", "0", "1", "30"});
    Fiche_IA& f = fiche();
    affiche_parametre(f);
    EXPECT_EQ(f.txtNbrejourPeriode.texte(), "30");
    EXPECT_FALSE(f.txtNbrejourPeriode.actif());
    EXPECT_FALSE(f.Command1.actif());
    EXPECT_EQ(f.horizon(), OptionHorizon::J1);  // chosen from the text before line 10 was read
}

// After a locked model, a stock without a model gets the dates, Command2, Command4, Command1 and
// the period text enabled again.
TEST_F(ParameterFile, AStockWithoutModelAfterALockedOneGetsItsWholePeriodBack) {
    ecrit(".app", {"weights"});
    ecrit(".vlm", {"120", "02/01/2001", "28/06/2001", "15", "70", "15", "0", "0", "1", "30"});
    Fiche_IA& f = fiche();
    affiche_parametre(f);
    ASSERT_FALSE(f.Command1.actif());
    ASSERT_FALSE(f.txtDate2.actif());

    code_ = "12000";
    f.txtCodeSicovam.set_texte(code_);
    affiche_parametre(f);
    EXPECT_EQ(f.etat_modele(), EtatModele::Non);
    for (const Controle* c : {&f.txtdate1, &f.txtDate2, &f.Command2, &f.Command4, &f.Command1, &f.txtNbrejourPeriode}) {
        EXPECT_TRUE(c->actif()) << static_cast<const void*>(c);
    }
    // The previous stock's period stays on screen to be changed.
    EXPECT_EQ(f.txtDate2.texte(), "28/06/2001");

    // During a run the read-back leaves "Prévision" alone.
    f.Command1.set_actif(false);
    // While a run is in progress (bCalculEnCours), the read-back must not re-enable Command1.
    f.set_bCalculEnCours(true);
    affiche_parametre(f);
    EXPECT_FALSE(f.Command1.actif());
    f.set_bCalculEnCours(false);
}

TEST_F(ParameterFile, EmptyOrLoneFilesCountAsNoModel) {
    Fiche_IA& f = fiche();
    // The state is set to "oui" beforehand so that each read-back has to show its own result.
    f.passe_etat_modele(EtatModele::Oui);
    // An empty weights file is a model damaged by a crash: it stays, shown as
    // a model, so that "Prévision" can tell the user (see forecast_run_test).
    ecrit(".app", {});
    // An empty weights file with a one-line ".vlm" keeps the state "oui" and the file stays in
    // place.
    ecrit(".vlm", {"120"});
    affiche_parametre(f);
    EXPECT_EQ(f.etat_modele(), EtatModele::Oui);
    EXPECT_TRUE(std::filesystem::exists(ia(".app")));
    // Weights without parameter file (removed by hand): no period to show.
    ecrit(".app", {"weights"});
    // Weights with no ".vlm" give "non", even though the state was "oui" before.
    std::filesystem::remove(ia(".vlm"));
    f.passe_etat_modele(EtatModele::Oui);
    affiche_parametre(f);
    EXPECT_EQ(f.etat_modele(), EtatModele::Non);
}

TEST(FicheModel, ObserverHearsEachChangeOnce) {
    struct Ecoute : ObservateurFicheIA {
        std::vector<std::pair<ControleFiche, int>> vus;
        void champ_modifie(ControleFiche champ, int index) override { vus.emplace_back(champ, index); }
    } ecoute;
    Fiche_IA f(ContexteFiche{});
    f.set_observateur(&ecoute);
    // The text "15" is unchanged, so no notification is sent.
    f.txtNbrNeurones.set_texte("15");  // unchanged: silent
    f.txtNbrNeurones.set_texte("20");
    f.CoursPrevision[4].set_texte("12.5");
    // Choosing J30 sends Horizon and then the period text, which becomes "30".
    f.clic_horizon(OptionHorizon::J30);
    f.txtNbrNeuronesEntree.set_texte("12");
    // Typing "12" sends one notification, and the focus loss caps it to "10" and sends a second
    // one, so the list ends with two txtNbrNeuronesEntree entries.
    f.txtNbrNeuronesEntree_LostFocus();
    EXPECT_EQ(f.txtNbrejourPeriode.texte(), "30");
    EXPECT_EQ(f.txtNbrNeuronesEntree.texte(), "10");
    const std::vector<std::pair<ControleFiche, int>> attendu = {{ControleFiche::txtNbrNeurones, 0},
                                                                {ControleFiche::CoursPrevision, 4},
                                                                {ControleFiche::Horizon, 0},
                                                                {ControleFiche::txtNbrejourPeriode, 0},
                                                                {ControleFiche::txtNbrNeuronesEntree, 0},
                                                                {ControleFiche::txtNbrNeuronesEntree, 0}};
    EXPECT_EQ(ecoute.vus, attendu);
}

}  // namespace
}  // namespace kestrane::forecast
