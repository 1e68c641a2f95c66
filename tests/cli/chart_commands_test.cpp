/*
 * Tests the indicator and chart commands on a fixture that fills the app folder for stock 13000
 * with 60 quoted days and the files a forecast leaves: closes plus 5 forecasts, their dates, a
 * .vlm record and a model file. Indicator output is checked line by line as CSV. CommandeChart
 * gets an injected writer that records every draw call onto RecordingCanvas surfaces instead of
 * making a file, so the drawn items, sizes and file names can be inspected. The last test runs the
 * built kestrane-cli binary, when it exists and lists chart, and checks the real PNG and PDF it
 * writes.
 */
#include "cli/chart_preparation.h"
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "forecast/forecast_fixture.h"
#include "support/recording.h"
#include "support/test_paths.h"
#include "base/number_text.h"
#include "charts/chart_colours.h"

namespace kestrane::cli {
namespace {

using testing::cotation;
using testing::jours_ouvres;

// getline drops a trailing separator and yields nothing for empty text. So "a\nb\n" splits into
// two pieces, and output ending in a newline gives exactly one entry per printed line. An empty
// field between two separators is kept as an empty piece.
std::vector<std::string> coupe(const std::string& texte, char separateur) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream flux(texte);
    while (std::getline(flux, part, separateur)) parts.push_back(part);
    return parts;
}

// A stock with 60 quoted days from 02/01/2001 and a model that forecast 5
// more closes: the files a forecast leaves in "\ia\".
class ChartCommands : public testing::ForecastFixture {
protected:
    static constexpr int kJours = 60;
    static constexpr int kPrevisions = 5;

    ChartCommands() {
        std::vector<quotes::Cotation> c;
        std::vector<std::string> dat;
        std::vector<std::string> tim;
        dates_ = jours_ouvres(20010102, kJours);
        for (int i = 0; i < kJours; ++i) {
            // The close follows a sine around 50, rounded to cents, and stays between 45 and 55.
            // Day 0 is 50.00, and the lowest close is 45.00 near day 38, where the sine is close
            // to -1.
            const double cloture = std::round((50.0 + 5.0 * std::sin(i / 8.0)) * 100) / 100;
            // The volume grows by one each day, from 1000, so the volume pane always has data.
            c.push_back(cotation(dates_[static_cast<std::size_t>(i)], cloture, 1000 + i));
            dat.push_back(base::texte_nombre(cloture));
            tim.push_back(std::to_string(dates_[static_cast<std::size_t>(i)]));
        }
        // The forecasts are 57 to 61. They follow the 60 closes in .dat, and .tim has no dates for
        // them.
        for (int k = 1; k <= kPrevisions; ++k) dat.push_back(base::texte_nombre(56.0 + k));
        ecrit_cotations(c);
        ecrit(".dat", dat);
        ecrit(".tim", tim);
        ecrit(".vlm", {"60", "02/01/2001", "26/03/2001", "10", "0", ".1", "", "", "10"});
        // Any model file is enough for the commands to treat 13000 as having a forecast; a stock
        // without files fails with "has no forecast".
        ecrit(".app", {"weights"});
    }

    // Takes the command as a parameter, so the same helper runs CommandeIndicator and a
    // CommandeChart built with the recording writer.
    int lance(const Command& commande, const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        std::istringstream in;
        CommandContext context{app(), out_, err_, in, {}};
        return commande.run(args, context);
    }

    std::vector<std::string> lignes_sortie() const { return coupe(out_.str(), '\n'); }

    std::vector<std::int32_t> dates_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ChartCommands, IndicatorPrintsOneLinePerQuotedDayThenTheSignal) {
    struct Cas {
        std::vector<std::string> args;
        std::size_t champs;  // fields of a day line
        int premier_a;       // first day whose first series is not 0
        int premier_b;       // the same for the second series (0: none)
    };
    // The third and fourth fields give the 1-based day on which each series first leaves 0. With
    // --period 5 10 4, the MACD starts on day 10 and its second series 4 days later, on day 14.
    // ROC already has a value on day 1.
    const Cas cas[] = {
        {{"MACD"}, 4, 26, 35},
        {{"macd", "--period", "5", "10", "4"}, 4, 10, 14},
        {{"ADX"}, 3, 27, 0},
        {{"STOCH"}, 4, 18, 23},
        {{"STOCH", "--period=10", "--period", "3"}, 4, 12, 15},
        {{"RSI", "--period", "5"}, 3, 5, 0},
        // A decimal comma, as the tab takes it: rounded to 5, not cut to 4.
        {{"RSI", "--period", "4,6"}, 3, 5, 0},
        {{"ROC"}, 3, 1, 0},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--stock", "13000"});
        ASSERT_EQ(lance(CommandeIndicator(), args), kExitOk) << c.args[0] << err_.str();
        const auto lignes = lignes_sortie();
        // The 60 quoted days, not the 5 forecasts, then the signal.
        ASSERT_EQ(lignes.size(), static_cast<std::size_t>(kJours + 1)) << c.args[0];
        int premier_a = 0;
        int premier_b = 0;
        for (int n = 1; n <= kJours; ++n) {
            const auto champs = coupe(lignes[static_cast<std::size_t>(n - 1)], ',');
            ASSERT_EQ(champs.size(), c.champs) << c.args[0] << " day " << n;
            // Field 0 is the day's 1-based position, and field 1 its date converted from
            // year-month-day to day/month/year text.
            EXPECT_EQ(champs[0], std::to_string(n));
            EXPECT_EQ(champs[1], base::DateAMJ_vers_JMA(dates_[static_cast<std::size_t>(n - 1)]));
            // std::stod reads each value, so any line that is not a plain number fails the test
            // with an exception.
            if (premier_a == 0 && std::stod(champs[2]) != 0) premier_a = n;
            if (c.champs == 4 && premier_b == 0 && std::stod(champs[3]) != 0) premier_b = n;
        }
        EXPECT_EQ(premier_a, c.premier_a) << c.args[0] << " " << c.args.size();
        EXPECT_EQ(premier_b, c.premier_b) << c.args[0] << " " << c.args.size();
        const auto signal = coupe(lignes.back(), ',');
        ASSERT_EQ(signal.size(), 2u);
        EXPECT_EQ(signal[0], "signal");
        // The last line holds only the signal, which must be buy, sell or neutral as 1, -1 or 0.
        EXPECT_TRUE(signal[1] == "1" || signal[1] == "-1" || signal[1] == "0") << signal[1];
    }
}

TEST_F(ChartCommands, IndicatorNumbersKeepTheirLeadingZero) {
    // texte_csv keeps the 0 before a decimal point and writes whole numbers without decimals.
    EXPECT_EQ(graphique::texte_csv(0.75), "0.75");
    EXPECT_EQ(graphique::texte_csv(-0.5), "-0.5");
    EXPECT_EQ(graphique::texte_csv(12), "12");
    // The volume is the second graph's item 0; the indicator list starts after it.
    ASSERT_EQ(lance(CommandeIndicator(), {"WILLIAMS", "--stock", "13000"}), kExitOk) << err_.str();
    // No ",." anywhere means no field begins with a bare decimal point.
    for (const auto& ligne : lignes_sortie()) EXPECT_EQ(ligne.find(",."), std::string::npos) << ligne;
}

TEST_F(ChartCommands, IndicatorRefusesBadArgumentsAndFailsWithoutAModel) {
    // These lists lack the indicator or the stock, name an unknown indicator or a bad stock path,
    // give a missing, zero, negative, non-numeric or extra period, give an impossible date, or add
    // an option or word that indicator does not take.
    const std::vector<std::vector<std::string>> mauvais = {
        {},
        {"--stock", "13000"},
        {"OBV", "--stock", "13000"},
        {"RSI"},
        {"RSI", "--stock", "../13000"},
        {"RSI", "--stock", "13000", "--period"},
        {"RSI", "--stock", "13000", "--period", "0"},
        {"RSI", "--stock", "13000", "--period", "-3"},
        {"RSI", "--stock", "13000", "--period", "abc"},
        {"RSI", "--stock", "13000", "--period", "5", "6"},
        {"MACD", "--stock", "13000", "--period", "1", "2", "3", "4"},
        {"RSI", "--stock", "13000", "--from", "31/02/2001"},
        {"RSI", "--stock", "13000", "--png", "x.png"},
        {"RSI", "--stock", "13000", "stray"},
    };
    for (const auto& args : mauvais) {
        // The last argument labels the failing case, or nothing when the list is empty.
        EXPECT_EQ(lance(CommandeIndicator(), args), kExitUsage) << (args.empty() ? "" : args.back());
        EXPECT_NE(err_.str().find("usage: kestrane-cli"), std::string::npos);
        EXPECT_TRUE(out_.str().empty());
    }
    // A refused period shows the tab's own message.
    lance(CommandeIndicator(), {"CCI", "--stock", "13000", "--period", "0"});
    EXPECT_NE(err_.str().find("Période incorrecte"), std::string::npos) << err_.str();

    // No model for the stock, then a period the "Affichage" checks refuse.
    EXPECT_EQ(lance(CommandeIndicator(), {"RSI", "--stock", "12007"}), kExitFailure);
    EXPECT_NE(err_.str().find("has no forecast"), std::string::npos) << err_.str();
    // A start date after the end date passes parsing but is refused by the display checks, and
    // nothing is printed to out_.
    EXPECT_EQ(lance(CommandeIndicator(), {"RSI", "--stock", "13000", "--from", "01/03/2001", "--to", "01/02/2001"}),
              kExitFailure);
    EXPECT_NE(err_.str().find("Attention date de fin "), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
}

// What the chart command drew and where it would have saved it.
struct Enregistrement {
    // There is one recording surface per area the drawing callback receives: the title band, the
    // corner, the price graph and its scale, the second graph and its scale, and the date axis.
    testing::RecordingCanvas titre, coin, echelle, graph, echelle2, graphe2, dates;
    std::vector<std::pair<std::filesystem::path, charts::FormatImage>> fichiers;
    // The width and height the command asked for.
    std::pair<int, int> taille{0, 0};
    // True when the command asked for the second pane and the time axis.
    bool volet = false;
};

class ChartCommand : public ChartCommands {
protected:
    // The command with a writer that records the drawing; false: no file can be written.
    Command commande(bool ecrit = true) {
        // Each call replaces sortie_ with a fresh record, so after a run that writes two files
        // only the last one remains. The pane surfaces are passed only when the command asks for
        // them, and null otherwise. Returning ecrit lets a test make every write fail.
        return CommandeChart([this, ecrit](const std::filesystem::path& fichier, charts::FormatImage format, int l,
                                           int h, bool volet,
                                           const std::function<void(charts::SurfacesImage)>& dessin) {
            sortie_ = std::make_unique<Enregistrement>();
            sortie_->taille = {l, h};
            sortie_->volet = volet;
            sortie_->fichiers.emplace_back(fichier, format);
            auto& e = *sortie_;
            if (volet) {
                dessin({e.titre, e.coin, {e.graph, e.echelle, &e.graphe2, &e.echelle2, &e.dates}});
            } else {
                dessin({e.titre, e.coin, {e.graph, e.echelle, nullptr, nullptr, nullptr}});
            }
            // Counts the writer's calls over the whole test, across all the files written.
            ++ecritures_;
            return ecrit;
        });
    }
    // True when any Text call on the canvas drew exactly this string; partial matches do not
    // count.
    static bool montre(const testing::RecordingCanvas& c, const std::string& texte) {
        for (const auto& appel : c.calls) {
            if (appel.kind == testing::DrawCall::Kind::Text && appel.text == texte) return true;
        }
        return false;
    }
    std::unique_ptr<Enregistrement> sortie_;
    int ecritures_ = 0;
};

TEST_F(ChartCommand, DrawsTheClosesThenTheForecastsInTheSecondColour) {
    ASSERT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png", "--size", "640x360"}), kExitOk) << err_.str();
    EXPECT_EQ(sortie_->taille, (std::pair<int, int>{640, 360}));
    ASSERT_EQ(sortie_->fichiers.size(), 1u);
    EXPECT_EQ(sortie_->fichiers[0].first, "c.png");
    EXPECT_EQ(sortie_->fichiers[0].second, charts::FormatImage::Png);
    // The title band: the stock, "+ haut" at the last forecast, "+ bas".
    EXPECT_TRUE(montre(sortie_->titre, "13000"));
    EXPECT_TRUE(montre(sortie_->titre, "+ haut"));
    // 61 is the last forecast (56 + 5), and 45 is the lowest rounded close.
    EXPECT_TRUE(montre(sortie_->titre, "61"));
    EXPECT_TRUE(montre(sortie_->titre, "45"));
    const base::ParametresAffichage couleurs = charts::couleurs_par_defaut();  // no display record in this folder
    std::size_t courbe1 = 0;
    std::size_t courbe2 = 0;
    // The x of the last real close: the graph width split into 60 + 5 + 1 = 66 steps, taking 60 of
    // them. Every segment in the second colour must start at or right of it, within 1e-9 for
    // rounding.
    const double x_dernier_reel = charts::kLargeurGraphique * kJours / (kJours + kPrevisions + 1);
    for (const auto& appel : sortie_->graph.calls) {
        if (appel.kind != testing::DrawCall::Kind::Line) continue;
        if (appel.colour == couleurs.ColCourbe1) ++courbe1;
        if (appel.colour == couleurs.ColCourbe2) {
            ++courbe2;
            EXPECT_GE(appel.x1, x_dernier_reel - 1e-9);
        }
    }
    // One segment fewer than the 65 points in the first colour, and one segment per forecast in
    // the second.
    EXPECT_EQ(courbe1, static_cast<std::size_t>(kJours + kPrevisions - 1));
    EXPECT_EQ(courbe2, static_cast<std::size_t>(kPrevisions));
    EXPECT_GT(sortie_->echelle.count(testing::DrawCall::Kind::Text), 0u);
    // The volume under the prices, and the months along the time axis.
    EXPECT_TRUE(montre(sortie_->graphe2, "Volume"));
    EXPECT_TRUE(montre(sortie_->dates, "2001") || montre(sortie_->dates, "févr. 2001")) << sortie_->dates.calls.size();
    EXPECT_TRUE(montre(sortie_->dates, "mars"));
    // The summary counts the 65 plotted days, 60 of them quoted.
    EXPECT_NE(out_.str().find("65 days (60 quoted)"), std::string::npos) << out_.str();
    // No reliability test kept: no band, and a line saying how to get one.
    EXPECT_NE(out_.str().find("Fourchette à 80 % : aucune (pas de test de fiabilité gardé) ; « kestrane-cli backtest "
                              "--stock 13000 » la mesure."),
              std::string::npos)
        << out_.str();
}

TEST_F(ChartCommand, MacdPaneAndBothFiles) {
    ASSERT_EQ(lance(commande(), {"--stock", "13000", "--graph2", "MACD", "--png", "c.png", "--pdf", "c.pdf"}), kExitOk)
        << err_.str();
    // The same picture written twice: once as PNG, once as PDF.
    EXPECT_EQ(ecritures_, 2);
    // Because the writer replaces the record on each call, only the PDF, written second, is left.
    ASSERT_EQ(sortie_->fichiers.size(), 1u);
    EXPECT_EQ(sortie_->fichiers[0].first, "c.pdf");
    EXPECT_EQ(sortie_->fichiers[0].second, charts::FormatImage::Pdf);
    const base::ParametresAffichage couleurs = charts::couleurs_par_defaut();
    std::size_t macd = 0;
    std::size_t signal = 0;
    for (const auto& appel : sortie_->graphe2.calls) {
        if (appel.kind != testing::DrawCall::Kind::Line) continue;
        macd += appel.colour == couleurs.ColCourbe1;
        signal += appel.colour == couleurs.ColCourbe3;
    }
    // The MACD is nonzero from day 26, so days 26 to 60 give 34 segments. Its signal starts on day
    // 35 and gives 25. These match the first days the indicator command reports.
    EXPECT_EQ(macd, static_cast<std::size_t>(kJours - 26));
    EXPECT_EQ(signal, static_cast<std::size_t>(kJours - 35));
    // Each written file gets its own report line on out_.
    EXPECT_NE(out_.str().find("c.png: "), std::string::npos);
    EXPECT_NE(out_.str().find("c.pdf: "), std::string::npos);
}

TEST_F(ChartCommand, ChartTypesAndSecondGraphItems) {
    struct Cas {
        std::string type;
        testing::DrawCall::Kind marque;
    };
    // The type names are matched as the command spells them. Bars and candles are drawn with
    // lines, and point-and-figure columns with circles.
    const Cas cas[] = {
        {"Courbe", testing::DrawCall::Kind::Line},
        {"bar charts", testing::DrawCall::Kind::Line},
        {"Chandeliers", testing::DrawCall::Kind::Line},
        {"Points et figures", testing::DrawCall::Kind::Circle},
    };
    for (const Cas& c : cas) {
        // "R.S.I" is accepted as the second graph's name.
        ASSERT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png", "--type", c.type, "--graph2", "R.S.I"}),
                  kExitOk)
            << c.type << err_.str();
        EXPECT_GT(sortie_->graph.count(c.marque), 0u) << c.type;
        // Point-and-figure columns are not days: no pane, no time axis.
        EXPECT_EQ(sortie_->volet, c.type != "Points et figures") << c.type;
    }
    // Lowercase "stoch" is accepted. Without --size, the picture is 1000 by 640.
    EXPECT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png", "--graph2", "stoch"}), kExitOk);
    EXPECT_EQ(sortie_->taille, (std::pair<int, int>{1000, 640}));
}

TEST_F(ChartCommand, RefusesBadArgumentsAndReportsAFileItCannotWrite) {
    // Each list is refused before drawing: no stock, no output file, an unknown chart type or
    // second graph, a size that is malformed or out of range, an option chart does not take, an
    // empty PDF path, or an unsupported format.
    const std::vector<std::vector<std::string>> mauvais = {
        {"--stock", "13000"},
        {"--png", "c.png"},
        {"--stock", "13000", "--png", "c.png", "--type", "Camembert"},
        {"--stock", "13000", "--png", "c.png", "--graph2", "OBV"},
        {"--stock", "13000", "--png", "c.png", "--size", "640"},
        {"--stock", "13000", "--png", "c.png", "--size", "10x10"},
        {"--stock", "13000", "--png", "c.png", "--size", "640x99999"},
        {"--stock", "13000", "--png", "c.png", "--period", "3"},
        {"--stock", "13000", "--pdf", ""},
        {"--stock", "13000", "--svg", "c.svg"},
    };
    for (const auto& args : mauvais) {
        // Resetting sortie_ first lets the null check prove that the writer was never called.
        sortie_ = nullptr;
        EXPECT_EQ(lance(commande(), args), kExitUsage) << args.back();
        EXPECT_EQ(sortie_, nullptr);
    }
    // When the writer returns false, the command reports "cannot write" and exits with a failure.
    EXPECT_EQ(lance(commande(false), {"--stock", "13000", "--png", "/no/such/folder/c.png"}), kExitFailure);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
    // Stock 12592 has no files in the folder, so the chart fails.
    EXPECT_EQ(lance(commande(), {"--stock", "12592", "--png", "c.png"}), kExitFailure);
}

TEST_F(ChartCommand, TooFewDaysIsRefusedWithAMessage) {
    // Overwriting the closes and dates with a single day leaves too little to draw, and the writer
    // must not be called.
    ecrit(".dat", {"50"});
    ecrit(".tim", {"20010102"});
    sortie_ = nullptr;
    EXPECT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png"}), kExitFailure);
    EXPECT_EQ(sortie_, nullptr);
    EXPECT_NE(err_.str().find("too few to draw a chart"), std::string::npos) << err_.str();
}

// The built tool writes a real PNG of the requested size, and a PDF.
TEST_F(ChartCommands, TheBuiltToolWritesAPngAndAPdf) {
    const auto outil = testing::dist_dir() / "kestrane-cli";
    if (!std::filesystem::exists(outil)) GTEST_SKIP() << "kestrane-cli is not built";
    const auto aide = app() / "aide.txt";
    // The exit status of --help is ignored; only the listing it writes matters.
    [[maybe_unused]] const int aide_statut =
        std::system(("\"" + outil.string() + "\" --help > \"" + aide.string() + "\" 2>&1").c_str());
    std::ifstream lecture(aide);
    const std::string liste((std::istreambuf_iterator<char>(lecture)), std::istreambuf_iterator<char>());
    // chart appears in the help listing only when the tool is built with Qt.
    if (liste.find("  chart") == std::string::npos) GTEST_SKIP() << "kestrane-cli is built without Qt";

    const auto png = app() / "graphique.png";
    const auto pdf = app() / "graphique.pdf";
    // Leak detection is turned off so a leak report at exit cannot make the status nonzero. Output
    // goes to /dev/null through the shell.
    const std::string commande = "ASAN_OPTIONS=detect_leaks=0 \"" + outil.string() + "\" --app-dir \"" +
                                 app().string() + "\" chart --stock 13000 --png \"" + png.string() + "\" --pdf \"" +
                                 pdf.string() + "\" --size 640x360 --type Chandeliers --graph2 MACD > /dev/null 2>&1";
    ASSERT_EQ(std::system(commande.c_str()), 0);
    std::ifstream fichier(png, std::ios::binary);
    // 24 bytes cover the 8-byte PNG signature, then the IHDR chunk's length and type, then its
    // width at byte 16 and height at byte 20.
    std::array<unsigned char, 24> entete{};
    fichier.read(reinterpret_cast<char*>(entete.data()), entete.size());
    ASSERT_TRUE(fichier);
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), entete.begin()));
    // Reads four bytes as a big-endian 32-bit number, the byte order PNG uses.
    auto grand_boutiste = [&](std::size_t k) {
        return (entete[k] << 24) | (entete[k + 1] << 16) | (entete[k + 2] << 8) | entete[k + 3];
    };
    EXPECT_EQ(grand_boutiste(16), 640);
    EXPECT_EQ(grand_boutiste(20), 360);

    std::ifstream document(pdf, std::ios::binary);
    const std::string contenu((std::istreambuf_iterator<char>(document)), std::istreambuf_iterator<char>());
    // A PDF starts with "%PDF-", ends with an "%%EOF" marker, and its page declares a /MediaBox.
    EXPECT_EQ(contenu.rfind("%PDF-", 0), 0u);
    EXPECT_NE(contenu.find("%%EOF"), std::string::npos);
    EXPECT_NE(contenu.find("/MediaBox"), std::string::npos);
}

}  // namespace
}  // namespace kestrane::cli
