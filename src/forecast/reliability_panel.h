#pragma once

// The "Fiabilité" panel of the "Prévisions" tab without a toolkit: runs the
// reliability test of the window's stock and settings on request, on worker
// threads while the window's event pump keeps the interface answering, and
// keeps the progress, the sentence and the test days for the view.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "forecast/reliability_run.h"
#include "ui/canvas.h"

namespace kestrane::forecast {

class Fiche_IA;

class ObservateurFiabilite {
public:
    virtual ~ObservateurFiabilite() = default;
    // The state, the progress or the result changed.
    virtual void fiabilite_modifiee() = 0;
};

class PanneauFiabilite {
public:
    explicit PanneauFiabilite(Fiche_IA& fiche);
    PanneauFiabilite(const PanneauFiabilite&) = delete;
    PanneauFiabilite& operator=(const PanneauFiabilite&) = delete;

    void set_observateur(ObservateurFiabilite* observateur) { observateur_ = observateur; }
    // Worker threads of the next runs; 0 = one per core.
    void set_travailleurs(unsigned travailleurs) { travailleurs_ = travailleurs; }
    // "rapide" (20 test days, the default) or "complet" (every trading day
    // of the last year of the period), for the next runs.
    TailleFiabilite taille() const { return taille_; }
    void set_taille(TailleFiabilite taille) { taille_ = taille; }
    // The clock the time left is measured by, in seconds (tests set their own).
    void set_horloge(std::function<double()> horloge) { horloge_ = std::move(horloge); }

    // "Tester la fiabilité": returns when the run has ended. False when it was
    // refused (a run or a training in progress, no stock).
    bool lance();
    // "Arrêter": the running test days stop at their next check.
    void arrete();

    bool en_cours() const { return en_cours_; }
    int faits() const { return faits_; }
    int total() const { return total_; }
    // While a run goes on, the seconds it should still take, from the pace of
    // the test days done so far; none before a tenth of them is done.
    std::optional<double> secondes_restantes() const;
    // "Préparation du test...", then "Essai 12 sur 250..." and, once the
    // first days are done, ", environ 1 min 20 s restantes".
    std::string avancement() const;
    // The sentence of the last run, or what stopped it; on a second line, the
    // coverage of the range the run measured and kept.
    const std::string& phrase() const { return phrase_; }
    // The test days that failed or the stop; empty when all gave a forecast.
    const std::string& remarque() const { return remarque_; }
    // The stock, test days and horizon of the last run ("13000, du 27/03/2001
    // au 26/09/2001, à 1 jour."); empty when it tested none.
    const std::string& objet() const { return objet_; }
    const std::optional<ResultatFiabilite>& resultat() const { return resultat_; }
    int horizon() const { return horizon_; }

private:
    void notifie();
    // The run itself, flagged as running until it returns.
    void execute(const ReglagesFiabilite& reglages);

    Fiche_IA& fiche_;
    ObservateurFiabilite* observateur_ = nullptr;
    unsigned travailleurs_ = 0;
    TailleFiabilite taille_ = TailleFiabilite::Rapide;
    std::function<double()> horloge_;
    double debut_ = 0.0;         // when the running test started, by horloge_
    double dernier_fait_ = 0.0;  // when its last test day was done
    bool en_cours_ = false;
    int faits_ = 0;
    int total_ = 0;
    int horizon_ = 1;
    std::string phrase_;
    std::string remarque_;
    std::string objet_;
    std::optional<ResultatFiabilite> resultat_;
    SuiviFiabilite* suivi_ = nullptr;
};

// "environ 1 min 20 s restantes": the seconds left rounded up to 5.
std::string texte_temps_restant(double secondes);

// The picture of a run: for each test day, the change the close made by the
// day forecast (a bar) and the change the forecast announced (a dot), in
// percent of the test day's close, around a zero line.
void dessine_fiabilite(ui::Canvas& canevas, std::span<const EssaiFiabilite> essais);

}  // namespace kestrane::forecast
