/*
 * Drives the import, export and arch commands in-process against the fixture's application folder,
 * where stock 12007 has four days. lance clears both streams before each run, so every check reads
 * only the last command's output; jours reads back a stock's days, listee looks for a code on
 * market RM, and memes_jours compares days field by field. The tests cover round trips through CSV
 * and the seven-line text, detection of separators, decimals and date orders, refusals that write
 * nothing, merging against --replace, the archive conversions and values before 1999. The last
 * test runs the built tool itself and is skipped when it is missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/version.h"
#include "cli/commands.h"
#include "quotes/readers.h"
#include "quotes/store_fixture.h"
#include "support/test_paths.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

// The store's test folder: stock 12007 with four days (one of them split),
// markets RM and SM.
class QuoteCommands : public quotes::testing::DossierApplication {
protected:
    // The program path is left empty; the input stream is never filled, so nothing can be answered
    // through it.
    int lance(const Command& commande, const std::vector<std::string>& args) {
        out_.str({});
        err_.str({});
        CommandContext context{app(), out_, err_, in_, {}};
        return commande.run(args, context);
    }

    // A failed read is recorded as a test failure and yields an empty vector, so the caller's size
    // checks fail instead of dereferencing an error.
    std::vector<quotes::Cotation> jours(const std::string& code) {
        auto lus = quotes::lit_toutes_cotations(app(), code);
        EXPECT_TRUE(lus.ok()) << code;
        return lus ? *lus : std::vector<quotes::Cotation>{};
    }

    // Only market RM is searched: a stock listed elsewhere, or an unreadable list, gives false.
    bool listee(const std::string& code) {
        auto actions = quotes::lit_actions_du_marche(app(), "RM");
        if (!actions) return false;
        return std::any_of(actions->begin(), actions->end(), [&](const auto& a) { return a.CodeSicoVam == code; });
    }

    fs::path ecrit(const std::string& nom, const std::string& contenu) {
        quotes::testing::ecrit_texte(app() / nom, contenu);
        return app() / nom;
    }

    static void memes_jours(const std::vector<quotes::Cotation>& a, const std::vector<quotes::Cotation>& b) {
        // ASSERT returns from the helper on a size mismatch, so the loop never indexes past the
        // shorter vector.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].DateAMJ, b[i].DateAMJ);
            EXPECT_EQ(a[i].DateJMA, b[i].DateJMA);
            EXPECT_DOUBLE_EQ(a[i].PremierCours, b[i].PremierCours);
            EXPECT_DOUBLE_EQ(a[i].PlusHaut, b[i].PlusHaut);
            EXPECT_DOUBLE_EQ(a[i].PlusBas, b[i].PlusBas);
            EXPECT_DOUBLE_EQ(a[i].dernierCours, b[i].dernierCours);
            EXPECT_EQ(a[i].Volume, b[i].Volume);
            EXPECT_EQ(a[i].Division, b[i].Division);
        }
    }

    std::ostringstream out_;
    std::ostringstream err_;
    std::istringstream in_;
};

TEST_F(QuoteCommands, ExportThenImportGivesBackTheSameDaysInBothFormats) {
    const auto origine = jours("12007");
    ASSERT_EQ(origine.size(), 4u);

    // CSV: into a new stock, listed on its market.
    const fs::path csv = app() / "12007.csv";
    ASSERT_EQ(lance(CommandeExport(), {"--stock", "12007", "--out", csv.string()}), kExitOk) << err_.str();
    std::ifstream lecture(csv);
    std::string entete;
    std::getline(lecture, entete);
    EXPECT_EQ(entete, "Date,Open,High,Low,Close,Volume,Division");
    std::string premiere;
    std::getline(lecture, premiere);
    // The first data row is the earliest day, 2003-03-03, written with a point as decimal mark and
    // Division 1.
    EXPECT_EQ(premiere, "2003-03-03,9,10,8.5,9.5,800,1");
    ASSERT_EQ(lance(CommandeImport(), {csv.string(), "--stock", "99001", "--name", "Copie", "--market", "RM"}), kExitOk)
        << err_.str();
    EXPECT_NE(out_.str().find("detected: séparateur « , », décimale « . », dates aaaa-mm-jj"), std::string::npos)
        << out_.str();
    // The first count is the days written, the second the stock's total afterwards; a new stock
    // makes them equal.
    EXPECT_NE(out_.str().find("written: 4 days (4 in the stock)"), std::string::npos) << out_.str();
    memes_jours(jours("99001"), origine);
    EXPECT_TRUE(listee("99001"));

    // The seven-line text, through the quote text import of "\arch\".
    fs::create_directories(app() / "arch");
    ASSERT_EQ(
        lance(CommandeExport(), {"--stock", "12007", "--format", "txt", "--out", (app() / "arch/99002.txt").string()}),
        kExitOk);
    ASSERT_EQ(lance(CommandeArch(), {"import", "--yes"}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "arch: 1 files in arch\narch import: 1 done, 0 failed\n");
    memes_jours(jours("99002"), origine);
    // The imported text file is removed from arch once its days are stored.
    EXPECT_FALSE(fs::exists(app() / "arch/99002.txt"));

    // Without --out, on the output.
    ASSERT_EQ(lance(CommandeExport(), {"--stock", "12007", "--format", "txt"}), kExitOk);
    // With no --out the text goes to standard output; its first line is the date 20030306 followed
    // by CRLF.
    EXPECT_EQ(out_.str().substr(0, 10), "20030306\r\n");
}

TEST_F(QuoteCommands, EnglishAndFrenchFilesMakeNewStocks) {
    struct Cas {
        std::string code, nom, contenu, resume;
    } cas[] = {
        {"AAPL", "Pomme",
         "Date,Open,High,Low,Close,Adj Close,Volume\n2024-01-03,184.22,185.88,183.43,184.25,183.5,58414500\n"
         "2024-01-02,187.15,188.44,183.89,185.64,184.9,82488700\n",
         "séparateur « , », décimale « . », dates aaaa-mm-jj"},
        {"FR0001", "Française",
         "\xEF\xBB\xBF"
         "Date;Ouverture;Plus haut;Plus bas;Dernier;Volume\r\n"
         "15/01/2024;1 234,50;1 240,00;1 230,25;1 238,75;12 500\r\n"
         "16/01/2024;1 238,75;1 250,00;1 236,00;1 249,10;9 800\r\n",
         "séparateur « ; », décimale « , », dates jj/mm/aaaa"},
    };
    for (const auto& c : cas) {
        const fs::path fichier = ecrit(c.code + ".csv", c.contenu);
        ASSERT_EQ(lance(CommandeImport(), {fichier.string(), "--stock", c.code, "--name", c.nom}), kExitOk)
            << err_.str();
        EXPECT_NE(out_.str().find(c.resume), std::string::npos) << out_.str();
        const auto lus = jours(c.code);
        ASSERT_EQ(lus.size(), 2u) << c.code;
        // Days come back in date order whatever the file's order: the AAPL file lists 2024-01-03
        // first, yet day 0 is 20240102.
        EXPECT_EQ(lus[0].DateAMJ, c.code == "AAPL" ? 20240102 : 20240115);
        EXPECT_GT(lus[1].dernierCours, 184.0);
        // No --market: the first market of the list.
        EXPECT_TRUE(listee(c.code)) << out_.str();
    }
    EXPECT_DOUBLE_EQ(jours("FR0001")[1].dernierCours, 1249.10);
    EXPECT_EQ(jours("FR0001")[0].Volume, 12500);
}

TEST_F(QuoteCommands, ABadFileNamesItsLineAndWritesNothing) {
    const auto avant = jours("12007");
    const fs::path fichier = ecrit("mauvais.csv", "Date,Close\n2003-03-10,10.5\n2003-03-11,abc\n2003-03-10,11\n");
    // Into an existing stock and into a new one.
    for (const std::vector<std::string>& destination :
         {std::vector<std::string>{"--stock", "12007"},
          std::vector<std::string>{"--stock", "99003", "--name", "Neuve"}}) {
        std::vector<std::string> args{fichier.string()};
        args.insert(args.end(), destination.begin(), destination.end());
        EXPECT_EQ(lance(CommandeImport(), args), kExitFailure);
        EXPECT_NE(err_.str().find("ligne 3"), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("ligne 4"), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("nothing written"), std::string::npos);
    }
    // Neither failed import changed the existing stock or created or listed the new one.
    memes_jours(jours("12007"), avant);
    EXPECT_FALSE(fs::exists(*quotes::chemin_cotations(app(), "99003")));
    EXPECT_FALSE(listee("99003"));

    // Refusals before any reading: an unknown stock without a name, a code that is no plain name, a missing file.
    EXPECT_EQ(lance(CommandeImport(), {fichier.string(), "--stock", "99004"}), kExitFailure);
    EXPECT_NE(err_.str().find("donnez son nom"), std::string::npos);
    EXPECT_EQ(lance(CommandeImport(), {fichier.string(), "--stock", "../x", "--name", "X"}), kExitFailure);
    EXPECT_FALSE(fs::exists(app() / "x.cgd"));
    EXPECT_EQ(lance(CommandeImport(), {(app() / "absent.csv").string(), "--stock", "12007"}), kExitFailure);
    // A missing FILE argument is a usage error, distinct from the failures above.
    EXPECT_EQ(lance(CommandeImport(), {"--stock", "12007"}), kExitUsage);
    EXPECT_NE(err_.str().find("usage: kestrane-cli [--app-dir DIR] import FILE"), std::string::npos);
    EXPECT_EQ(lance(CommandeExport(), {"--stock", "12007", "--format", "xls"}), kExitUsage);
    EXPECT_EQ(lance(CommandeExport(), {"--stock", "../12007"}), kExitUsage);
    EXPECT_EQ(lance(CommandeArch(), {"to-arch"}), kExitUsage);
}

TEST_F(QuoteCommands, MergeKeepsOtherDaysAndReplaceDropsThem) {
    // 06/03/2003 is already in the fixture and 07/03/2003 is new, so 2 days are written and the
    // stock grows from 4 to 5.
    const fs::path fichier = ecrit("deux.csv", "Date;Clôture\n06/03/2003;30,5\n07/03/2003;31\n");
    ASSERT_EQ(lance(CommandeImport(), {fichier.string(), "--stock", "12007"}), kExitOk) << err_.str();
    EXPECT_NE(out_.str().find("written: 2 days (5 in the stock)"), std::string::npos) << out_.str();
    const auto fusion = jours("12007");
    ASSERT_EQ(fusion.size(), 5u);
    // The merged day is overwritten with 30.5 while the first day keeps its own close of 9.5.
    EXPECT_DOUBLE_EQ(fusion[3].dernierCours, 30.5);
    EXPECT_DOUBLE_EQ(fusion[0].dernierCours, 9.5);

    ASSERT_EQ(lance(CommandeImport(), {fichier.string(), "--stock", "12007", "--replace"}), kExitOk);
    // With --replace only the file's two days remain.
    EXPECT_EQ(jours("12007").size(), 2u);

    // Ambiguous dates: day first unless told otherwise.
    const fs::path ambigu = ecrit("ambigu.csv", "Date,Close\n01/02/2003,10\n03/04/2003,11\n");
    // With mdy, 01/02/2003 is 2 January, giving 20030102; the default reads the same text as 1
    // February, 20030201.
    ASSERT_EQ(lance(CommandeImport(), {ambigu.string(), "--stock", "12007", "--replace", "--date-order", "mdy"}),
              kExitOk);
    EXPECT_EQ(jours("12007").front().DateAMJ, 20030102);
    ASSERT_EQ(lance(CommandeImport(), {ambigu.string(), "--stock", "12007", "--replace"}), kExitOk);
    EXPECT_EQ(jours("12007").front().DateAMJ, 20030201);
    // When the order was guessed, the output mentions --date-order mdy as the other reading.
    EXPECT_NE(out_.str().find("--date-order mdy"), std::string::npos);
}

TEST_F(QuoteCommands, ArchiveConversionsRunAsTheirButtons) {
    // "Non" to the confirmation: nothing copied.
    EXPECT_EQ(lance(CommandeArch(), {"to-arch", "12007", "--no"}), kExitFailure);
    EXPECT_FALSE(fs::exists(app() / "arch" / "12007.CGD"));
    ASSERT_EQ(lance(CommandeArch(), {"to-arch", "12007", "--yes"}), kExitOk) << err_.str();
    EXPECT_TRUE(fs::exists(app() / "arch" / "12007.CGD"));
    ASSERT_EQ(lance(CommandeArch(), {"to-txt"}), kExitOk) << err_.str();
    EXPECT_TRUE(fs::exists(app() / "arch" / "12007.txt"));
    // Dates are given day first; an impossible date such as 31/02/2003 is a usage error.
    ASSERT_EQ(lance(CommandeArch(), {"to-nro", "--from", "01/03/2003", "--to", "31/03/2003"}), kExitOk) << err_.str();
    EXPECT_TRUE(fs::exists(app() / "arch" / "12007.nro"));
    // A stock without a database fails and says so in its status.
    EXPECT_EQ(lance(CommandeArch(), {"to-arch", "13000", "--yes"}), kExitFailure);
    // Stock 13000 has no quotes, so the summary counts one failure and the status is a failure.
    EXPECT_EQ(out_.str(), "arch to-arch: 0 done, 1 failed\n");
    EXPECT_EQ(lance(CommandeArch(), {"to-nro", "--from", "31/02/2003"}), kExitUsage);
}

TEST_F(QuoteCommands, PricesAcross1999AreExportedAsTheFileGaveThem) {
    // The 1998-12-31 row has an empty volume, and the export must give it back empty.
    const std::string contenu =
        "Date,Open,High,Low,Close,Volume,Division\n"
        "1998-12-30,5.2,5.3,5.1,5.25,100,1\n"
        "1998-12-31,5.2,5.3,5.1,5.23,,1\n"
        "1999-01-04,33.5,34,33,33.64,100,1\n";
    const fs::path fichier = ecrit("autour.csv", contenu);
    ASSERT_EQ(lance(CommandeImport(), {fichier.string(), "--stock", "99010", "--name", "Autour", "--market", "RM"}),
              kExitOk)
        << err_.str();
    ASSERT_EQ(lance(CommandeExport(), {"--stock", "99010"}), kExitOk) << err_.str();
    // The default export gives the file's text back byte for byte, 1998 prices included.
    EXPECT_EQ(out_.str(), contenu);
    ASSERT_EQ(lance(CommandeExport(), {"--stock", "99010", "--values", "stored"}), kExitOk);
    // The stored form of the 1998 open differs from the 5.2 the file gave.
    EXPECT_NE(out_.str().find("1998-12-30,34.1097"), std::string::npos) << out_.str();
    // The stored values go back with the francs choice and give the same rows.
    const fs::path stockees = ecrit("stockees.csv", out_.str());
    const auto avant = jours("99010");
    ASSERT_EQ(lance(CommandeImport(), {stockees.string(), "--stock", "99010", "--replace", "--before-1999", "francs"}),
              kExitOk);
    // Importing the stored values with the francs choice gives days equal to the current ones.
    EXPECT_EQ(jours("99010"), avant);
    // An unknown --before-1999 choice is refused as a usage error.
    EXPECT_EQ(lance(CommandeImport(), {stockees.string(), "--stock", "99010", "--before-1999", "dollars"}), kExitUsage);
}

TEST_F(QuoteCommands, CarelessImportsAreToldWhatWentWrong) {
    // A merge tells what it changes.
    const fs::path une = ecrit("une.csv", "Date,Close\n2003-03-06,20\n2003-03-07,21\n");
    ASSERT_EQ(lance(CommandeImport(), {une.string(), "--stock", "12007"}), kExitOk) << err_.str();
    // 2003-03-06 exists with another close, so it counts as changed; 2003-03-07 is new.
    EXPECT_NE(out_.str().find("merged into 12007: 1 new days, 1 changed, 0 unchanged"), std::string::npos)
        << out_.str();

    // A folder, and a file with many bad lines: how many in all.
    EXPECT_EQ(lance(CommandeImport(), {app().string(), "--stock", "12007"}), kExitFailure);
    EXPECT_NE(err_.str().find("est un dossier"), std::string::npos) << err_.str();
    std::string mauvais = "Date,Close\n";
    // Every one of the 25 rows has a negative close, so each is a problem.
    for (int j = 1; j <= 25; ++j) mauvais += "2003-04-" + std::string(j < 10 ? "0" : "") + std::to_string(j) + ",-1\n";
    EXPECT_EQ(lance(CommandeImport(), {ecrit("mauvais.csv", mauvais).string(), "--stock", "12007"}), kExitFailure);
    // The message lists 20 problems, then says how many more there are.
    EXPECT_NE(err_.str().find("5 more problems"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("25 problems in all, nothing written"), std::string::npos) << err_.str();

    // A template is never written.
    EXPECT_EQ(lance(CommandeImport(), {une.string(), "--stock", "coursA"}), kExitFailure);
    EXPECT_NE(err_.str().find("modèle"), std::string::npos) << err_.str();

    // The archive conversions say why and leave what they do not own.
    EXPECT_EQ(lance(CommandeArch(), {"to-arch", "NOPE", "--yes"}), kExitFailure);
    EXPECT_NE(err_.str().find("NOPE"), std::string::npos) << err_.str();
    fs::create_directories(app() / "arch");
    // An empty archive file must neither stop to-txt nor be removed by it.
    ecrit("arch/55555.CGD", "");
    EXPECT_EQ(lance(CommandeArch(), {"to-txt"}), kExitOk) << err_.str();
    EXPECT_TRUE(fs::exists(app() / "arch/55555.CGD")) << "an empty archive is the user's to remove";
}

// The built tool answers --version and each command's --help.
TEST_F(QuoteCommands, TheBuiltToolAnswersVersionAndHelp) {
    const auto outil = testing::dist_dir() / "kestrane-cli";
    if (!fs::exists(outil)) GTEST_SKIP() << "kestrane-cli is not built";
    const auto sortie = app() / "sortie.txt";
    const auto lance_outil = [&](const std::string& args) {
        // Output and errors go to one file through the shell; leak detection is turned off for the
        // run.
        const int statut = std::system(
            ("ASAN_OPTIONS=detect_leaks=0 \"" + outil.string() + "\" " + args + " > \"" + sortie.string() + "\" 2>&1")
                .c_str());
        std::ifstream lecture(sortie);
        return std::make_pair(statut,
                              std::string((std::istreambuf_iterator<char>(lecture)), std::istreambuf_iterator<char>()));
    };
    const auto version = lance_outil("--version");
    EXPECT_EQ(version.first, 0);
    EXPECT_EQ(version.second, "kestrane-cli " + std::string(base::kVersion) + "\n");
    for (const char* commande : {"import", "export", "arch", "forecast", "provision"}) {
        const auto aide = lance_outil(std::string(commande) + " --help");
        EXPECT_EQ(aide.first, 0) << commande;
        // rfind with position 0 matches only at the start, so the help must begin with the usage
        // line.
        EXPECT_EQ(aide.second.rfind("usage: kestrane-cli [--app-dir DIR] " + std::string(commande), 0), 0u)
            << aide.second;
    }
}

}  // namespace
}  // namespace kestrane::cli
