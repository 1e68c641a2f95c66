#include "forecast/reliability_panel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "base/text_trim.h"
#include "forecast/fiche_ia.h"
#include "forecast/range_file.h"
#include "forecast/stock_files.h"
#include "base/date_text.h"

namespace kestrane::forecast {

namespace {

constexpr auto kAttente = std::chrono::milliseconds(15);

constexpr base::Colour kFond{255, 255, 255};
constexpr base::Colour kAxe{160, 160, 160};
constexpr base::Colour kReel{0, 0, 140};
constexpr base::Colour kPrevu{200, 0, 0};

// Clears the running state on every way out of a run.
class EnCours {
public:
    EnCours(bool& drapeau, SuiviFiabilite*& suivi, SuiviFiabilite& courant) : drapeau_(drapeau), suivi_(suivi) {
        drapeau_ = true;
        suivi_ = &courant;
    }
    ~EnCours() {
        drapeau_ = false;
        suivi_ = nullptr;
    }
    EnCours(const EnCours&) = delete;
    EnCours& operator=(const EnCours&) = delete;

private:
    bool& drapeau_;
    SuiviFiabilite*& suivi_;
};

}  // namespace

PanneauFiabilite::PanneauFiabilite(Fiche_IA& fiche) : fiche_(fiche) {}

void PanneauFiabilite::notifie() {
    if (observateur_) observateur_->fiabilite_modifiee();
}

bool PanneauFiabilite::lance() {
    if (en_cours_) return false;
    if (fiche_.bCalculEnCours()) {
        // The button stays in reach during a training: say why it does nothing.
        phrase_ = "Une prévision est en cours : testez la fiabilité après sa fin.";
        remarque_.clear();
        notifie();
        return false;
    }
    if (base::sans_blancs(fiche_.txtCodeSicovam.texte()).empty()) {
        if (auto* messages = fiche_.contexte().messages)
            messages->affiche_message("Vous devez saisir", "une action ou un indice");
        return false;
    }
    ReglagesFiabilite reglages = reglages_de_fiche(fiche_);
    reglages.travailleurs = travailleurs_;
    horizon_ = reglages.horizon;
    execute(reglages);
    notifie();
    return true;
}

void PanneauFiabilite::execute(const ReglagesFiabilite& reglages) {
    SuiviFiabilite suivi;
    EnCours garde(en_cours_, suivi_, suivi);
    faits_ = 0;
    total_ = 0;
    objet_.clear();
    phrase_.clear();
    remarque_.clear();
    resultat_.reset();
    notifie();

    // The range is kept for the model the test starts on.
    const auto cle = cle_fourchette(reglages);
    ResultatFiabilite resultat;
    std::atomic<bool> fini{false};
    auto calcul = [&] {
        try {
            resultat = lance_fiabilite(reglages, &suivi);
        } catch (const std::exception& e) {
            resultat.issue = IssueFiabilite::Refusee;
            resultat.message = std::string("Test de fiabilité impossible : ") + e.what();
        }
        fini = true;
    };
    std::thread fil;
    try {
        fil = std::thread(calcul);
    } catch (const std::system_error&) {
        // No thread to be had: the run takes the interface thread.
        calcul();
    }
    // The interface keeps answering (the stop button among it) while the
    // workers run.
    while (!fini.load()) {
        if (auto* pompe = fiche_.contexte().pompe) pompe->yield();
        if (suivi.faits.load() != faits_ || suivi.total.load() != total_) {
            faits_ = suivi.faits.load();
            total_ = suivi.total.load();
            notifie();
        }
        std::this_thread::sleep_for(kAttente);
    }
    if (fil.joinable()) fil.join();

    faits_ = static_cast<int>(resultat.essais.size());
    total_ = faits_;
    switch (resultat.issue) {
        case IssueFiabilite::Refusee:
        case IssueFiabilite::SansDonnees: phrase_ = resultat.message; break;
        case IssueFiabilite::Interrompue:
        case IssueFiabilite::Incomplete:
            phrase_ = phrase_fiabilite(resultat.bilan, horizon_);
            remarque_ = resultat.message;
            break;
        case IssueFiabilite::Reussie: phrase_ = phrase_fiabilite(resultat.bilan, horizon_); break;
    }
    const SuiteFourchette fourchette = garde_test(cle, reglages, resultat);
    if (resultat.bilan.n > 0) phrase_ += "\n" + phrase_fourchette(fourchette.jours, horizon_);
    if (!fourchette.erreur.empty()) remarque_ += (remarque_.empty() ? "" : " ") + fourchette.erreur;
    if (!resultat.essais.empty()) {
        // Which stock and days the sentence speaks of, once the window shows another.
        objet_ = reglages.code + ", du " + base::DateAMJ_vers_JMA(resultat.essais.front().date) + " au " +
                 base::DateAMJ_vers_JMA(resultat.essais.back().date) +
                 (reglages.horizon == 1 ? ", à 1 jour." : ", à " + std::to_string(reglages.horizon) + " jours.");
    }
    resultat_ = std::move(resultat);
}

void PanneauFiabilite::arrete() {
    if (suivi_) suivi_->arret = true;
}

void dessine_fiabilite(ui::Canvas& canevas, std::span<const EssaiFiabilite> essais) {
    canevas.set_background(kFond);
    canevas.clear();
    std::vector<const EssaiFiabilite*> faits;
    for (const auto& e : essais)
        if (e.reussi() && e.dernier != 0.0) faits.push_back(&e);
    if (faits.empty()) return;
    auto variation = [](const EssaiFiabilite& e, double v) { return (v / e.dernier - 1.0) * 100.0; };
    double ampleur = 0.1;
    for (const auto* e : faits) {
        ampleur = std::max({ampleur, std::abs(variation(*e, e->reel)), std::abs(variation(*e, e->prevision))});
    }
    ampleur *= 1.15;
    // Room above the bars for the legend.
    const double haut = ampleur * 1.3;
    const auto n = static_cast<double>(faits.size());
    canevas.set_user_scale(-0.6, haut, n - 0.4, -ampleur);
    canevas.line(-0.6, 0.0, n - 0.4, 0.0, kAxe);
    for (std::size_t i = 0; i < faits.size(); ++i) {
        const auto x = static_cast<double>(i);
        const double reel = variation(*faits[i], faits[i]->reel);
        canevas.rectangle(x - 0.3, 0.0, x + 0.3, reel, kReel, true);
        canevas.circle(x, variation(*faits[i], faits[i]->prevision), 0.22, kPrevu);
    }
    canevas.text(-0.5, haut, "réel", kReel);
    canevas.text(-0.5 + n * 0.18, haut, "prévu", kPrevu);
}

}  // namespace kestrane::forecast
