#include "forecast/range_view.h"

#include <gtest/gtest.h>

#include "forecast/forecast_fixture.h"
#include "forecast/forecasts_view.h"

namespace kestrane::forecast {
namespace {

using testing::ForecastFixture;

class RangeView : public ForecastFixture {
protected:
    // Three closes up to Friday 31 December 2004, then five forecasts.
    void stocke() {
        ecrit(".vlm", {"3", "29/12/2004", "31/12/2004", "15", "70", "15", "0", "0", "1"});
        ecrit(".tim", {"20041229", "20041230", "20041231"});
        ecrit(".dat", {"9", "10", "10", "10.5", "10", "9.45", "11", "10"});
    }
    // A test of the stored period kept with a range for days 1 and 2.
    void garde(MethodePrevision methode = MethodePrevision::Niveaux) {
        ReglagesFiabilite r = reglages_fiabilite(5);
        r.debut_amj = 20041229;
        r.fin_amj = 20041231;
        r.methode = methode;
        FourchetteGardee g;
        g.cle = *cle_fourchette(r);
        g.horizon = 5;
        g.premier_essai = 20041201;
        g.dernier_essai = 20041224;
        g.essais = 20;
        g.jours = {{1, 20, {0.9, 1.1}, {16, 20}}, {2, 20, {0.8, 1.2}, {17, 20}}};
        std::string erreur;
        ASSERT_TRUE(garde_fourchette(app(), code_, g, erreur)) << erreur;
    }
};

TEST_F(RangeView, WithoutAKeptTestTheViewSaysSoAndShowsNoFigure) {
    stocke();
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    const VueFourchette vue = vue_fourchette(f);
    EXPECT_FALSE(vue.disponible());
    EXPECT_TRUE(vue.a_tester);
    EXPECT_EQ(vue.grille, std::vector<BornesTexte>(8));
    EXPECT_EQ(vue.resume, (std::array<BornesTexte, 4>{}));
    EXPECT_NE(vue.phrase.find("Tester la fiabilité"), std::string::npos) << vue.phrase;

    // A test of the other method is no range for this one.
    garde(MethodePrevision::Variations);
    EXPECT_FALSE(vue_fourchette(f).disponible());

    // A damaged file gives none either, and the sentence names it.
    const auto chemin = *chemin_fourchettes(app(), code_);
    std::filesystem::resize_file(chemin, std::filesystem::file_size(chemin) / 2);
    const VueFourchette abimee = vue_fourchette(f);
    EXPECT_FALSE(abimee.disponible());
    EXPECT_NE(abimee.phrase.find("le fichier " + chemin.string() + " est endommagé"), std::string::npos)
        << abimee.phrase;
    EXPECT_NE(ligne_sans_fourchette(code_, defaut_fourchettes(app(), code_)).find(chemin.string() + " est endommagé"),
              std::string::npos);

    // No forecast: nothing to say.
    f.set_Grid1({});
    EXPECT_EQ(vue_fourchette(f).phrase, "");
}

TEST_F(RangeView, LowAndHighBesideEachForecastTheTestedDaysOnly) {
    stocke();
    garde();
    Fiche_IA& f = fiche();
    LabelongletB_Click(f);
    const VueFourchette vue = vue_fourchette(f);
    ASSERT_TRUE(vue.disponible());
    // Newest first: days 5, 4 and 3 have no range, day 2 (10) and day 1 (10.5) have.
    const std::vector<BornesTexte> attendu = {{}, {}, {}, {"8", "12"}, {"9.45", "11.55"}, {}, {}, {}};
    EXPECT_EQ(vue.grille, attendu);
    EXPECT_EQ(vue.resume[0], (BornesTexte{"9.45", "11.55"}));
    EXPECT_EQ(vue.resume[1], BornesTexte{});
    EXPECT_EQ(vue.phrase,
              "Fourchette à 80 % d'après le test de fiabilité du 01/12/2004 au 24/12/2004 (20 essais) : à 2 jours, "
              "réel dedans 17 fois sur 20. Au-delà de 2 jours, aucune fourchette : testez la fiabilité à 5 jours.");
    EXPECT_TRUE(vue.a_tester);

    // The model trained again: the kept range no longer holds.
    ecrit_poids();
    EXPECT_FALSE(vue_fourchette(f).disponible());
}

}  // namespace
}  // namespace kestrane::forecast
