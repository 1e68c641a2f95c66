#pragma once

// The "Laboratoire" window without a toolkit: the demonstrations of the
// network and the settings search, shown where the forecasting window keeps
// them hidden. A demonstration runs on the forecasting window's network and
// takes its busy flag, so the forecasting window cannot close or forecast
// while one runs; the search runs on two networks of its own. The window
// hands over its report list, progress label and drawing area.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/demonstrations.h"
#include "engine/meta_perceptron.h"
#include "engine/perceptron.h"
#include "forecast/fiche_ia.h"

namespace kestrane::forecast {

// What the window's run button does next.
enum class EtatLabo { Pret, Demonstration, Recherche };

class Laboratoire {
public:
    Laboratoire(Fiche_IA& fiche, ui::ReportList& liste, ui::ProgressLabel& avancement, ui::Canvas& graphique);
    // Gives the forecasting window's network its own hidden controls back.
    ~Laboratoire();
    Laboratoire(const Laboratoire&) = delete;
    Laboratoire& operator=(const Laboratoire&) = delete;

    // ListDemo: the fifteen names; the chosen one (the first at load).
    std::span<const std::string_view> ListDemo() const { return engine::NomsDemos(); }
    const std::string& demo_choisie() const { return demo_; }
    // CheckReinitialiser, caption "Init": train from new weights, or start
    // the search again from its base file.
    bool CheckReinitialiser() const { return init_; }
    void set_CheckReinitialiser(bool valeur) { init_ = valeur; }
    // The report list's height in twips, as the chosen demonstration asks.
    int hauteur_ListResultats() const { return hauteur_; }

    // The window's load: selects the first demonstration ("XOR").
    void Form_Load();
    // A click in ListDemo: during a run it only stops the run; otherwise it
    // clears the report and the picture and applies the set-up.
    void ListDemo_Click(std::string_view texte);
    // The run button: starts the chosen demonstration; pressed during a run,
    // stops it. Returns when the run has ended.
    void ReseauxNeuronnes_Click();
    // The pause button: holds or releases the run in progress.
    void Pause_Click();
    bool en_pause() const;
    // The search button: runs the settings search until its objective
    // ("Objectif atteint."), a stop or the trial limit; pressed during a run,
    // stops it.
    void Recherche_Click();
    // At most this many configurations really run per search (0 = no limit).
    void set_essais_max(std::int32_t valeur) { essais_max_ = valeur; }
    std::int32_t essais_max() const { return essais_max_; }
    // The score at which the search ends (0 = the host's own objective).
    void set_score_objectif(std::int32_t valeur) { score_objectif_ = valeur; }
    std::int32_t score_objectif() const { return score_objectif_; }

    EtatLabo etat() const { return etat_; }
    bool en_cours() const { return etat_ != EtatLabo::Pret; }
    // The caption of the run button: "Reseaux de neurones", or "Arrêter" during a run.
    std::string legende_ReseauxNeuronnes() const;
    std::string legende_Recherche() const;
    std::string legende_Pause() const;

    // The search's networks, for the host to seed.
    engine::ClsMetaPerceptron& meta() { return meta_; }
    engine::ClsPerceptronMC& reseau_cible() { return rnCible_; }
    engine::ClsPerceptronMC& reseau_meta() { return rnMeta_; }

    // Told after every change of state (run started or ended, pause).
    void set_sur_changement(std::function<void()> rappel) { sur_changement_ = std::move(rappel); }

private:
    void changer(EtatLabo etat);

    Fiche_IA& fiche_;
    ui::ReportList& liste_;
    ui::ProgressLabel& avancement_;
    ui::Canvas& graphique_;
    std::string demo_;
    bool init_ = false;
    int hauteur_ = engine::kHauteurListeNormale;
    EtatLabo etat_ = EtatLabo::Pret;
    std::int32_t essais_max_ = 0;
    std::int32_t score_objectif_ = 0;
    engine::ClsMetaPerceptron meta_;
    engine::ClsPerceptronMC rnCible_;
    engine::ClsPerceptronMC rnMeta_;
    std::function<void()> sur_changement_;
};

}  // namespace kestrane::forecast
