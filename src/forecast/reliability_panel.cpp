/*
 * Runs a reliability test from the panel and draws its outcome. lance checks that no training is
 * in progress and that a stock is entered, then hands the window's settings to execute. execute
 * runs lance_fiabilite on a worker thread and polls a shared SuiviFiabilite, updating the progress
 * counters and the observer while the event pump keeps the window answering. When the run ends, it
 * builds the sentence, remark and subject, and keeps the range through garde_test. arrete reaches
 * the run only through suivi_, which is set only while execute runs.
 */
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

// The polling period of the wait loop, which bounds how quickly progress and the stop button take
// effect.
constexpr auto kAttente = std::chrono::milliseconds(15);

constexpr base::Colour kFond{255, 255, 255};
constexpr base::Colour kAxe{160, 160, 160};
constexpr base::Colour kReel{0, 0, 140};
constexpr base::Colour kPrevu{200, 0, 0};

// Clears the running state on every way out of a run.
class EnCours {
public:
    // The flag and the tracker pointer are set when the run starts and cleared in the destructor,
    // so an exception or an early return cannot leave the panel marked as running or arrete
    // pointing at a dead tracker.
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

// The default clock reads steady_clock in seconds, so changes to the wall clock do not disturb the
// time-left estimate.
PanneauFiabilite::PanneauFiabilite(Fiche_IA& fiche)
    : fiche_(fiche), horloge_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

std::optional<double> PanneauFiabilite::secondes_restantes() const {
    // Test days end in waves (each worker trains several side by side): the
    // pace means something once a tenth of them is done.
    if (!en_cours_ || faits_ <= 0 || faits_ * 10 < total_ || total_ <= faits_) return std::nullopt;
    // The pace up to the last day done; the time since counts against it.
    const double par_essai = (dernier_fait_ - debut_) / faits_;
    // Example: total 250, faits 25, debut 0 and dernier_fait 50 give 2 s per day; 225 days left
    // make 450 s, and at time 60 this returns 440.
    const double depuis = horloge_() - dernier_fait_;
    return std::max(0.0, par_essai * (total_ - faits_) - depuis);
}

std::string PanneauFiabilite::avancement() const {
    if (!en_cours_) return {};
    if (total_ == 0) return "Préparation du test...";
    // Shows the day in progress, one past those done, capped at the total once all are done.
    std::string texte = "Essai " + std::to_string(std::min(faits_ + 1, total_)) + " sur " + std::to_string(total_);
    const auto reste = secondes_restantes();
    if (!reste) return texte + "...";
    return texte + ", " + texte_temps_restant(*reste);
}

std::string texte_temps_restant(double secondes) {
    // Rounds up to a multiple of 5, with at least 5: 77 s becomes 80, shown as "1 min 20 s"; 120
    // shows "2 min"; 0 or a negative value shows "5 s".
    const auto arrondi = std::max(5L, static_cast<long>(std::ceil(std::max(0.0, secondes) / 5.0) * 5.0));
    std::string texte = "environ ";
    if (arrondi < 60) return texte + std::to_string(arrondi) + " s restantes";
    texte += std::to_string(arrondi / 60) + " min";
    if (arrondi % 60 != 0) texte += " " + std::to_string(arrondi % 60) + " s";
    return texte + " restantes";
}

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
    reglages.essais = essais_de_taille(taille_);
    horizon_ = reglages.horizon;
    execute(reglages);
    notifie();
    return true;
}

void PanneauFiabilite::execute(const ReglagesFiabilite& reglages) {
    SuiviFiabilite suivi;
    // Marks the panel as running and exposes the tracker to arrete until this function returns.
    EnCours garde(en_cours_, suivi_, suivi);
    faits_ = 0;
    total_ = 0;
    debut_ = horloge_();
    dernier_fait_ = debut_;
    objet_.clear();
    phrase_.clear();
    remarque_.clear();
    resultat_.reset();
    notifie();

    // The range is kept for the model the test starts on.
    const auto cle = cle_fourchette(reglages);
    // The worker writes resultat and only then sets fini; this thread reads resultat only after
    // seeing fini and joining, so the two never touch it at once.
    ResultatFiabilite resultat;
    std::atomic<bool> fini{false};
    auto calcul = [&] {
        try {
            resultat = lance_fiabilite(reglages, &suivi);
        } catch (const std::exception& e) {
            // An exception from the run becomes a refused outcome with its message, so the panel
            // shows it instead of losing the thread.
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
    double derniere_notification = debut_;
    // When the thread could not be started the run has already finished, fini is true, and this
    // loop is skipped.
    while (!fini.load()) {
        if (auto* pompe = fiche_.contexte().pompe) pompe->yield();
        // The time left counts down between the days done.
        if (faits_ > 0 && horloge_() - derniere_notification >= 1.0) {
            derniere_notification = horloge_();
            notifie();
        }
        // The worker's counters are read atomically; the observer is told only when they change,
        // and the time of a change in days done is the basis of secondes_restantes.
        const int faits = suivi.faits.load();
        if (faits != faits_ || suivi.total.load() != total_) {
            if (faits != faits_) dernier_fait_ = horloge_();
            faits_ = faits;
            total_ = suivi.total.load();
            notifie();
        }
        std::this_thread::sleep_for(kAttente);
    }
    if (fil.joinable()) fil.join();

    // Once the run is over, progress equals the number of test days the result holds.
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
    // The range's coverage line is added only when the summary counts at least one test day.
    if (resultat.bilan.n > 0) phrase_ += "\n" + phrase_fourchette(fourchette.jours, horizon_);
    // A failure to keep the range is added to the remark, after a space when one is already there.
    if (!fourchette.erreur.empty()) remarque_ += (remarque_.empty() ? "" : " ") + fourchette.erreur;
    if (!resultat.essais.empty()) {
        // Which stock and days the sentence speaks of, once the window shows another.
        objet_ = reglages.code + ", du " + base::DateAMJ_vers_JMA(resultat.essais.front().date) + " au " +
                 base::DateAMJ_vers_JMA(resultat.essais.back().date) +
                 (reglages.horizon == 1 ? ", à 1 jour." : ", à " + std::to_string(reglages.horizon) + " jours.");
    }
    // The result is stored before the guard clears the running flag, so whenever en_cours is false
    // the last result is already in place.
    resultat_ = std::move(resultat);
}

void PanneauFiabilite::arrete() {
    // Outside a run suivi_ is null and this does nothing; during one, the flag is seen by the test
    // days at their next check.
    if (suivi_) suivi_->arret = true;
}

void dessine_fiabilite(ui::Canvas& canevas, std::span<const EssaiFiabilite> essais) {
    canevas.set_background(kFond);
    canevas.clear();
    // Only successful test days with a nonzero close are drawn, because each change is divided by
    // that close.
    std::vector<const EssaiFiabilite*> faits;
    for (const auto& e : essais)
        if (e.reussi() && e.dernier != 0.0) faits.push_back(&e);
    if (faits.empty()) return;
    auto variation = [](const EssaiFiabilite& e, double v) { return (v / e.dernier - 1.0) * 100.0; };
    // The scale covers the largest change, with a floor of 0.1 and 15 % margin: a largest change
    // of 4 % gives 4.6, and the top, with room for the legend, 5.98.
    double ampleur = 0.1;
    for (const auto* e : faits) {
        ampleur = std::max({ampleur, std::abs(variation(*e, e->reel)), std::abs(variation(*e, e->prevision))});
    }
    ampleur *= 1.15;
    // Room above the bars for the legend.
    const double haut = ampleur * 1.3;
    const auto n = static_cast<double>(faits.size());
    // x runs from -0.6 to n - 0.4 so that each day's bar of width 0.6, centred on its index, fits;
    // y runs from the top down to -ampleur.
    canevas.set_user_scale(-0.6, haut, n - 0.4, -ampleur);
    canevas.line(-0.6, 0.0, n - 0.4, 0.0, kAxe);
    for (std::size_t i = 0; i < faits.size(); ++i) {
        const auto x = static_cast<double>(i);
        const double reel = variation(*faits[i], faits[i]->reel);
        canevas.rectangle(x - 0.3, 0.0, x + 0.3, reel, kReel, true);
        canevas.circle(x, variation(*faits[i], faits[i]->prevision), 0.22, kPrevu);
    }
    canevas.text(-0.5, haut, "réel", kReel);
    // The second legend word is shifted by a share of the day count so that it sits clear of the
    // first at any width.
    canevas.text(-0.5 + n * 0.18, haut, "prévu", kPrevu);
}

}  // namespace kestrane::forecast
