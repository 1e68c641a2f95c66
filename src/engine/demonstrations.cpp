/*
 * Holds the table of built-in perceptron set-ups and applies one, chosen by its list text, to a
 * network. The table rows are read by a linear name search (Trouver) that the three public
 * functions share. NomsDemos exposes the names in table order, FichierDemo exposes one row's
 * learning file, and AppliquerDemo writes a row into the network. AppliquerDemo works in a fixed
 * order: the description lines, the layer sizes, the reset and dimensioning, then the paths and
 * the row's settings. The settings come after the reset so that the reset cannot overwrite them.
 */
#include "engine/demonstrations.h"

#include <array>
#include <filesystem>
#include <initializer_list>

#include "ui/report_list.h"

namespace kestrane::engine {
namespace {

// Fenetre and Loto both turn on the sliding window, and Loto also turns on lottery mode. OCR turns
// on character mode with a 3 by 5 pixel grid. Motif leaves all three modes off.
enum class Mode { Motif, Fenetre, OCR, Loto };

// One row of the demonstrations' table. A negative tolerance, or no format,
// keeps the value the reset leaves (0.49, "00").
struct TDemo {
    std::string_view sNom;
    std::string_view sFichier;  // in "\ia\"; empty: the current stock's learning file
    // The neuron counts of layers 1 to 3, in order. They are written after the layer count is set
    // to 3.
    std::array<std::int16_t, 3> couches;
    // This value is given to iNbSortiesSignif.
    std::int16_t S;
    Mode mode;
    // This value is given to lNbLignesApprentissageMax.
    std::int32_t lMax;
    // This value is given to iNbLignesAPredire.
    std::int16_t iPredire;
    std::int32_t lIterations;
    float rTolerance;
    // A percentage: the group training compares it with the result rate times 100.
    float rTauxResultatMin;
    float rTauxErreurMax;
    std::int16_t iTentativesMax;
    std::string_view sFormat;
    std::string_view sFichierPoids;  // empty: the learning file's name with ".app"
    bool bHaute;                     // the tall report list
    std::initializer_list<std::string_view> description;
};

// Being negative, this makes AppliquerDemo skip rToleranceErr, so every lottery row keeps the
// tolerance the reset leaves.
constexpr float kTolDefaut = -1.0F;

// clang-format off
const TDemo kDemos[] = {
    {"XOR", "xor.dat", {2, 2, 1}, 1, Mode::Motif, 0, 0, 3000, 0.3F, 100, 0.25F, 5, "0", "", false,
     {"Apprentissage d'une porte logique XOR"}},
    {"Sinus", "sin.dat", {1, 5, 1}, 1, Mode::Motif, 0, 0, 20000, 0.1F, 75, 0.1F, 5, "0.00", "", false,
     {"Apprentissage d'une fonction Sinus()", "Impossible d'apprendre une portion répétitive du sinus :",
      " on ne peut apprendre qu'une portion simple, à moins",
      " d'utiliser une fenêtre glissante, cf. démos suivantes)"}},
    {"Sinus2", "sin2.dat", {4, 10, 1}, 1, Mode::Fenetre, 12, 100, 1000, 0.1F, 90, 0.1F, 5, "0.00", "", false,
     {"Apprentissage d'une fonction Sinus() amortie", " avec une fenêtre glissante : 4 points consécutifs",
      " de la courbe sin(t) déterminent le point suivant", "(petit échantillon)"}},
    {"Sinus3", "sin3.dat", {15, 10, 1}, 1, Mode::Fenetre, 100, 100, 200, 0.1F, 90, 0.1F, 5, "0.00", "", false,
     {"Apprentissage d'une fonction Sinus() amortie", " avec une fenêtre glissante : 15 points consécutifs",
      " de la courbe sin(t) déterminent le point suivant", "(échantillon plus large)"}},
    {"OCR", "ocr.dat", {15, 15, 15}, 15, Mode::OCR, 4, 5, 1000, 0.4F, 100, 0.1F, 5, "", "", true,
     {"Apprentissage et reconnaissance de caractères simples (OCR)"}},
    {"Sunspot", "soleil.dat", {7, 10, 1}, 1, Mode::Fenetre, 48, 75, 500, 0.1F, 70, 0.1F, 5, "0.0000", "", false,
     {"Prévision annuelle des tâches solaires :", " utilisation d'une fenêtre glissante sur 7 ans",
      "L'apprentissage n'est réalisé qu'à partir d'un petit échantillon ;",
      " cependant, la prévision ponctuelle à partir des données exactes",
      " reste correcte longtemps, ce qui est étonnant",
      " (essayez d'augmenter rn.iNbLignesAPredire dans le code)."}},
    {"Sunspot2", "soleil.dat", {6, 6, 1}, 1, Mode::Fenetre, 238, 36, 500, 0.2F, 75, 0.1F, 5, "0.0000",
     "soleil2.app", false,
     {"Prévision annuelle des tâches solaires", " utilisation d'une fenêtre glissante sur 6 ans",
      "(échantillon plus large)"}},
    {"CAC40", "", {3, 15, 1}, 1, Mode::Fenetre, 10, 1, 2000, 0.05F, 60, 0.1F, 3, "0000", "", false,
     {"Prévision du CAC40", "Utilisation d'une fenêtre glissante sur 3 jours", "(jouez les call warrants à la hausse ou",
      " les put warrants à la baisse :-)", "(petit échantillon)"}},
    {"CAC40 2", "CAC40.dat", {3, 15, 1}, 1, Mode::Fenetre, 300, 300, 300, 0.05F, 10, 0.1F, 3, "0000", "CAC40_2.app",
     false, {"Prévision du CAC40", "Utilisation d'une fenêtre glissante sur 3 jours"}},
    {"Mini-loto", "miniloto.dat", {2, 10, 10}, 1, Mode::Loto, 8, 1, 3000, kTolDefaut, 100, 0.15F, 5, "0", "", false,
     {"Apprentissage de 6 tirages parmi 8", " d'un mini-loto à 1 boule entre 0 et 9 dont les",
      " tirages suivent une loi arithmétique simple :",
      " la sortie est la somme (modulo 10) des 2 tirages précédants.", "Prise en compte de 2 tirages successifs",
      " en entrée et le suivant en sortie.", "Résultat : ça ne marche pas !"}},
    {"Mini-loto2", "miniloto2.dat", {5, 10, 10}, 1, Mode::Loto, 18, 1, 2000, kTolDefaut, 100, 0.08F, 3, "0", "", false,
     {"Apprentissage de 13 tirages parmi 18", " d'un mini-loto à 1 boule entre 0 et 9 dont les",
      " tirages suivent une loi arithmétique simple :", " une fonction Sinus() amortie.",
      "Prise en compte de 5 tirages successifs", " en entrée et le suivant en sortie.", "Résultat : ça marche !"}},
    {"Loto Rnd", "lotornd.dat", {15, 15, 2}, 1, Mode::Loto, 40, 100, 200, kTolDefaut, 100, 0.2F, 3, "0", "", false,
     {"Pile ou Face :", "Apprentissage de 24 tirages parmi 30", " d'un mini-loto à 1 boule entre 0 et 1 dont les",
      " tirages sont aléatoires : fonction Rnd()", "Prise en compte de 6 tirages successifs",
      " en entrée et le suivant en sortie.", "Résultat : le RN ne fait pas mieux que la loi statistique."}},
    {"Loto", "loto.dat", {14, 14, 49}, 7, Mode::Loto, 12, 3000, 1000, kTolDefaut, 90, 0.1F, 5, "00", "", true,
     {"Apprentissage de 10 tirages de la loterie nationale", " parmi 12 tirages : 6 numéros + le complémentaire",
      "Prise en compte de 2 tirages successifs", " en entrée et le suivant en sortie."}},
    {"Loto2", "loto.dat", {14, 14, 98}, 14, Mode::Loto, 20, 3000, 800, kTolDefaut, 75, 0.2F, 5, "00", "loto2.app", true,
     {"Apprentissage de 9x2 tirages de la loterie nationale", " parmi 10x2 tirages : 6 numéros + le complémentaire",
      "Prise en compte de 1x2 tirages successifs", " en entrée et le suivant en sortie."}},
    {"Loto Ch", "lotoch.dat", {14, 14, 49}, 7, Mode::Loto, 13, 3000, 1000, kTolDefaut, 90, 0.1F, 5, "00", "", true,
     {"Apprentissage de 11 tirages de la loterie Suisse", " parmi 13 tirages : 6 numéros + le complémentaire",
      "Prise en compte de 2 tirages successifs", " en entrée et le suivant en sortie."}},
};
// clang-format on

const std::array<std::string_view, std::size(kDemos)> kNoms = [] {
    // The array is built once, in table order, so index i of NomsDemos names row i of kDemos. The
    // views point at string literals, so they stay valid for the whole run.
    std::array<std::string_view, std::size(kDemos)> noms{};
    for (std::size_t i = 0; i < noms.size(); ++i) noms[i] = kDemos[i].sNom;
    return noms;
}();

// Compares exact, case-sensitive text. No two rows share a name, so the first match is the only
// one. Returns nullptr for any text not in the table.
const TDemo* Trouver(std::string_view sNom) {
    for (const TDemo& demo : kDemos) {
        if (demo.sNom == sNom) return &demo;
    }
    return nullptr;
}

}  // namespace

std::span<const std::string_view> NomsDemos() { return kNoms; }

std::string_view FichierDemo(std::string_view sNom) {
    const TDemo* demo = Trouver(sNom);
    // An unknown name and the "CAC40" row both give an empty view.
    return demo == nullptr ? std::string_view{} : demo->sFichier;
}

int AppliquerDemo(ClsPerceptronMC& rn, std::string_view sNom, bool bReinitialiserPoids) {
    const TDemo* d = Trouver(sNom);
    int hauteur = kHauteurListeNormale;
    if (d != nullptr) {
        // The description goes first, as plain report lines.
        for (std::string_view ligne : d->description) {
            // The lines are written only when the network has a report list; without one they are
            // dropped and the set-up goes on.
            if (rn.ControleAffichage() != nullptr) rn.ControleAffichage()->add_line(std::string(ligne));
        }
        // The layer count is set before the per-layer counts, which use 1-based layer numbers.
        rn.iNbCouches(3);
        for (std::int16_t c = 0; c < 3; ++c)
            rn.iNbNeuronesCouche(static_cast<std::int16_t>(c + 1), d->couches[static_cast<std::size_t>(c)]);
        // This is the reset. Everything the row sets from here on would be lost if it ran before
        // this call.
        rn.InitialiserPerceptron();
        rn.DimensionnerReseau();

        // The reset made the current stock's paths: "CAC40" keeps them.
        if (!d->sFichier.empty()) {
            const std::filesystem::path ia = rn.Hote().dossier_application / "ia";
            // For example, the XOR row gives "<application folder>/ia/xor.dat".
            const std::string chemin = (ia / d->sFichier).string();
            rn.sCheminFichier(chemin);
            // Cuts the last four characters, the ".dat", and adds ".app". So ".../ia/xor.dat"
            // gives ".../ia/xor.app" as the weights file.
            rn.sCheminFichierPoids(chemin.substr(0, chemin.size() - 4) + ".app");
        }
        // Sunspot2, CAC40 2 and Loto2 name their own weights file. Sunspot2 and Loto2 read the
        // same learning file as Sunspot and Loto, and this keeps each pair's weights apart.
        if (!d->sFichierPoids.empty()) {
            rn.sCheminFichierPoids((rn.Hote().dossier_application / "ia" / d->sFichierPoids).string());
        }

        rn.iNbSortiesSignif(d->S);
        // The lottery rows also need the sliding window.
        rn.bFenetreGlissante(d->mode == Mode::Fenetre || d->mode == Mode::Loto);
        rn.bModeLoto(d->mode == Mode::Loto);
        rn.bModeOCR(d->mode == Mode::OCR);
        if (d->mode == Mode::OCR) {
            // 3 × 5 = 15 pixels, which matches the 15 input neurons of the OCR row.
            rn.iNbPixelsLarg(3);
            rn.iNbPixelsHaut(5);
            rn.rFreqAffichagePourcent(5.0F);
        }
        // Only the "Sinus" row traces the output against the input.
        if (d->sNom == "Sinus") rn.bTracerSortieFctEntree(true);
        rn.lNbLignesApprentissageMax(d->lMax);
        rn.iNbLignesAPredire(d->iPredire);
        rn.lNbIterations(d->lIterations);
        // A negative tolerance (kTolDefaut) leaves the reset's value in place.
        if (d->rTolerance >= 0.0F) rn.rToleranceErr(d->rTolerance);
        rn.rTauxResultatMin(d->rTauxResultatMin);
        rn.rTauxErreurMax(d->rTauxErreurMax);
        rn.iNbTentativesMax(d->iTentativesMax);
        // The OCR row has no format, so it keeps the reset's format.
        if (!d->sFormat.empty()) rn.sFormatSignal(std::string(d->sFormat));
        // OCR, Loto, Loto2 and Loto Ch ask for the tall list.
        if (d->bHaute) hauteur = kHauteurListeHaute;
    }
    // After the reset, which would otherwise always clear the "Init" choice.
    rn.bReinitialiserPoids(bReinitialiserPoids);
    // The listing comes last so that it shows the final values, including the "Init" flag.
    rn.AfficherParametresRN();
    return hauteur;
}

}  // namespace kestrane::engine
