#include "forecast/forecasts_view.h"

#include <gtest/gtest.h>

#include "forecast_fixture.h"

namespace kestrane::forecast {
namespace {

using testing::ForecastFixture;

class ForecastsView : public ForecastFixture {
protected:
    // n real closes ending on `dernier_jour`, then the given forecasts.
    void stocke(const std::vector<std::string>& dates, const std::vector<std::string>& cours) {
        ecrit(".vlm", {std::to_string(dates.size()), "a", "b", "15", "70", "15", "0", "0", "1"});
        ecrit(".tim", dates);
        ecrit(".dat", cours);
    }
    std::vector<std::string> captions() {
        std::vector<std::string> c;
        for (const auto& label : fiche().CoursPrevision) c.push_back(label.texte());
        return c;
    }
};

TEST_F(ForecastsView, NoParameterFileShowsAnEmptyView) {
    Fiche_IA& f = fiche();
    f.set_Grid1({LigneGrille{"x", "", "", "", ""}});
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

TEST_F(ForecastsView, RowsNewestFirstWithChangesAndWeekdayDates) {
    // The last close is Friday 31 December 2004; five forecasts follow.
    stocke({"20041229", "20041230", "20041231"}, {"0", "10", "10", "10.5", "10.5", "9.45", "11", "10"});
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    const std::vector<LigneGrille> attendu = {
        {"07/01/2005", "", "", "10", "-9.09"},  {"06/01/2005", "", "", "11", "16.4"},
        {"05/01/2005", "", "", "9.45", "-10"},  {"04/01/2005", "", "", "10.5", "0"},
        {"03/01/2005", "", "", "10.5", "5"},     {"31/12/2004", "10", "0", "", ""},
        {"30/12/2004", "10", "0", "", ""},       {"29/12/2004", "0", "", "", ""},
    };
    EXPECT_EQ(f.Grid1(), attendu);
    // Summary from the last real close: 1 and 5 days, not 15 or 30.
    EXPECT_EQ(captions(), (std::vector<std::string>{"10.5", "5", "10", "0", "Aucune", "Aucune", "Aucune", "Aucune",
                                                    "10"}));
    EXPECT_TRUE(f.ImVariation2.visible());
    EXPECT_EQ(std::filesystem::path(f.ImVariation2.texte()), app() / "mod" / "haut.bmp");
    EXPECT_FALSE(f.ImVariation3.visible());
    EXPECT_TRUE(f.Prevision_de_courbe());
}

TEST_F(ForecastsView, ThirtyForecastsFillEveryHorizonAndBothTrends) {
    std::vector<std::string> cours = {"100"};
    for (int i = 1; i <= 30; ++i) cours.push_back(std::to_string(100 - i));
    stocke({"20050107"}, cours);  // a Friday
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    ASSERT_EQ(f.Grid1().size(), 31u);
    EXPECT_EQ(f.Grid1()[29][0], "10/01/2005");  // the first forecast: Monday
    EXPECT_EQ(f.Grid1()[0][0], "18/02/2005");   // six weeks of weekdays later
    EXPECT_EQ(captions(), (std::vector<std::string>{"99", "-1", "95", "-5", "85", "-15", "70", "-30", "100"}));
    EXPECT_EQ(std::filesystem::path(f.ImVariation2.texte()), app() / "mod" / "bas.bmp");
    EXPECT_EQ(std::filesystem::path(f.ImVariation3.texte()), app() / "mod" / "bas.bmp");
}

TEST_F(ForecastsView, FilesShorterThanTheRecordedCountShowWhatTheyHold) {
    stocke({"20050103", "20050104"}, {"5"});
    ecrit(".vlm", {"120"});
    LabelongletB_Click(fiche());
    ASSERT_EQ(fiche().Grid1().size(), 1u);
    EXPECT_EQ(fiche().Grid1()[0][0], "03/01/2005");
    EXPECT_EQ(fiche().CoursPrevision[8].texte(), "5");
}

TEST_F(ForecastsView, DamagedDatesShowNoDateAndAreReported) {
    // Lines that are no yyyymmdd date: a number no integer holds, not a
    // number, a day that does not exist.
    stocke({"20041229", "1e300", "nan", "20040231", "20041231"}, {"10", "11", "12", "13", "14", "15"});
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    ASSERT_EQ(f.Grid1().size(), 6u);
    EXPECT_EQ(f.Grid1()[0][0], "03/01/2005");  // the forecast follows the last good day
    EXPECT_EQ(f.Grid1()[1][0], "31/12/2004");
    for (std::size_t r = 2; r <= 4; ++r) EXPECT_EQ(f.Grid1()[r][0], "") << r;
    EXPECT_EQ(f.Grid1()[5][0], "29/12/2004");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].first, "Fichier des dates endommagé");
    EXPECT_EQ(messages_.shown[0].second, "13000.tim");
}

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
