/*
 * Tests how a stored parameter record sets the display settings: which choice gives the period
 * start and for which "today", how packed colours unpack into channels, and that a missing or
 * unreadable parameter database leaves the settings untouched. `record` builds the input, and the
 * tests call `date_debut_selon_choix`, `applique_parametres_affichage` and
 * `Lire_parametres_affichage` with a fixed date so the results do not depend on the clock.
 */
#include "setup/display_parameters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "quotes/schema.h"
#include "support/temp_folder.h"

namespace kestrane::setup {
namespace {

using namespace std::chrono;
using testing::TempFolder;

struct Choix {
    bool c1 = false, c2 = false, c3 = false, c4 = false, c5 = false;
};

// Builds a parameter record with the given choice flags. Its fixed period start defaults to
// 01/07/1991.
quotes::EnregistrementParametres record(Choix choix, std::string fixed = "01/07/1991") {
    quotes::EnregistrementParametres r;
    r.Choix1 = choix.c1;
    r.Choix2 = choix.c2;
    r.Choix3 = choix.c3;
    r.Choix4 = choix.c4;
    r.Choix5 = choix.c5;
    r.date_debut_periode = std::move(fixed);
    return r;
}

// Choix1 returns the fixed date, and Choix2 to Choix5 go back two years, one year, six months and
// three months from today. When several are set, the last one wins. A day past the end of the
// target month is moved back to that month's last day: 31 March minus six months gives 30/09/2002,
// 31 May 2004 minus three months gives 29/02/2004, and 29 February 2004 minus one year gives
// 28/02/2003.
TEST(DisplayParameters, PeriodChoices) {
    struct Case {
        const char* what;
        Choix choix;
        year_month_day today;
        std::optional<std::string> expected;
    };
    const auto march5 = year{2003} / March / day{5};
    const Case cases[] = {
        {"none keeps DateDebut", {}, march5, std::nullopt},
        {"Choix1: the fixed date", {.c1 = true}, march5, "01/07/1991"},
        {"Choix2: two years back", {.c2 = true}, march5, "05/03/2001"},
        {"Choix3: one year back", {.c3 = true}, march5, "05/03/2002"},
        {"Choix4: six months back across the year", {.c4 = true}, march5, "05/09/2002"},
        {"Choix5: three months back across the year", {.c5 = true}, march5, "05/12/2002"},
        {"Choix4 in June gives December", {.c4 = true}, year{2003} / June / day{15}, "15/12/2002"},
        {"Choix4 in the same year", {.c4 = true}, year{2003} / November / day{15}, "15/05/2003"},
        {"Choix5 in the same year", {.c5 = true}, year{2003} / April / day{1}, "01/01/2003"},
        {"Choix2 and Choix5: the last one wins", {.c2 = true, .c5 = true}, march5, "05/12/2002"},
        {"Choix1 and Choix3: the last one wins", {.c1 = true, .c3 = true}, march5, "05/03/2002"},
        {"31 March six months back: last day of September", {.c4 = true}, year{2003} / March / day{31}, "30/09/2002"},
        {"31 May three months back: last day of February", {.c5 = true}, year{2004} / May / day{31}, "29/02/2004"},
        {"29 February one year back", {.c3 = true}, year{2004} / February / day{29}, "28/02/2003"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_debut_selon_choix(record(c.choix), c.today), c.expected) << c.what;
    }
}

TEST(DisplayParameters, AppliesColoursOptionAndPeriod) {
    quotes::EnregistrementParametres r = record({.c5 = true});
    // `Fond`, `ColCourbe4` and `DBGrid1textColor` check the unpacking. `Bordures` was left at 0
    // and reads as black.
    r.Fond = 0x00FF8040;  // red 0x40, green 0x80, blue 0xFF
    r.ColCourbe4 = 255;
    r.DBGrid1textColor = 0xFFFFFF;
    r.Graphique = true;
    base::ReglagesProcessus reglages;
    reglages.DateDebut = "01/01/2000";
    applique_parametres_affichage(r, reglages, year{2003} / March / day{5});
    EXPECT_EQ(reglages.affichage.Fond, (base::Colour{0x40, 0x80, 0xFF}));
    EXPECT_EQ(reglages.affichage.ColCourbe4, (base::Colour{255, 0, 0}));
    EXPECT_EQ(reglages.affichage.DBGrid1textColor, (base::Colour{255, 255, 255}));
    EXPECT_EQ(reglages.affichage.Bordures, (base::Colour{0, 0, 0}));
    // The bool `Graphique` becomes 1 here and 0 below.
    EXPECT_EQ(reglages.affichage.Graphique, 1);
    EXPECT_EQ(reglages.DateDebut, "05/12/2002");

    // The second pass reuses the same settings, so the start set by the first pass (05/12/2002)
    // must survive a record with no choice.
    r = record({});
    r.Graphique = false;
    applique_parametres_affichage(r, reglages, year{2003} / March / day{5});
    EXPECT_EQ(reglages.affichage.Graphique, 0);
    EXPECT_EQ(reglages.DateDebut, "05/12/2002") << "no choice keeps the period start";
}

// Three failures in turn leave the settings as set: no database file, a file that is not a
// database, and a real database with no PARAMETRES row.
TEST(DisplayParameters, MissingDatabaseKeepsTheSettings) {
    TempFolder app;
    base::ReglagesProcessus reglages;
    reglages.DateDebut = "02/01/2001";
    reglages.affichage.Fond = base::Colour{1, 2, 3};
    EXPECT_FALSE(Lire_parametres_affichage(app.path(), reglages, year{2003} / March / day{5}));
    app.write("gestn/param.cgd", "not a database");
    EXPECT_FALSE(Lire_parametres_affichage(app.path(), reglages, year{2003} / March / day{5}));
    // A database whose table has no PARAMETRES row.
    std::filesystem::remove(app.path() / "gestn/param.cgd");
    ASSERT_TRUE(quotes::cree_base(app.path() / "gestn/param.cgd", quotes::TypeBase::Parametres).ok());
    EXPECT_FALSE(Lire_parametres_affichage(app.path(), reglages, year{2003} / March / day{5}));
    EXPECT_EQ(reglages.DateDebut, "02/01/2001");
    EXPECT_EQ(reglages.affichage.Fond, (base::Colour{1, 2, 3}));
}

}  // namespace
}  // namespace kestrane::setup
