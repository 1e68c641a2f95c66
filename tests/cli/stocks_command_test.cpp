#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "quotes/app_paths.h"
#include "quotes/stock_code.h"
#include "quotes/store_fixture.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

// The store's test folder (12007 "Vallée" with four days on RM, 13000 "Acier"
// on RM without quotes, 12040 "Banque du Nord" on SM and SM2), with a stock
// whose name starts with an accent, a quote file the list does not name and
// a damaged model.
class StocksCommand : public quotes::testing::DossierApplication {
protected:
    void SetUp() override {
        DossierApplication::SetUp();
        quotes::testing::ajoute_lignes(
            quotes::chemin_base_reference(app(), quotes::TypeBase::ListesActions), "ListesActions",
            {{{"CodeSicoVam", "12592"}, {"NomAction", "Éclair"}, {"CodeMarche", "RM"}, {"Secteur", "Industrie"}}});
        fs::copy_file(fichier_stock, *quotes::chemin_cotations(app(), "55555"));
    }

    int lance(const std::vector<std::string>& args) {
        out_.str({});
        err_.str({});
        CommandContext context{app(), out_, err_, in_, {}};
        return CommandeStocks().run(args, context);
    }

    std::ostringstream out_;
    std::ostringstream err_;
    std::istringstream in_;
};

TEST_F(StocksCommand, ListsEveryStockInFrenchOrderThenTheUnlistedQuoteFiles) {
    ASSERT_EQ(lance({}), kExitOk) << err_.str();
    // French order puts "Éclair" before "Vallée" (byte order would put it last).
    EXPECT_EQ(out_.str(),
              "Code   Nom             Marché  Première    Dernière    Jours  Modèle\n"
              "13000  Acier           RM                                  0  non\n"
              "12040  Banque du Nord  SM                                  0  non\n"
              "12040  Banque du Nord  SM2                                 0  non\n"
              "12592  Éclair          RM                                  0  non\n"
              "12007  Vallée          RM      03/03/2003  06/03/2003      4  non\n"
              "55555                          03/03/2003  06/03/2003      4  non\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(StocksCommand, CsvOfOneMarketWithItsModels) {
    fs::create_directories(app() / "ia");
    // A weights file cut short by a crash is a damaged model, not a trained one.
    quotes::testing::ecrit_texte(app() / "ia/13000.app", "");
    ASSERT_EQ(lance({"--market", "RM", "--csv"}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(),
              "Code,Name,Market,First,Last,Days,Model\n"
              "13000,Acier,RM,,,0,damaged\n"
              "12592,Éclair,RM,,,0,no\n"
              "12007,Vallée,RM,2003-03-03,2003-03-06,4,no\n");
    EXPECT_TRUE(fs::exists(app() / "ia/13000.app")) << "listing changes nothing";
}

TEST_F(StocksCommand, RefusesAnUnknownMarketAndNamesAnUnreadableQuoteFile) {
    EXPECT_EQ(lance({"--market", "XX"}), kExitFailure);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("no market of code \"XX\" (markets: RM, SM)"), std::string::npos) << err_.str();

    quotes::testing::ecrit_texte(*quotes::chemin_cotations(app(), "66666"), "not a database at all, just text");
    EXPECT_EQ(lance({"--csv"}), kExitFailure);
    EXPECT_NE(out_.str().find("\n66666,,,,,,no\n"), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find("stock 66666: "), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("66666.cgd"), std::string::npos) << err_.str();

    fs::remove(quotes::chemin_base_reference(app(), quotes::TypeBase::ListesActions));
    EXPECT_EQ(lance({}), kExitFailure);
    EXPECT_NE(err_.str().find("dblistac.cgd"), std::string::npos) << err_.str();
}

TEST_F(StocksCommand, QuotesCsvFieldsThatHoldSeparators) {
    quotes::testing::ajoute_lignes(
        quotes::chemin_base_reference(app(), quotes::TypeBase::ListesActions), "ListesActions",
        {{{"CodeSicoVam", "77777"}, {"NomAction", "Dupont, \"Fils\""}, {"CodeMarche", "SM"}, {"Secteur", "x"}}});
    ASSERT_EQ(lance({"--market", "SM", "--csv"}), kExitOk) << err_.str();
    EXPECT_NE(out_.str().find("\n77777,\"Dupont, \"\"Fils\"\"\",SM,,,0,no\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace kestrane::cli
