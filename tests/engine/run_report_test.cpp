/*
 * Tests of the run's report and dialog helpers. AjouterLigneRapport adds a line to the report
 * list, refreshes the progress caption and lets the event pump run once. The file also checks the
 * ordered settings list printed by AfficherParametresRN, the plot of the activation function, the
 * text of the error and stopwatch message boxes, and reading and writing keys in ini files.
 * Recording controls capture what each helper sends, so the tests compare their captured lines,
 * captions, drawing calls and boxes with exact expected values. Tests that print numbers set the
 * decimal separator to '.' first, because that setting is shared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/chronometer.h"
#include "engine/error_box.h"
#include "engine/ini_keys.h"
#include "engine/perceptron.h"
#include "engine/run_report.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/decimal_separator.h"

namespace kestrane::engine {
namespace {

using testing::CountingEventPump;
using testing::DrawCall;
using testing::RecordingCanvas;
using testing::RecordingMessageService;
using testing::RecordingProgressLabel;
using testing::RecordingReportList;

class RunReportTest : public ::testing::Test {
protected:
    // The values give a known caption: attempt 1 of 3 shows as "1 / 3", iteration 900 of 2000 as
    // 45%, 0.85 as 85.00% and 0.0123 unchanged.
    void SetUp() override {
        base::set_separateur_decimal('.');
        prm.ControleAffichage = &liste;
        prm.ControleAvancement = &avancement;
        prm.PompeEvenements = &pompe;
        prm.iNbTentativesMax = 3;
        prm.lNbIterations = 2000;
        etat.iTentative = 1;
        etat.lIteration = 900;
        etat.rTauxResultat = 0.85F;
        etat.rTauxErreur = 0.0123F;
    }

    RecordingReportList liste;
    RecordingProgressLabel avancement;
    CountingEventPump pompe;
    TPrmPerceptron prm;
    TEtatPerceptron etat;
};

// Two calls, so two yields to the pump. The true flag on the first call puts an empty line after
// "Fin." and before the second text.
TEST_F(RunReportTest, AddsTheLineSetsTheCaptionAndYields) {
    AjouterLigneRapport(prm, etat, "Fin.", true);
    AjouterLigneRapport(prm, etat, "Bilan final :");
    EXPECT_EQ(liste.lines, (std::vector<std::string>{"Fin.", "", "Bilan final :"}));
    EXPECT_EQ(avancement.caption(), "1 / 3  Avancement : 45%  Résultat : 85.00%  Erreur : 0.0123");
    EXPECT_EQ(pompe.yields, 2);
    EXPECT_FALSE(prm.bStop);

    base::set_separateur_decimal(',');
    EXPECT_EQ(sLegendeAvancement(prm, etat), "1 / 3  Avancement : 45%  Résultat : 85,00%  Erreur : 0,0123");
}

// Fast mode writes nothing. With no list, neither the caption nor the pump is touched. With a
// maximum of 0 attempts, the line is still written but the caption is not updated.
TEST_F(RunReportTest, NothingInFastModeOrWithoutAListAndNoCaptionWithoutCounts) {
    prm.bModeRapide = true;
    AjouterLigneRapport(prm, etat, "x");
    EXPECT_TRUE(liste.lines.empty());
    EXPECT_EQ(avancement.updates, 0);
    EXPECT_EQ(pompe.yields, 0);

    prm.bModeRapide = false;
    prm.ControleAffichage = nullptr;
    AjouterLigneRapport(prm, etat, "x");
    EXPECT_EQ(avancement.updates, 0);
    EXPECT_EQ(pompe.yields, 0);

    prm.ControleAffichage = &liste;
    prm.iNbTentativesMax = 0;
    AjouterLigneRapport(prm, etat, "x");
    EXPECT_EQ(liste.lines.size(), 1u);
    EXPECT_EQ(avancement.updates, 0);
}

TEST_F(RunReportTest, AFullListLosesItsLastElevenLinesAndStopsTheRun) {
    RecordingReportList petite(15);
    prm.ControleAffichage = &petite;
    for (int i = 0; i < 15; ++i) AjouterLigneRapport(prm, etat, "ligne " + std::to_string(i));
    EXPECT_FALSE(prm.bStop);
    AjouterLigneRapport(prm, etat, "de trop");
    ASSERT_EQ(petite.lines.size(), 5u);
    EXPECT_EQ(petite.lines[3], "ligne 3");
    EXPECT_EQ(petite.lines.back(), "Liste pleine, diminuez la fréquence d'affichage");
    EXPECT_TRUE(prm.bStop);

    // The empty line asked after a text counts as well.
    RecordingReportList juste(12);
    prm.ControleAffichage = &juste;
    prm.bStop = false;
    for (int i = 0; i < 11; ++i) AjouterLigneRapport(prm, etat, "l");
    AjouterLigneRapport(prm, etat, "dernier", true);
    EXPECT_TRUE(prm.bStop);
    EXPECT_EQ(juste.lines.back(), "Liste pleine, diminuez la fréquence d'affichage");
}

TEST(AfficherParametresRN, ListsTheSettingsInOrder) {
    base::set_separateur_decimal('.');
    RecordingReportList liste;
    ClsPerceptronMC p;
    // Layers are numbered from 1 when their neuron counts are set, and the test sets each of the
    // three layers.
    p.iNbCouches(3);
    p.iNbNeuronesCouche(1, 3);
    p.iNbNeuronesCouche(2, 15);
    p.iNbNeuronesCouche(3, 1);
    p.InitialiserPerceptron();
    ASSERT_TRUE(p.DimensionnerReseau());
    p.ControleAffichage(&liste);
    p.sCheminFichier("/app/ia/13000.dat");
    p.bFenetreGlissante(true);
    p.iNbSortiesSignif(2);
    p.lNbLignesApprentissageMax(10);
    p.iNbLignesAPredire(1);
    p.lNbIterations(2000);
    p.rToleranceErr(0.05F);
    p.rTauxResultatMin(60);
    p.rTauxErreurMax(0.1F);
    p.iNbTentativesMax(3);
    // Settings the test does not set come from InitialiserPerceptron: Alpha 0.9, Eta 0.25, a gain
    // of 1, a minimum of 1 attempt and a display frequency of 10%.
    p.AfficherParametresRN();
    const std::vector<std::string> attendu = {
        "",
        "Nombre de couches : 3",
        "Nombre de neurones de la couche 1 : 3",
        "Nombre de neurones de la couche 2 : 15",
        "Nombre de neurones de la couche 3 : 1",
        "",
        "Chemin du fichier d'apprentissage : ",
        "  /app/ia/13000.dat",
        "Fenêtre glissante sur 1.5 entrées",
        "Nombre de lignes d'apprentissage max.: 10",
        "Nombre de lignes à prédire : 1",
        "",
        "Nombre d'itérations : 2000",
        "Coefficient d'ajustement des poids (Alpha) : 0.9",
        "Coefficient Signal x Erreur (Eta) : 0.25",
        "Gain de la fct d'activation : 1",
        "Nombre de sorties significatives : 2",
        "Tolérance à l'erreur : 0.05",
        "Taux de résultat minimum : 60%",
        "Taux d'erreur maximal : 0.1",
        "Nombre minimum de tentatives : 1",
        "Nombre maximum de tentatives : 3",
        "Fréquence d'affichage des résultats : 10%",
        "",
    };
    EXPECT_EQ(liste.lines, attendu);

    // Lottery and OCR blocks; in lottery mode only the tolerance is left out, the objectives stay.
    liste.clear();
    p.bFenetreGlissante(false);
    p.lNbLignesApprentissageMax(0);
    p.iNbLignesAPredire(0);
    p.iNbLignesAIgnorerAuDebut(2);
    p.bModeLoto(true);
    p.bModeOCR(true);
    p.iNbPixelsLarg(3);
    p.iNbPixelsHaut(5);
    p.bNormalisationIndep(true);
    p.AfficherParametresRN();
    const std::vector<std::string> milieu(liste.lines.begin() + 8, liste.lines.begin() + 17);
    EXPECT_EQ(milieu,
              (std::vector<std::string>{"Nombre de lignes à ignorer au début du fichier : 2", "", "Mode Loto", "",
                                        "Mode OCR :", "Nombre de caractères de l'apprentissage : 0",
                                        "Nombre de pixels en largeur : 3", "Nombre de pixels en hauteur : 5", ""}));
    // The last eight lines show the objectives kept in lottery mode and the
    // independent-normalisation line placed just before the display frequency.
    const std::vector<std::string> fin(liste.lines.end() - 8, liste.lines.end());
    EXPECT_EQ(fin,
              (std::vector<std::string>{
                  "Nombre de sorties significatives : 2", "Taux de résultat minimum : 60%",
                  "Taux d'erreur maximal : 0.1", "Nombre minimum de tentatives : 1", "Nombre maximum de tentatives : 3",
                  "Normalisation indépendante de chaque sortie", "Fréquence d'affichage des résultats : 10%", ""}));
    for (const auto& l : liste.lines) EXPECT_EQ(l.find("Tolérance"), std::string::npos);
}

TEST(TracerFctActivation, PlotsTheLogisticOverTheSurface) {
    RecordingCanvas surface(1000, 1000);
    CountingEventPump pompe;
    ClsPerceptronMC p;
    p.InitialiserPerceptron();
    p.ControleGraphique(&surface);
    p.PompeEvenements(&pompe);
    // One call draws the curve as at least a hundred black line segments and yields to the event
    // pump once at the end.
    p.TracerFctActivation(0);
    ASSERT_GE(surface.calls.size(), 100u);
    for (const DrawCall& c : surface.calls) {
        ASSERT_EQ(c.kind, DrawCall::Kind::Line);
        EXPECT_EQ(c.colour, (base::Colour{0, 0, 0}));
    }
    // Drawable area 773 x 773 with a margin of 113.4; -10 gives almost 0, so mid-height.
    EXPECT_DOUBLE_EQ(surface.calls.front().x1, 113.4);
    EXPECT_DOUBLE_EQ(surface.calls.front().y1, 113.4 + 773 - 387);
    // t = 0.5: input 0, output 0.5, three quarters up.
    EXPECT_DOUBLE_EQ(surface.calls[49].x2, 113.4 + 386);
    EXPECT_NEAR(surface.calls[49].y2, 113.4 + 773 - 580, 1.0);
    // The last segment reaches the right edge of the drawable area, margin plus 773.
    EXPECT_GE(surface.calls.back().x2, 113.4 + 773);
    EXPECT_EQ(pompe.yields, 1);
}

TEST(AfficherErreur, BuildsTheBoxText) {
    RecordingMessageService messages;
    AfficherErreur(&messages, TErreur{53, "Fichier introuvable"}, "Lecture impossible", "bLireApprentissage",
                   "Vérifiez le chemin");
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The normal pointer comes back before the box shows.
    EXPECT_EQ(messages.pointer_resets_before_box, std::vector<std::size_t>{0u});
    EXPECT_EQ(
        messages.boxes[0].text,
        "Fonction : bLireApprentissage\nLecture impossible\nErr n° 53 :\nFichier introuvable\nVérifiez le chemin\n");
    EXPECT_EQ(messages.boxes[0].title, "Perceptron");
    EXPECT_EQ(messages.boxes[0].icon, ui::IconeBoite::Erreur);
    // An empty TErreur yields only the message, with no error number or description lines.
    EXPECT_EQ(sTexteErreur(TErreur{}, "Seul"), "Seul");
}

TEST(AfficherChronometre, ShowsBothTimesThenResetsThem) {
    RecordingMessageService messages;
    DemarrerChronometre(kChronometreGlobal);
    DemarrerChronometre(kChronometreLocal);
    EXPECT_GE(ArreterChronometre(kChronometreGlobal), 0.0F);
    AfficherChronometre(&messages);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Bilan du chronomètre");
    EXPECT_EQ(messages.boxes[0].icon, ui::IconeBoite::Information);
    EXPECT_EQ(messages.boxes[0].text.rfind("Temps Global : ", 0), 0u);
    // Displaying the stopwatch resets both times, so the second box shows 0 seconds for each and
    // an empty ratio.
    EXPECT_EQ(rTempsChronometre(kChronometreGlobal), 0.0F);
    AfficherChronometre(&messages);
    EXPECT_EQ(messages.boxes[1].text, "Temps Global : 0 sec.\nTemps Local : 0 sec.\nRapport : %");
}

// Each test gets its own temporary folder for ini files and a message service that records any box
// shown.
class IniKeys : public ::testing::Test {
protected:
    testing::TempFolder dossier;
    RecordingMessageService messages;
};

// Section and key lookups ignore case ("nom" finds Nom, "GENERAL" finds General). A number is read
// past the leading blanks and up to the first text that is not part of it, so "  -1.25e1 x" gives
// -12.5.
TEST_F(IniKeys, ReadsTextAndNumbersWithTheirDefaults) {
    const std::string fichier = dossier.write("p.ini", "[General]\nWindows=1\nEchelle=  -1.25e1 x\nVide=\nNom=abc\n");
    std::string texte;
    EXPECT_TRUE(bLireFichierIni(&messages, "nom", "GENERAL", fichier, texte, "d", true));
    EXPECT_EQ(texte, "abc");
    double nombre = 0;
    EXPECT_TRUE(bLireFichierIni(&messages, "Echelle", "General", fichier, nombre, "", true));
    EXPECT_DOUBLE_EQ(nombre, -12.5);
    EXPECT_TRUE(bLireFichierIni(&messages, "Nom", "General", fichier, nombre, "", true));
    // Text that is not a number reads as 0 and still returns true.
    EXPECT_EQ(nombre, 0.0);

    // Missing key or empty value without report: the default and true.
    EXPECT_TRUE(bLireFichierIni(&messages, "Absente", "General", fichier, texte, "7", false));
    EXPECT_EQ(texte, "7");
    EXPECT_TRUE(bLireFichierIni(&messages, "Vide", "General", fichier, nombre, "2.5", false));
    EXPECT_DOUBLE_EQ(nombre, 2.5);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(IniKeys, ReportsAMissingKey) {
    const std::string fichier = dossier.write("p.ini", "[General]\nWindows=1\n");
    double nombre = 5;
    EXPECT_FALSE(bLireFichierIni(&messages, "Noir", "General", fichier, nombre, "0", true));
    // A missing key with reporting on returns false and leaves the default, 0, in place of the 5
    // held before.
    EXPECT_EQ(nombre, 0.0);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Perceptron");
    EXPECT_EQ(messages.boxes[0].text,
              "Fonction: bLireFichierIni\nImpossible de lire la rubrique [Noir]\n"
              "dans la section [General]\ndans le fichier [" +
                  fichier + "]\nDéfaut : [0]");
    std::string texte;
    EXPECT_FALSE(bLireFichierIni(&messages, "Noir", "General", dossier.path() / "absent.ini", texte, "", true));
    // The second box, for a file that does not exist, carries no "Défaut" line.
    EXPECT_EQ(messages.boxes[1].text.find("Défaut"), std::string::npos);
}

TEST_F(IniKeys, WritesKeepingTheRestAndReportsFailures) {
    const std::string fichier = dossier.write("p.ini", "; réglages\n[General]\nWindows=1\n[Autre]\nX=y\n");
    // The section name is matched without regard to case. Writing a key into a new section must
    // leave the leading comment, the other keys and the [Autre] section readable as before.
    EXPECT_TRUE(bEcrireFichierIni(&messages, "Noir", "general", fichier, 3.5, true));
    EXPECT_TRUE(bEcrireFichierIni(&messages, "Nom", "Neuve", fichier, std::string("valeur"), true));
    EXPECT_TRUE(bEcrireFichierIni(&messages, "Delta", "Neuve", fichier, -0.5, true));
    std::string texte;
    EXPECT_TRUE(bLireFichierIni(&messages, "Noir", "General", fichier, texte, "", true));
    EXPECT_EQ(texte, "3.5");  // the profile read trims the leading blank of the number form
    double nombre = 0;
    EXPECT_TRUE(bLireFichierIni(&messages, "Delta", "Neuve", fichier, nombre, "", true));
    EXPECT_DOUBLE_EQ(nombre, -0.5);
    EXPECT_TRUE(bLireFichierIni(&messages, "X", "Autre", fichier, texte, "", true));
    EXPECT_EQ(texte, "y");
    EXPECT_TRUE(bLireFichierIni(&messages, "Windows", "General", fichier, texte, "", true));
    EXPECT_EQ(texte, "1");

    const auto impossible = dossier.path() / "absent" / "p.ini";
    // Writing into a folder that does not exist fails. Without reporting, the call still returns
    // true and shows nothing; with reporting, it returns false and shows one box naming the file.
    EXPECT_TRUE(bEcrireFichierIni(&messages, "K", "S", impossible, std::string("v"), false));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(bEcrireFichierIni(&messages, "K", "S", impossible, std::string("v"), true));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "Fonction: bEcrireFichierIni\nImpossible d'écrire la rubrique [K]\n"
              "dans la section [S]\ndans le fichier [" +
                  impossible.string() + "]\nCause possible : fichier protégé ou échec écriture sur le lecteur");
}

}  // namespace
}  // namespace kestrane::engine
