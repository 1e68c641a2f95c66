/*
 * Tests the CSV path from bytes to stored quotes. lit_fichier_csv reads a file and
 * detecte_format_csv finds its format. importe_csv then merges into, replaces or creates a stock's
 * cotations under the app folder, and texte_csv_cotations exports them back. The helper importe
 * chains detection and import. QuoteStoreFolder supplies stock 12007 with three days. The tests
 * cover the destinations that are refused, and show that a bad line, a cancel or a writer that
 * dies mid-transaction leave stored data as it was. They also check how prices before 1999 are
 * stored and shown, and that a merge changes only the columns the file has.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "forecast/learning_data_builder.h"
#include "forecast/trading_days.h"
#include "quotes/database_copy.h"
#include "setup/csv_detection.h"
#include "setup/csv_export.h"
#include "setup/csv_import.h"
#include "setup/quote_file_rebuild.h"
#include "setup/quote_store_folder.h"
#include "base/atomic_write.h"

namespace kestrane::setup {
namespace {

using testing::jour;

// Detects the format of contenu, expects it to be recognised, and imports it with that format;
// suivi defaults to a default-built SuiviAvancement.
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

// Two days with a semicolon separator, decimal commas and day-first dates.
const std::string kDeuxJours = "Date;Cl\xC3\xB4ture\n15/01/2003;20,5\n16/01/2003;21\n";

TEST(CsvImport, MergeReplacesTheDaysOfTheFileAndKeepsTheOthers) {
    testing::QuoteStoreFolder app;
    // The file's first day is the store's last, so it replaces that day and adds one: 2 written, 3
    // - 1 + 2 = 4 in all, with the first two closes untouched.
    const BilanImport bilan = importe(app, {ModeImport::Fusion, "12007", "", ""}, kDeuxJours);
    ASSERT_TRUE(bilan.ok) << bilan.message_2;
    EXPECT_EQ(bilan.jours_ecrits, 2u);
    EXPECT_EQ(bilan.jours_total, 4u);
    EXPECT_EQ(clotures(app.cotations("12007")), (std::vector<double>{10, 11, 20.5, 21}));
    // No .import file is left beside the stock once the import succeeds.
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "12007.cgd.import"));
}

TEST(CsvImport, ReplaceKeepsOnlyTheFile) {
    testing::QuoteStoreFolder app;
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, kDeuxJours).ok);
    EXPECT_EQ(clotures(app.cotations("12007")), (std::vector<double>{20.5, 21}));
}

TEST(CsvImport, NewStockIsListedUnderItsMarketWithItsQuotes) {
    testing::QuoteStoreFolder app;
    const std::string contenu =
        "Date,Open,High,Low,Close,Volume\n2000-09-28,60.8125,61.875,60.625,61.3125,26180200\n"
        "2000-09-27,63.4375,63.5625,59.8125,60.625,53077800\n";
    // The new stock is listed under the given market with an empty sector. Its days are stored
    // oldest first although the file lists the newest first, and ISO dates become DD/MM/YYYY.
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
    // Each case is recognised by its message: a code shaped like a path, an unknown stock on
    // merge, an existing code or a blank name for a new stock, and an unknown market, whose
    // message lists the known ones.
    for (const auto& c : cas) {
        const BilanImport bilan = importe(app, c.d, kDeuxJours);
        EXPECT_FALSE(bilan.ok);
        EXPECT_NE(bilan.message_2.find(c.raison), std::string::npos) << bilan.message_2;
    }
    // Nothing was written: 12007 keeps its three days and no file was made for NEW.
    EXPECT_EQ(app.cotations("12007").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "NEW.cgd"));
}

TEST(CsvImport, ABadLineOrACancelChangesNothing) {
    testing::QuoteStoreFolder app;
    const auto avant = app.cotations("12007");
    const BilanImport mauvais =
        importe(app, {ModeImport::Remplacement, "12007", "", ""}, kDeuxJours + "17/01/2003;abc\n");
    EXPECT_FALSE(mauvais.ok);
    EXPECT_EQ(mauvais.message_2, "ligne 4 : clôture non numérique « abc »");

    std::string long_fichier = "Date,Close\n";
    for (int j = 0; j < 2000; ++j)
        long_fichier += std::to_string(19000101 + j % 28 + (j / 28) % 12 * 100 + j / 336 * 10000) + ",1\n";
    std::size_t dernier = 0;
    const BilanImport annule = importe(app, {ModeImport::NouvelleAction, "NEW", "Nouvelle", "PM"}, long_fichier,
                                       [&](std::size_t fait, std::size_t total) {
                                           dernier = fait;
                                           // Returning false cancels. Stopping at three quarters
                                           // of the total puts the cancel past the 2000 rows'
                                           // count, as checked below.
                                           return fait < total * 3 / 4;  // cancels while writing
                                       });
    EXPECT_TRUE(annule.annule);
    EXPECT_GT(dernier, 2000u) << "the cancel came during the writing";
    // A cancelled import leaves 12007 as it was, lists no new stock under PM, and leaves neither
    // NEW.cgd nor any temporary file for it.
    EXPECT_EQ(app.cotations("12007"), avant);
    EXPECT_TRUE(app.actions("PM").size() == 1u) << "the new stock is not listed";
    EXPECT_FALSE(std::filesystem::exists(app.path() / "ctns" / "NEW.cgd"));
    EXPECT_TRUE(base::temporaires_de(app.path() / "ctns" / "NEW.cgd").empty());
}

}  // namespace
}  // namespace kestrane::setup

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// The closes as the program shows them (learning data, view, chart), oldest first.
std::vector<double> clotures_montrees(const testing::QuoteStoreFolder& app, const std::string& code) {
    // cotations come back oldest first and are reversed to newest first for remplit_series_jours.
    // Reading its series from index 1 to size gives the days oldest first again, as the
    // expectations show.
    auto jours = app.cotations(code);
    std::reverse(jours.begin(), jours.end());
    forecast::SeriesJours series;
    forecast::remplit_series_jours(jours, series);
    std::vector<double> v;
    for (std::size_t i = 1; i <= jours.size(); ++i) v.push_back(series.Serie_dernier[i]);
    return v;
}

// Two days before 1999, the second with volume 0, and one day after.
const std::string kAutourDe1999 =
    "Date,Open,High,Low,Close,Volume\n"
    "1998-12-30,5.2,5.3,5.1,5.25,100\n"
    "1998-12-31,5.2,5.3,5.1,5.23,0\n"
    "1999-01-04,33.5,34,33,33.64,100\n";

TEST(CsvImportPrices, PricesBefore1999AreShownAsTheFileGivesThem) {
    testing::QuoteStoreFolder app;
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, kAutourDe1999).ok);
    EXPECT_EQ(clotures_montrees(app, "12007"), (std::vector<double>{5.25, 5.23, 33.64}));
    // Only a traded day before 1999 is stored differently from the file: 5.25 is stored as 5.25 ×
    // 6.55957, about 34.4377, and still shown as 5.25.
    const auto stockes = app.cotations("12007");
    EXPECT_DOUBLE_EQ(stockes[0].dernierCours, 5.25 * 6.55957) << "a traded day before 1999 is kept in francs";
    EXPECT_DOUBLE_EQ(stockes[1].dernierCours, 5.23) << "a day without trading is shown as stored";
    EXPECT_DOUBLE_EQ(stockes[2].dernierCours, 33.64);

    // A file whose old prices are francs is stored as it stands.
    DestinationImport en_francs{ModeImport::Remplacement, "12007", "", ""};
    en_francs.prix_en_francs = true;
    ASSERT_TRUE(importe(app, en_francs, kAutourDe1999).ok);
    // With prix_en_francs the file's 5.25 is stored as given and shown divided by 6.55957, about
    // 0.80036; the exact 0.8 expected means the shown value is rounded.
    EXPECT_EQ(clotures_montrees(app, "12007"), (std::vector<double>{0.8, 5.23, 33.64}));

    // Exported as shown, then imported again: the same rows.
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, kAutourDe1999).ok);
    const auto avant = app.cotations("12007");
    const std::string export_montre = texte_csv_cotations(avant);
    // The default export writes shown values plus a trailing division column, so the first row
    // comes out as the file had it.
    EXPECT_NE(export_montre.find("1998-12-30,5.2,5.3,5.1,5.25,100,1"), std::string::npos) << export_montre;
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, export_montre).ok);
    EXPECT_EQ(app.cotations("12007"), avant);
    // As stored, with the francs choice: the same rows too.
    DestinationImport stockees{ModeImport::Remplacement, "12007", "", ""};
    stockees.prix_en_francs = true;
    // Exporting stored values and importing them with prix_en_francs also gives back the same
    // rows.
    ASSERT_TRUE(importe(app, stockees, texte_csv_cotations(avant, ValeursExportees::Stockees)).ok);
    EXPECT_EQ(app.cotations("12007"), avant);
}

TEST(CsvImportPrices, ADayWithPricesButNoVolumeIsTraded) {
    testing::QuoteStoreFolder app;
    // With no volume column each day is stored with kVolumeInconnu, and even the day before 1999
    // is shown as the file gives it.
    const std::string clotures = "Date,Close\n1998-12-31,5.23\n1999-01-04,33.64\n1999-01-05,33.7\n";
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, clotures).ok);
    const auto stockes = app.cotations("12007");
    for (const auto& c : stockes) EXPECT_EQ(c.Volume, quotes::kVolumeInconnu) << c.DateJMA;
    EXPECT_EQ(clotures_montrees(app, "12007"), (std::vector<double>{5.23, 33.64, 33.7}));
    auto jours = stockes;
    std::reverse(jours.begin(), jours.end());
    forecast::SeriesJours series;
    forecast::remplit_series_jours(jours, series);
    // An unknown volume draws no volume bar.
    EXPECT_EQ(series.Serie_volume[1], 0.0) << "no volume bar";
    // Exported, the volume stays unknown, not 0.
    const std::string exporte = texte_csv_cotations(stockes);
    // Open, high and low take the close, the volume field is left empty rather than 0, and
    // division is 1; importing that text again gives the same rows.
    EXPECT_NE(exporte.find("1999-01-04,33.64,33.64,33.64,33.64,,1\n"), std::string::npos) << exporte;
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, exporte).ok);
    EXPECT_EQ(app.cotations("12007"), stockes);
}

TEST(CsvImportMerge, AMergeChangesOnlyTheColumnsTheFileHas) {
    testing::QuoteStoreFolder app;
    // 12007 holds 13, 14 and 15 January 2003 with every column; the 14th had a split.
    auto avant = app.cotations("12007");
    // Gives the middle day a split and writes it in through a replace with the exported rows, so
    // the store has a division to keep.
    avant[1].Division = 2;
    ASSERT_TRUE(importe(app, {ModeImport::Remplacement, "12007", "", ""}, texte_csv_cotations(avant)).ok);

    const std::string sans_division = "Date,Open,High,Low,Close,Volume\n2003-01-14,7,9,6,8,500\n";
    const std::string clotures = "Date,Close\n2003-01-15,20\n2003-01-16,21\n";
    const auto stockees = app.cotations("12007");
    // Previews the close-only file against the store: its first day exists with another close and
    // its second is new.
    const LectureCsv lecture = lit_cotations_csv(clotures, detecte_format_csv(clotures).format);
    const auto apercu =
        apercu_import(app.path(), {ModeImport::Fusion, "12007", "", ""}, lecture.cotations, lecture.donnes);
    ASSERT_TRUE(apercu.has_value());
    EXPECT_EQ(apercu->nouveaux, 1u);
    EXPECT_EQ(apercu->modifies, 1u);
    EXPECT_EQ(apercu->inchanges, 0u);

    // This file has every column but division.
    ASSERT_TRUE(importe(app, {ModeImport::Fusion, "12007", "", ""}, sans_division).ok);
    ASSERT_TRUE(importe(app, {ModeImport::Fusion, "12007", "", ""}, clotures).ok);
    const auto apres = app.cotations("12007");
    ASSERT_EQ(apres.size(), 4u);
    // The first day, which neither file holds, is untouched.
    EXPECT_EQ(apres[0], stockees[0]);
    EXPECT_EQ(apres[1].Division, 2) << "a file without a division column keeps the split";
    EXPECT_EQ(apres[1].dernierCours, 8);
    EXPECT_EQ(apres[1].Volume, 500);
    quotes::Cotation quinze = stockees[2];
    quinze.dernierCours = 20;
    EXPECT_EQ(apres[2], quinze) << "a close-only file changes only the close";
    // A day that is new from a close-only file gets an unknown volume and takes its open from the
    // close.
    EXPECT_EQ(apres[3].Volume, quotes::kVolumeInconnu);
    EXPECT_EQ(apres[3].PremierCours, 21);
}

TEST(CsvImportMerge, AWriterKilledInATransactionLeavesNothingOfItInTheMerge) {
    testing::QuoteStoreFolder app;
    const fs::path base = app.path() / "ctns" / "12007.cgd";
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // Enough rows to spill into the file before a commit that never comes.
        SQLite::Database db(base.string(), SQLite::OPEN_READWRITE);
        // A one-page cache forces the uncommitted inserts out to the database file, with the old
        // pages kept in the rollback journal.
        db.exec("PRAGMA cache_size = 1");
        db.exec("BEGIN");
        // The child ends with _exit and never commits, leaving the journal for the next opener.
        for (int i = 0; i < 3000; ++i) {
            db.exec("INSERT INTO cotations (DateAMJ, dernierCours, Volume) VALUES (" + std::to_string(19000101 + i) +
                    ", 1, 1)");
        }
        ::_exit(0);
    }
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    ASSERT_TRUE(fs::exists(fs::path(base.string() + "-journal"))) << "the kill left a hot journal";

    // The import must open the base through the leftover journal, which SQLite rolls back first,
    // so none of the 3000 inserted rows remain.
    ASSERT_TRUE(importe(app, {ModeImport::Fusion, "12007", "", ""}, "Date,Close\n2003-01-16,21\n").ok);
    const auto verifie = quotes::verifie_base_cotations(base);
    ASSERT_TRUE(verifie.ok()) << verifie.erreur().texte;
    EXPECT_EQ(*verifie, 4u) << "the three days and the new one, nothing of the unfinished transaction";
}

TEST(CsvImportDestination, TemplatesAndNamesTakenAreRefused) {
    testing::QuoteStoreFolder app;
    struct Cas {
        DestinationImport d;
        const char* raison;
    } cas[] = {
        {{ModeImport::Fusion, "coursA", "", ""}, "modèle"},
        {{ModeImport::Remplacement, "COURSB", "", ""}, "modèle"},
        {{ModeImport::NouvelleAction, "coursb", "B", "PM"}, "modèle"},
        {{ModeImport::NouvelleAction, "NEW", " ardennes ", "PM"}, "une action nommée « ardennes » existe déjà"},
    };
    // Template names are refused in any case and in every mode, and a new stock's name is trimmed
    // and compared without case to the listed names.
    for (const auto& c : cas) {
        const BilanImport bilan = importe(app, c.d, kDeuxJours);
        EXPECT_FALSE(bilan.ok) << c.d.code;
        EXPECT_NE(bilan.message_2.find(c.raison), std::string::npos) << bilan.message_2;
    }
    EXPECT_TRUE(app.cotations("coursA").empty());
    // A name is taken as the pickers find it: case folded, accents kept.
    ASSERT_TRUE(importe(app, {ModeImport::NouvelleAction, "13500", "Société Générale", "PM"}, kDeuxJours).ok);
    const BilanImport majuscules =
        importe(app, {ModeImport::NouvelleAction, "13501", "SOCIÉTÉ GÉNÉRALE", "PM"}, kDeuxJours);
    EXPECT_FALSE(majuscules.ok);
    EXPECT_NE(majuscules.message_2.find("une action nommée « SOCIÉTÉ GÉNÉRALE » existe déjà"), std::string::npos)
        << majuscules.message_2;
    EXPECT_TRUE(app.cotations("13501").empty());
    // The same name written without accents counts as a different name and is accepted.
    EXPECT_TRUE(importe(app, {ModeImport::NouvelleAction, "13502", "Societe Generale", "PM"}, kDeuxJours).ok);
    // The writer refuses a template whatever the caller checked.
    const auto direct =
        NouvelleBaseCotations::prepare(app.path(), "CoursA", DepartBase::Actuelle, app.cotations("12007"));
    ASSERT_FALSE(direct.ok());
    // Still empty: the refused prepare wrote nothing.
    EXPECT_TRUE(app.cotations("coursA").empty());
}

TEST(CsvImportFile, SpreadsheetEncodingsAndFoldersAreReadAsTheUserMeans) {
    testing::QuoteStoreFolder app;
    struct Cas {
        const char* nom;
        std::string octets;
    } cas[] = {
        {"windows.csv", "Date;Cl\xF4ture (\x80)\r\n15/01/2003;20,5\r\n"},
        {"utf8.csv", "Date;Cl\xC3\xB4ture (\xE2\x82\xAC)\r\n15/01/2003;20,5\r\n"},
        {"bom.csv",
         "\xEF\xBB\xBF"
         "Date;Cl\xC3\xB4ture (\xE2\x82\xAC)\r\n15/01/2003;20,5\r\n"},
    };
    // Each file is written as raw bytes and must read back as the same text, then be detected and
    // read with a close of 20.5.
    for (const auto& c : cas) {
        app.write(c.nom, c.octets);
        std::string contenu, raison;
        ASSERT_TRUE(lit_fichier_csv(app.path() / c.nom, contenu, raison)) << raison;
        EXPECT_TRUE(contenu.starts_with("Date;Cl\xC3\xB4ture (\xE2\x82\xAC)")) << c.nom;
        const DetectionCsv detection = detecte_format_csv(contenu);
        ASSERT_TRUE(detection.reconnu) << c.nom << ": " << resume_detection(detection);
        EXPECT_EQ(lit_cotations_csv(contenu, detection.format).cotations.front().dernierCours, 20.5);
    }
    std::string contenu, raison;
    // A folder given as the file is refused with a reason that says so.
    EXPECT_FALSE(lit_fichier_csv(app.path() / "arch", contenu, raison));
    EXPECT_NE(raison.find("est un dossier"), std::string::npos) << raison;
}

}  // namespace
}  // namespace kestrane::setup
