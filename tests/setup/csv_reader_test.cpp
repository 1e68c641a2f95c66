#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "setup/csv_detection.h"
#include "setup/csv_quotes.h"
#include "setup/csv_values.h"
#include "support/test_paths.h"

namespace kestrane::setup {
namespace {

using R = RoleColonne;

// Reads a file from tests/setup/data as raw bytes. A missing file gives an empty string rather
// than an error, and that empty input then fails detection.
std::string fichier_test(const char* nom) {
    // Binary mode keeps CR LF pairs and leading bytes exactly as on disk, so detection sees them
    // unchanged.
    std::ifstream entree(testing::source_dir() / "tests/setup/data" / nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>());
}

// A value is accepted only with the decimal mark it is given. For example, "12,5" with '.' is
// rejected and not read as 125. Thousands groups, currency signs and an exponent are allowed.
// Text, infinities, NaN, a lone sign, an overflowing exponent such as "1e999" and irregular groups
// such as "1,23,4" give nullopt.
TEST(CsvValues, NumbersInEitherNotationAndNothingElse) {
    struct Cas {
        const char* texte;
        char decimale;
        std::optional<double> attendu;
        // clang-format off
    } cas[] = {
        {"12.5", '.', 12.5},          {"12,5", ',', 12.5},         {".75", '.', 0.75},
        {"1,234.56", '.', 1234.56},   {"1.234,56", ',', 1234.56},  {"1 234,56", ',', 1234.56},
        {"1\xC2\xA0" "234,5", ',', 1234.5}, {"1'234.5", '.', 1234.5}, {"$63.4375", '.', 63.4375},
        {"12,50 \xE2\x82\xAC", ',', 12.5}, {"-3", '.', -3.0},        {"1.5e3", '.', 1500.0},
        {"53077800", '.', 53077800.0},
        {"12,5", '.', std::nullopt},  {"12.5", ',', std::nullopt}, {"1,23,4", '.', std::nullopt},
        {"null", '.', std::nullopt},  {"", '.', std::nullopt},     {"inf", '.', std::nullopt},
        {"nan", '.', std::nullopt},   {"1e999", '.', std::nullopt}, {"12abc", '.', std::nullopt},
        {"-", '.', std::nullopt},
    };
    // clang-format on
    for (const auto& c : cas) EXPECT_EQ(lit_nombre_csv(c.texte, c.decimale), c.attendu) << c.texte;
}

// Each date is read only in the order it is given and comes back as yyyymmdd. A trailing time is
// accepted. The checks reject 29 February in a non-leap year (2001, while 2000 passes), a month
// above 12, a two-digit year and mixed separators such as "15/01-2003".
TEST(CsvValues, DatesInEachOrder) {
    struct Cas {
        const char* texte;
        OrdreDate ordre;
        std::optional<std::int32_t> attendu;
        // clang-format off
    } cas[] = {
        {"2003-01-15", OrdreDate::AnneeMoisJour, 20030115},
        {"2003-01-15 00:00:00", OrdreDate::AnneeMoisJour, 20030115},
        {"15/01/2003", OrdreDate::JourMoisAnnee, 20030115},
        {"15.01.2003", OrdreDate::JourMoisAnnee, 20030115},
        {"5/1/2003", OrdreDate::JourMoisAnnee, 20030105},
        {"01/15/2003", OrdreDate::MoisJourAnnee, 20030115},
        {"20030115", OrdreDate::AnneeMoisJourColle, 20030115},
        {"29/02/2000", OrdreDate::JourMoisAnnee, 20000229},
        {"29/02/2001", OrdreDate::JourMoisAnnee, std::nullopt},
        {"01/15/2003", OrdreDate::JourMoisAnnee, std::nullopt},
        {"2003-01-15", OrdreDate::JourMoisAnnee, std::nullopt},
        {"15/01/03", OrdreDate::JourMoisAnnee, std::nullopt},
        {"15/01-2003", OrdreDate::JourMoisAnnee, std::nullopt},
        {"2003-13-01", OrdreDate::AnneeMoisJour, std::nullopt},
        {"Date", OrdreDate::AnneeMoisJour, std::nullopt},
    };
    // clang-format on
    for (const auto& c : cas) EXPECT_EQ(lit_date_csv(c.texte, c.ordre), c.attendu) << c.texte;
}

// One detection case: a label for failure messages, the file text, and the separator, decimal
// mark, date order, ambiguity flag and column roles expected.
struct CasDetection {
    const char* quoi;
    std::string contenu;
    char separateur;
    char decimale;
    OrdreDate ordre;
    bool ambigue;
    std::vector<R> roles;
};

// The day-first/month-first choice is made from the data. A first field above 12 means day-first
// and a middle one above 12 means month-first. When both stay at 12 or below, day-first is
// proposed with `date_ambigue` set. "Adj Close" fills the close role only when no plain close
// column exists, and a file with no header gets its roles from its column count.
TEST(CsvDetection, RecognisesTheFilesPeopleHave) {
    const CasDetection cas[] = {
        {"quote site, English",
         "Date,Open,High,Low,Close,Adj Close,Volume\n2003-01-15,1.5,2,1,1.75,1.7,100\n",
         ',',
         '.',
         OrdreDate::AnneeMoisJour,
         false,
         {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture, R::ClotureAjustee, R::Volume}},
        {"French broker, BOM and CR LF",
         "\xEF\xBB\xBF"
         "Date;Ouverture;Plus haut;Plus bas;Cl\xC3\xB4ture;Volume\r\n"
         "15/01/2003;12,5;13,25;12;12,75;1 500\r\n14/01/2003;12;12,5;11,5;12,25;900\r\n",
         ';',
         ',',
         OrdreDate::JourMoisAnnee,
         false,
         {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture, R::Volume}},
        {"tabs, German dates, Dernier",
         "Date\tDernier\tVolume\n15.01.2003\t12.5\t10\n16.01.2003\t13\t10\n",
         '\t',
         '.',
         OrdreDate::JourMoisAnnee,
         false,
         {R::Date, R::Cloture, R::Volume}},
        {"day and month both 12 or less: the user chooses",
         "Date;Close\n01/02/2003;1\n02/03/2003;2\n",
         ';',
         '.',
         OrdreDate::JourMoisAnnee,
         true,
         {R::Date, R::Cloture}},
        {"close only, any name",
         "Jour,CAC40\n20030115,3100.5\n20030116,3110\n",
         ',',
         '.',
         OrdreDate::AnneeMoisJourColle,
         false,
         {R::Date, R::Cloture}},
        {"US dates told by a day above 12",
         "Date,Close\n01/02/2003,1\n01/15/2003,2\n",
         ',',
         '.',
         OrdreDate::MoisJourAnnee,
         false,
         {R::Date, R::Cloture}},
        {"day-first told by a day above 12",
         "Date;Close\n13/02/2003;1,5\n01/03/2003;2,25\n",
         ';',
         ',',
         OrdreDate::JourMoisAnnee,
         false,
         {R::Date, R::Cloture}},
        {"quoted fields with thousands",
         "\"Date\",\"Close\",\"Volume\"\n\"2003-01-15\",\"1,234.50\",\"1,000\"\n",
         ',',
         '.',
         OrdreDate::AnneeMoisJour,
         false,
         {R::Date, R::Cloture, R::Volume}},
        {"no header, six columns",
         "2003-01-15,1,2,0.5,1.5,100\n2003-01-16,1,2,0.5,1.5,100\n",
         ',',
         '.',
         OrdreDate::AnneeMoisJour,
         false,
         {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture, R::Volume}},
        {"adjusted close only",
         "Date,Adj Close\n2003-01-15,1.5\n",
         ',',
         '.',
         OrdreDate::AnneeMoisJour,
         false,
         {R::Date, R::Cloture}},
        {"the program's own export",
         "Date,Open,High,Low,Close,Volume,Division\n2003-01-15,12.5,13.25,12,12.75,15000,2\n",
         ',',
         '.',
         OrdreDate::AnneeMoisJour,
         false,
         {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture, R::Volume, R::Division}},
    };
    for (const auto& c : cas) {
        const DetectionCsv d = detecte_format_csv(c.contenu);
        // ASSERT stops this test at the first unrecognised case, so the field checks below never
        // read a format that was not filled.
        ASSERT_TRUE(d.reconnu) << c.quoi << ": " << texte_probleme(d.probleme);
        EXPECT_EQ(d.format.separateur, c.separateur) << c.quoi;
        EXPECT_EQ(d.format.decimale, c.decimale) << c.quoi;
        EXPECT_EQ(d.format.ordre_date, c.ordre) << c.quoi;
        EXPECT_EQ(d.date_ambigue, c.ambigue) << c.quoi;
        EXPECT_EQ(d.format.roles, c.roles) << c.quoi;
    }
}

// Each refusal gives its reason: empty input, lines without fields, no date column and no close
// column.
TEST(CsvDetection, SaysWhyAFileIsNotRecognised) {
    EXPECT_FALSE(detecte_format_csv("").reconnu);
    EXPECT_FALSE(detecte_format_csv("just some text\nwithout fields\n").reconnu);
    EXPECT_EQ(detecte_format_csv("Name,Price,Qty\nabc,1,2\n").probleme.texte, "aucune colonne de dates");
    EXPECT_EQ(detecte_format_csv("Date,Open,Volume\n2003-01-15,1,2\n").probleme.texte, "aucune colonne de clôture");
    const DetectionCsv longue = detecte_format_csv("Date,Close\n2003-01-15," + std::string(5000, '1') + "\n");
    EXPECT_FALSE(longue.reconnu);
    EXPECT_EQ(longue.probleme.ligne, 2u);
}

// The preview holds only `kLignesApercu` rows while `lignes_donnees` counts all 60 data rows.
// Headers keep the file's own spelling ("date"), but the summary names the roles.
TEST(CsvDetection, ShowsTheFirstRowsAndCountsTheRest) {
    const DetectionCsv d = detecte_format_csv(fichier_test("msft_2000_head.csv"));
    ASSERT_TRUE(d.reconnu);
    EXPECT_EQ(d.entetes.front(), "date");
    EXPECT_EQ(d.lignes_donnees, 60u);
    ASSERT_EQ(d.apercu.size(), kLignesApercu);
    EXPECT_EQ(d.apercu.front(),
              (std::vector<std::string>{"2000-09-27", "63.4375", "63.5625", "59.8125", "60.625", "53077800"}));
    EXPECT_EQ(resume_detection(d),
              "séparateur « , », décimale « . », dates aaaa-mm-jj, colonnes Date, Ouverture, Plus haut, Plus bas, "
              "Clôture, Volume, 60 lignes");
}

// Rows come back oldest first even though the file lists 16 January before 15 January, so index 0
// is the 15th. The second row groups thousands with '.' under a ',' decimal: "1.012,5" reads as
// 1012.5 and "1 500" as 1500.
TEST(CsvQuotes, ReadsEveryDayOldestFirst) {
    const std::string contenu =
        "Date;Ouverture;Plus haut;Plus bas;Cl\xC3\xB4ture;Volume\r\n"
        "16/01/2003;12,5;13,25;12;12,75;1 500\r\n15/01/2003;1.012,5;1.013;1.011;1.012;900\r\n";
    const DetectionCsv d = detecte_format_csv(contenu);
    ASSERT_TRUE(d.reconnu);
    const LectureCsv lecture = lit_cotations_csv(contenu, d.format);
    ASSERT_TRUE(lecture.ok()) << texte_probleme(lecture.problemes.front());
    ASSERT_EQ(lecture.cotations.size(), 2u);
    const quotes::Cotation& premier = lecture.cotations[0];
    EXPECT_EQ(premier.DateAMJ, 20030115);
    EXPECT_EQ(premier.DateJMA, "15/01/2003");
    // `DateJMA` is rebuilt as dd/mm/yyyy from the parsed date. `Division` is 1 when the file has
    // no such column.
    EXPECT_DOUBLE_EQ(premier.PremierCours, 1012.5);
    EXPECT_DOUBLE_EQ(premier.dernierCours, 1012.0);
    EXPECT_EQ(premier.Volume, 900);
    EXPECT_EQ(premier.Division, 1);
    EXPECT_DOUBLE_EQ(lecture.cotations[1].PlusHaut, 13.25);
    EXPECT_EQ(lecture.cotations[1].Volume, 1500);
}

// With only a date and a close, the open, high and low take the close value.
TEST(CsvQuotes, CloseOnlyFillsTheDayFromTheClose) {
    const std::string contenu = "Date,Price\n2003-01-15,3100.5\n";
    const LectureCsv lecture = lit_cotations_csv(contenu, detecte_format_csv(contenu).format);
    ASSERT_TRUE(lecture.ok());
    const quotes::Cotation& c = lecture.cotations.front();
    EXPECT_EQ(c.PremierCours, 3100.5);
    EXPECT_EQ(c.PlusHaut, 3100.5);
    EXPECT_EQ(c.PlusBas, 3100.5);
    // Prices say the day was traded: its volume is unknown, not 0.
    EXPECT_EQ(c.Volume, quotes::kVolumeInconnu);
    // For this close-only day, every flag in the `ChampsDonnes` entry is false.
    EXPECT_EQ(lecture.donnes.front(), (ChampsDonnes{false, false, false, false, false}));
}

TEST(CsvQuotes, ReportsEachBadLineByItsNumber) {
    const std::string contenu =
        "Date,Open,High,Low,Close,Volume\n"
        "2003-01-15,1,2,0.5,1.5,100\n"
        "\n"
        "2003-01-16,1,2,0.5,null,100\n"
        "2003-02-30,1,2,0.5,1.5,100\n"
        "2003-01-15,1,2,0.5,1.5,100\n"
        "2003-01-17,1,2,0.5\n"
        "2003-01-18,1,2,abc,1.5,100\n"
        "2003-01-19,1,2,0.5,1.5,-4\n"
        "2003-01-20,1,2,0.5,0,100\n"
        "2003-01-21,-1,2,0.5,1.5,100\n"
        "2003-01-22,1,0.5,2,1.5,100\n"
        "2003-01-23,1,2,0.5,1.5,\n";
    const LectureCsv lecture = lit_cotations_csv(contenu, detecte_format_csv(contenu).format);
    ASSERT_FALSE(lecture.ok());
    std::vector<std::string> vus;
    for (const auto& p : lecture.problemes) vus.push_back(texte_probleme(p));
    EXPECT_EQ(vus, (std::vector<std::string>{
                       "ligne 4 : clôture non numérique « null »",
                       "ligne 5 : date illisible « 2003-02-30 »",
                       "ligne 6 : date en double « 2003-01-15 » (déjà ligne 2)",
                       "ligne 7 : 4 champs au lieu de 6",
                       "ligne 8 : plus bas non numérique « abc »",
                       "ligne 9 : volume négatif « -4 »",
                       "ligne 10 : clôture nulle « 0 »",
                       "ligne 11 : ouverture : prix négatif « -1 »",
                       "ligne 12 : plus haut « 0.5 » inférieur au plus bas « 2 »",
                   }));
    // `nombre_problemes` matches the list here. It is checked apart from the list's size.
    EXPECT_EQ(lecture.nombre_problemes, vus.size());
    // The one good day with an empty volume is traded, of unknown volume.
    ASSERT_EQ(lecture.cotations.size(), 2u);
    EXPECT_EQ(lecture.cotations.back().Volume, quotes::kVolumeInconnu);
}

// A missing or blank high or low takes the close, both in the high-below-low check and in its
// message. In case 1, the low becomes 2 and the high of 1 is below it. In case 3, the blank high "
// " becomes the close of 2, which is below the low of 3.
TEST(CsvQuotes, AHighOrLowLeftOutIsTheCloseInTheCheckAndItsMessage) {
    // The message once read the missing field itself, past the line's end.
    struct Cas {
        const char* contenu;
        const char* probleme;
    };
    const Cas cas[] = {
        {"Date,High,Close\n2003-01-15,1,2\n", "ligne 2 : plus haut « 1 » inférieur au plus bas « 2 »"},
        {"Date,Low,Close\n2003-01-15,3,2\n", "ligne 2 : plus haut « 2 » inférieur au plus bas « 3 »"},
        {"Date,Close,Low,High\n2003-01-15,2,3, \n", "ligne 2 : plus haut « 2 » inférieur au plus bas « 3 »"},
    };
    for (const auto& c : cas) {
        const LectureCsv lecture = lit_cotations_csv(c.contenu, detecte_format_csv(c.contenu).format);
        ASSERT_EQ(lecture.problemes.size(), 1u) << c.contenu;
        EXPECT_EQ(texte_probleme(lecture.problemes.front()), c.probleme);
    }
}

// The callback is asked before going on. Its first call returns true (1 < 2) and its second
// returns false, which stops the reading. `appels` ending at exactly 2 shows that no further call
// follows a refusal, and the partial result is marked `annulee` rather than ok.
TEST(CsvQuotes, CancelStopsTheReading) {
    std::string contenu = "Date,Close\n";
    for (int i = 0; i < 1000; ++i) contenu += "2003-01-15,1\n";
    std::size_t appels = 0;
    const LectureCsv lecture = lit_cotations_csv(contenu, detecte_format_csv(contenu).format,
                                                 [&](std::size_t, std::size_t) { return ++appels < 2; });
    EXPECT_TRUE(lecture.annulee);
    EXPECT_FALSE(lecture.ok());
    EXPECT_EQ(appels, 2u);
}

}  // namespace
}  // namespace kestrane::setup
