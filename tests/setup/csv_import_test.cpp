#include <gtest/gtest.h>

#include "setup/csv_detection.h"
#include "setup/csv_import.h"
#include "setup/quote_store_folder.h"

namespace kestrane::setup {
namespace {

using testing::jour;

BilanImport importe(const testing::QuoteStoreFolder& app, const DestinationImport& d, const std::string& contenu,
                    const SuiviAvancement& suivi = {}) {
    const DetectionCsv detection = detecte_format_csv(contenu);
    EXPECT_TRUE(detection.reconnu);
    return importe_csv(app.path(), d, contenu, detection.format, suivi);
}

std::vector<double> clotures(const std::vector<quotes::Cotation>& jours) {
    std::vector<double> v;
    for (const auto& j : jours) v.push_back(j.dernierCours);
    return v;
}

const std::string kDeuxJours = "Date;Cl\xC3\xB4ture\n15/01/2003;20,5\n16/01/2003;21\n";

TEST(CsvImport, MergeReplacesTheDaysOfTheFileAndKeepsTheOthers) {
    testing::QuoteStoreFolder app;
    const BilanImport bilan = importe(app, {ModeImport::Fusion, "12007", "", ""}, kDeuxJours);
    ASSERT_TRUE(bilan.ok) << bilan.message_2;
    EXPECT_EQ(bilan.jours_ecrits, 2u);
    EXPECT_EQ(bilan.jours_total, 4u);
    EXPECT_EQ(clotures(app.cotations("12007")), (std::vector<double>{10, 11, 20.5, 21}));
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "12007.cgd.import"));
}

TEST(CsvImport, ReplaceKeepsOnlyTheFile) {
    testing::QuoteStoreFolder app;
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, kDeuxJours).ok);
    EXPECT_EQ(clotures(app.cotations("12007")), (std::vector<double>{20.5, 21}));
}

TEST(CsvImport, NewStockIsListedUnderItsMarketWithItsQuotes) {
    testing::QuoteStoreFolder app;
    const std::string contenu = "Date,Open,High,Low,Close,Volume\n2000-09-28,60.8125,61.875,60.625,61.3125,26180200\n"
                                "2000-09-27,63.4375,63.5625,59.8125,60.625,53077800\n";
    const BilanImport bilan = importe(app, {ModeImport::NouvelleAction, "MSFT", "Microsoft", "NAS"}, contenu);
    ASSERT_TRUE(bilan.ok) << bilan.message_2;
    EXPECT_EQ(app.actions("NAS"), (std::vector<quotes::ActionListee>{{"MSFT", "Microsoft", "NAS", ""}}));
    const auto jours = app.cotations("MSFT");
    ASSERT_EQ(jours.size(), 2u);
    EXPECT_EQ(jours[0].DateJMA, "27/09/2000");
    EXPECT_EQ(jours[0].Volume, 53077800);
    EXPECT_DOUBLE_EQ(jours[1].PlusHaut, 61.875);
}

TEST(CsvImport, RefusesABadDestinationBeforeReading) {
    testing::QuoteStoreFolder app;
    struct Cas {
        DestinationImport d;
        const char* raison;
    } cas[] = {
        {{ModeImport::Fusion, "../gestn/dblistac", "", ""}, "code d'action non valide"},
        {{ModeImport::Fusion, "NOPE", "", ""}, "n'existe pas"},
        {{ModeImport::NouvelleAction, "12007", "Ardennes", "PM"}, "existe déjà"},
        {{ModeImport::NouvelleAction, "NEW", "  ", "PM"}, "doit avoir un nom"},
        {{ModeImport::NouvelleAction, "NEW", "Nouvelle", "XX"}, "marché inconnu « XX » (marchés : NAS, PM)"},
    };
    for (const auto& c : cas) {
        const BilanImport bilan = importe(app, c.d, kDeuxJours);
        EXPECT_FALSE(bilan.ok);
        EXPECT_NE(bilan.message_2.find(c.raison), std::string::npos) << bilan.message_2;
    }
    EXPECT_EQ(app.cotations("12007").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "NEW.cgd"));
}

TEST(CsvImport, ABadLineOrACancelChangesNothing) {
    testing::QuoteStoreFolder app;
    const auto avant = app.cotations("12007");
    const BilanImport mauvais =
        importe(app, {ModeImport::Remplacement, "12007", "", ""}, kDeuxJours + "17/01/2003;abc\n");
    EXPECT_FALSE(mauvais.ok);
    EXPECT_EQ(mauvais.message_2, "ligne 4 : prix non numérique « abc »");

    std::string long_fichier = "Date,Close\n";
    for (int j = 0; j < 2000; ++j) long_fichier += std::to_string(19000101 + j % 28 + (j / 28) % 12 * 100 + j / 336 * 10000) + ",1\n";
    std::size_t dernier = 0;
    const BilanImport annule = importe(app, {ModeImport::NouvelleAction, "NEW", "Nouvelle", "PM"}, long_fichier,
                                       [&](std::size_t fait, std::size_t total) {
                                           dernier = fait;
                                           return fait < total * 3 / 4;  // cancels while writing
                                       });
    EXPECT_TRUE(annule.annule);
    EXPECT_GT(dernier, 2000u) << "the cancel came during the writing";
    EXPECT_EQ(app.cotations("12007"), avant);
    EXPECT_TRUE(app.actions("PM").size() == 1u) << "the new stock is not listed";
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "NEW.cgd"));
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "NEW.cgd.import"));
}

}  // namespace
}  // namespace kestrane::setup
