// The settings search: declarations, draws, scored runs and the phases.

#include "engine/meta_perceptron.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/ini_keys.h"
#include "base/ini_profile.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "ui/message_service.h"
#include "ui/report_list.h"

namespace kestrane::engine {
namespace {

// An rMax equal to this marks a setting with no range: InitPrmMeta then sets rMax to rMin, so the
// setting is fixed and gets no meta input.
constexpr float kSansBorne = 999999.0F;
// How many of the last lines are removed when the list refuses a line, to make room for the notice
// that replaces them.
constexpr int kLignesRetireesListePleine = 11;
// Every INI key read or written by the search lives in this one section.
const std::string kSection = "Configuration";

// Rounded to the nearest integer, halves to even.
double arrondi(double v) { return std::nearbyint(v); }

// Rounds, then saturates to the int32 range: 3e9 gives INT32_MAX, and -3e9 gives INT32_MIN. A NaN
// fails the first test and also gives INT32_MIN, so no cast ever sees an out-of-range value.
std::int32_t arrondi_long(double v) {
    const double r = arrondi(v);
    if (!(r >= std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (!(r <= std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

// Numbers in the search's lines: the general form on screen.
std::string nombre(float v) { return base::texte_nombre_ecran(v); }
// A pattern for a text that goes into a file, read back with "." as point.
std::string formate_pour_fichier(double v, const std::string& motif) {
    return base::Format_avec_separateurs(v, motif, '.', "");
}

}  // namespace

// Meta input k maps through arIndicesVariables_ to a declared setting. Fixed settings have no
// input, so k = 1 names the second variable setting, not the second setting declared.
std::string ClsMetaPerceptron::sNomCoeffVariable(std::int16_t iIndiceEntree) const {
    if (iIndiceEntree < 0 || iIndiceEntree >= static_cast<int>(arIndicesVariables_.size())) return {};
    return arPrm_[static_cast<std::size_t>(arIndicesVariables_[static_cast<std::size_t>(iIndiceEntree)])].sNom;
}

// With no meta network attached, the getter reads false and the setter does nothing.
bool ClsMetaPerceptron::bPause() const { return rnMeta_ != nullptr && rnMeta_->bPause(); }

void ClsMetaPerceptron::bPause(bool valeur) {
    if (rnMeta_ != nullptr) rnMeta_->bPause(valeur);
}

// Clears every declaration and resets the search sizes, so InitPrmMeta calls and host size
// settings must come after this call. The success counters for random and meta trials are not
// reset here.
void ClsMetaPerceptron::InitialiserMetaRN(ClsPerceptronMC& rn, ClsPerceptronMC& rnMeta) {
    rn_ = &rn;
    rnMeta_ = &rnMeta;
    for (ClsPerceptronMC* p : {rn_, rnMeta_}) {
        p->bPause(false);
        p->bStop(false);
    }
    bEssaiMeta_ = false;
    lNbLignesMeta_ = 0;
    lScoreMax_ = 0;
    iNbEssaisRnd_ = 10;
    lNbEssaisSimules_ = 5000;
    iNbEssaisMeta_ = 50;
    rProbaEnreg_ = 0.02F;
    rCoeffObjectif_ = 0.98F;
    iNbNeuronesSortie_ = 4;
    lScoreObjectif_ = 100;
    iNbPrm_ = 0;
    iNbPrmVariables_ = 0;
    iNbNeuronesEntree_ = 0;
    arPrm_.clear();
    arIndicesVariables_.clear();
    lNbEssaisFaits_ = 0;
    if (sChemin_.empty()) {
        const std::string& f = rn.sCheminFichier();
        // The name is derived only when the host gave none: the target file's last four characters
        // are dropped and "Meta" is added, so "reseau.dat" becomes "reseauMeta". A path shorter
        // than four characters gives just "Meta".
        sChemin_ = f.substr(0, f.size() >= 4 ? f.size() - 4 : 0) + "Meta";
    }
    if (rnMeta.sCheminFichier().empty()) rnMeta.sCheminFichier(sChemin_ + ".dat");
    const std::filesystem::path ini = Fichier(".ini");
    double v = 0;
    // A missing key reads as "0". Each value is rounded and saturated into the int32 counters.
    bLireFichierIni(nullptr, "ScoreMax", kSection, ini, v, "0", false);
    lScoreMax_ = arrondi_long(v);
    bLireFichierIni(nullptr, "NbLigneAppr", kSection, ini, v, "0", false);
    lNbLignesMeta_ = arrondi_long(v);
    bLireFichierIni(nullptr, "ScoreMaxAppr", kSection, ini, v, "0", false);
    lScoreMaxAppr_ = arrondi_long(v);
}

// Both ranges start equal to the declared one. Only a setting with rMax != rMin gets an index in
// arIndicesVariables_, and so a meta input. A repeated name is appended again, but lookups only
// ever find the first one.
void ClsMetaPerceptron::InitPrmMeta(const std::string& sNomCoef, float rMin, float rMax, float rPrecision,
                                    const std::string& sFormat) {
    if (rMax == kSansBorne) rMax = rMin;
    TPrmMeta prm;
    prm.sNom = sNomCoef;
    prm.rValeur = prm.rMinAppr = prm.rMinDef = rMin;
    prm.rMaxAppr = prm.rMaxDef = rMax;
    prm.rPrecision = rPrecision;
    prm.sFormat = sFormat;
    arPrm_.push_back(prm);
    ++iNbPrm_;
    if (rMax != rMin) {
        arIndicesVariables_.push_back(static_cast<std::int16_t>(iNbPrm_ - 1));
        ++iNbPrmVariables_;
        iNbNeuronesEntree_ = iNbPrmVariables_;
    }
}

// Linear search that returns the first match, or -1 when the name is absent.
int ClsMetaPerceptron::IndicePrm(const std::string& sNom) const {
    for (std::size_t i = 0; i < arPrm_.size(); ++i) {
        if (arPrm_[i].sNom == sNom) return static_cast<int>(i);
    }
    return -1;
}

// Points into arPrm_, so a later InitPrmMeta push_back can leave the pointer dangling.
const TPrmMeta* ClsMetaPerceptron::Prm(const std::string& sNom) const {
    const int i = IndicePrm(sNom);
    return i < 0 ? nullptr : &arPrm_[static_cast<std::size_t>(i)];
}

// An unknown name reads as 0, as in the two range readers below. TirerEtAppliquerPrm therefore
// treats any undeclared setting as 0.
float ClsMetaPerceptron::rLireValeurPrmMeta(const std::string& sNomCoeff) const {
    const TPrmMeta* p = Prm(sNomCoeff);
    return p == nullptr ? 0.0F : p->rValeur;
}

float ClsMetaPerceptron::rLirePrmMetaMinDef(const std::string& sNomCoef) const {
    const TPrmMeta* p = Prm(sNomCoef);
    return p == nullptr ? 0.0F : p->rMinDef;
}

float ClsMetaPerceptron::rLirePrmMetaMaxDef(const std::string& sNomCoef) const {
    const TPrmMeta* p = Prm(sNomCoef);
    return p == nullptr ? 0.0F : p->rMaxDef;
}

// An unknown name is ignored silently.
void ClsMetaPerceptron::EcrireValeurPrmMeta(const std::string& sNomCoeff, float rValeur) {
    const int i = IndicePrm(sNomCoeff);
    if (i >= 0) arPrm_[static_cast<std::size_t>(i)].rValeur = rValeur;
}

// Draws within the draw range (rMinDef..rMaxDef), not the range of the learning file.
void ClsMetaPerceptron::RandomiserPrmMeta(const std::string& sNomCoeff) {
    const int i = IndicePrm(sNomCoeff);
    if (i < 0) return;
    TPrmMeta& p = arPrm_[static_cast<std::size_t>(i)];
    p.rValeur = alea_.rAleatoire(p.rMinDef, p.rMaxDef);
}

void ClsMetaPerceptron::ChargerPoids() {
    if (rnMeta_ != nullptr) rnMeta_->ChargerPoids();
}

// True on a stop of either network or on reaching the trial limit. Every phase loop checks this
// after each step.
bool ClsMetaPerceptron::bArret() const {
    return (rn_ != nullptr && rn_->bStop()) || (rnMeta_ != nullptr && rnMeta_->bStop()) || bLimiteAtteinte();
}

// add_line returning false means the list refused the line. The blank line is only tried after an
// accepted line.
void ClsMetaPerceptron::AfficherLigneMeta(const std::string& texte, bool bLigneVide) {
    if (ControleAffichage_ != nullptr) {
        bool ajoutee = ControleAffichage_->add_line(texte);
        if (ajoutee && bLigneVide) ajoutee = ControleAffichage_->add_line("");
        if (ControleAvancement_ != nullptr) {
            ControleAvancement_->set_caption(
                "Essai n° " + std::to_string(lEssai_) + " / " + std::to_string(lNbEssais_) +
                "  Score max. : " + std::to_string(lScoreMax_) + " / " + std::to_string(lScoreObjectif_));
        }
        // On a full list, the last lines are swapped for a notice and the meta network is stopped,
        // which makes bArret true and ends the search.
        if (!ajoutee) {
            for (int i = 0; i < kLignesRetireesListePleine; ++i) ControleAffichage_->remove_last_line();
            ControleAffichage_->add_line("Liste pleine, diminuez la fréquence d'affichage");
            if (rnMeta_ != nullptr) rnMeta_->bStop(true);
        }
    }
    // Hands control to the meta network's event pump after every line, even when no list is
    // attached.
    if (rnMeta_ != nullptr && rnMeta_->PompeEvenements() != nullptr) rnMeta_->PompeEvenements()->yield();
}

// bTirer draws every declared setting, including fixed ones. bAppliquer copies the current values
// into the target network. EssaisMeta draws without applying many times and applies only the
// chosen draw.
void ClsMetaPerceptron::TirerEtAppliquerPrm(bool bTirer, bool bAppliquer) {
    if (bTirer) {
        alea_.Reinitialiser();
        for (TPrmMeta& p : arPrm_) p.rValeur = alea_.rAleatoire(p.rMinDef, p.rMaxDef);
        // Unused hidden-layer counts are zeroed because NoterConfig charges for their neurons. For
        // example, NbCouchesInter drawn 1.4 rounds to 1, so NbNeurC3 and NbNeurC4 become 0 while
        // NbNeurC2 is kept.
        const double b = arrondi(rLireValeurPrmMeta("NbCouchesInter"));
        if (b <= 0) EcrireValeurPrmMeta("NbNeurC2", 0);
        if (b < 2) EcrireValeurPrmMeta("NbNeurC3", 0);
        if (b < 3) EcrireValeurPrmMeta("NbNeurC4", 0);
        // Drawn again, both, until they make a range (never forever: a range
        // whose lowest draw lies above the highest of the other is refused).
        if (rLirePrmMetaMinDef("InitPoidsMin") <= rLirePrmMetaMaxDef("InitPoidsMax")) {
            // Both bounds are redrawn together until min <= max. The test above skips the loop
            // when the draw ranges cannot overlap.
            while (rLireValeurPrmMeta("InitPoidsMin") > rLireValeurPrmMeta("InitPoidsMax")) {
                RandomiserPrmMeta("InitPoidsMin");
                RandomiserPrmMeta("InitPoidsMax");
            }
        }
    }
    if (!bAppliquer || rn_ == nullptr) return;
    ClsPerceptronMC& rn = *rn_;
    // compte rounds and clamps to 0..32767. au_moins_un lifts 0 to 1 so no layer is empty:
    // NbNeuronesEntree drawn 0.3 rounds to 0, then gives 1.
    const auto compte = [](float v) { return static_cast<std::int16_t>(std::clamp(arrondi(v), 0.0, 32767.0)); };
    const auto au_moins_un = [&](float v) { return std::max<std::int16_t>(compte(v), 1); };
    // The layer count is the hidden count plus the input and output layers.
    rn.iNbCouches(static_cast<std::int16_t>(2 + compte(rLireValeurPrmMeta("NbCouchesInter"))));
    rn.iNbNeuronesCouche(1, au_moins_un(rLireValeurPrmMeta("NbNeuronesEntree")));
    rn.iNbNeuronesCouche(rn.iNbCouches(), au_moins_un(rLireValeurPrmMeta("NbNeuronesSortie")));
    const char* caches[] = {"NbNeurC2", "NbNeurC3", "NbNeurC4"};
    // Hidden layers are numbered 2 to iNbCouches-1. With 4 layers, h = 0 and 1 set layers 2 and 3
    // from NbNeurC2 and NbNeurC3. Any hidden layer past the third gets 1 neuron.
    for (int h = 0; h <= rn.iNbCouches() - 3; ++h) {
        const float v = h < 3 ? rLireValeurPrmMeta(caches[h]) : 0.0F;
        rn.iNbNeuronesCouche(static_cast<std::int16_t>(h + 2), au_moins_un(v));
    }
    // Sizes must be set before DimensionnerReseau, and the coefficients are applied after it.
    rn.DimensionnerReseau();
    rn.rCoeffAjustPoid(rLireValeurPrmMeta("CoeffAjustPoid"));
    rn.rCoeffSignalXErr(rLireValeurPrmMeta("CoeffSignalXErr"));
    rn.rGainSignal(rLireValeurPrmMeta("GainSignal"));
    rn.rInitPoidsMin(rLireValeurPrmMeta("InitPoidsMin"));
    rn.rInitPoidsMax(rLireValeurPrmMeta("InitPoidsMax"));
    rn.lNbIterations(arrondi_long(rLireValeurPrmMeta("NbIterations")));
    rn.rToleranceErr(rLireValeurPrmMeta("ToleranceErr"));
    rn.rTauxErreurMax(rLireValeurPrmMeta("TauxErreurMax"));
}

// A value read back from a damaged file may be far out of range: the step
// count is held within 16 bits before the text is made, then the text
// within the declared range, so no value can break the search.
std::string ClsMetaPerceptron::sFormaterValeurPrm(float valeur, int indice) const {
    // The index is not checked: callers pass an index taken from arIndicesVariables_ or arPrm_.
    const TPrmMeta& p = arPrm_[static_cast<std::size_t>(indice)];
    float v = valeur;
    if (p.rPrecision > 0) {
        // Snaps to the precision grid. For example, 0.237 with precision 0.05 gives 4.74 steps,
        // rounded to 5, so 0.25.
        const double pas = std::clamp(arrondi(static_cast<double>(valeur) / p.rPrecision), -32768.0, 32767.0);
        v = static_cast<float>(pas * p.rPrecision);
    }
    // A NaN passes the clamp unchanged and so is caught here, as is an infinite input value.
    if (!std::isfinite(v)) v = p.rMinDef;
    std::string texte = formate_pour_fichier(v, p.sFormat);
    // The text is read back and tested, not v, because the format pattern can round the value past
    // a bound. An out-of-range text is replaced by the text of the bound.
    const double relu = base::valeur_nombre(texte);
    if (relu < p.rMinDef)
        texte = formate_pour_fichier(p.rMinDef, p.sFormat);
    else if (relu > p.rMaxDef)
        texte = formate_pour_fichier(p.rMaxDef, p.sFormat);
    return texte;
}

// A description for people (the listing, comment lines, the summary): the
// general form, as every number of the search's listing.
std::string ClsMetaPerceptron::sDecrirePrm(int indice) const {
    // The index is unchecked, as in sFormaterValeurPrm. The draw range is shown, not the range of
    // the learning file.
    const TPrmMeta& p = arPrm_[static_cast<std::size_t>(indice)];
    return p.sNom + " = [" + nombre(p.rMinDef) + ", " + nombre(p.rMaxDef) + "] Précision : " + nombre(p.rPrecision);
}

// One call counts once toward the trial limit even when it runs the network twice. Requires rn_ to
// be set.
TMoyennes ClsMetaPerceptron::EssayerConfig() {
    ClsPerceptronMC& rn = *rn_;
    ++lNbEssaisFaits_;
    rn.bReinitialiserPoids(true);
    rn.bModeRapide(true);
    rn.iNbTentativesMin(iNbTentativesMin1_);
    rn.Demarrer();
    // The best score is captured before NoterConfig. An unconfirmed call never raises lScoreMax_,
    // so the test below compares against the score from before this run.
    const std::int32_t s0 = lScoreMax_;
    TMoyennes resultat = rn.EtatPerceptron().Moyennes;
    NoterConfig(resultat, false);
    // A first run beating the best is rerun with iNbTentativesMin2_ attempts to confirm. For
    // example, best 120 and first score 130.4 lead to a rerun; a confirmed 125.6 sets the best to
    // 126 and prints the banner.
    if (resultat.rScoreConfig > static_cast<float>(s0) && !rn.bStop()) {
        rn.iNbTentativesMin(iNbTentativesMin2_);
        rn.Demarrer();
        const std::int32_t s1 = lScoreMax_;
        resultat = rn.EtatPerceptron().Moyennes;
        NoterConfig(resultat, true);
        if (lScoreMax_ > s1) {
            AfficherLigneMeta("High score !!!");
            AfficherLigneMeta("Score        = " + nombre(resultat.rScoreConfig));
            AfficherLigneMeta("Bilan        = " + resultat.sLigneConfig);
        }
    }
    rn.bModeRapide(false);
    return resultat;
}

// Computes the score, counts successes, builds the learning line and decides whether to record it.
// Only confirmed runs can raise the best score.
void ClsMetaPerceptron::NoterConfig(TMoyennes& r, bool bConfirme) {
    ClsPerceptronMC& rn = *rn_;
    r.sLigneConfig.clear();
    r.rScoreConfig = 0.0F;
    // A run that scores nothing keeps the success ratio the run left (none).
    if (!(r.rTauxPremiereSortie < rn.rTauxResultatMin() / 100.0F) && r.lNbIterationsMin != 0) {
        r.rTauxReussite = rn.iNbTentativesMin() == 0
                              ? 0.0F
                              : static_cast<float>(r.iNbTentatives) / static_cast<float>(rn.iNbTentativesMin());
        const double c = arrondi(3.0 + rLireValeurPrmMeta("NbNeurC2") + rLireValeurPrmMeta("NbNeurC3") +
                                 rLireValeurPrmMeta("NbNeurC4"));
        // Score = 1e9·rate·success²/(layers·c³·iterations). For example, rate 0.9, success 1, 3
        // layers, 10 hidden neurons (c = 13, c³ = 2197) and 1000 iterations give 9e8/6591000 ≈
        // 136.55.
        const double score = 1e9 * r.rTauxPremiereSortie * r.rTauxReussite * r.rTauxReussite /
                             (static_cast<double>(rn.iNbCouches()) * c * c * c * r.lNbIterationsMin);
        // A division by zero or an overflow scores 0.
        r.rScoreConfig = std::isfinite(score) ? static_cast<float>(score) : 0.0F;
    }
    // Which counter a trial feeds depends on bEssaiMeta_: false after EssaisRnd starts, true once
    // EssaisMeta runs a screened configuration.
    if (bEssaiMeta_) {
        ++lNbEssaisMeta_;
        if (r.rScoreConfig > 0) ++lNbSuccesMeta_;
    } else {
        ++lNbEssaisRnd_;
        if (r.rScoreConfig > 0) ++lNbSuccesRnd_;
    }
    r.sTauxReussite.clear();
    if (lNbEssaisRnd_ > 0) {
        r.sTauxReussite = "' Taux de réussite Rnd  : " + std::to_string(lNbSuccesRnd_) + " / " +
                          std::to_string(lNbEssaisRnd_) + " = " +
                          formate_pour_fichier(static_cast<double>(lNbSuccesRnd_) / lNbEssaisRnd_, "0.00%");
    }
    if (lNbEssaisMeta_ > 0) {
        // The Meta line always begins with a line break, even when there is no Rnd line before it.
        r.sTauxReussite += "\r\n' Taux de réussite Méta : " + std::to_string(lNbSuccesMeta_) + " / " +
                           std::to_string(lNbEssaisMeta_) + " = " +
                           formate_pour_fichier(static_cast<double>(lNbSuccesMeta_) / lNbEssaisMeta_, "0.00%");
    }
    // Builds the line in the learning-file layout: each variable setting's value, then score,
    // first-output rate, minimum iterations and success ratio.
    for (const std::int16_t k : arIndicesVariables_) {
        r.sLigneConfig += " " + sFormaterValeurPrm(arPrm_[static_cast<std::size_t>(k)].rValeur, k);
    }
    r.sLigneConfig += " " + formate_pour_fichier(r.rScoreConfig, "00000") + " " +
                      formate_pour_fichier(r.rTauxPremiereSortie, "0.00") + " " +
                      formate_pour_fichier(r.lNbIterationsMin, "00000") + " " +
                      formate_pour_fichier(r.rTauxReussite, "0.00");
    // A scoring first run stops here: it is recorded, if at all, by its confirmation run. Only
    // failures and confirmations go on.
    if (r.rScoreConfig > 0 && !bConfirme) return;

    // A confirmation at half the best or more is always recorded. Otherwise the draw is compared
    // with rProbaEnreg_ plus the score over half the best plus one. For example, best 120 and
    // score 50 give 0.02 + 50/60.5 ≈ 0.85. The +1 keeps the divisor above 0 when there is no best
    // yet.
    const bool enregistrer =
        (bConfirme && r.rScoreConfig >= 0.5F * static_cast<float>(lScoreMax_)) ||
        alea_.rUniforme() < rProbaEnreg_ + r.rScoreConfig / (0.5F * static_cast<float>(lScoreMax_ + 1));
    if (enregistrer) {
        EcrireFichierResultatRN(r, Fichier(".dat"), false);
        EcrireFichierResultatRN(r, Fichier(".log"), true);
    }
    // A new best updates the counter and the INI: the score, the line, and one CoeffN description
    // per variable setting, numbered from 1.
    if (bConfirme && r.rScoreConfig > static_cast<float>(lScoreMax_)) {
        lScoreMax_ = arrondi_long(r.rScoreConfig);
        EcrireIni("ScoreMax", static_cast<double>(r.rScoreConfig));
        EcrireIni("MeilleureConfig", r.sLigneConfig);
        for (int k = 0; k < iNbPrmVariables_; ++k) {
            EcrireIni("Coeff" + std::to_string(k + 1), sDecrirePrm(arIndicesVariables_[static_cast<std::size_t>(k)]));
        }
    }
}

// Returns the meta network's estimated score for the current setting values. Call with true first:
// before that the buffers are empty and the estimate is 0.
float ClsMetaPerceptron::rTransfert(bool bInitialiser) {
    ClsPerceptronMC& meta = *rnMeta_;
    if (bInitialiser) {
        // Buffer sizes follow the meta network's first and last layers, with a negative count
        // taken as 0.
        arEntreeMeta_.assign(static_cast<std::size_t>(std::max<int>(meta.iNbNeuronesCouche(1), 0)), 0.0F);
        arSortieMeta_.assign(static_cast<std::size_t>(std::max<int>(meta.iNbNeuronesCouche(meta.iNbCouches()), 0)),
                             0.0F);
    }
    // Inputs and variable settings pair by position. Extras on either side are left out.
    const std::size_t n = std::min(arEntreeMeta_.size(), arIndicesVariables_.size());
    for (std::size_t k = 0; k < n; ++k) {
        arEntreeMeta_[k] = meta.rNormaliserEntree(arPrm_[static_cast<std::size_t>(arIndicesVariables_[k])].rValeur,
                                                  static_cast<std::int16_t>(k));
    }
    std::int16_t succes = 0;
    const std::vector<float> cible(arSortieMeta_.size(), 0.0F);
    meta.rSimuler(arEntreeMeta_, arSortieMeta_, cible, "...", -1, succes, false, false, false, false, false);
    // Only the first output is read and denormalised as the score.
    return arSortieMeta_.empty() ? 0.0F : meta.rDeNormaliserSortie(arSortieMeta_[0], 0);
}

// Runs iNbEssaisRnd_ random configurations. A target stop leaves before the line is shown; the
// limit or a meta stop is checked after it.
void ClsMetaPerceptron::EssaisRnd() {
    lNbEssais_ = iNbEssaisRnd_;
    bEssaiMeta_ = false;
    for (int i = 1; i <= iNbEssaisRnd_; ++i) {
        lEssai_ = i;
        TirerEtAppliquerPrm(true, true);
        EssayerConfig();
        if (rn_->bStop()) break;
        AfficherLigneMeta("Essai Rnd");
        if (bArret()) break;
    }
}

void ClsMetaPerceptron::EssaisMeta(bool bAppelBoutonCmd) {
    ChargerPoids();
    // Nothing runs if the meta learning file cannot be read or its best score is 0.
    if (!bLireApprentissage() || lScoreMaxAppr_ == 0) return;
    // The first objective is a share of the best learned score: 200 × 0.98 gives 196.
    std::int32_t objectif = arrondi_long(static_cast<double>(lScoreMaxAppr_) * rCoeffObjectif_);
    lScoreMaxSimul_ = lScoreMaxAppr_;
    if (ControleAffichage_ != nullptr) ControleAffichage_->clear();
    rTransfert(true);
    // h and n gather estimates across all meta trials of this call. Each estimate goes to the bin
    // nearest 9·e/lScoreMaxSimul_: with a maximum of 180, an estimate of 95 gives 4.75, so bin 5.
    // Negative and non-finite estimates go to bin 0.
    std::array<std::int32_t, 9> h{};
    std::int32_t n = 0;
    for (int i = 0;; ++i) {
        bool trouve = false;
        AfficherLigneMeta("Essai Meta");
        lNbEssais_ = iNbEssaisMeta_;
        lEssai_ = i + 1;
        for (std::int32_t s = 0; s < lNbEssaisSimules_; ++s) {
            TirerEtAppliquerPrm(true, false);
            const float e = rTransfert(false);
            // The simulated maximum rises with any higher estimate, so the bin scale can shift
            // within a trial.
            if (e > static_cast<float>(lScoreMaxSimul_)) lScoreMaxSimul_ = arrondi_long(e);
            const double quotient = lScoreMaxSimul_ == 0 ? 0.0 : 9.0 * e / lScoreMaxSimul_;
            const int bin = static_cast<int>(std::clamp(std::isfinite(quotient) ? arrondi(quotient) : 0.0, 0.0, 8.0));
            ++h[static_cast<std::size_t>(bin)];
            ++n;
            ++lNbConfigGenerees_;
            // The first screened configuration that meets the objective is applied, really run,
            // and ends this trial's screening.
            if (e >= static_cast<float>(objectif)) {
                trouve = true;
                bEssaiMeta_ = true;
                TirerEtAppliquerPrm(false, true);
                if (bAppelBoutonCmd) rn_->AfficherParametresRN();
                const TMoyennes r = EssayerConfig();
                AfficherLigneMeta("Nbre de tentatives = " + std::to_string(rn_->iNbTentativesMin()));
                AfficherLigneMeta("Bilan = " + r.sLigneConfig);
                AfficherLigneMeta("Score            = " + nombre(r.rScoreConfig));
                AfficherLigneMeta("Score estimé     = " + nombre(e));
                AfficherLigneMeta("Objectif local   = " + std::to_string(objectif));
                AfficherLigneMeta("Score max. simul = " + std::to_string(lScoreMaxSimul_));
                break;
            }
            if (rn_->bStop()) break;
            while (bPause() && !bArret() && rnMeta_->PompeEvenements() != nullptr) rnMeta_->PompeEvenements()->yield();
        }
        if (!trouve && n > 0) {
            AfficherLigneMeta("Pas de meilleure prévision trouvée :");
            AfficherLigneMeta("Objectif local = " + std::to_string(objectif));
            std::array<std::int32_t, 9> cumul{};
            std::int32_t somme = 0;
            // cumul[j] counts estimates in bins j through 8.
            for (int j = 8; j >= 0; --j) cumul[static_cast<std::size_t>(j)] = somme += h[static_cast<std::size_t>(j)];
            if (bAppelBoutonCmd) {
                for (int j = 0; j < 9; ++j) {
                    const auto u = static_cast<std::size_t>(j);
                    AfficherLigneMeta(std::to_string(j) + " et " + std::to_string(j + 1) + " : " +
                                      base::Format(j * lScoreMaxSimul_ / 9.0, "000") + " et " +
                                      base::Format((j + 1) * lScoreMaxSimul_ / 9.0, "000") + " : " +
                                      base::Format(static_cast<double>(h[u]) / n, "00.00%") + " : " +
                                      base::Format(h[u], "000") + " / " + base::Format(n, "000") + ", " +
                                      " cumul : " + base::Format(static_cast<double>(cumul[u]) / n, "000.00%"));
                }
            }
            // Lowers the objective to the highest bin whose cumulative share exceeds 1 −
            // rCoeffObjectif_. For example, with n 5000 and maximum 180, cumul[7] = 80 (1.6%)
            // fails and cumul[6] = 150 (3%) passes, giving 120. cumul[0] is n, so bin 0 always
            // passes with the 0.98 coefficient.
            for (int j = 8; j >= 0; --j) {
                if (static_cast<float>(cumul[static_cast<std::size_t>(j)]) / static_cast<float>(n) >
                    1.0F - rCoeffObjectif_) {
                    objectif = arrondi_long(j * static_cast<double>(lScoreMaxSimul_) / 9.0);
                    AfficherLigneMeta("Objectif local = " + std::to_string(objectif));
                    break;
                }
            }
        }
        // Ends on stop, limit or objective. Otherwise it ends after iNbEssaisMeta_ trials, or
        // after one when called from the button.
        if (bArret() || lScoreMax_ >= lScoreObjectif_) return;
        if (!(i + 1 < iNbEssaisMeta_) || bAppelBoutonCmd) return;
    }
}

void ClsMetaPerceptron::DemarrerMetaRN(const std::string& sPhase, bool bAppelBoutonCmd) {
    // Without both networks, every phase does nothing.
    if (rn_ == nullptr || rnMeta_ == nullptr) return;
    if (sPhase == "EssaisRND") {
        EssaisRnd();
    } else if (sPhase == "MetaAppr") {
        ChargerPoids();
        if (bLireApprentissage()) rnMeta_->Demarrer();
    } else if (sPhase == "EssaisMetaRN") {
        EssaisMeta(bAppelBoutonCmd);
    }
}

bool ClsMetaPerceptron::bApprentissageCibleUtilisable() {
    ClsPerceptronMC& rn = *rn_;
    // The reader shows why a file cannot be read.
    if (!rn.bLireApprentissage(true)) return false;
    // A sliding window needs one line more than its narrowest drawn width.
    std::int32_t minimum = 1;
    if (rn.bFenetreGlissante()) {
        // The narrowest width uses the lowest drawn input count. For example, 12 inputs and 4
        // significant outputs give 3, so at least 4 lines are needed.
        const double entrees = std::max(arrondi(rLirePrmMetaMinDef("NbNeuronesEntree")), 1.0);
        minimum =
            1 + std::max<std::int32_t>(arrondi_long(entrees / std::max<std::int16_t>(rn.iNbSortiesSignif(), 1)), 1);
    }
    if (rn.EtatPerceptron().iNbLignesLues >= minimum) return true;
    // Every trial would score 0, and the random trials would go on for ever.
    const std::string& chemin = rn.sCheminFichier();
    if (rnMeta_->ServiceMessages() != nullptr) {
        rnMeta_->ServiceMessages()->affiche_message("Aucune ligne d'apprentissage utilisable dans le fichier :",
                                                    chemin);
    }
    AfficherLigneMeta("Recherche non lancée : " + std::filesystem::path(chemin).filename().string() +
                      " sans ligne d'apprentissage");
    return false;
}

bool ClsMetaPerceptron::DemoMetaRN() {
    if (rn_ == nullptr || rnMeta_ == nullptr) return false;
    for (ClsPerceptronMC* p : {rn_, rnMeta_}) {
        p->bPause(false);
        p->bStop(false);
    }
    if (!bApprentissageCibleUtilisable()) return false;
    // Only a learning file that is not there at all starts a new search; one
    // that cannot be read (a link that loops) is damaged.
    std::error_code ec;
    // The search restarts when asked, or when no ".dat" entry exists at all. symlink_status does
    // not follow links, so a dangling link counts as present and is then judged by
    // FichiersEndommages.
    bool reinitialiser = rnMeta_->bReinitialiserPoids() ||
                         !std::filesystem::exists(std::filesystem::symlink_status(Fichier(".dat"), ec));
    if (!reinitialiser) {
        const std::vector<TDommageMeta> dommages = FichiersEndommages();
        if (!dommages.empty()) {
            ui::MessageService* service = rnMeta_->ServiceMessages();
            const std::string ligne1 = "Fichier de la recherche endommagé : " + dommages.front().fichier.string() +
                                       " (" + dommages.front().sRaison + ")";
            // Without a message service, the restart cannot be offered and counts as refused.
            if (service == nullptr || !service->demande_confirmation(ligne1, "Recommencer la recherche à zéro ?")) {
                AfficherLigneMeta("Recherche non lancée : " + dommages.front().fichier.filename().string() +
                                  " endommagé");
                return false;
            }
            reinitialiser = true;
        }
    }
    if (reinitialiser) ReinitialiserRecherche();
    // Each cycle runs random trials until some run has scored, trains the meta network, then
    // screens. It returns true on stop, limit or objective.
    for (;;) {
        do {
            rnMeta_->bReinitialiserPoids(true);
            DemarrerMetaRN("EssaisRND", false);
            if (bArret()) return true;
        } while (lScoreMax_ == 0);
        rnMeta_->bReinitialiserPoids(true);
        DemarrerMetaRN("MetaAppr", false);
        if (bArret()) return true;
        if (lScoreMax_ >= lScoreObjectif_) {
            AfficherLigneMeta("Objectif atteint.");
            return true;
        }
        DemarrerMetaRN("EssaisMetaRN", false);
        if (bArret()) return true;
    }
}

void ClsMetaPerceptron::AfficherPrm() {
    AfficherLigneMeta("");
    AfficherLigneMeta("Nbre d'essais RND     : " + std::to_string(iNbEssaisRnd_));
    AfficherLigneMeta("Nbre d'essais simulés : " + std::to_string(lNbEssaisSimules_));
    AfficherLigneMeta("Nbre d'essais méta    : " + std::to_string(iNbEssaisMeta_));
    AfficherLigneMeta("Nbre de lignes d'appr.: " + std::to_string(lNbLignesMeta_));
    AfficherLigneMeta("Score Objectif        : " + std::to_string(lScoreObjectif_));
    AfficherLigneMeta("ScoreMax              : " + std::to_string(lScoreMax_));
    AfficherLigneMeta("ScoreMax de l'Appr.   : " + std::to_string(lScoreMaxAppr_));
    AfficherLigneMeta("ScoreMax Simulation   : " + std::to_string(lScoreMaxSimul_));
    AfficherLigneMeta("Nbre de tentatives min.              : " + std::to_string(iNbTentativesMin1_));
    AfficherLigneMeta("Nbre de tentatives min. si Score max.: " + std::to_string(iNbTentativesMin2_));
    for (std::size_t i = 0; i < arPrm_.size(); ++i) {
        const TPrmMeta& p = arPrm_[i];
        // A setting fixed in the learning file shows its single value. The others show the draw
        // range.
        AfficherLigneMeta(p.rMinAppr != p.rMaxAppr ? sDecrirePrm(static_cast<int>(i))
                                                   : p.sNom + " = " + nombre(p.rMinAppr));
    }
}

// Silent, as the search's INI writes are, but counted when they fail.
bool ClsMetaPerceptron::EcrireIni(const std::string& cle, const std::string& valeur) const {
    const bool ecrit = base::write_profile_string(Fichier(".ini"), kSection, cle, valeur);
    if (!ecrit) ++lNbEchecsEcriture_;
    return ecrit;
}

bool ClsMetaPerceptron::EcrireIni(const std::string& cle, double valeur) const {
    return EcrireIni(cle, sTexteNombreIni(valeur));
}

}  // namespace kestrane::engine
