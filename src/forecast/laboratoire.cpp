/*
 * Drives the "Laboratoire" window. A demonstration runs on the forecasting window's network, which
 * is rebound to this window's list, progress label and drawing area. The settings search runs on
 * meta_, rnCible_ and rnMeta_. etat_ decides the button captions and what a click means: during a
 * run, the list and run buttons only ask the networks to stop. Each run is started and ended
 * within one click method, with the window's busy flag set around it. A stop or pause can
 * therefore only act while that call is still running.
 */
#include "forecast/laboratoire.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/meta_host.h"
#include "engine/system_error_text.h"
#include "ui/message_service.h"
#include "ui/report_list.h"

namespace kestrane::forecast {

Laboratoire::Laboratoire(Fiche_IA& fiche, ui::ReportList& liste, ui::ProgressLabel& avancement, ui::Canvas& graphique)
    : fiche_(fiche), liste_(liste), avancement_(avancement), graphique_(graphique) {}

Laboratoire::~Laboratoire() {
    // The forecasting window's network goes back to the window's own hidden controls.
    if (!fiche_.a_un_perceptron()) return;
    // Only a window that already has a network gets it rebound to its own controls.
    fiche_.relie_perceptron(fiche_.ListResultats(), fiche_.etiquette_avancement(), fiche_.PicboxGraphique());
}

void Laboratoire::changer(EtatLabo etat) {
    etat_ = etat;
    // Every state change, including a pause that keeps the state, is reported so the captions can
    // be refreshed.
    if (sur_changement_) sur_changement_();
}

void Laboratoire::Form_Load() {
    const auto noms = ListDemo();
    if (!noms.empty()) ListDemo_Click(noms.front());
}

void Laboratoire::ListDemo_Click(std::string_view texte) {
    // A stop leaves demo_ and the settings as they were. A demonstration stops the window's
    // network; a search stops both of its networks.
    if (en_cours()) {
        // The click serves as a stop command and changes no setting.
        if (etat_ == EtatLabo::Demonstration) {
            fiche_.perceptron().bStop(true);
        } else {
            rnCible_.bStop(true);
            rnMeta_.bStop(true);
        }
        return;
    }
    // The network is bound here before AppliquerDemo, so that the set-up reports into this window.
    // hauteur_ takes the list height that the chosen demonstration asks for.
    liste_.clear();
    graphique_.clear();
    demo_ = std::string(texte);
    engine::ClsPerceptronMC& rn = fiche_.perceptron();
    fiche_.relie_perceptron(liste_, avancement_, graphique_);
    hauteur_ = engine::AppliquerDemo(rn, demo_, init_);
}

void Laboratoire::ReseauxNeuronnes_Click() {
    if (en_cours()) {
        ListDemo_Click(demo_);
        return;
    }
    // A run needs a chosen demonstration, and is refused while the forecasting window is busy.
    if (demo_.empty() || fiche_.bCalculEnCours()) return;
    engine::ClsPerceptronMC& rn = fiche_.perceptron();
    fiche_.relie_perceptron(liste_, avancement_, graphique_);
    // The box as it stands when the run starts, even if ticked after the choice.
    rn.bReinitialiserPoids(init_);
    // Clears a stop or pause left by the previous run, which would otherwise end or hold this one
    // at once.
    rn.bStop(false);
    rn.bPause(false);
    fiche_.set_bCalculEnCours(true);
    changer(EtatLabo::Demonstration);
    rn.Demarrer();
    // Demarrer has returned, whether the run completed or was stopped, so the busy flag and the
    // state are released together.
    fiche_.set_bCalculEnCours(false);
    changer(EtatLabo::Pret);
}

void Laboratoire::Pause_Click() {
    if (etat_ == EtatLabo::Demonstration) {
        engine::ClsPerceptronMC& rn = fiche_.perceptron();
        rn.bPause(!rn.bPause());
    } else if (etat_ == EtatLabo::Recherche) {
        // rnCible_ takes meta_'s new pause value, so the two stay in step.
        const bool pause = !meta_.bPause();
        meta_.bPause(pause);
        rnCible_.bPause(pause);
    } else {
        // Outside a run nothing changes and no change is reported.
        return;
    }
    // The state is unchanged; the call only reports the pause so that the Pause caption follows
    // it.
    changer(etat_);
}

bool Laboratoire::en_pause() const {
    // a_un_perceptron is checked first, so perceptron() is only asked of a window that has a
    // network.
    if (etat_ == EtatLabo::Demonstration) return fiche_.a_un_perceptron() && fiche_.perceptron().bPause();
    if (etat_ == EtatLabo::Recherche) return meta_.bPause();
    return false;
}

void Laboratoire::Recherche_Click() {
    if (en_cours()) {
        ListDemo_Click(demo_);
        return;
    }
    if (fiche_.bCalculEnCours()) return;
    liste_.clear();
    graphique_.clear();
    const ContexteFiche& contexte = fiche_.contexte();
    const engine::THoteRecherche hote = engine::HoteRechercheLabo(contexte.dossier_application);
    std::error_code ec;
    // The error_code form means a failed check counts as an absent file instead of throwing.
    if (!std::filesystem::is_regular_file(hote.fichier_apprentissage, ec)) {
        if (contexte.messages != nullptr) {
            contexte.messages->affiche_message("Fichier d'apprentissage absent :", hote.fichier_apprentissage.string());
        }
        return;
    }
    // errno is cleared so that a failure which sets no errno is reported as EIO, not as an older
    // code.
    errno = 0;
    if (!engine::ConfigurerRecherche(hote, meta_, rnCible_, rnMeta_)) {
        const int cause = errno == 0 ? EIO : errno;
        if (contexte.messages != nullptr) {
            contexte.messages->affiche_message(
                "Impossible d'écrire le fichier :",
                engine::description_erreur_fichier(cause, hote.chemin_recherche.string() + "0.dat"));
        }
        return;
    }
    // Both search networks report through the window's message service and event pump.
    for (engine::ClsPerceptronMC* rn : {&rnCible_, &rnMeta_}) {
        rn->ServiceMessages(contexte.messages);
        rn->PompeEvenements(contexte.pompe);
    }
    rnMeta_.ControleGraphique(&graphique_);
    meta_.ControleAffichage(&liste_);
    meta_.ControleAvancement(&avancement_);
    meta_.lNbEssaisMax(essais_max_);
    // A zero objective leaves the host's own objective in place.
    if (score_objectif_ > 0) meta_.lScoreObjectif(score_objectif_);
    rnMeta_.bReinitialiserPoids(init_);

    fiche_.set_bCalculEnCours(true);
    changer(EtatLabo::Recherche);
    meta_.AfficherPrm();
    // The parameters are shown before the search and shown again when DemoMetaRN returns true.
    if (meta_.DemoMetaRN()) meta_.AfficherPrm();
    fiche_.set_bCalculEnCours(false);
    changer(EtatLabo::Pret);
}

std::string Laboratoire::legende_ReseauxNeuronnes() const {
    return etat_ == EtatLabo::Demonstration ? "Arrêter" : "Reseaux de neurones";
}

std::string Laboratoire::legende_Recherche() const {
    return etat_ == EtatLabo::Recherche ? "Arrêter la recherche" : "Recherche des paramètres";
}

std::string Laboratoire::legende_Pause() const { return en_pause() ? "Reprendre" : "Pause"; }

}  // namespace kestrane::forecast
