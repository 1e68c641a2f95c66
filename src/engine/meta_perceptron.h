#pragma once

// The settings search: a second perceptron (the meta network) learns how well
// a choice of settings does on the target network, screens random settings
// without running them and has only the promising ones really run. Each run
// is recorded in the meta network's learning file; the search goes on across
// uses from its files (sChemin + ".dat", "0.dat", ".log", ".ini", ".pds").

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/perceptron.h"
#include "engine/random.h"

namespace kestrane::ui {
class ReportList;
class ProgressLabel;
}  // namespace kestrane::ui

namespace kestrane::engine {

// One declared setting of the target network.
struct TPrmMeta {
    std::string sNom;
    float rValeur = 0.0F;
    float rMinAppr = 0.0F;  // range of the setting in the meta learning file
    float rMaxAppr = 0.0F;
    float rMinDef = 0.0F;  // range of the random draws
    float rMaxDef = 0.0F;
    float rPrecision = 0.0F;  // step of the recorded values
    std::string sFormat;      // format pattern of the recorded values
};

// A learning line kept while duplicates are dropped.
struct ClsConfig {
    std::string sConfig;
    float rScore = 0.0F;
};

// A search file that cannot be trusted: which one and why.
struct TDommageMeta {
    std::filesystem::path fichier;
    std::string sRaison;
};

class ClsMetaPerceptron {
public:
    ClsMetaPerceptron() = default;
    ClsMetaPerceptron(const ClsMetaPerceptron&) = delete;
    ClsMetaPerceptron& operator=(const ClsMetaPerceptron&) = delete;

    std::int32_t lScoreMaxAppr() const { return lScoreMaxAppr_; }
    void lScoreMaxAppr(std::int32_t valeur) { lScoreMaxAppr_ = valeur; }
    std::int16_t iNbTentativesMin1() const { return iNbTentativesMin1_; }
    void iNbTentativesMin1(std::int16_t valeur) { iNbTentativesMin1_ = valeur < 1 ? std::int16_t{1} : valeur; }
    std::int16_t iNbTentativesMin2() const { return iNbTentativesMin2_; }
    void iNbTentativesMin2(std::int16_t valeur) { iNbTentativesMin2_ = valeur < 1 ? std::int16_t{1} : valeur; }
    std::int32_t lScoreObjectif() const { return lScoreObjectif_; }
    void lScoreObjectif(std::int32_t valeur) { lScoreObjectif_ = valeur; }
    const std::string& sChemin() const { return sChemin_; }
    void sChemin(const std::string& valeur) { sChemin_ = valeur; }
    // Name of the setting behind meta input iIndiceEntree (0-based); empty beyond the last.
    std::string sNomCoeffVariable(std::int16_t iIndiceEntree) const;
    std::int16_t iNbNeuronesEntree() const { return iNbNeuronesEntree_; }
    std::int16_t iNbNeuronesSortie() const { return iNbNeuronesSortie_; }
    // The meta network's pause flag.
    bool bPause() const;
    void bPause(bool valeur);
    void ControleAffichage(ui::ReportList* liste) { ControleAffichage_ = liste; }
    void ControleAvancement(ui::ProgressLabel* libelle) { ControleAvancement_ = libelle; }

    // Counters the host may show.
    std::int32_t lScoreMax() const { return lScoreMax_; }
    std::int32_t lScoreMaxSimul() const { return lScoreMaxSimul_; }
    std::int32_t lNbLignesMeta() const { return lNbLignesMeta_; }

    // Search sizes, set by the host after InitialiserMetaRN when it wants
    // other than 10 random trials a phase, 5000 screened configurations a
    // meta trial and 50 meta trials a phase.
    void iNbEssaisRnd(std::int16_t valeur) { iNbEssaisRnd_ = valeur; }
    void lNbEssaisSimules(std::int32_t valeur) { lNbEssaisSimules_ = valeur; }
    void iNbEssaisMeta(std::int16_t valeur) { iNbEssaisMeta_ = valeur; }
    // At most this many configurations really run (0 = no limit); reaching it
    // ends the search as a stop does, the files whole.
    void lNbEssaisMax(std::int32_t valeur) { lNbEssaisMax_ = valeur; }
    std::int32_t lNbEssaisFaits() const { return lNbEssaisFaits_; }
    bool bLimiteAtteinte() const { return lNbEssaisMax_ > 0 && lNbEssaisFaits_ >= lNbEssaisMax_; }
    // Writes of the search files that failed (each shown, or silent where
    // the search ignores them): the search goes on, its host reports them.
    std::int32_t lNbEchecsEcriture() const { return lNbEchecsEcriture_; }

    // The search's own draws (settings, recording), seedable for repeatable runs.
    GenerateurAleatoire& Aleatoire() { return alea_; }

    void InitialiserMetaRN(ClsPerceptronMC& rn, ClsPerceptronMC& rnMeta);
    void InitPrmMeta(const std::string& sNomCoef, float rMin, float rMax, float rPrecision, const std::string& sFormat);
    float rLireValeurPrmMeta(const std::string& sNomCoeff) const;
    float rLirePrmMetaMinDef(const std::string& sNomCoef) const;
    float rLirePrmMetaMaxDef(const std::string& sNomCoef) const;
    void EcrireValeurPrmMeta(const std::string& sNomCoeff, float rValeur);
    void RandomiserPrmMeta(const std::string& sNomCoeff);
    void AfficherPrm();
    void ChargerPoids();
    bool bLireApprentissage();
    // "EssaisRND", "MetaAppr" or "EssaisMetaRN"; any other text does nothing.
    void DemarrerMetaRN(const std::string& sPhase, bool bAppelBoutonCmd);
    // The whole search, until the score objective, a stop or the trial limit.
    // A damaged ".ini" or ".dat" is shown with an offer to start the search
    // again; refused, nothing runs and the result is false. So does a target
    // learning file that cannot be read or gives no line to learn.
    bool DemoMetaRN();
    float rTransfert(bool bInitialiser);

    // The search files that cannot be trusted (none when all are sound or absent).
    std::vector<TDommageMeta> FichiersEndommages() const;
    // Starts the search again: the learning file becomes a copy of the base
    // file "0.dat", the summary, log and weights go, the scores return to 0
    // and the variable settings are written anew. DemoMetaRN does this first
    // when asked to reinitialise, when there is no learning file yet, or when
    // the user agrees to restart over damaged files.
    void ReinitialiserRecherche();

    std::filesystem::path Fichier(const std::string& suffixe) const { return sChemin_ + suffixe; }

private:
    friend class MetaTestAccess;

    // The search's working steps.
    void AfficherLigneMeta(const std::string& texte, bool bLigneVide = false);
    void TirerEtAppliquerPrm(bool bTirer, bool bAppliquer);
    std::string sFormaterValeurPrm(float valeur, int indice) const;
    std::string sDecrirePrm(int indice) const;
    void EcrireListePrmVariables();
    TMoyennes EssayerConfig();
    void NoterConfig(TMoyennes& resultat, bool bConfirme);
    void EcrireFichierResultatRN(const TMoyennes& resultat, const std::filesystem::path& fichier, bool bEntete);
    bool IndexerEntree(int nb_lignes, int nb_entrees, const std::vector<TLigneApprentissage>& lignes);
    void CopierBornesMeta();
    void EvaluerApprentissageMeta();
    void EssaisRnd();
    void EssaisMeta(bool bAppelBoutonCmd);
    // False, after a message, when the target network's learning file cannot
    // be read or holds no line that any drawn configuration could learn.
    bool bApprentissageCibleUtilisable();
    bool bArret() const;
    int IndicePrm(const std::string& sNom) const;
    // The first setting of that name, or none.
    const TPrmMeta* Prm(const std::string& sNom) const;
    bool EcrireIni(const std::string& cle, const std::string& valeur) const;
    bool EcrireIni(const std::string& cle, double valeur) const;

    std::vector<float> arEntreeMeta_, arSortieMeta_;
    std::int16_t iNbPrm_ = 0;
    std::int16_t iNbPrmVariables_ = 0;
    bool bEssaiMeta_ = false;
    std::int32_t lNbConfigGenerees_ = 0;
    std::int32_t lNbEssaisMeta_ = 0, lNbSuccesMeta_ = 0, lNbEssaisRnd_ = 0, lNbSuccesRnd_ = 0;
    std::int32_t lEssai_ = 0, lNbEssais_ = 0;
    std::int16_t iNbEssaisRnd_ = 10;
    std::int32_t lNbEssaisSimules_ = 5000;
    std::int16_t iNbEssaisMeta_ = 50;
    std::int32_t lNbLignesMeta_ = 0;
    float rProbaEnreg_ = 0.02F;
    float rCoeffObjectif_ = 0.98F;
    std::vector<std::int16_t> arIndicesVariables_;
    std::vector<TPrmMeta> arPrm_;
    std::int16_t iNbNeuronesEntree_ = 0, iNbNeuronesSortie_ = 0;
    std::int32_t lScoreMax_ = 0, lScoreMaxAppr_ = 0, lScoreMaxSimul_ = 0, lNbIterationsMaxAppr_ = 0;
    std::array<TBornes, 4> arBornesSortie_{};

    std::string sChemin_;
    ui::ReportList* ControleAffichage_ = nullptr;
    ui::ProgressLabel* ControleAvancement_ = nullptr;
    std::int16_t iNbTentativesMin1_ = 1, iNbTentativesMin2_ = 1;
    std::int32_t lScoreObjectif_ = 100;
    ClsPerceptronMC* rn_ = nullptr;
    ClsPerceptronMC* rnMeta_ = nullptr;
    std::vector<TLigneApprentissage> arLignes_;

    std::int32_t lNbEssaisMax_ = 0, lNbEssaisFaits_ = 0;
    // Counted by the const INI writes too.
    mutable std::int32_t lNbEchecsEcriture_ = 0;
    GenerateurAleatoire alea_;
};

}  // namespace kestrane::engine
