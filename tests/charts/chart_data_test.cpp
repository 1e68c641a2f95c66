/*
 * Checks prepare_affichage and Calcul_Click, which read a stock's quotes, learning lines, dates
 * and volumes through a SourceDonneesGraphique and fill the chart's day and indicator series.
 * SourceMemoire serves fixed data from memory and records what it is asked for. SourceFichiers is
 * tested against real files written in a temporary application folder. The tests cover the input
 * checks with their messages, how the real-day count R and the learning-line count L are set, the
 * change, date and volume series, the second graph, the recorded drawing calls and the parsing of
 * setting texts.
 */
#include "charts/chart_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forecast/model_check.h"
#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/number_text.h"
#include "charts/chart_colours.h"

namespace kestrane::charts {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;
using testing::RecordingMessageService;

// Data of one stock held in memory.
class SourceMemoire : public SourceDonneesGraphique {
public:
    // What seances returns; reset it to act as a stock with no quote file.
    std::optional<SeancesPeriode> periode;
    // What lignes_apprentissage returns; reset it to act as a stock with no learning file.
    std::optional<std::vector<std::string>> lignes;
    std::vector<double> dates_fichier;
    std::vector<double> volumes_jours;  // one per day of the dates file
    std::vector<double> dates_volumes;  // the days whose volumes were asked for
    // The code given to the last seances call, so a test can see which stock was counted.
    std::string code_compte;

    std::optional<SeancesPeriode> seances(std::string_view code, long, long) override {
        code_compte = std::string(code);
        return periode;
    }
    std::optional<std::vector<std::string>> lignes_apprentissage(std::string_view) override { return lignes; }
    std::vector<double> dates(std::string_view) override { return dates_fichier; }
    // Keeps the dates it was given, so a test can check they came from dates().
    std::vector<double> volumes(std::string_view, const std::vector<double>& dates) override {
        dates_volumes = dates;
        return volumes_jours;
    }
};

// Holds one chart's inputs, settings, series, data source and message recorder. The constructor
// sets a valid stock code and a 2003 date range, so each test changes only what it checks.
struct Affichage {
    AffichageEntrees entrees;
    ChartSettings reglages;
    std::unique_ptr<DaySeries> jours = std::make_unique<DaySeries>();
    std::unique_ptr<IndicatorSeries> indicateurs = std::make_unique<IndicatorSeries>();
    SourceMemoire source;
    RecordingMessageService messages;

    Affichage() {
        entrees.Prevision_de_courbe = true;
        entrees.txtCodeSicovamGraph = "13000";
        entrees.TxtCodeSicovam = "13000";
        entrees.txtdate1 = "02/01/2003";
        entrees.txtDate2 = "31/12/2003";
    }
    // R days in the period, L lines in the learning file (closes 50, 51, ...).
    void donnees(int r, int l) {
        // SeancesPeriode{r} gives r real days, each with a volume of 1000. The dates count up from
        // 20030102 and are appended, so donnees is meant to be called once per object.
        source.periode = SeancesPeriode{r};
        source.volumes_jours.assign(static_cast<std::size_t>(r), 1000);
        std::vector<std::string> lignes;
        // The lines run 50, 50.25 and so on up to 53, then start again, since i % 13 cycles from 0
        // to 12.
        for (int i = 0; i < l; ++i) lignes.push_back(base::texte_nombre(50 + (i % 13) * 0.25));
        source.lignes = lignes;
        for (int i = 0; i < r; ++i) source.dates_fichier.push_back(20030102 + i);
    }
    AffichageResultat prepare() { return prepare_affichage(entrees, reglages, *jours, *indicateurs, source, messages); }
};

// Each row changes one input of a valid setup and expects prepare to refuse. A row also gives the
// two-line message expected, if any, and which date box, if any, must be cleared. Switching the
// model off or removing the quote file refuses without a message.
TEST(ChartData, ChecksAndTheirMessages) {
    struct Cas {
        std::string nom;
        std::function<void(Affichage&)> change;
        std::vector<std::string> message;  // empty: no message
        BoiteDate a_vider;
    };
    const std::vector<Cas> cas = {
        {"no model", [](Affichage& a) { a.entrees.Prevision_de_courbe = false; }, {}, BoiteDate::Aucune},
        {"no stock",
         [](Affichage& a) { a.entrees.txtCodeSicovamGraph = "  "; },
         {"Impossible vous devez saisir", "une action"},
         BoiteDate::Aucune},
        {"short date",
         [](Affichage& a) { a.entrees.txtDate2 = "1/1/2003"; },
         {"Format de date", "incorrect"},
         BoiteDate::Aucune},
        {"end before start",
         [](Affichage& a) { a.entrees.txtDate2 = "01/01/2003"; },
         {"Attention date de fin ", "inférieur à date de début"},
         BoiteDate::txtdate1},
        {"day 00 skips the order test",
         [](Affichage& a) { a.entrees.txtdate1 = "00/01/2004"; },
         {"La date n'est pas correct", ""},
         BoiteDate::txtdate1},
        {"end not a date",
         [](Affichage& a) { a.entrees.txtDate2 = "31/02/2004"; },
         {"La date n'est pas correct", ""},
         BoiteDate::txtDate2},
        {"no quote file", [](Affichage& a) { a.source.periode.reset(); }, {}, BoiteDate::Aucune},
    };
    for (const auto& c : cas) {
        Affichage a;
        // Ten days and ten lines make every other input valid, so only the row's change can cause
        // the refusal.
        a.donnees(10, 10);
        c.change(a);
        const auto r = a.prepare();
        EXPECT_FALSE(r.pret) << c.nom;
        EXPECT_EQ(r.a_vider, c.a_vider) << c.nom;
        if (c.message.empty()) {
            EXPECT_TRUE(a.messages.shown.empty()) << c.nom;
        } else {
            // If the count differs, ASSERT ends the whole test, so shown[0] is never read from an
            // empty list.
            ASSERT_EQ(a.messages.shown.size(), 1u) << c.nom;
            EXPECT_EQ(a.messages.shown[0].first, c.message[0]) << c.nom;
            EXPECT_EQ(a.messages.shown[0].second, c.message[1]) << c.nom;
        }
    }
}

TEST(ChartData, RealAndForecastDays) {
    struct Cas {
        int r, l;
        std::string horizon;
        int r_final;
        double moyenne1;
    };
    // L always comes from the learning file, and R is the period's day count capped at L.
    // txtmoyenne1 is L minus the horizon: 251 - 1 = 250, 250 - 5 = 245 and 250 - 1 = 249.
    const std::vector<Cas> cas = {
        {250, 251, "1", 250, 250},  // one forecast after the period
        {250, 250, "5", 250, 245},  // the last horizon inside the file
        {260, 250, "1", 250, 249},  // more quotes than lines: R = L
    };
    for (const auto& c : cas) {
        Affichage a;
        a.donnees(c.r, c.l);
        a.entrees.txtNbrejourPeriode = c.horizon;
        const auto r = a.prepare();
        ASSERT_TRUE(r.pret);
        EXPECT_EQ(r.L, c.l);
        EXPECT_EQ(r.R, c.r_final);
        EXPECT_EQ(a.reglages.txtmoyenne1, c.moyenne1);
        EXPECT_EQ(a.reglages.txtNbrecourbes, 2);
        // The last learning line must appear on day L of the forecast series and of every price
        // series.
        const double derniere = base::valeur_nombre(a.source.lignes->back());
        for (const Serie* s : {&a.jours->Serie_prevision, &a.jours->Serie_dernier, &a.jours->Serie_haut,
                               &a.jours->Serie_bas, &a.jours->Serie_premier}) {
            EXPECT_EQ((*s)[c.l], derniere);
        }
    }
}

TEST(ChartData, OneForecastDrawsASingleForecastSegment) {
    // One more line than real days gives one forecast day. The frame therefore spans 251 days, and
    // exactly one line is drawn in the second-curve colour.
    Affichage a;
    a.donnees(250, 251);
    RecordingCanvas graph, echelle;
    const base::ParametresAffichage couleurs = couleurs_par_defaut();
    const auto cadre =
        Calcul_Click(a.entrees, a.reglages, *a.jours, *a.indicateurs, a.source, a.messages, {graph, echelle}, couleurs);
    ASSERT_TRUE(cadre.has_value());
    EXPECT_EQ(cadre->jours, 251);
    std::size_t segments = 0;
    for (const auto& c : graph.calls) segments += c.kind == DrawCall::Kind::Line && c.colour == couleurs.ColCourbe2;
    EXPECT_EQ(segments, 1u);

    // Pressing again gives the same chart.
    RecordingCanvas graph2, echelle2;
    Calcul_Click(a.entrees, a.reglages, *a.jours, *a.indicateurs, a.source, a.messages, {graph2, echelle2}, couleurs);
    ASSERT_EQ(graph2.calls.size(), graph.calls.size());
    for (std::size_t k = 0; k < graph.calls.size(); ++k) {
        EXPECT_EQ(graph2.calls[k].x1, graph.calls[k].x1);
        EXPECT_EQ(graph2.calls[k].y2, graph.calls[k].y2);
    }
}

// The daily change is the percent change from the previous learning line: 20 to 25 is +25 and 25
// to 20 is -20. Volumes are asked for on the days of the dates file and land by day in the second
// graph.
TEST(ChartData, DailyChangeDatesAndVolume) {
    Affichage a;
    a.donnees(3, 4);
    a.source.lignes = std::vector<std::string>{"20", "25", "20", "21"};
    a.source.volumes_jours = {100, 200, 300};
    a.source.dates_fichier = {20030102, 20030103, 20030106};
    ASSERT_TRUE(a.prepare().pret);
    EXPECT_EQ(a.source.dates_volumes, a.source.dates_fichier);
    EXPECT_DOUBLE_EQ(a.jours->Serie_variation[2], 25);
    EXPECT_DOUBLE_EQ(a.jours->Serie_variation[3], -20);
    EXPECT_DOUBLE_EQ(a.jours->Serie_dates[3], 20030106);
    EXPECT_EQ(a.jours->Serie_dates[4], 0);  // the forecast day has no date
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(a.jours->Serie_graphe2_a[i], 100.0 * i);
}

TEST(ChartData, NoLearningFileGivesAnEmptyChartWithOneCurve) {
    // Without a learning file, prepare still succeeds with L = 0 and only one curve.
    Affichage a;
    a.donnees(20, 0);
    a.source.lignes.reset();
    const auto r = a.prepare();
    EXPECT_TRUE(r.pret);
    EXPECT_EQ(r.L, 0);
    EXPECT_EQ(a.reglages.txtNbrecourbes, 1);
}

TEST(ChartData, TooFewDaysAreDrawnEmptyWithAMessage) {
    // With zero or one day, Calcul_Click still returns a frame of that many days but shows one
    // message; for zero days the learning file is also removed.
    for (int l : {0, 1}) {
        Affichage a;
        a.donnees(l, l);
        if (l == 0) a.source.lignes.reset();
        RecordingCanvas graph, echelle, graphe2, echelle2, dates;
        const base::ParametresAffichage couleurs = couleurs_par_defaut();
        // The second graph, its scale and the dates are optional canvases passed by pointer,
        // unlike the main graph and its scale.
        const auto cadre = Calcul_Click(a.entrees, a.reglages, *a.jours, *a.indicateurs, a.source, a.messages,
                                        {graph, echelle, &graphe2, &echelle2, &dates}, couleurs);
        ASSERT_TRUE(cadre.has_value()) << l;
        EXPECT_EQ(cadre->jours, l);
        ASSERT_EQ(a.messages.shown.size(), 1u) << l;
        EXPECT_EQ(a.messages.shown[0].first, "Pas assez de cours");
        EXPECT_EQ(a.messages.shown[0].second, "pour tracer le graphique");
    }
}

TEST(ChartData, SecondGraphFromTheChosenIndicator) {
    // Choosing the stochastic indicator copies %K and %D into the two second-graph series day by
    // day. Day 60 must be non-zero, so a copy of zeros cannot pass.
    Affichage a;
    a.donnees(60, 60);
    a.reglages.txtGraph1 = Graphe2::Stochastiques;
    ASSERT_TRUE(a.prepare().pret);
    for (int i = 1; i <= 60; ++i) {
        EXPECT_EQ(a.jours->Serie_graphe2_a[i], a.indicateurs->Serie_stochK[i]);
        EXPECT_EQ(a.jours->Serie_graphe2_b[i], a.indicateurs->Serie_stochD[i]);
    }
    EXPECT_NE(a.jours->Serie_graphe2_a[60], 0);
}

TEST(ChartData, CountsTheChosenStockAndRefusesUnsafeCodes) {
    // Quotes are counted for TxtCodeSicovam after trimming, not for the graph code. A code holding
    // "../" is refused with one message.
    Affichage a;
    a.donnees(10, 10);
    a.entrees.txtCodeSicovamGraph = "OTHER";
    a.entrees.TxtCodeSicovam = " 13000 ";
    ASSERT_TRUE(a.prepare().pret);
    EXPECT_EQ(a.source.code_compte, "13000");

    Affichage b;
    b.donnees(10, 10);
    b.entrees.TxtCodeSicovam = "../13000";
    EXPECT_FALSE(b.prepare().pret);
    EXPECT_EQ(b.messages.shown.size(), 1u);
}

TEST(ChartData, SettingChecksAndTheValueUsed) {
    // The value is the one the check read: a decimal comma once gave a period
    // of 0 to the tool, which read the text with a point only.
    struct Cas {
        std::string texte;
        NatureReglage nature;
        std::optional<double> valeur;
    };
    // verifie_reglage and valeur_reglage must agree: a text passes the check exactly when it
    // yields a value. Periods accept either separator and are rounded to whole numbers, so "0,6"
    // gives 1 and "2.5" gives 3. Cell sizes keep fractions, and exponent text fails.
    const std::vector<Cas> cas = {
        {"14", NatureReglage::Periode, 14},      {" 9 ", NatureReglage::Periode, 9},
        {"0", NatureReglage::Periode, {}},       {"-3", NatureReglage::Periode, {}},
        {"", NatureReglage::Periode, {}},        {"abc", NatureReglage::Periode, {}},
        {"0.4", NatureReglage::Periode, {}},     {"1000", NatureReglage::Periode, {}},
        {"0,6", NatureReglage::Periode, 1},      {"2.5", NatureReglage::Periode, 3},
        {"1 2", NatureReglage::Periode, {}},     {"2", NatureReglage::TailleCase, 2},
        {"0,5", NatureReglage::TailleCase, 0.5}, {"0", NatureReglage::TailleCase, {}},
        {"1e3", NatureReglage::TailleCase, {}},  {"3", NatureReglage::Retournement, 3},
        {"0", NatureReglage::Retournement, {}},  {"1,4", NatureReglage::Retournement, 1},
    };
    for (const auto& c : cas) {
        const auto message = verifie_reglage(c.texte, c.nature);
        EXPECT_EQ(!message.has_value(), c.valeur.has_value()) << "'" << c.texte << "'";
        EXPECT_EQ(valeur_reglage(c.texte, c.nature), c.valeur) << "'" << c.texte << "'";
        if (message) {
            // A refusal must fill both message lines.
            EXPECT_FALSE(message->ligne1.empty());
            EXPECT_FALSE(message->ligne2.empty());
        }
    }
}

// The files of a stock in a temporary application folder.
class DossierApplication {
public:
    // Creates the ctns folder for quote files and the ia folder for learning, dates and model
    // files under the temporary path.
    DossierApplication() : chemin_(temporaire_.path()) {
        std::filesystem::create_directories(chemin_ / "ctns");
        std::filesystem::create_directories(chemin_ / "ia");
    }
    const std::filesystem::path& chemin() const { return chemin_; }
    void ecrit(const std::string& nom, const std::string& texte) const {
        // Binary mode keeps the "\r\n" line ends exactly as written.
        std::ofstream(chemin_ / "ia" / nom, std::ios::binary) << texte;
    }
    void ecrit_cotations(const std::string& code, const std::vector<quotes::Cotation>& cotations) const {
        const auto base = chemin_ / "ctns" / (code + ".cgd");
        // A failed ASSERT in this void helper ends only the helper, so the calling test goes on.
        ASSERT_TRUE(quotes::cree_modele_cotations(base).ok());
        ASSERT_TRUE(quotes::ecrit_cotations(base, cotations).ok());
    }

private:
    kestrane::testing::TempFolder temporaire_;
    std::filesystem::path chemin_;
};

TEST(ChartData, ReadsTheStockFiles) {
    DossierApplication dossier;
    const auto base = dossier.chemin() / "ctns" / "13000.cgd";
    ASSERT_TRUE(quotes::cree_modele_cotations(base).ok());
    std::vector<quotes::Cotation> cotations;
    // Four quote days with a division of 2 on the third day. Volumes come back doubled for that
    // day and every earlier one, giving 200, 200, 200 and 100.
    for (int j = 0; j < 4; ++j) {
        quotes::Cotation c;
        c.DateAMJ = 20030106 + j;
        c.DateJMA = base::texte_nombre(6 + j) + "/01/2003";
        c.dernierCours = c.PremierCours = c.PlusHaut = c.PlusBas = 20 + j;
        c.Volume = 100;
        c.Division = j == 2 ? 2 : 1;  // a split on the third day doubles it and older volumes
        cotations.push_back(c);
    }
    ASSERT_TRUE(quotes::ecrit_cotations(base, cotations).ok());
    // The last line has no line end and still counts, so the file has five lines, one more than
    // the four dates.
    dossier.ecrit("13000.dat", "20\r\n21\r\n22\r\n23\r\n23.5");
    dossier.ecrit("13000.tim", "20030106\r\n20030107\r\n20030108\r\n20030109\r\n");

    RecordingMessageService messages;
    SourceFichiers source(dossier.chemin(), messages);
    const auto seances = source.seances("13000", 20030101, 20031231);
    ASSERT_TRUE(seances.has_value());
    EXPECT_EQ(seances->nombre, 4);
    EXPECT_EQ(source.volumes("13000", source.dates("13000")), (std::vector<double>{200, 200, 200, 100}));
    EXPECT_EQ(source.lignes_apprentissage("13000")->size(), 5u);
    EXPECT_EQ(source.dates("13000").size(), 4u);

    // A model whose dates file was cut short draws nothing from its files.
    dossier.ecrit("13000.vlm", "4\r\n06/01/2003\r\n09/01/2003\r\n15\r\n70\r\n15\r\n0\r\n0\r\n1\r\n");
    EXPECT_EQ(source.lignes_apprentissage("13000")->size(), 5u);
    EXPECT_TRUE(messages.shown.empty());
    dossier.ecrit("13000.tim", "20030106\r\n20030107\r\n");
    // Once the dates file is cut to two days, the read fails and shows kFichiersEndommages once.
    EXPECT_FALSE(source.lignes_apprentissage("13000").has_value());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, forecast::kFichiersEndommages);
    // Cleared so the checks that follow start with no messages.
    messages.shown.clear();

    // Missing files, and an empty learning file that the probe removes.
    EXPECT_FALSE(source.seances("99999", 20030101, 20031231).has_value());
    // An empty learning file reads as none and is deleted, with no message or box.
    dossier.ecrit("77.dat", "");
    EXPECT_FALSE(source.lignes_apprentissage("77").has_value());
    EXPECT_FALSE(std::filesystem::exists(dossier.chemin() / "ia" / "77.dat"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(messages.boxes.empty());
}

// Builds a quote whose open, high, low and close are all equal. DateJMA is cut from the digits of
// amj, so amj must have eight digits; 19960603 gives "03/06/1996".
quotes::Cotation jour(std::int32_t amj, double cloture, std::int64_t volume, std::int32_t division = 1) {
    const std::string t = std::to_string(amj);
    quotes::Cotation c;
    c.DateAMJ = amj;
    c.DateJMA = t.substr(6, 2) + "/" + t.substr(4, 2) + "/" + t.substr(0, 4);
    c.dernierCours = c.PremierCours = c.PlusHaut = c.PlusBas = cloture;
    c.Volume = volume;
    c.Division = division;
    return c;
}

// A stock learned over 1995-2001, with divisions inside the learned period
// (3 in 1996, 2 in 1997, 2 in 2000) and one after it (5 in 2003). Whatever the
// period charted, day n of the second graph is the volume of the learned day
// n, multiplied by the factor that divided that day's close.
TEST(ChartData, VolumesFollowTheLearnedDaysWhateverThePeriodCharted) {
    DossierApplication dossier;
    dossier.ecrit_cotations("13000", {jour(19950103, 120, 2423132), jour(19960603, 150, 1000, 3),
                                      jour(19970602, 60, 1000, 2), jour(19980615, 35, 500), jour(20000605, 40, 100, 2),
                                      jour(20011231, 22, 700), jour(20030602, 30, 900, 5)});
    // Closes of the six learned days, divided by 12, 12, 4, 2, 2 and 1 (and
    // turned from francs before 1999), then one forecast.
    dossier.ecrit("13000.dat", "1.52\r\n1.91\r\n2.29\r\n2.67\r\n20\r\n22\r\n22.4\r\n");
    dossier.ecrit("13000.tim", "19950103\r\n19960603\r\n19970602\r\n19980615\r\n20000605\r\n20011231\r\n");

    struct Cas {
        std::string nom, du, au;
        int r;
        std::vector<double> volumes;  // days 1..R
    };
    // The factor is 3 * 2 * 2, the three divisions from 1996 onward inside the learned period. The
    // 2003 division falls after that period and is not applied.
    const double premier_jour = 2423132.0 * 12;  // 29,077,584
    // The other days follow the same rule: 1000 * 12 = 12000 in 1996, 1000 * 4 = 4000 in 1997, 500
    // * 2 = 1000 in 1998, 100 * 2 = 200 in 2000, 700 in 2001 and 0 for the forecast day.
    const std::vector<Cas> cas = {
        {"ends in 1998, before the 2000 division", "02/01/1995", "30/06/1998", 4, {premier_jour, 12000, 4000, 1000}},
        {"starts in 1997, after two divisions", "01/01/1997", "31/12/2001", 4, {premier_jour, 12000, 4000, 1000}},
        {"runs past the 2003 division", "02/01/1994", "31/12/2004", 7, {premier_jour, 12000, 4000, 1000, 200, 700, 0}},
    };
    for (const auto& c : cas) {
        RecordingMessageService messages;
        SourceFichiers source(dossier.chemin(), messages);
        AffichageEntrees e;
        e.Prevision_de_courbe = true;
        e.txtCodeSicovamGraph = e.TxtCodeSicovam = "13000";
        e.txtdate1 = c.du;
        e.txtDate2 = c.au;
        ChartSettings reglages;
        auto jours = std::make_unique<DaySeries>();
        auto indicateurs = std::make_unique<IndicatorSeries>();
        const auto r = prepare_affichage(e, reglages, *jours, *indicateurs, source, messages);
        ASSERT_TRUE(r.pret) << c.nom;
        EXPECT_EQ(r.L, 7) << c.nom;
        // ASSERT on R keeps the loop below within c.volumes, which holds exactly R values.
        ASSERT_EQ(r.R, c.r) << c.nom;
        for (int n = 1; n <= c.r; ++n) {
            EXPECT_DOUBLE_EQ(jours->Serie_volume[n], c.volumes[static_cast<std::size_t>(n - 1)])
                << c.nom << ", day " << n;
            EXPECT_DOUBLE_EQ(jours->Serie_graphe2_a[n], jours->Serie_volume[n]) << c.nom << ", day " << n;
        }
        EXPECT_TRUE(messages.shown.empty()) << c.nom;
        EXPECT_TRUE(messages.boxes.empty()) << c.nom;
    }
}

}  // namespace
}  // namespace kestrane::charts
