/*
 * Tests the building of a share's learning files from its quote file over the window's date
 * period. The closes go to .dat and the dates to .tim, oldest first, after share splits, the franc
 * conversion and the currency rate have been applied. The tests also cover the refusals for bad
 * input, counting and cutting back the closes file, appending a forecast, restoring settings from
 * the parameter file, and the scrambled copy written in distribution mode. Each check reads back
 * the files in "ia" and the window fields that the calls update.
 */
#include "forecast/learning_data_builder.h"

#include <gtest/gtest.h>

#include "forecast/data_key.h"
#include "forecast/scrambler.h"
#include "forecast_fixture.h"
#include "base/file_read.h"

namespace kestrane::forecast {
namespace {

using testing::cotation;
using testing::ForecastFixture;
using testing::jours_ouvres;

class Builder : public ForecastFixture {
protected:
    // n trading days from Tuesday 2 January 2001, closes 10, 11, 12...
    void jours_simples(std::size_t n) {
        // Gives weekday-dated closes 10, 11, 12 and so on, so that the n-th close is 9 + n.
        ecrit_clotures(n, [](std::size_t i) { return 10.0 + static_cast<double>(i); });
    }
};

// With the currency rate at 1, only the franc conversion and the splits change the prices.
TEST_F(Builder, ConvertsFrancsSplitsAndLeavesZeroVolumeDaysRaw) {
    base::reglages_processus().TauxMonnaie = 1.0;
    // Oldest first; the builder walks them newest first.
    ecrit_cotations({
        cotation(19981230, 100.0),          // francs, before both splits: / 6.55957 then / 6
        cotation(19981231, 100.0, 0),       // no trading: raw
        cotation(19990104, 60.0, 1000, 3),  // carries the 3: itself divided by 6
        cotation(19990105, 60.0),           // between the splits: / 2
        cotation(19990106, 77.7, 0, 5),     // no trading: raw, its division ignored
        cotation(19990107, 40.0, 1000, 2),  // carries the 2: itself halved
        cotation(19990108, 12.347),         // after: unchanged, rounded to the cent
        cotation(19990111, 0.75, 1000, 0),  // a zero division changes nothing
        cotation(19990112, 12.5),
        cotation(19990113, 100.0),
        cotation(19990114, 101.0),
    });
    // The period covers every quote, so all eleven days are written.
    Fiche_IA& f = fiche("01/12/1998", "31/01/1999");
    EXPECT_TRUE(Creer_fichier_Dat(f));
    // A worked example: 100 / 6.55957 / 6 gives 2.54; 60 / 6 gives 10; 60 / 2 gives 30; 40 / 2
    // gives 20; 12.347 gives 12.35; a close below 1 is written without its leading zero.
    EXPECT_EQ(lignes(".dat"), (std::vector<std::string>{"2.54", "100", "10", "30", "77.7", "20", "12.35", ".75", "12.5",
                                                        "100", "101"}));
    EXPECT_EQ(lignes(".tim"),
              (std::vector<std::string>{"19981230", "19981231", "19990104", "19990105", "19990106", "19990107",
                                        "19990108", "19990111", "19990112", "19990113", "19990114"}));
    // The volumes are scaled by the same split factor, and the day without trading keeps 0.
    EXPECT_DOUBLE_EQ(f.series().Serie_volume[1], 6000);
    EXPECT_DOUBLE_EQ(f.series().Serie_volume[2], 0);
    // The close count, the end date moved to the newest quoted day, and the last close all come
    // from the written files.
    EXPECT_EQ(f.txtNbreCour.texte(), "11");
    EXPECT_EQ(f.txtDate2.texte(), "14/01/1999");
    EXPECT_EQ(f.txtDernierCours.texte(), "101");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(Builder, CurrencyRateAppliesToTradedDays) {
    base::reglages_processus().TauxMonnaie = 2.0;
    std::vector<quotes::Cotation> c;
    for (auto jour : jours_ouvres(20010102, 12)) c.push_back(cotation(jour, 10.25));
    // The newest day gets no trading, so it keeps its raw close while every traded day is doubled.
    c.back().Volume = 0;
    ecrit_cotations(c);
    ASSERT_TRUE(Creer_fichier_Dat(fiche()));
    const auto dat = lignes(".dat");
    EXPECT_EQ(dat.front(), "20.5");
    EXPECT_EQ(dat.back(), "10.25");
}

TEST_F(Builder, TenDaysWriteTheFilesButRefuseElevenSucceed) {
    // Eleven days of quotes, of which the first period holds only ten.
    jours_simples(11);
    // 02/01 .. 15/01 holds exactly ten trading days.
    Fiche_IA& f = fiche("01/01/2001", "15/01/2001");
    // Ten closes are too few: the files are still written, but the call fails with its message and
    // leaves the end date as typed.
    EXPECT_FALSE(Creer_fichier_Dat(f));
    EXPECT_EQ(lignes(".dat").size(), 10u);
    EXPECT_EQ(lignes(".tim").size(), 10u);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, "Le réseaux de neurones ne peut fonctionner");
    EXPECT_EQ(messages_.shown[0].second, "Vous devez saisir plus de séances");
    EXPECT_EQ(f.txtDate2.texte(), "15/01/2001");

    f.txtDate2.set_texte("20/01/2001");
    EXPECT_TRUE(Creer_fichier_Dat(f));
    EXPECT_EQ(lignes(".dat").size(), 11u);
    // 16/01/2001 is the eleventh trading day counted from Tuesday 2 January.
    EXPECT_EQ(f.txtDate2.texte(), "16/01/2001");  // moved to the newest quoted day
}

TEST_F(Builder, RefusedInputShowsItsMessageAndWritesNothing) {
    jours_simples(20);
    struct Cas {
        std::string code_graph, debut, fin, ligne1, ligne2;
        ControleFiche focus;
        bool debut_vide, fin_vide;
    };
    // Each case lists the code, the dates, both message lines, where the focus ends up, and which
    // date fields are emptied.
    const Cas cas[] = {
        {"", "01/01/2001", "31/12/2001", "Impossible vous devez saisir", "une action", ControleFiche::txtCodeSicovam,
         false, false},
        {"13000", "1/01/2001", "31/12/2001", "Format de date", "incorrect", ControleFiche::txtCodeSicovam, false,
         false},
        {"13000", "31/12/2001", "01/01/2001", "Attention date de fin ", "inférieur à date de début",
         ControleFiche::txtdate1, true, false},
        {"13000", "01/01/2001", "01/01/2001", "Attention date de fin ", "inférieur à date de début",
         ControleFiche::txtdate1, true, false},
        {"13000", "00/01/2001", "31/12/2001", "La date n'est pas correct", "", ControleFiche::txtdate1, true, false},
        {"13000", "01/01/2001", "31/02/2001", "La date n'est pas correct", "", ControleFiche::txtDate2, false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.debut + " " + c.fin);
        messages_.shown.clear();
        Fiche_IA& f = fiche();
        f.donne_focus(ControleFiche::txtCodeSicovam);
        f.txtCodeSicovamGraph.set_texte(c.code_graph);
        f.txtdate1.set_texte(c.debut);
        f.txtDate2.set_texte(c.fin);
        EXPECT_FALSE(Creer_fichier_Dat(f));
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].first, c.ligne1);
        EXPECT_EQ(messages_.shown[0].second, c.ligne2);
        EXPECT_EQ(f.focus(), c.focus);
        EXPECT_EQ(f.txtdate1.texte().empty(), c.debut_vide);
        EXPECT_EQ(f.txtDate2.texte().empty(), c.fin_vide);
        // No refusal may leave a closes file behind.
        EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
    }
}

// Neither a missing quote file nor a period with no quotes in it produces a message.
TEST_F(Builder, NoQuoteFileOrNoQuoteInThePeriodIsASilentRefusal) {
    Fiche_IA& f = fiche("01/01/2001", "31/12/2001");
    EXPECT_FALSE(Creer_fichier_Dat(f));  // no quote file at all
    jours_simples(20);
    f.txtdate1.set_texte("01/01/2005");
    f.txtDate2.set_texte("31/12/2005");
    EXPECT_FALSE(Creer_fichier_Dat(f));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(ia(".dat")));
}

TEST_F(Builder, CodeThatIsNotAFileNameIsRefused) {
    jours_simples(20);
    Fiche_IA& f = fiche();
    // Codes that would climb out of the folder, add a subfolder, or contain a space are each
    // refused with exactly one message.
    for (const std::string code : {"../13000", "13000/x", "..", "a b"}) {
        messages_.shown.clear();
        f.txtCodeSicovam.set_texte(code);
        f.txtCodeSicovamGraph.set_texte(code);
        EXPECT_FALSE(Creer_fichier_Dat(f)) << code;
        EXPECT_EQ(messages_.shown.size(), 1u) << code;
        EXPECT_EQ(renvoi_le_nombre_de_cours_dans_fichier(f), 0);
    }
    // A file named after "../13000" would land in the application folder above "ia", so its
    // absence is checked.
    EXPECT_FALSE(std::filesystem::exists(app() / "13000.dat"));
}

TEST_F(Builder, CountCutBackAndAppend) {
    jours_simples(130);
    Fiche_IA& f = fiche("01/01/2001", "31/12/2001");
    ASSERT_TRUE(Creer_fichier_Dat(f));
    EXPECT_EQ(renvoi_le_nombre_de_cours_dans_fichier(f), 130);
    EXPECT_EQ(f.txtNombreJour.texte(), "130");

    // Without a model there is nothing to cut back to.
    EXPECT_FALSE(Purge_le_fichier_dat(f));

    // Append a forecast read from the run's fields and its scores.
    f.set_txtCoursPrev("140.456");
    // The scores are taken from the progress caption: the text between "Résultat :" and "Erreur"
    // becomes the result, and the text after "Erreur :" becomes the error.
    f.LblAvancement.set_texte("1 / 3  Avancement : 100%  Résultat : 85.00%  Erreur : 0.0123");
    ASSERT_TRUE(Rajoute_cours_dans_fichier_dat(f));
    EXPECT_EQ(lignes(".dat").size(), 131u);
    // The file stores the forecast rounded to the cent, while the window field keeps it exactly as
    // typed.
    EXPECT_EQ(lignes(".dat").back(), "140.46");
    EXPECT_EQ(f.txtValeurpredite.texte(), "140.456");
    EXPECT_EQ(f.txtNbreCour.texte(), "131");
    EXPECT_EQ(f.txtResultat.texte(), " 85.00%  ");
    EXPECT_EQ(f.txtErreur.texte(), "0.0123");

    // A run that drew no forecast appends nothing.
    f.set_txtCoursPrev("");
    EXPECT_FALSE(Rajoute_cours_dans_fichier_dat(f));
    EXPECT_EQ(lignes(".dat").size(), 131u);
    f.set_txtCoursPrev("140.456");

    // A caption without "Erreur" leaves the scores alone.
    f.LblAvancement.set_texte("Résultat : 1%");
    ASSERT_TRUE(Rajoute_cours_dans_fichier_dat(f));
    EXPECT_EQ(f.txtResultat.texte(), " 85.00%  ");

    // With a model and its parameter file the cut keeps the recorded period.
    ecrit(".app", {"weights"});
    // The count is padded with spaces to show that it is trimmed; 130 matches the closes that the
    // model was trained on.
    ecrit(".vlm", {" 130 ", "02/01/2001", "10/07/2001", "15", "70", "15", "0", "0", "1"});
    ASSERT_TRUE(Purge_le_fichier_dat(f));
    EXPECT_EQ(lignes(".dat").size(), 130u);
    // The close removed is the appended forecast, which leaves 139 (that is, 10 + 129) last.
    EXPECT_EQ(lignes(".dat").back(), "139");
    EXPECT_EQ(f.txtNombreJour.texte(), "130");
    EXPECT_EQ(f.txtNbreCour.texte(), "130");
}

TEST_F(Builder, ALearningFileAboveTheSizeBoundIsReportedAndNeverRewritten) {
    // Sparse: no disk space taken, yet above the bound of files read whole.
    ecrit(".dat", {"1"});
    // resize_file extends the one-line file past the size bound; the filesystem may store it
    // sparsely.
    std::filesystem::resize_file(ia(".dat"), base::kTailleMaxFichierLu + 1);
    ecrit_poids();
    ecrit(".vlm", {"120", "02/01/2001", "10/07/2001", "15", "70", "15", "0", "0", "1"});
    Fiche_IA& f = fiche();
    // Counting reads the whole file, so it reports the size error in a box and counts 0.
    EXPECT_EQ(renvoi_le_nombre_de_cours_dans_fichier(f), 0);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].title, "Fonction : lit_lignes");
    EXPECT_NE(messages_.boxes[0].text.find("Fichier trop volumineux"), std::string::npos);
    // The cut and the append would rewrite it from nothing: both refuse.
    EXPECT_FALSE(Purge_le_fichier_dat(f));
    f.set_txtCoursPrev("12.5");
    EXPECT_FALSE(Rajoute_cours_dans_fichier_dat(f));
    // The unchanged size shows that neither call truncated or rewrote the file.
    EXPECT_EQ(std::filesystem::file_size(ia(".dat")), base::kTailleMaxFichierLu + 1);
}

TEST_F(Builder, CutBackNeverEmptiesTheFileOnADamagedCount) {
    ecrit(".dat", {"1", "2", "3"});
    ecrit(".app", {"weights"});
    Fiche_IA& f = fiche();
    // A count that is not a number leaves the file untouched rather than cutting it to nothing.
    ecrit(".vlm", {"abc"});
    EXPECT_FALSE(Purge_le_fichier_dat(f));
    EXPECT_EQ(lignes(".dat").size(), 3u);
    // A weights file without its parameter file: treated as no model.
    std::filesystem::remove(ia(".vlm"));
    EXPECT_FALSE(Purge_le_fichier_dat(f));
    EXPECT_EQ(lignes(".dat").size(), 3u);
}

TEST_F(Builder, ShowLastValueRestoresTheStoredSettings) {
    ecrit(".dat", {"10", "11", "12.5"});
    // The line layout is the day count, the two dates, neurons, minimum result rate, tolerance,
    // two lines not read here, and then the input neurons.
    ecrit(".vlm", {"3", "02/01/2001", "04/01/2001", "20", "60", "10", "x", "y", "2"});
    Fiche_IA& f = fiche();
    // Counting comes first so that the last close is known when the value is shown.
    renvoi_le_nombre_de_cours_dans_fichier(f);
    Affiche_dernier_cour(f);
    EXPECT_EQ(f.txtdate1.texte(), "02/01/2001");
    EXPECT_EQ(f.txtDate2.texte(), "04/01/2001");
    EXPECT_EQ(f.txtNbrNeurones.texte(), "20");
    EXPECT_EQ(f.txtTauxresultatMin.texte(), "60");
    EXPECT_EQ(f.txtToleranceErr.texte(), "10");
    EXPECT_EQ(f.txtNbrNeuronesEntree.texte(), "2");
    EXPECT_EQ(f.txtResultat.texte(), "0");  // lines 7 and 8 are not read here
    EXPECT_EQ(f.txtDernierCours.texte(), "12.5");
}

TEST_F(Builder, DistributionModeWritesTheScrambledCopyOnly) {
    jours_simples(15);
    // In distribution mode only the scrambled .nro copy is written, and .nr1 must stay absent.
    base::reglages_processus().sModeDiffusion = "oui";
    ASSERT_TRUE(Creer_fichier_Dat(fiche()));
    std::string clair;
    std::string crypte;
    ASSERT_TRUE(lit_fichier(ia(".nro"), crypte));
    ASSERT_TRUE(decrypte_octets(crypte, kCleDonnees, clair));
    std::vector<std::string> attendu = lignes(".dat");
    for (const auto& d : lignes(".tim")) attendu.push_back(d);
    // The copy decrypts to the closes followed by the dates, one per line, joined with CRLF.
    EXPECT_EQ(clair, joint_lignes_crlf(attendu));
    EXPECT_FALSE(std::filesystem::exists(ia(".nr1")));
}

}  // namespace
}  // namespace kestrane::forecast
