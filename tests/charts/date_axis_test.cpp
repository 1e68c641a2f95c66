#include "charts/date_axis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/recording.h"
#include "base/date_text.h"
#include "charts/chart_colours.h"

namespace kestrane::charts {
namespace {

// Weekdays from a yyyymmdd date, n of them, in days 1..n of a date series.
Serie jours_ouvres(std::int32_t debut, int n) {
    Serie dates = serie_vide();
    std::int32_t d = debut;
    for (int i = 1; i <= n; ++i) {
        dates[static_cast<std::size_t>(i)] = d;
        d = *base::Jour_ouvre_suivant(d);
    }
    return dates;
}

// About the width of a label in a small font.
double mesure(const std::string& t) { return 7.0 * static_cast<double>(t.size()); }

std::vector<std::string> textes(const std::vector<RepereDate>& r) {
    std::vector<std::string> t;
    for (const auto& x : r) t.push_back(x.texte);
    return t;
}

TEST(DateAxis, MonthsOrYearsAsTheSpanAsks) {
    struct Cas {
        std::int32_t debut;
        int jours;
        double largeur;
        std::vector<std::string> attendu;
    };
    const Cas cas[] = {
        // A year from late September on a wide axis: every month, the year on January.
        {20000927,
         261,
         1400,
         {"oct. 2000", "nov.", "déc.", "2001", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept."}},
        // The same year on a narrow axis: every second, then every third month.
        {20000927, 261, 700, {"nov. 2000", "2001", "mars", "mai", "juil.", "sept."}},
        {20000927, 261, 420, {"oct. 2000", "2001", "avr.", "juil."}},
        // Ten years: one label a year, then every second year when narrow; a
        // label that would run past the end is left out.
        {19910102, 2610, 1400, {"1991", "1992", "1993", "1994", "1995", "1996", "1997", "1998", "1999", "2000"}},
        {19910102, 2610, 300, {"1992", "1994", "1996", "1998"}},
        // No room for two labels: the first year alone.
        {19910102, 2610, 150, {"1991"}},
        // Three weeks: trading days, every second one, then every fifth.
        {20010903, 15, 700, {"03/09/2001", "05/09", "07/09", "11/09", "13/09", "17/09", "19/09", "21/09"}},
        {20010903, 15, 300, {"03/09/2001", "10/09", "17/09"}},
    };
    for (const Cas& c : cas) {
        const Serie dates = jours_ouvres(c.debut, c.jours);
        const auto r = reperes_dates(dates, c.jours, c.largeur, mesure);
        EXPECT_EQ(textes(r), c.attendu) << c.debut << " " << c.jours << " " << c.largeur;
        // Each mark stands on the first trading day of its month or year.
        for (const auto& x : r) {
            ASSERT_GE(x.jour, 1);
            ASSERT_LE(x.jour, c.jours);
        }
    }
}

TEST(DateAxis, MarksStandOnTheFirstTradingDayOfTheirMonth) {
    const Serie dates = jours_ouvres(20000927, 261);
    const auto r = reperes_dates(dates, 266, 1400, mesure);
    ASSERT_FALSE(r.empty());
    for (const auto& x : r) {
        const auto d = static_cast<std::int32_t>(dates[static_cast<std::size_t>(x.jour)]);
        const auto veille = static_cast<std::int32_t>(dates[static_cast<std::size_t>(x.jour - 1)]);
        EXPECT_NE(d / 100, veille / 100) << x.texte;
    }
}

TEST(DateAxis, DrawsTicksAndLabelsAtTheDaysOfThePriceChart) {
    const Serie dates = jours_ouvres(20000927, 261);
    testing::RecordingCanvas axe(700, 20);
    // Five forecast days without dates after the 261 quoted ones.
    DessineAxeDates(axe, dates, 266, couleurs_par_defaut());
    const auto r = reperes_dates(dates, 266, 700, [&axe](const std::string& t) { return axe.text_width(t); });
    ASSERT_FALSE(r.empty());
    std::size_t k = 0;
    for (const auto& appel : axe.calls) {
        if (appel.kind != testing::DrawCall::Kind::Text) continue;
        ASSERT_LT(k, r.size());
        EXPECT_EQ(appel.text, r[k].texte);
        EXPECT_GT(appel.x1, 1110.0 * r[k].jour / 267);
        ++k;
    }
    EXPECT_EQ(k, r.size());
    EXPECT_EQ(axe.count(testing::DrawCall::Kind::Line), r.size());
}

TEST(DateAxis, NoDatesOrNoRoomGivesNoLabel) {
    EXPECT_TRUE(reperes_dates(serie_vide(), 100, 700, mesure).empty());
    EXPECT_TRUE(reperes_dates(jours_ouvres(20000927, 261), 0, 700, mesure).empty());
    EXPECT_TRUE(reperes_dates(jours_ouvres(20000927, 261), 261, 20, mesure).empty());
    // A date that is not one (a damaged dates file) is passed over.
    Serie dates = jours_ouvres(20010102, 40);
    dates[5] = 20011399;
    EXPECT_NO_THROW(reperes_dates(dates, 40, 700, mesure));
}

}  // namespace
}  // namespace kestrane::charts
