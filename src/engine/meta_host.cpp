#include "engine/meta_host.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/meta_perceptron.h"
#include "engine/perceptron.h"
#include "base/atomic_write.h"
#include "base/file_read.h"

namespace kestrane::engine {
namespace {

// A maximum of 999999 declares a fixed setting (not an input of the meta network).
constexpr float kFixe = 999999.0F;

struct Reglage {
    const char* sNom;
    float rMin, rMax, rPrecision;
    const char* sFormat;
};

// The fourteen settings of the forecasting network, in declaration order
// (the order of the meta network's inputs):
// - one or two hidden layers (the forecast uses one; a second is worth a try)
//   of 2 to 20 and 2 to 10 neurons, no third;
// - a window of 2 to 10 closes, one output (the next close);
// - momentum, learning rate, gain and the initial weights' range around the
//   window's own defaults (0.9, 0.25, 1, 0..1), on steps a user would type;
// - 100 to 1000 iterations by 50: the score rewards few iterations, so the
//   range starts low, and 1000 keeps a trial within a second;
// - the tolerance stays at the forecast's 0.1: a wider one would be an easier
//   test, not a better network; the error objective varies from .02 to .2.
constexpr Reglage kReglages[] = {
    {"NbCouchesInter", 1, 2, 1, "0"},
    {"NbNeuronesEntree", 2, 10, 1, "00"},
    {"NbNeuronesSortie", 1, kFixe, 1, "0"},
    {"NbNeurC2", 2, 20, 1, "00"},
    {"NbNeurC3", 2, 10, 1, "00"},
    {"NbNeurC4", 0, kFixe, 1, "0"},
    {"CoeffAjustPoid", 0.1F, 0.95F, 0.05F, "0.00"},
    {"CoeffSignalXErr", 0.05F, 0.9F, 0.05F, "0.00"},
    {"GainSignal", 0.5F, 2, 0.1F, "0.0"},
    {"InitPoidsMin", -1, 0, 0.1F, "0.0"},
    {"InitPoidsMax", 0, 1, 0.1F, "0.0"},
    {"NbIterations", 100, 1000, 50, "0000"},
    {"ToleranceErr", 0.1F, kFixe, 0.01F, "0.00"},
    {"TauxErreurMax", 0.02F, 0.2F, 0.01F, "0.00"},
};

// The target network's fixed part: the forecasting window's sliding window
// on one value per line, learnt on 60 closes and tested on the 10 after them,
// its objective a 60% result rate; up to 3 attempts, the confirming run of a
// good configuration asks all 3 to succeed.
constexpr std::int32_t kLignesApprentissage = 60;
constexpr std::int16_t kLignesAPredire = 10;
constexpr float kTauxResultatMin = 60;
constexpr std::int16_t kTentativesMax = 3;
constexpr std::int16_t kTentativesMin1 = 1;
constexpr std::int16_t kTentativesMin2 = 3;

// The score of a run grows with its result rate and falls with the
// network's size and the iterations it needed: a 3-layer network of 8
// hidden neurons that meets the objective after 100 iterations at 70%
// scores about 4500. The search ends at 20000, a small network that learns
// almost at once.
constexpr std::int32_t kScoreObjectif = 20000;

// The meta network: one input per variable setting, a hidden layer of as
// many neurons plus one, the four outputs (score, rate, iterations, success
// ratio), each column normalised on its own range; every line learns, 300
// iterations, no objective beyond an error below 1.
constexpr std::int32_t kIterationsMeta = 300;

}  // namespace

THoteRecherche HoteRechercheLabo(const std::filesystem::path& dossier_application) {
    return {dossier_application / "ia" / "CAC40.dat", dossier_application / "ia" / "MetaPrevision"};
}

THoteRecherche HoteRechercheFichier(const std::filesystem::path& fichier_apprentissage) {
    return {fichier_apprentissage,
            fichier_apprentissage.parent_path() / (fichier_apprentissage.stem().string() + "Meta")};
}

std::string sContenuFichierBase() {
    return "' Recherche des réglages du réseau de prévision\r\n"
           "' Fichier d'apprentissage du méta-réseau : une ligne par configuration essayée,\r\n"
           "' ses réglages variables dans l'ordre de la liste qui suit,\r\n"
           "' puis son score, le taux de la première sortie, le nombre\r\n"
           "' d'itérations et le taux de réussite des tentatives.\r\n";
}

bool ConfigurerRecherche(const THoteRecherche& hote, ClsMetaPerceptron& meta, ClsPerceptronMC& rn,
                         ClsPerceptronMC& rnMeta) {
    const std::string base = hote.chemin_recherche.string();

    rn.iNbCouches(3);
    rn.iNbNeuronesCouche(1, 3);
    rn.iNbNeuronesCouche(2, 8);
    rn.iNbNeuronesCouche(3, 1);
    rn.InitialiserPerceptron();
    rn.DimensionnerReseau();
    rn.sCheminFichier(hote.fichier_apprentissage.string());
    // The trials' weights stay beside the search files, never over a stock's.
    rn.sCheminFichierPoids(base + "Essai.app");
    rn.bFenetreGlissante(true);
    rn.iNbSortiesSignif(1);
    rn.lNbLignesApprentissageMax(kLignesApprentissage);
    rn.iNbLignesAPredire(kLignesAPredire);
    rn.rTauxResultatMin(kTauxResultatMin);
    rn.iNbTentativesMax(kTentativesMax);
    rn.sFormatSignal("0.00");

    meta.sChemin(base);
    meta.InitialiserMetaRN(rn, rnMeta);
    for (const Reglage& r : kReglages) meta.InitPrmMeta(r.sNom, r.rMin, r.rMax, r.rPrecision, r.sFormat);
    meta.iNbTentativesMin1(kTentativesMin1);
    meta.iNbTentativesMin2(kTentativesMin2);
    meta.lScoreObjectif(kScoreObjectif);

    const std::int16_t entrees = meta.iNbNeuronesEntree();
    rnMeta.iNbCouches(3);
    rnMeta.iNbNeuronesCouche(1, entrees);
    rnMeta.iNbNeuronesCouche(2, static_cast<std::int16_t>(entrees + 1));
    rnMeta.iNbNeuronesCouche(3, meta.iNbNeuronesSortie());
    rnMeta.InitialiserPerceptron();
    rnMeta.DimensionnerReseau();
    rnMeta.sCheminFichier(base + ".dat");
    rnMeta.sCheminFichierPoids("");
    rnMeta.bNormalisationIndep(true);
    rnMeta.iNbSortiesSignif(meta.iNbNeuronesSortie());
    rnMeta.lNbIterations(kIterationsMeta);
    rnMeta.rToleranceErr(0.1F);
    rnMeta.rInitPoidsMin(-0.5F);
    rnMeta.rInitPoidsMax(0.5F);
    rnMeta.bModeRapide(true);

    // The base file is the program's own: rewritten when it differs.
    const std::filesystem::path chemin_base = base + "0.dat";
    // Read within the bound of files read whole: a bigger one differs anyway.
    std::string actuel;
    if (base::lit_fichier_entier(chemin_base, actuel) == base::LectureEntiere::Lu && actuel == sContenuFichierBase()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(hote.chemin_recherche.parent_path(), ec);
    return base::remplace_fichier(chemin_base, sContenuFichierBase());
}

}  // namespace kestrane::engine
