/*
 * Tests the forecasts tab of the forecasting window, driven by LabelongletB_Click over the stored
 * parameter (.vlm), dates (.tim) and closes (.dat) files. The fixture writes the three files
 * consistently: the first lines of closes are real days matched to the dates, and the lines after
 * them are forecasts dated on the following weekdays. The tests check the grid rows newest first,
 * the nine summary captions and the trend images. They also check that any disagreement between
 * the files blanks the view and raises exactly one damaged-files message naming the file at fault.
 */
#include "forecast/forecasts_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "forecast/model_check.h"
#include "forecast_fixture.h"
#include "base/date_text.h"

namespace kestrane::forecast {
namespace {

using testing::ForecastFixture;

// Each test gets a fresh window model from the fixture; the helpers below write its files and read
// back its summary captions.
class ForecastsView : public ForecastFixture {
protected:
    // The closes of the given days, then the forecasts; the period recorded
    // runs from the first day to the last.
    void stocke(const std::vector<std::string>& dates, const std::vector<std::string>& cours) {
        // The parameter file holds the day count, the first and last dates in day/month/year form,
        // then six settings lines, so the count always equals the number of dates given.
        ecrit(".vlm", {std::to_string(dates.size()), base::DateAMJ_vers_JMA(dates.front()),
                       base::DateAMJ_vers_JMA(dates.back()), "15", "70", "15", "0", "0", "1"});
        ecrit(".tim", dates);
        ecrit(".dat", cours);
    }
    std::vector<std::string> captions() {
        std::vector<std::string> c;
        // Reads the captions in label order; the tests expect nine of them, with "Aucune" marking
        // a horizon that has no figure.
        for (const auto& label : fiche().CoursPrevision) c.push_back(label.texte());
        return c;
    }
};

TEST_F(ForecastsView, NoParameterFileShowsAnEmptyView) {
    Fiche_IA& f = fiche();
    // A placeholder row proves that the click clears the grid rather than leaving stale rows
    // behind.
    f.set_Grid1({LigneGrille{"x", "", "", "", ""}});
    // A stale caption proves that every caption is reset, not only the ones that were set.
    f.CoursPrevision[8].set_texte("12");
    ecrit(".dat", {"1", "2"});
    ecrit(".tim", {"20010102", "20010103"});
    LabelongletB_Click(f);
    EXPECT_TRUE(f.Grid1().empty());
    EXPECT_EQ(captions(), std::vector<std::string>(9, "Aucune"));
    EXPECT_TRUE(f.PanneauB.visible());
    EXPECT_FALSE(f.PanneauA.visible());
    EXPECT_FALSE(f.PanneauC.visible());
    EXPECT_FALSE(f.Prevision_de_courbe());
}

// Three real closes (0, 10, 10) and five forecasts; each change is against the row below, e.g.
// 9.45 after 10.5 gives -10, and 11 after 9.45 gives 16.4.
TEST_F(ForecastsView, RowsNewestFirstWithChangesAndWeekdayDates) {
    // The last close is Friday 31 December 2004; five forecasts follow.
    stocke({"20041229", "20041230", "20041231"}, {"0", "10", "10", "10.5", "10.5", "9.45", "11", "10"});
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    const std::vector<LigneGrille> attendu = {
        {"07/01/2005", "", "", "10", "-9.09"}, {"06/01/2005", "", "", "11", "16.4"},
        {"05/01/2005", "", "", "9.45", "-10"}, {"04/01/2005", "", "", "10.5", "0"},
        {"03/01/2005", "", "", "10.5", "5"},   {"31/12/2004", "10", "0", "", ""},
        {"30/12/2004", "10", "0", "", ""},     {"29/12/2004", "0", "", "", ""},
    };
    // Real rows fill the close and change columns and forecast rows fill the other two; the change
    // from a close of 0 shows as "0", and the oldest row has none.
    EXPECT_EQ(f.Grid1(), attendu);
    // Summary from the last real close: 1 and 5 days, not 15 or 30.
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"10.5", "5", "10", "0", "Aucune", "Aucune", "Aucune", "Aucune", "10"}));
    EXPECT_TRUE(f.ImVariation2.visible());
    EXPECT_EQ(std::filesystem::path(f.ImVariation2.texte()), app() / "mod" / "haut.bmp");
    EXPECT_FALSE(f.ImVariation3.visible());
    EXPECT_TRUE(f.Prevision_de_courbe());
}

// One real close of 100 followed by thirty forecasts 99 down to 70, so every horizon has a figure.
TEST_F(ForecastsView, ThirtyForecastsFillEveryHorizonAndBothTrends) {
    std::vector<std::string> cours = {"100"};
    for (int i = 1; i <= 30; ++i) cours.push_back(std::to_string(100 - i));
    stocke({"20050107"}, cours);  // a Friday
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    ASSERT_EQ(f.Grid1().size(), 31u);
    // Row 30 is the real close, so row 29 is the first forecast, which skips the weekend after
    // Friday 07/01.
    EXPECT_EQ(f.Grid1()[29][0], "10/01/2005");  // the first forecast: Monday
    EXPECT_EQ(f.Grid1()[0][0], "18/02/2005");   // six weeks of weekdays later
    // The changes are against the real close 100: day 1 gives 99 (-1%), day 5 gives 95, day 15
    // gives 85 and day 30 gives 70 (-30%).
    EXPECT_EQ(captions(), (std::vector<std::string>{"99", "-1", "95", "-5", "85", "-15", "70", "-30", "100"}));
    EXPECT_EQ(std::filesystem::path(f.ImVariation2.texte()), app() / "mod" / "bas.bmp");
    EXPECT_EQ(std::filesystem::path(f.ImVariation3.texte()), app() / "mod" / "bas.bmp");
}

// A dates file cut short used to shift the closes under made-up dates, a cut
// learning file to show no forecast and the wrong last close, a garbage dates
// file to show every figure anyway. Files that disagree show no figure.
TEST_F(ForecastsView, FilesThatDisagreeShowNoFigureAndAreReported) {
    // Five dates and seven closes: five real days plus two forecasts, the set that shows correctly
    // at the end.
    const std::vector<std::string> dates = {"20041227", "20041228", "20041229", "20041230", "20041231"};
    const std::vector<std::string> cours = {"10", "11", "12", "13", "14", "15", "16"};
    struct Cas {
        const char* nom;
        const char* fichier;
        // Damages exactly one file after the whole set has been written.
        std::function<void()> abime;
    };
    const Cas cas[] = {
        {"dates file cut short", "13000.tim",
         [&] {
             ecrit(".tim", {dates.begin(), dates.begin() + 3});
         }},
        {"a line of the dates file cut in the middle", "13000.tim",
         [&] {
             ecrit(".tim", {"20041227", "20041228", "20041229", "20041230", "2004"});
         }},
        {"dates that are no dates", "13000.tim",
         [&] {
             ecrit(".tim", {"20041227", "1e300", "nan", "20040231", "20041231"});
         }},
        {"dates out of order", "13000.tim",
         [&] {
             ecrit(".tim", {"20041227", "20041229", "20041228", "20041230", "20041231"});
         }},
        {"dates outside the recorded period", "13000.tim",
         [&] {
             ecrit(".tim", {"20041220", "20041221", "20041222", "20041223", "20041224"});
         }},
        {"learning file cut short", "13000.dat",
         [&] {
             ecrit(".dat", {"10", "11", "12"});
         }},
        {"a close that is no number", "13000.dat",
         [&] {
             ecrit(".dat", {"10", "11", "x", "13", "14", "15"});
         }},
        {"a count that is no number", "13000.vlm",
         [&] {
             ecrit(".vlm", {"cinq", "27/12/2004", "31/12/2004", "15", "70", "15", "0", "0", "1"});
         }},
        {"a count of more days than the dates", "13000.tim",
         [&] {
             // The parameter file is the one changed here, yet the report names the dates file,
             // since that is the file the count disagrees with.
             ecrit(".vlm", {"6", "27/12/2004", "31/12/2004", "15", "70", "15", "0", "0", "1"});
         }},
    };
    // Each case rewrites the whole set first, so no damage carries over from the case before.
    for (const Cas& c : cas) {
        stocke(dates, cours);
        c.abime();
        messages_.shown.clear();
        Fiche_IA& f = fiche();
        f.set_Grid1({LigneGrille{"x", "", "", "", ""}});
        LabelongletB_Click(f);
        EXPECT_TRUE(f.Grid1().empty()) << c.nom;
        EXPECT_EQ(captions(), std::vector<std::string>(9, "Aucune")) << c.nom;
        EXPECT_FALSE(f.ImVariation2.visible()) << c.nom;
        ASSERT_EQ(messages_.shown.size(), 1u) << c.nom;
        EXPECT_EQ(messages_.shown[0].first, kFichiersEndommages) << c.nom;
        // rfind with position 0 tests that the message's second line starts with the damaged
        // file's name.
        EXPECT_EQ(messages_.shown[0].second.rfind(c.fichier, 0), 0u) << c.nom << ": " << messages_.shown[0].second;
    }

    // Whole files again: the view shows them.
    stocke(dates, cours);
    messages_.shown.clear();
    LabelongletB_Click(fiche());
    // With consistent files, the grid has one row per line of closes, real or forecast.
    EXPECT_EQ(fiche().Grid1().size(), cours.size());
    EXPECT_TRUE(messages_.shown.empty());
}

// Tab C copies the share name into its text field; tab A and tab C each hide the other's panel.
TEST_F(ForecastsView, OtherTabsShowTheirPanel) {
    Fiche_IA& f = fiche();
    f.lblNomAction.set_texte("ACME");
    LabelongletC_Click(f);
    EXPECT_EQ(f.txtNomAction.texte(), "ACME");
    EXPECT_TRUE(f.PanneauC.visible());
    EXPECT_FALSE(f.PanneauA.visible());
    LabelongletA_Click(f);
    EXPECT_TRUE(f.PanneauA.visible());
    EXPECT_FALSE(f.PanneauC.visible());
}

}  // namespace
}  // namespace kestrane::forecast
