/*
 * Drives the Installation window's handlers against the store's test application folder and a
 * temporary medium folder, and checks what they copy, what they ask through the recording message
 * service and how they move the counting gauge. Most tests call Form_Load first so the market,
 * stock and selection lists are filled. They then pick a medium with choisit_origine before any
 * install button, since an install with no origin only reports that. The queued answers are
 * consumed one per question, in order, so their order must match the order of the questions.
 */
#include "setup/installation.h"

#include <gtest/gtest.h>

#include "quotes/readers.h"
#include "quotes/store_fixture.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/process_settings.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// Records each maximum and value the installation sets, in call order, so a test can compare the
// gauge's whole sequence of steps rather than its final state.
class CountingGauge : public ui::ProgressGauge {
public:
    void set_maximum(int maximum) override { maximums.push_back(maximum); }
    void set_value(int valeur) override { valeurs.push_back(valeur); }
    std::vector<int> maximums;
    std::vector<int> valeurs;
};

// The application folder of the store's tests (markets RM and SM, stocks
// Acier 13000 and Vallée 12007 on RM, Banque du Nord 12040 on SM, selections
// Favoris and Autres) and a medium folder beside it.
class InstallationTest : public quotes::testing::DossierApplication {
protected:
    // The gauge is attached after the base set-up, so that every handler run by the test reports
    // to this recorder.
    void SetUp() override {
        DossierApplication::SetUp();
        // Resetting the process settings here and in TearDown keeps sModeDiffusion set by one test
        // from reaching the next.
        base::reinitialise_reglages_processus();
        installation.set_jauge(&jauge);
    }
    void TearDown() override { base::reinitialise_reglages_processus(); }

    // Writes a non-empty mark on the medium. The full quote installation and the help copy refuse
    // a medium without it, and an empty mark counts as absent.
    void support_marque() { support.write("btns/b_nf1.bc", "marque"); }
    // Reads the whole file as bytes. A missing file gives an empty string, because the stream
    // fails at once.
    std::string lit(const fs::path& chemin) {
        std::ifstream in(chemin, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Keeps only the first line of each shown message, in order, which is enough to tell which
    // questions and notices came up.
    std::vector<std::string> premieres_lignes() const {
        std::vector<std::string> lignes;
        for (const auto& m : messages.shown) lignes.push_back(m.first);
        return lignes;
    }

    ::kestrane::testing::RecordingMessageService messages;
    ::kestrane::testing::TempFolder support;
    CountingGauge jauge;
    // Declared after messages on purpose: members are built in declaration order, so messages is
    // already constructed when it is handed to Installation's constructor.
    Installation installation{app(), messages};
};

// Markets are listed by name and the first is chosen, giving code RM. The RM stocks fill DBGrid1
// in fixture order, and the first selection by name, Autres, fills DBGrid4.
TEST_F(InstallationTest, LoadChoosesTheFirstMarketAndSelectionByName) {
    installation.Form_Load();
    EXPECT_EQ(installation.txtMarche.elements, (std::vector<std::string>{"Règlement mensuel", "Second marché"}));
    EXPECT_EQ(installation.txtMarche.texte, "Règlement mensuel");
    EXPECT_EQ(installation.txtCodeMarche, "RM");
    EXPECT_EQ(installation.DBGrid1, (std::vector<LigneAction>{{"13000", "Acier"}, {"12007", "Vallée"}}));
    EXPECT_EQ(installation.txtNomSelection.elements, (std::vector<std::string>{"Autres", "Favoris"}));
    EXPECT_EQ(installation.DBGrid4, (std::vector<LigneAction>{{"12040", "Banque du Nord"}}));
    // With the default settings the diffusion buttons stay hidden.
    EXPECT_FALSE(installation.boutons_diffusion_visibles);
    // After Command9_Click the selection grid holds three rows instead of one.
    installation.Command9_Click();
    EXPECT_EQ(installation.DBGrid4.size(), 3u);

    // The setting is read at load time, so Form_Load must run again before the buttons show.
    base::reglages_processus().sModeDiffusion = "oui";
    installation.Form_Load();
    EXPECT_TRUE(installation.boutons_diffusion_visibles);
}

TEST_F(InstallationTest, TheInstallListStaysSortedWithoutTwins) {
    installation.Form_Load();
    // Choosing Vallée, then Acier, then Vallée again leaves two entries sorted by name, with no
    // twin. Each entry is "name, tab, code".
    installation.DBGrid1_choisit(1);
    installation.DBGrid1_choisit(0);
    installation.DBGrid1_choisit(1);
    EXPECT_EQ(installation.ListeDesInstall, (std::vector<std::string>{"Acier\t13000", "Vallée\t12007"}));
    // The index follows the last chosen stock, Vallée, which now sits at position 1 after sorting.
    EXPECT_EQ(installation.ListeDesInstall_index, 1);
    EXPECT_EQ(code_entree(installation.ListeDesInstall[1]), "12007");

    // Removing entry 0 (Acier) leaves Vallée at index 0. Removing from an empty list afterwards
    // changes nothing.
    installation.ListeDesInstall_index = 0;
    installation.btsupprime_Click();
    EXPECT_EQ(installation.ListeDesInstall, (std::vector<std::string>{"Vallée\t12007"}));
    EXPECT_EQ(installation.ListeDesInstall_index, 0);
    installation.btsupprimetout_Click();
    EXPECT_TRUE(installation.ListeDesInstall.empty());
    installation.btsupprime_Click();
    EXPECT_TRUE(installation.ListeDesInstall.empty());

    // A selection or a market replaces the list.
    installation.DBGrid1_choisit(0);
    // With an empty selection name, Command1_Click shows one notice and leaves the one-entry list
    // as it was.
    installation.txtNomSelection.texte = "";
    installation.Command1_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Vous devez saisir");
    EXPECT_EQ(messages.shown[0].second, "une sélection");
    EXPECT_EQ(installation.ListeDesInstall.size(), 1u);
    // Naming a selection replaces the list with that selection's stocks, here Favoris's two.
    installation.txtNomSelection.texte = "Favoris";
    installation.Command1_Click();
    EXPECT_EQ(installation.ListeDesInstall, (std::vector<std::string>{"Acier\t13000", "Vallée\t12007"}));
    // txtMarche_Click must run after the text changes so the market code becomes SM before
    // BtajoutMarche_Click replaces the list with that market's stocks.
    installation.txtMarche.texte = "Second marché";
    installation.txtMarche_Click();
    installation.BtajoutMarche_Click();
    EXPECT_EQ(installation.ListeDesInstall, (std::vector<std::string>{"Banque du Nord\t12040"}));
}

TEST_F(InstallationTest, ListInstallationAsksBeforeReplacingAStockThatExists) {
    installation.Form_Load();
    // The medium carries the three stock files with an upper-case extension. fichier_stock, the
    // application's 12007 file, already exists, so 12007 triggers the replace question.
    for (const char* code : {"12007", "13000", "12040"})
        support.write(fs::path("ctns") / (std::string(code) + ".CGD"), code);
    installation.choisit_origine(support.path());
    installation.remplace_liste({{"12007", "Vallée"}, {"13000", "Acier"}, {"12040", "Banque du Nord"}});
    const std::string avant = lit(fichier_stock);
    // Yes to the confirmation, then no to replacing 12007: the application's 12007 file keeps its
    // old content, and the other two are copied under a lower-case .cgd name.
    messages.answers = {true, false};
    installation.BtInstall_Click();
    EXPECT_EQ(premieres_lignes(), (std::vector<std::string>{"Confirmez vous", "attention cette action existe"}));
    EXPECT_EQ(messages.shown[1].second, "déja, voulez vous la remplacer");
    EXPECT_EQ(lit(fichier_stock), avant);
    EXPECT_EQ(lit(app() / "ctns" / "13000.cgd"), "13000");
    EXPECT_EQ(lit(app() / "ctns" / "12040.cgd"), "12040");
    // The gauge is sized once to the list's three entries and steps 1, 2, 3, so the refused 12007
    // still counts as a step.
    EXPECT_EQ(jauge.maximums, (std::vector<int>{3}));
    EXPECT_EQ(jauge.valeurs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(installation.Gauge1(), 3);

    // "Oui" replaces it.
    messages.shown.clear();
    // The same run answered yes to both questions overwrites fichier_stock with the medium's copy.
    messages.answers = {true, true};
    installation.BtInstall_Click();
    EXPECT_EQ(lit(fichier_stock), "12007");
}

// An empty install list with a medium chosen gives one notice and no question.
TEST_F(InstallationTest, ListInstallationRefusalsCopyNothing) {
    installation.Form_Load();
    installation.choisit_origine(support.path());
    installation.BtInstall_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Veuillez sélectionner");
    EXPECT_EQ(messages.shown[0].second, "une ou plusieurs actions");

    // "Non" to the confirmation stops the whole run.
    support.write("ctns/13000.CGD", "13000");
    // No to the confirmation stops the whole run before any copy, so 13000 never arrives.
    installation.remplace_liste({{"13000", "Acier"}});
    messages.answers = {false};
    installation.BtInstall_Click();
    EXPECT_FALSE(fs::exists(app() / "ctns" / "13000.cgd"));

    // A medium without the stock files, and a code that is no plain name: nothing copied, nothing left behind.
    fs::remove(support.path() / "ctns" / "13000.CGD");
    // The code ../evasion would name evasion.CGD at the medium's root. The test expects it to be
    // treated like a missing stock and nothing to be written outside ctns.
    support.write("evasion.CGD", "x");
    installation.remplace_liste({{"13000", "Acier"}, {"../evasion", "Evasion"}});
    // The entries of ctns are counted before the run, so the test can show afterwards that none
    // was added or left behind.
    const auto avant = std::distance(fs::directory_iterator(app() / "ctns"), fs::directory_iterator());
    messages.shown.clear();
    installation.BtInstall_Click();
    // Asked, then told that neither stock was installed.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].question);
    // After the confirmation, a single notice counts both failures: 13000 has no file on the
    // medium and ../evasion is refused. It names the medium's folder.
    EXPECT_EQ(messages.shown[1].first, "2 action(s) non installée(s) :");
    EXPECT_EQ(messages.shown[1].second, "absente(s) de " + support.path().string());
    EXPECT_EQ(std::distance(fs::directory_iterator(app() / "ctns"), fs::directory_iterator()), avant);
    EXPECT_FALSE(fs::exists(app() / "evasion.CGD"));
}

// With no source folder chosen the list installation says so and asks nothing.
TEST_F(InstallationTest, ListInstallationWithoutASourceSaysSo) {
    installation.Form_Load();
    installation.remplace_liste({{"13000", "Acier"}});
    installation.BtInstall_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    // A notice, not a question. The gauge never moves and nothing is copied.
    EXPECT_FALSE(messages.shown[0].question);
    EXPECT_EQ(messages.shown[0].first, "Veuillez choisir");
    EXPECT_EQ(messages.shown[0].second, "le lecteur d'installation");
    EXPECT_TRUE(jauge.valeurs.empty());
    EXPECT_FALSE(fs::exists(app() / "ctns" / "13000.cgd"));
}

// Accented and lower-case names sort among their letters, as in a French list.
TEST_F(InstallationTest, TheInstallListSortsNamesTheFrenchWay) {
    // Case and accents are folded when comparing: bic falls between Acier and école, and école
    // precedes Éramet because c sorts before r after the shared e.
    installation.remplace_liste({{"1", "Zodiac"}, {"2", "Éramet"}, {"3", "Acier"}, {"4", "école"}, {"6", "bic"}});
    EXPECT_EQ(installation.ListeDesInstall,
              (std::vector<std::string>{"Acier\t3", "bic\t6", "école\t4", "Éramet\t2", "Zodiac\t1"}));
}

// Without the mark on the medium, BtInstall2_Click shows only the medium notice.
TEST_F(InstallationTest, FullQuoteInstallationNeedsTheMarkedMedium) {
    installation.Form_Load();
    support.write("ctns/13000.CGD", "13000");
    support.write("ctns/12007.CGD", "12007");
    installation.choisit_origine(support.path());
    installation.BtInstall2_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Veuillez sélectionner votre lecteur de CD");
    EXPECT_EQ(messages.shown[0].second, "ou insérer le CDROM dans le lecteur");
    // An empty mark does not count.
    support.write("btns/b_nf1.bc", "");
    // An empty mark is refused the same way: a second notice, and nothing copied.
    installation.BtInstall2_Click();
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_FALSE(fs::exists(app() / "ctns" / "13000.CGD"));
    // Testing the mark neither deletes nor creates it.
    EXPECT_TRUE(fs::exists(support.path() / "btns" / "b_nf1.bc"));

    support_marque();
    messages.shown.clear();
    // Yes to the space warning, no to replacing 12007: 13000 is copied under its medium name with
    // .CGD, unlike the list install, and 12007 is left as it was.
    messages.answers = {true, false};
    installation.BtInstall2_Click();
    EXPECT_EQ(premieres_lignes(),
              (std::vector<std::string>{"Attention 450 Mo, doit etre disponible", "attention cette action existe"}));
    EXPECT_EQ(messages.shown[0].second, "Confirmez vous l'installation ?");
    EXPECT_EQ(lit(app() / "ctns" / "13000.CGD"), "13000");
    EXPECT_NE(lit(fichier_stock), "12007");
    // One gauge step per stock file on the medium, two here, the refused 12007 included.
    EXPECT_EQ(jauge.valeurs, (std::vector<int>{1, 2}));
}

TEST_F(InstallationTest, FolderInstallationsCopyEveryFileWithTheGaugeFromZero) {
    installation.Form_Load();
    installation.choisit_origine(support.path());
    // Three help files go to mod/aide on the medium, one of them made read-only for the owner.
    for (const char* nom : {"a.htm", "b.htm", "c.htm"}) support.write(fs::path("mod/aide") / nom, nom);
    // Files from a read-only medium arrive writable.
    fs::permissions(support.path() / "mod/aide/b.htm", fs::perms::owner_read, fs::perm_options::replace);

    // Help needs the mark, before and after the question.
    installation.Command3_Click();
    // Before the mark is written, Command3_Click stops at the medium notice and copies nothing.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Veuillez sélectionner votre lecteur de CD");
    EXPECT_FALSE(fs::exists(app() / "mod" / "aide" / "a.htm"));

    support_marque();
    messages.shown.clear();
    // With the mark present, one confirmation is asked, then every file is copied.
    installation.Command3_Click();
    EXPECT_EQ(premieres_lignes(), (std::vector<std::string>{"Confirmez vous"}));
    for (const char* nom : {"a.htm", "b.htm", "c.htm"}) EXPECT_EQ(lit(app() / "mod" / "aide" / nom), nom);
    // The copy of the read-only file must come out writable by its owner.
    const auto droits = fs::status(app() / "mod" / "aide" / "b.htm").permissions();
    EXPECT_NE(droits & fs::perms::owner_write, fs::perms::none);
    // Folder copies start the gauge at 0 and step once per file, so three files end at 2, not 3.
    EXPECT_EQ(jauge.valeurs, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(installation.Gauge1(), 2);

    // Chart backgrounds need no mark; interfaces walk their twelve folders in order.
    fs::remove(support.path() / "btns" / "b_nf1.bc");
    // The mark is removed first to show that Command4_Click copies chart backgrounds without it.
    support.write("graph/ecr1_c.bmp", "fond");
    installation.Command4_Click();
    EXPECT_EQ(lit(app() / "graph" / "ecr1_c.bmp"), "fond");
    support_marque();
    support.write("mod/6/inters/fm2.cd", "six");
    // Maximums are cleared so that only btInterface_Click's calls are counted. It sets one maximum
    // per folder, twelve in all, starting with mod/1/btns.
    jauge.maximums.clear();
    installation.btInterface_Click();
    EXPECT_EQ(lit(app() / "mod" / "6" / "inters" / "fm2.cd"), "six");
    EXPECT_EQ(jauge.maximums.size(), 12u);
    EXPECT_EQ(Installation::dossiers_interfaces().front(), "mod/1/btns");
}

class RecordingPointer : public PointeurSouris {
public:
    // Records each busy and released call of the pointer, in order.
    void occupe(bool oui) override { etats.push_back(oui); }
    std::vector<bool> etats;
};

TEST_F(InstallationTest, ArchiveButtonsRunThroughTheInstallListAndGauge) {
    RecordingPointer pointeur;
    installation.set_pointeur(&pointeur);
    installation.Form_Load();

    // "---> arch" copies the stocks of the install list.
    installation.remplace_liste({{"12007", "Vallée"}});
    // One yes answers Command5_Click's question. The archived copy must read back the same quotes
    // as fichier_stock over the whole date range.
    messages.answers = {true};
    installation.Command5_Click();
    ASSERT_TRUE(fs::exists(app() / "arch" / "12007.CGD"));
    EXPECT_EQ(*quotes::lit_cotations_fichier(app() / "arch" / "12007.CGD", 0, 99999999),
              *quotes::lit_cotations_fichier(fichier_stock, 0, 99999999));

    // "arch ---> txt" lists "\arch\" in the install list and writes the text file.
    installation.Command6_Click();
    // Command6_Click lists the arch folder into the install list and writes a .txt next to the
    // archive. The gauge is sized to the one listed file and ends on it.
    EXPECT_EQ(installation.ListeDesInstall, (std::vector<std::string>{"12007.CGD"}));
    EXPECT_EQ(installation.Gauge1_max(), 1);
    EXPECT_EQ(installation.Gauge1(), 1);
    ASSERT_TRUE(fs::exists(app() / "arch" / "12007.txt"));

    // "Importation fichier ONLINE" turns it back into the stock's database, and deletes it.
    fs::remove(fichier_stock);
    messages.shown.clear();
    messages.answers = {true};
    // With the stock's file removed, Command8_Click asks once. The list then shows both arch
    // files, and it rebuilds fichier_stock from the .txt and deletes it.
    installation.Command8_Click();
    EXPECT_EQ(premieres_lignes(), (std::vector<std::string>{"Confirmez vous"}));
    EXPECT_EQ(installation.ListeDesInstall, (std::vector<std::string>{"12007.CGD", "12007.txt"}));
    EXPECT_TRUE(fs::exists(fichier_stock));
    EXPECT_FALSE(fs::exists(app() / "arch" / "12007.txt"));
    // Across the buttons so far, the pointer was made busy and released twice, each true followed
    // by its false.
    EXPECT_EQ(pointeur.etats, (std::vector<bool>{true, false, true, false}));
    // Reading the rebuilt file in ascending order over a wide date range finds the four days of
    // quotes.
    auto jours = quotes::lit_cotations_fichier(fichier_stock, 19000101, 21000101, quotes::Ordre::Croissant);
    ASSERT_TRUE(jours.ok());
    EXPECT_EQ(jours->size(), 4u);

    // "arch ---> nro" leaves the scrambled copy only.
    installation.Command7_Click();
    // Command7_Click leaves only the .nro in arch; no .dat remains.
    EXPECT_TRUE(fs::exists(app() / "arch" / "12007.nro"));
    EXPECT_FALSE(fs::exists(app() / "arch" / "12007.dat"));
}

}  // namespace
}  // namespace kestrane::setup
