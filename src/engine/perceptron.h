#pragma once

// The program's multilayer perceptron: settings, network, learning lines and
// run state in one object, driven by setting properties and calling methods.
//
// A run calls, in this order:
//   1. iNbCouches, then iNbNeuronesCouche for each layer (setting the count
//      clears the sizes);
//   2. InitialiserPerceptron, which puts every other setting back to its
//      default and names the stock's learning and weights files;
//   3. DimensionnerReseau, which builds the layers from the count and sizes;
//   4. the other settings, the report controls and the file paths, which
//      InitialiserPerceptron would otherwise have reset;
//   5. Demarrer, which reads the learning file and trains or loads weights.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/forecast_window_fields.h"
#include "engine/lottery_tables.h"
#include "engine/random.h"
#include "engine/step_variants.h"
#include "ui/canvas.h"

namespace kestrane::ui {
class ReportList;
class ProgressLabel;
class MessageService;
class EventPump;
}  // namespace kestrane::ui

namespace kestrane::engine {

// Largest layer size, layer count and learning-line count (16-bit counts).
inline constexpr int kTailleMaxCouche = 32767;

// Why a network of these layer sizes cannot be built with that variant's
// lanes (a size below 1, or more weight slots than memory should hold);
// empty when it can.
std::string refus_topologie(std::span<const std::int16_t> tailles, VarianteCalcul variante);

struct TBornes {
    float rMin = 0.0F;
    float rMax = 0.0F;
};

struct TMoyennes {
    float rTauxResultat = 0.0F;
    float rTauxPremiereSortie = 0.0F;
    float rTauxErreur = 0.0F;
    std::int16_t iNbTentatives = 0;
    float rTauxReussite = 0.0F;
    std::int32_t lNbIterationsMin = 0;
    std::string sTauxReussite;
    std::string sLigneConfig;
    float rScoreConfig = 0.0F;
};

// The settings block, handed whole to the report helpers.
struct TPrmPerceptron {
    std::int16_t iNbCouches = 0;
    std::vector<std::int16_t> iNbNeuronesCouche;  // 0-based: entry 0 = input layer
    bool bGraphique = false;
    bool bModeRapide = false;
    bool bReinitialiserPoids = false;
    std::string sCheminFichier;
    std::string sCheminFichierPoids;
    std::int32_t lNbLignesApprentissageMax = 0;
    bool bFenetreGlissante = false;
    bool bTracerSortieFctEntree = false;
    bool bNormalisationIndep = false;
    bool bModeLoto = false;
    std::int16_t iNbLignesAPredire = 0;
    std::int16_t iNbLignesAIgnorerAuDebut = 0;
    bool bModeOCR = false;
    std::int16_t iNbPixelsLarg = 0;
    std::int16_t iNbPixelsHaut = 0;
    std::int16_t iTypeFctActivation = 0;
    std::int32_t lNbIterations = 0;
    std::int16_t iNbSortiesSignif = 0;
    float rToleranceErr = 0.0F;
    float rTauxResultatMin = 0.0F;
    float rTauxErreurMax = 0.0F;
    std::int16_t iNbTentativesMin = 0;
    std::int16_t iNbTentativesMax = 0;
    float rCoeffAjustPoid = 0.0F;
    float rCoeffSignalXErr = 0.0F;
    float rGainSignal = 0.0F;
    float rInitPoidsMin = 0.0F;
    float rInitPoidsMax = 0.0F;
    std::string sFormatSignal;
    float rFreqAffichagePourcent = 0.0F;
    ui::ReportList* ControleAffichage = nullptr;
    ui::ProgressLabel* ControleAvancement = nullptr;
    ui::Canvas* ControleGraphique = nullptr;
    bool bStop = false;
    bool bPause = false;
    // Not owned. Error boxes go to the message service, "yield to the
    // interface" to the event pump; either may be unset.
    ui::MessageService* ServiceMessages = nullptr;
    ui::EventPump* PompeEvenements = nullptr;
};

// One neuron in its plain shape (a copy; the layer stores its neurons packed).
struct TNeurone {
    float rSignal = 0.0F;
    float rErreur = 0.0F;
    std::vector<float> arPoids;  // n + 1 slots, n = size of the previous layer
    std::vector<float> arDeltaPoids;
    std::vector<float> arPoidsSauves;
};

// A layer. The weights of all its neurons live in one array so a pass over
// the layer can work on every neuron at once: slot k of neuron j is at
// k * iPas + j. iPas is iNbNeurones rounded up to a multiple of the lanes
// of the network's step build (4, 8 or 16); the padding neurons feed no
// real neuron.
struct TCouche {
    std::int16_t iNbNeurones = 0;
    std::int16_t iNbEntreesNeurone = 0;  // n (0 for the input layer)
    std::int32_t iPas = 0;
    std::vector<float> rSignal;  // iPas values
    std::vector<float> rErreur;  // iPas values
    std::vector<float> arPoids;  // (n + 1) * iPas values, empty for the input layer
    std::vector<float> arDeltaPoids;
    std::vector<float> arPoidsSauves;

    std::size_t Indice(int j, int k) const { return std::size_t(k) * std::size_t(iPas) + std::size_t(j); }
    TNeurone Neurone(int j) const;
};

struct TLigneApprentissage {
    std::vector<float> arEntree;  // iNbEntrees + 1 values, the last spare
    std::vector<float> arCible;   // iNbSorties + 1 values, the last spare
    std::string sLigneCible;
    float rSortie = 0.0F;
};

struct TEtatPerceptron {
    std::int16_t iNbEntrees = 0;
    std::int16_t iNbSorties = 0;
    std::int16_t iNbLignesLues = 0;
    std::int16_t iNbLignesAppr = 0;
    std::int16_t iNbLignesApprCalc = 0;
    std::int32_t lIteration = 0;
    std::int32_t lIterationObjectif = 0;
    std::int16_t iTentative = 0;
    std::int16_t iNbTentativesReussies = 0;
    std::int16_t iLargeurFenetre = 0;
    float rTauxResultat = 0.0F;
    float rTauxErreur = 0.0F;
    bool bPrevision = false;
    float rMinEntree = 0.0F;
    float rMaxEntree = 0.0F;
    float rMinSortie = 0.0F;
    float rMaxSortie = 0.0F;
    std::vector<TBornes> arBornesEntree;
    std::vector<TBornes> arBornesSortie;
    std::vector<float> arEcartSortie;
    float rTauxPremiereSortie = 0.0F;
    TMoyennes Moyennes;             // averages over the successful attempts
    TMoyennes CumulMoyennes;        // their running sums
    double dVariationPrevue = 0.0;  // last change between two drawn outputs, in %
};

namespace fichier_poids {
struct ContenuPoids;
enum class LecturePoids;
}  // namespace fichier_poids

class ClsPerceptronMC {
public:
    ClsPerceptronMC() = default;
    explicit ClsPerceptronMC(PerceptronHost hote) : hote_(std::move(hote)) {}

    // Where the object runs: application folder, stock code, window fields.
    void Hote(const PerceptronHost& hote) { hote_ = hote; }
    const PerceptronHost& Hote() const { return hote_; }
    void ServiceMessages(ui::MessageService* service) { prm_.ServiceMessages = service; }
    ui::MessageService* ServiceMessages() const { return prm_.ServiceMessages; }
    void PompeEvenements(ui::EventPump* pompe) { prm_.PompeEvenements = pompe; }
    ui::EventPump* PompeEvenements() const { return prm_.PompeEvenements; }

    // Properties. Setting iNbCouches re-creates the layer sizes, all 0.
    std::int16_t iNbCouches() const { return prm_.iNbCouches; }
    void iNbCouches(std::int16_t valeur);
    // Layer sizes, 1 = input layer; an index outside 1..iNbCouches reads 0
    // and is ignored when written.
    std::int16_t iNbNeuronesCouche(std::int16_t iIndiceCouche) const;
    void iNbNeuronesCouche(std::int16_t iIndiceCouche, std::int16_t valeur);
    bool bReinitialiserPoids() const { return prm_.bReinitialiserPoids; }
    void bReinitialiserPoids(bool valeur) { prm_.bReinitialiserPoids = valeur; }
    bool bNormalisationIndep() const { return prm_.bNormalisationIndep; }
    void bNormalisationIndep(bool valeur) { prm_.bNormalisationIndep = valeur; }
    bool bGraphique() const { return prm_.bGraphique; }
    void bGraphique(bool valeur) { prm_.bGraphique = valeur; }
    bool bModeLoto() const { return prm_.bModeLoto; }
    void bModeLoto(bool valeur) { prm_.bModeLoto = valeur; }
    bool bModeOCR() const { return prm_.bModeOCR; }
    void bModeOCR(bool valeur) { prm_.bModeOCR = valeur; }
    bool bTracerSortieFctEntree() const { return prm_.bTracerSortieFctEntree; }
    void bTracerSortieFctEntree(bool valeur) { prm_.bTracerSortieFctEntree = valeur; }
    std::int16_t iNbPixelsLarg() const { return prm_.iNbPixelsLarg; }
    void iNbPixelsLarg(std::int16_t valeur) { prm_.iNbPixelsLarg = valeur; }
    std::int16_t iNbPixelsHaut() const { return prm_.iNbPixelsHaut; }
    void iNbPixelsHaut(std::int16_t valeur) { prm_.iNbPixelsHaut = valeur; }
    // Also sets bPrevision = (valeur > 0).
    std::int16_t iNbLignesAPredire() const { return prm_.iNbLignesAPredire; }
    void iNbLignesAPredire(std::int16_t valeur);
    std::int16_t iNbLignesAIgnorerAuDebut() const { return prm_.iNbLignesAIgnorerAuDebut; }
    void iNbLignesAIgnorerAuDebut(std::int16_t valeur) { prm_.iNbLignesAIgnorerAuDebut = valeur; }
    bool bFenetreGlissante() const { return prm_.bFenetreGlissante; }
    void bFenetreGlissante(bool valeur) { prm_.bFenetreGlissante = valeur; }
    std::int16_t iNbSortiesSignif() const { return prm_.iNbSortiesSignif; }
    void iNbSortiesSignif(std::int16_t valeur) { prm_.iNbSortiesSignif = valeur; }
    bool bStop() const { return prm_.bStop; }
    void bStop(bool valeur) { prm_.bStop = valeur; }
    bool bPause() const { return prm_.bPause; }
    void bPause(bool valeur) { prm_.bPause = valeur; }
    bool bModeRapide() const { return prm_.bModeRapide; }
    void bModeRapide(bool valeur) { prm_.bModeRapide = valeur; }
    // The window's controls, held without owning; none set = no report.
    ui::ReportList* ControleAffichage() const { return prm_.ControleAffichage; }
    void ControleAffichage(ui::ReportList* liste) { prm_.ControleAffichage = liste; }
    ui::ProgressLabel* ControleAvancement() const { return prm_.ControleAvancement; }
    void ControleAvancement(ui::ProgressLabel* libelle) { prm_.ControleAvancement = libelle; }
    ui::Canvas* ControleGraphique() const { return prm_.ControleGraphique; }
    void ControleGraphique(ui::Canvas* surface) { prm_.ControleGraphique = surface; }
    float rFreqAffichagePourcent() const { return prm_.rFreqAffichagePourcent; }
    void rFreqAffichagePourcent(float valeur) { prm_.rFreqAffichagePourcent = valeur; }
    float rToleranceErr() const { return prm_.rToleranceErr; }
    void rToleranceErr(float valeur) { prm_.rToleranceErr = valeur; }
    std::int32_t lNbIterations() const { return prm_.lNbIterations; }
    void lNbIterations(std::int32_t valeur) { prm_.lNbIterations = valeur; }
    float rTauxResultatMin() const { return prm_.rTauxResultatMin; }
    void rTauxResultatMin(float valeur) { prm_.rTauxResultatMin = valeur; }
    float rTauxErreurMax() const { return prm_.rTauxErreurMax; }
    void rTauxErreurMax(float valeur) { prm_.rTauxErreurMax = valeur; }
    std::int16_t iTypeFctActivation() const { return prm_.iTypeFctActivation; }
    void iTypeFctActivation(std::int16_t valeur) { prm_.iTypeFctActivation = valeur; }
    std::int16_t iNbTentativesMin() const { return prm_.iNbTentativesMin; }
    void iNbTentativesMin(std::int16_t valeur) { prm_.iNbTentativesMin = valeur; }
    std::int16_t iNbTentativesMax() const { return prm_.iNbTentativesMax; }
    void iNbTentativesMax(std::int16_t valeur) { prm_.iNbTentativesMax = valeur; }
    float rCoeffAjustPoid() const { return prm_.rCoeffAjustPoid; }
    void rCoeffAjustPoid(float valeur) { prm_.rCoeffAjustPoid = valeur; }
    float rCoeffSignalXErr() const { return prm_.rCoeffSignalXErr; }
    void rCoeffSignalXErr(float valeur) { prm_.rCoeffSignalXErr = valeur; }
    float rGainSignal() const { return prm_.rGainSignal; }
    void rGainSignal(float valeur) { prm_.rGainSignal = valeur; }
    float rInitPoidsMin() const { return prm_.rInitPoidsMin; }
    void rInitPoidsMin(float valeur) { prm_.rInitPoidsMin = valeur; }
    float rInitPoidsMax() const { return prm_.rInitPoidsMax; }
    void rInitPoidsMax(float valeur) { prm_.rInitPoidsMax = valeur; }
    const std::string& sCheminFichier() const { return prm_.sCheminFichier; }
    void sCheminFichier(const std::string& valeur) { prm_.sCheminFichier = valeur; }
    const std::string& sCheminFichierPoids() const { return prm_.sCheminFichierPoids; }
    void sCheminFichierPoids(const std::string& valeur) { prm_.sCheminFichierPoids = valeur; }
    const std::string& sFormatSignal() const { return prm_.sFormatSignal; }
    void sFormatSignal(const std::string& valeur) { prm_.sFormatSignal = valeur; }
    std::int32_t lNbLignesApprentissageMax() const { return prm_.lNbLignesApprentissageMax; }
    void lNbLignesApprentissageMax(std::int32_t valeur) { prm_.lNbLignesApprentissageMax = valeur; }

    // Methods.
    void InitialiserPerceptron();
    // Builds the layers from iNbCouches and the sizes. Refuses (error box,
    // false, nothing allocated) a layer count or size outside 1..32767; when
    // memory runs out (error box, false) the layers stay as they were.
    bool DimensionnerReseau();
    float rFctActivation(std::int16_t iTypeFctActivation, float rVal) const;
    bool bLireApprentissage(bool bLectureSimple);
    // The same reading over the bytes of a learning file held in memory;
    // sCheminFichier only names it in messages.
    bool bLireApprentissage(bool bLectureSimple, std::string_view contenu);
    float rNormaliserEntree(float rVal, std::int16_t iIndiceColonne) const;
    float rDeNormaliserSortie(float rVal, std::int16_t iIndiceColonne) const;
    // One pattern step. arEntree holds at least iNbEntrees values, arSortie
    // receives iNbSorties values, arCible holds iNbSorties targets (missing
    // values count as 0). Returns the mean absolute output error.
    float rSimuler(std::span<const float> arEntree, std::span<float> arSortie, std::span<const float> arCible,
                   const std::string& sLigneCible, std::int16_t iNumLigne, std::int16_t& iNbSucces, bool bModePrevision,
                   bool bAfficherRes, bool bCalculerRes, bool bApprentissage, bool bDerniereLigne);
    void Demarrer();
    void TracerFctActivation(std::int16_t iTypeFctActivation);
    void AfficherParametresRN();
    void ChargerPoids();
    // Loads the image of a weights file held in memory (sCheminFichierPoids
    // only names it in messages); a refused image leaves the network as it was.
    bool bLirePoids(std::span<const unsigned char> octets);

    // The network's own random generator: initial weights and reseeds.
    GenerateurAleatoire& Aleatoire() { return alea_; }
    // The build of the step's inner loops: the widest this processor runs
    // unless chosen; a choice takes effect at the next dimensioning.
    VarianteCalcul Variante() const { return variante_; }
    void Variante(VarianteCalcul variante) { variante_ = variante; }

    // Copies of the run state and of the learning lines.
    TEtatPerceptron EtatPerceptron() const { return etat_; }
    std::vector<TLigneApprentissage> LignesApprentissage() const { return arLignes_; }
    // The lottery tables and bets of the last test in lottery mode.
    const TLoto& Loto() const { return loto_; }
    // False when the last Demarrer stopped before learning anything: its
    // learning file could not be read or held too few lines.
    bool bDonneesLues() const { return bDonneesLues_; }
    // Weights files that could not be written since the object was made.
    std::int32_t lNbEchecsEcriture() const { return lNbEchecsEcriture_; }

private:
    friend class TrainingRun;
    friend class RunReport;
    friend class PerceptronTestAccess;
    friend class EntrainementGroupe;

    void InitialiserPoids();
    void SauverPoids();
    void RestaurerPoids();
    void EcrireFichierPoids();
    bool bLireFichierPoids();
    // Takes a weights file read and checked, or shows why it was refused.
    bool bPrendrePoids(fichier_poids::LecturePoids lecture, const fichier_poids::ContenuPoids& contenu,
                       const std::string& erreur);
    // Reads the file named by sCheminFichier, or `contenu` when given.
    bool bLireApprentissageDe(bool bLectureSimple, const std::string_view* contenu);

    // Learning-file steps.
    void NormaliserDonnees();
    void ConstruireFenetres();

    // Per-line result accounting of a run (defined with the training run).
    // In lottery mode the first output of a one-number bet is replaced by the bet.
    void CalculerResultat(std::span<const float> arEntree, std::span<float> arSortie, std::span<const float> arCible,
                          const std::string& sLigneCible, std::int16_t iNumLigne, std::int16_t& iNbSucces,
                          bool bModePrevision, bool bAfficherRes, bool bApprentissage, bool bDerniereLigne);
    // Curves of a run on ControleGraphique (defined with the run report).
    void TracerCourbes(std::int32_t iNbPoints, std::int32_t iPremiereLigne, std::int32_t iDerniereLigne,
                       base::Colour couleur1, base::Colour couleur2, std::int32_t iDerniereLigneApprise, bool bSorties);

    // Error box through the message service.
    void AfficherErreurFichier(const std::string& texte, const std::string& fonction) const;

    PerceptronHost hote_;
    VarianteCalcul variante_ = MeilleureVariante();
    // The inner loops the layers were padded for, fixed at dimensioning.
    const NoyauxPas* noyaux_ = &Noyaux(VarianteCalcul::Base);
    TPrmPerceptron prm_;
    std::vector<TCouche> arCouches_;
    std::vector<TLigneApprentissage> arLignes_;
    TEtatPerceptron etat_;
    TLoto loto_;
    GenerateurAleatoire alea_;
    // Scratch for rSimuler when the caller's arrays are shorter than the
    // network's layers; sized at dimensioning so a step never allocates.
    std::vector<float> tamponEntree_;
    std::vector<float> tamponCible_;
    std::vector<float> tamponSortie_;
    // The layers as the step's inner loops see them, one per layer.
    std::vector<VueCouche> vues_;
    bool bDonneesLues_ = false;
    std::int32_t lNbEchecsEcriture_ = 0;
};

}  // namespace kestrane::engine
