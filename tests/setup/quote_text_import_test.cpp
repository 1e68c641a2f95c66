#include <gtest/gtest.h>

#include "forecast/data_key.h"
#include "forecast/scrambler.h"
#include "setup/archive_conversions.h"
#include "setup/quote_store_folder.h"
#include "quotes/stock_code.h"
#include "setup/quote_text_import.h"
#include "support/recording.h"
#include "base/process_settings.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;
using testing::jour;

// Keeps only the last value of each progress call; maximum and position start at -1, so a gauge
// that was never set stays distinguishable from one set to 0.
class RecordingInstallation : public SuiviInstallation {
public:
    void remplace_liste(const std::vector<std::string>& e) override { liste = e; }
    void jauge_maximum(int m) override { maximum = m; }
    void jauge_position(int p) override { position = p; }
    void pointeur_occupe(bool o) override { occupe = o; }
    std::vector<std::string> liste;
    int maximum = -1, position = -1;
    bool occupe = false;
};

// 20030115 ... as seven lines per day.
std::string texte_de(const std::vector<quotes::Cotation>& jours) { return texte_cotations(jours); }

TEST(QuoteTextReading, DamagedTextsNameTheirLine) {
    const std::string bon = "20030115\r\n1\r\n12.5\r\n12\r\n13.25\r\n12.75\r\n15000\r\n";
    struct Cas {
        std::string texte;
        std::size_t ligne;
        std::string raison;
    } cas[] = {
        {bon + "20030132\n1\n1\n1\n1\n1\n1\n", 8, "date incorrecte (aaaammjj)"},
        {bon + "20030116\n1\n\n1\n1\n1\n1\n", 10, "premier cours : pas un nombre"},
        {bon + "20030116\n1\n1\n1\nabc\n1\n1\n", 12, "plus haut : pas un nombre"},
        {bon + "20030116\n-1\n1\n1\n1\n1\n1\n", 9, "division incorrecte"},
        {bon + "20030116\n1\n" + std::string(300, '1') + "\n1\n1\n1\n1\n", 10, "ligne trop longue"},
        {bon + "20030116\n1\n1\n1\n1\n1\n-5\n", 14, "volume négatif"},
        // Nothing to import must never empty a stock.
        {"", 0, "aucune séance complète (sept lignes par séance)"},
        {"20030115\r\n1\r\n", 0, "aucune séance complète (sept lignes par séance)"},
    };
    for (const auto& c : cas) {
        const LectureTexte lecture = lit_cotations_texte(c.texte);
        EXPECT_FALSE(lecture.ok());
        EXPECT_EQ(lecture.ligne, c.ligne) << c.raison;
        EXPECT_EQ(lecture.raison, c.raison);
        // A failed read returns no days at all, not even the complete day that came before the bad
        // line, so an import can never apply half a file.
        EXPECT_TRUE(lecture.cotations.empty());
    }
    // Fifteen lines: two days, the last line ignored.
    const LectureTexte quinze = lit_cotations_texte(bon + bon + "2003");
    ASSERT_TRUE(quinze.ok());
    ASSERT_EQ(quinze.cotations.size(), 2u);
    const quotes::Cotation& c = quinze.cotations.front();
    EXPECT_EQ(c.DateJMA, "15/01/2003");
    EXPECT_EQ(c.PremierCours, 12.5);
    EXPECT_EQ(c.PlusBas, 12);
    EXPECT_EQ(c.PlusHaut, 13.25);

    // Lone carriage returns end lines as well: fourteen lines, two days.
    std::string cr = bon + bon;
    std::erase(cr, '\n');
    const LectureTexte mac = lit_cotations_texte(cr);
    ASSERT_TRUE(mac.ok()) << mac.raison;
    EXPECT_EQ(mac.cotations.size(), 2u);
    // A volume of -1 is a traded day whose volume is not known.
    const LectureTexte inconnu = lit_cotations_texte("20030115\n1\n12.5\n12\n13.25\n12.75\n-1\n");
    ASSERT_TRUE(inconnu.ok());
    EXPECT_EQ(inconnu.cotations.front().Volume, quotes::kVolumeInconnu);
}

// The rows are built out of date order. jour(20030115, 101) gives open 100, low 99, high 102,
// close 101 and volume 1000, so with division 2 the newest day must be written first as 20030115,
// 2, 100, 99, 102, 101, 1000.
TEST(QuoteTextReading, WrittenTextReadsBackTheSameDays) {
    std::vector<quotes::Cotation> jours{jour(20030113, 0.75), jour(20030115, 101), jour(20030114, 12.5, 0)};
    jours[1].Division = 2;
    const std::string texte = texte_de(jours);
    EXPECT_TRUE(texte.starts_with("20030115\r\n2\r\n100\r\n99\r\n102\r\n101\r\n1000\r\n"))
        << "newest first, low before high";
    EXPECT_NE(texte.find("\r\n.75\r\n"), std::string::npos) << "number text";
    const LectureTexte lecture = lit_cotations_texte(texte);
    ASSERT_TRUE(lecture.ok());
    // Reading returns days in the file's newest-first order, so the expected rows are sorted the
    // same way before the comparison.
    std::sort(jours.begin(), jours.end(), [](const auto& a, const auto& b) { return a.DateAMJ > b.DateAMJ; });
    EXPECT_EQ(lecture.cotations, jours);
}

struct ImportTexte : ::testing::Test {
    testing::QuoteStoreFolder app;
    testing::RecordingMessageService messages;
    RecordingInstallation suivi;
    // Two days in 2004, none of them already in stock 12007, so an import that replaced the
    // history is easy to tell apart from one that merged it.
    const std::vector<quotes::Cotation> nouveaux{jour(20040105, 30), jour(20040106, 31)};
};

// Only the .txt file named after a stock is imported and removed; other files stay in place. The
// progress list still names all three arch files, and the gauge ends at 3 of 3 with the busy
// pointer released. The single message shown is the confirmation question.
TEST_F(ImportTexte, ImportsTheStockAndLeavesTheOtherFiles) {
    app.write("arch/12007.txt", texte_de(nouveaux));
    app.write("arch/Config.ini", "[x]");
    app.write("arch/test.bmp", "BM");
    const BilanConversion bilan = Importer_fichiers_texte(app.path(), messages, suivi);
    EXPECT_EQ(bilan.fichiers_traites, 1);
    EXPECT_EQ(app.cotations("12007"), nouveaux) << "the whole history is the file's";
    EXPECT_FALSE(fs::exists(app.path() / "arch/12007.txt"));
    EXPECT_TRUE(fs::exists(app.path() / "arch/Config.ini"));
    EXPECT_TRUE(fs::exists(app.path() / "arch/test.bmp"));
    EXPECT_EQ(suivi.liste, (std::vector<std::string>{"12007.txt", "Config.ini", "test.bmp"}));
    EXPECT_EQ(suivi.maximum, 3);
    EXPECT_EQ(suivi.position, 3);
    EXPECT_FALSE(suivi.occupe);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Confirmez vous");
    EXPECT_EQ(messages.shown[0].second, "l'installation ?");
}

TEST_F(ImportTexte, ADamagedFileKeepsTheOldQuotesAndItself) {
    const auto avant = app.cotations("12007");
    const std::string damaged = texte_de(nouveaux).substr(0, 30) + "x\r\n" + texte_de(nouveaux).substr(30);
    app.write("arch/12007.txt", damaged);
    app.write("arch/99999.txt", texte_de(nouveaux));
    const BilanConversion bilan = Importer_fichiers_texte(app.path(), messages, suivi);
    EXPECT_EQ(bilan.fichiers_en_echec, 1);
    EXPECT_EQ(bilan.fichiers_traites, 1) << "the next file is still imported";
    EXPECT_EQ(app.cotations("12007"), avant);
    EXPECT_EQ(app.read("arch/12007.txt"), damaged);
    EXPECT_EQ(app.cotations("99999"), nouveaux);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first, "Fichier 12007.txt incorrect, cotations gardées");
    EXPECT_EQ(messages.shown[1].second, "ligne 8 : date incorrecte (aaaammjj)");
    EXPECT_FALSE(fs::exists(app.path() / "ctns/12007.cgd.import"));
}

// An empty file and a file named after the quote template both fail. The template name is refused
// through a box that mentions the template, so its base stays empty and both text files stay in
// arch.
TEST_F(ImportTexte, AnEmptyFileOrATemplateNameKeepsEveryStockAsItWas) {
    const auto avant = app.cotations("12007");
    app.write("arch/12007.txt", "");
    app.write("arch/coursA.txt", texte_de(nouveaux));
    const BilanConversion bilan = Importer_fichiers_texte(app.path(), messages, suivi);
    EXPECT_EQ(bilan.fichiers_en_echec, 2);
    EXPECT_EQ(bilan.fichiers_traites, 0);
    EXPECT_EQ(app.cotations("12007"), avant);
    EXPECT_TRUE(app.cotations("coursA").empty()) << "the template stays empty";
    EXPECT_TRUE(fs::exists(app.path() / "arch/12007.txt"));
    EXPECT_TRUE(fs::exists(app.path() / "arch/coursA.txt"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first, "Fichier 12007.txt incorrect, cotations gardées");
    EXPECT_EQ(messages.shown[1].second, "aucune séance complète (sept lignes par séance)");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("modèle"), std::string::npos) << messages.boxes[0].text;
}

// After a successful import, the files from earlier interrupted writes (the .import base, the tmp
// base and their journals) are gone. Only the stock base, its lock file and the template base
// remain, so none of the leftover data could have been merged in.
TEST_F(ImportTexte, LeftoversOfAKilledImportAreRemovedNotMergedFrom) {
    // What a kill during an earlier import left: a new base and its journal.
    const fs::path ctns = app.path() / "ctns";
    app.write("ctns/12007.cgd.import", "garbage");
    app.write("ctns/12007.cgd.import-journal", "garbage");
    app.write("ctns/12007.cgd.tmp-abcdefghij", "garbage");
    app.write("ctns/12007.cgd.tmp-abcdefghij-journal", "garbage");
    app.write("arch/12007.txt", texte_de(nouveaux));
    EXPECT_EQ(Importer_fichiers_texte(app.path(), messages, suivi).fichiers_traites, 1);
    EXPECT_EQ(app.cotations("12007"), nouveaux);
    std::vector<std::string> restes;
    for (const auto& e : fs::directory_iterator(ctns)) restes.push_back(e.path().filename().string());
    std::sort(restes.begin(), restes.end());
    EXPECT_EQ(restes, (std::vector<std::string>{"12007.cgd", "12007.lck", "coursa.cgd"}));
}

// The first queued answer is no, so the confirmation fails, arrete is set, and neither the base
// nor the text file changes.
TEST_F(ImportTexte, NoLeavesEveryFileUntouched) {
    const auto avant = app.cotations("12007");
    app.write("arch/12007.txt", texte_de(nouveaux));
    messages.answers = {false};
    EXPECT_TRUE(Importer_fichiers_texte(app.path(), messages, suivi).arrete);
    EXPECT_EQ(app.cotations("12007"), avant);
    EXPECT_TRUE(fs::exists(app.path() / "arch/12007.txt"));
}

// Runs a round trip. The three entries are a name followed by a tab and the code with a trailing
// space, which is copied; a code that has no quotes; and a relative path, which is refused. The
// copy then becomes text. The base is overwritten with other days, and importing the text must
// restore the original rows.
TEST_F(ImportTexte, ArchiveToTextThenImportGivesBackTheSameRows) {
    const auto avant = app.cotations("12007");
    EXPECT_EQ(Copier_vers_archive(app.path(), {"Ardennes\t12007 ", "NOFILE", "../x"}, messages, suivi).fichiers_traites,
              1);
    // A copy made through SQLite: the same rows, not the same bytes.
    EXPECT_EQ(*quotes::lit_cotations_fichier(app.path() / "arch/12007.CGD", 0, 99999999), avant);
    // Each entry that cannot be copied says why.
    ASSERT_GE(messages.shown.size(), 3u);
    // The two messages for the failed entries are the last two shown, in the order of the entries.
    const auto& absente = messages.shown[messages.shown.size() - 2];
    EXPECT_EQ(absente.first, "Aucune cotation pour l'action NOFILE");
    EXPECT_EQ(messages.shown.back().first, std::string(quotes::message_code_refuse_1));
    EXPECT_EQ(Archive_vers_texte(app.path(), messages, suivi).fichiers_traites, 1);
    fs::remove(app.path() / "arch/12007.CGD");
    ASSERT_TRUE(quotes::ecrit_cotations(app.path() / "ctns/12007.cgd", nouveaux));
    EXPECT_EQ(Importer_fichiers_texte(app.path(), messages, suivi).fichiers_traites, 1);
    EXPECT_EQ(app.cotations("12007"), avant);
}

// An empty selection only asks the user to pick stocks. After that, a no to the confirmation stops
// the copy before anything is written to arch.
TEST_F(ImportTexte, ArchiveNeedsAListAndAYes) {
    Copier_vers_archive(app.path(), {}, messages, suivi);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Veuillez sélectionner");
    EXPECT_EQ(messages.shown[0].second, "une ou plusieurs actions");
    messages.answers = {false};
    EXPECT_TRUE(Copier_vers_archive(app.path(), {"12007"}, messages, suivi).arrete);
    EXPECT_FALSE(fs::exists(app.path() / "arch/12007.CGD"));
}

// The process settings are global, so they are reset before and after the test. The dates set here
// cover all three days of 2003. The .nro file is the only output beside the copied base; once
// decrypted with the data key, it lists the closes and then the dates, oldest first.
TEST_F(ImportTexte, ArchiveToNroWritesOnlyTheScrambledCopy) {
    base::reinitialise_reglages_processus();
    base::reglages_processus().DateDebut = "01/01/2003";
    base::reglages_processus().DateDuJour = "31/12/2003";
    Copier_vers_archive(app.path(), {"12007"}, messages, suivi);
    EXPECT_EQ(Archive_vers_nro(app.path(), messages, suivi).fichiers_traites, 1);
    EXPECT_EQ(fichiers_archive(app.path()), (std::vector<std::string>{"12007.CGD", "12007.nro"}));
    std::string clair;
    ASSERT_TRUE(forecast::decrypte_octets(app.read("arch/12007.nro"), forecast::kCleDonnees, clair));
    EXPECT_EQ(clair, "10\r\n11\r\n12\r\n20030113\r\n20030114\r\n20030115\r\n");
    base::reinitialise_reglages_processus();
}

}  // namespace
}  // namespace kestrane::setup
