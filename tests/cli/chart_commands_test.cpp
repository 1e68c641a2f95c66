#include "cli/chart_commands.h"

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

namespace kestrane::cli {
namespace {

using testing::cotation;
using testing::jours_ouvres;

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
            const double cloture = std::round((50.0 + 5.0 * std::sin(i / 8.0)) * 100) / 100;
            c.push_back(cotation(dates_[static_cast<std::size_t>(i)], cloture, 1000 + i));
            dat.push_back(ui::texte_nombre(cloture));
            tim.push_back(std::to_string(dates_[static_cast<std::size_t>(i)]));
        }
        for (int k = 1; k <= kPrevisions; ++k) dat.push_back(ui::texte_nombre(56.0 + k));
        ecrit_cotations(c);
        ecrit(".dat", dat);
        ecrit(".tim", tim);
        ecrit(".vlm", {"60", "02/01/2001", "26/03/2001", "10", "0", ".1", "", "", "10"});
        ecrit(".app", {"weights"});
    }

    int lance(const Command& commande, const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        std::istringstream in;
        CommandContext context{app(), out_, err_, in};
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
        std::size_t champs;        // fields of a day line
        int premier_a;             // first day whose first series is not 0
        int premier_b;             // the same for the second series (0: none)
    };
    const Cas cas[] = {
        {{"MACD"}, 4, 26, 35},
        {{"macd", "--period", "5", "10", "4"}, 4, 10, 14},
        {{"ADX"}, 3, 27, 0},
        {{"STOCH"}, 4, 18, 23},
        {{"STOCH", "--period=10", "--period", "3"}, 4, 12, 15},
        {{"RSI", "--period", "5"}, 3, 5, 0},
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
            EXPECT_EQ(champs[0], std::to_string(n));
            EXPECT_EQ(champs[1], ui::DateAMJ_vers_JMA(dates_[static_cast<std::size_t>(n - 1)]));
            if (premier_a == 0 && std::stod(champs[2]) != 0) premier_a = n;
            if (c.champs == 4 && premier_b == 0 && std::stod(champs[3]) != 0) premier_b = n;
        }
        EXPECT_EQ(premier_a, c.premier_a) << c.args[0] << " " << c.args.size();
        EXPECT_EQ(premier_b, c.premier_b) << c.args[0] << " " << c.args.size();
        const auto signal = coupe(lignes.back(), ',');
        ASSERT_EQ(signal.size(), 2u);
        EXPECT_EQ(signal[0], "signal");
        EXPECT_TRUE(signal[1] == "1" || signal[1] == "-1" || signal[1] == "0") << signal[1];
    }
}

TEST_F(ChartCommands, IndicatorNumbersKeepTheirLeadingZero) {
    EXPECT_EQ(graphique::texte_csv(0.75), "0.75");
    EXPECT_EQ(graphique::texte_csv(-0.5), "-0.5");
    EXPECT_EQ(graphique::texte_csv(12), "12");
    // The volume is the second graph's item 0; the indicator list starts after it.
    ASSERT_EQ(lance(CommandeIndicator(), {"WILLIAMS", "--stock", "13000"}), kExitOk) << err_.str();
    for (const auto& ligne : lignes_sortie()) EXPECT_EQ(ligne.find(",."), std::string::npos) << ligne;
}

TEST_F(ChartCommands, IndicatorRefusesBadArgumentsAndFailsWithoutAModel) {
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
    EXPECT_EQ(lance(CommandeIndicator(), {"RSI", "--stock", "13000", "--from", "01/03/2001", "--to", "01/02/2001"}),
              kExitFailure);
    EXPECT_NE(err_.str().find("Attention date de fin "), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
}

// What the chart command drew and saved, kept beyond the command's run.
struct Enregistrement {
    testing::RecordingCanvas echelle_;
    testing::RecordingCanvas graph_;
    std::filesystem::path chemin;
    graphique::TitreGraphique titre;
};

// Records the chart command's drawing instead of writing a picture.
struct SortieEnregistree : graphique::SortieGraphique {
    SortieEnregistree(Enregistrement& e, bool ecrit) : e_(e), ecrit_(ecrit) {}
    ui::Canvas& echelle() override { return e_.echelle_; }
    ui::Canvas& graph() override { return e_.graph_; }
    bool enregistre(const std::filesystem::path& fichier, const graphique::TitreGraphique& t,
                    const charts::ChartColours&) override {
        e_.chemin = fichier;
        e_.titre = t;
        return ecrit_;
    }
    Enregistrement& e_;
    bool ecrit_;
};

class ChartCommand : public ChartCommands {
protected:
    Command commande(bool ecrit = true) {
        return CommandeChart([this, ecrit](int largeur, int hauteur) {
            taille_ = {largeur, hauteur};
            sortie_ = std::make_unique<Enregistrement>();
            return std::make_unique<SortieEnregistree>(*sortie_, ecrit);
        });
    }
    std::pair<int, int> taille_{0, 0};
    std::unique_ptr<Enregistrement> sortie_;
};

TEST_F(ChartCommand, DrawsTheClosesThenTheForecastsInTheSecondColour) {
    ASSERT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png", "--size", "640x360"}), kExitOk) << err_.str();
    EXPECT_EQ(taille_, (std::pair<int, int>{640, 360}));
    EXPECT_EQ(sortie_->chemin, "c.png");
    EXPECT_EQ(sortie_->titre.nom, "13000");
    EXPECT_EQ(sortie_->titre.plus_haut, "61");  // the last forecast
    EXPECT_EQ(sortie_->titre.plus_bas, "45");
    const charts::ChartColours couleurs;  // no display record in this folder
    std::size_t courbe1 = 0;
    std::size_t courbe2 = 0;
    const double x_dernier_reel = charts::kLargeurGraphique * kJours / (kJours + kPrevisions + 1);
    for (const auto& appel : sortie_->graph_.calls) {
        if (appel.kind != testing::DrawCall::Kind::Line) continue;
        if (appel.colour == couleurs.ColCourbe1) ++courbe1;
        if (appel.colour == couleurs.ColCourbe2) {
            ++courbe2;
            EXPECT_GE(appel.x1, x_dernier_reel - 1e-9);
        }
    }
    EXPECT_EQ(courbe1, static_cast<std::size_t>(kJours + kPrevisions - 1));
    EXPECT_EQ(courbe2, static_cast<std::size_t>(kPrevisions));
    EXPECT_GT(sortie_->echelle_.count(testing::DrawCall::Kind::Text), 0u);
    EXPECT_NE(out_.str().find("65 days (60 quoted)"), std::string::npos) << out_.str();
}

TEST_F(ChartCommand, ChartTypesAndSecondGraphItems) {
    struct Cas {
        std::string type;
        testing::DrawCall::Kind marque;
    };
    const Cas cas[] = {
        {"Courbe", testing::DrawCall::Kind::Line},
        {"bar charts", testing::DrawCall::Kind::Line},
        {"Chandeliers", testing::DrawCall::Kind::Line},
        {"Points et figures", testing::DrawCall::Kind::Circle},
    };
    for (const Cas& c : cas) {
        ASSERT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png", "--type", c.type, "--graph2", "R.S.I"}),
                  kExitOk)
            << c.type << err_.str();
        EXPECT_GT(sortie_->graph_.count(c.marque), 0u) << c.type;
    }
    EXPECT_EQ(lance(commande(), {"--stock", "13000", "--png", "c.png", "--graph2", "stoch"}), kExitOk);
    EXPECT_EQ(taille_, (std::pair<int, int>{800, 450}));
}

TEST_F(ChartCommand, RefusesBadArgumentsAndReportsAFileItCannotWrite) {
    const std::vector<std::vector<std::string>> mauvais = {
        {"--stock", "13000"},
        {"--png", "c.png"},
        {"--stock", "13000", "--png", "c.png", "--type", "Camembert"},
        {"--stock", "13000", "--png", "c.png", "--graph2", "OBV"},
        {"--stock", "13000", "--png", "c.png", "--size", "640"},
        {"--stock", "13000", "--png", "c.png", "--size", "10x10"},
        {"--stock", "13000", "--png", "c.png", "--size", "640x99999"},
        {"--stock", "13000", "--png", "c.png", "--period", "3"},
    };
    for (const auto& args : mauvais) {
        sortie_ = nullptr;
        EXPECT_EQ(lance(commande(), args), kExitUsage) << args.back();
        EXPECT_EQ(sortie_, nullptr);
    }
    EXPECT_EQ(lance(commande(false), {"--stock", "13000", "--png", "/no/such/folder/c.png"}), kExitFailure);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
    EXPECT_EQ(lance(commande(), {"--stock", "12592", "--png", "c.png"}), kExitFailure);
}

// The built tool writes a real PNG of the requested size.
TEST_F(ChartCommands, TheBuiltToolWritesAPng) {
    const auto outil = testing::dist_dir() / "kestrane-cli";
    if (!std::filesystem::exists(outil)) GTEST_SKIP() << "kestrane-cli is not built";
    const auto aide = app() / "aide.txt";
    [[maybe_unused]] const int aide_statut =
        std::system(("\"" + outil.string() + "\" --help > \"" + aide.string() + "\" 2>&1").c_str());
    std::ifstream lecture(aide);
    const std::string liste((std::istreambuf_iterator<char>(lecture)), std::istreambuf_iterator<char>());
    if (liste.find("  chart") == std::string::npos) GTEST_SKIP() << "kestrane-cli is built without Qt";

    const auto png = app() / "graphique.png";
    const std::string commande = "ASAN_OPTIONS=detect_leaks=0 \"" + outil.string() + "\" --app-dir \"" +
                                 app().string() + "\" chart --stock 13000 --png \"" + png.string() +
                                 "\" --size 640x360 --type Chandeliers > /dev/null 2>&1";
    ASSERT_EQ(std::system(commande.c_str()), 0);
    std::ifstream fichier(png, std::ios::binary);
    std::array<unsigned char, 24> entete{};
    fichier.read(reinterpret_cast<char*>(entete.data()), entete.size());
    ASSERT_TRUE(fichier);
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), entete.begin()));
    auto grand_boutiste = [&](std::size_t k) {
        return (entete[k] << 24) | (entete[k + 1] << 16) | (entete[k + 2] << 8) | entete[k + 3];
    };
    EXPECT_EQ(grand_boutiste(16), 640);
    EXPECT_EQ(grand_boutiste(20), 360);
}

}  // namespace
}  // namespace kestrane::cli
