#pragma once

// Reliability of a forecast: the forecast re-run as of earlier trading days,
// each compared with the close that followed and with the naive forecast
// "the close stays where it is". Everything runs in a scratch folder; the
// stock's own files and trained network are only read, never written.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "forecast/forecast_method.h"

namespace kestrane::forecast {

class Fiche_IA;

// What to test: the stock, its learning period and network settings (texts
// as in the window's boxes), the horizon and the number of test days.
struct ReglagesFiabilite {
    std::filesystem::path dossier_application;
    std::string code;
    std::int32_t debut_amj = 0;  // the learning period, yyyymmdd
    std::int32_t fin_amj = 0;
    std::string neurones_entree = "1";
    std::string neurones = "15";
    std::string taux_resultat_min = "70";
    std::string tolerance = "15";
    int horizon = 1;  // 1, 5, 15 or 30 trading days
    MethodePrevision methode = MethodePrevision::Niveaux;
    int essais = 20;  // test days wanted; kTousLesJours: every one the last year allows
    std::int32_t iterations = 2000;
    unsigned travailleurs = 0;  // worker threads; 0 = one per core
};

// As many test days as the last year of the period has trading days for.
inline constexpr int kTousLesJours = 1 << 30;

// The two sizes of the window's test: "rapide", 20 test days, and
// "complet", every trading day of the last year of the period.
enum class TailleFiabilite { Rapide, Complet };
int essais_de_taille(TailleFiabilite taille);

// The horizons the test runs at.
bool horizon_teste(int horizon);

// The settings of a forecasting window: its stock, period and boxes, at the
// horizon the window shows (1, 5, 15 or 30 days; another count of days is
// taken down to the nearest of them, at least 1).
ReglagesFiabilite reglages_de_fiche(const Fiche_IA& fiche);

// One test day.
struct EssaiFiabilite {
    std::int32_t date = 0;         // the last day learnt (yyyymmdd)
    std::int32_t date_cible = 0;   // the day forecast, `horizon` trading days later
    std::size_t jours_appris = 0;  // lines of its learning file
    double dernier = 0.0;          // close of the test day: the naive forecast
    double prevision = 0.0;
    double reel = 0.0;  // the close that followed
    // The forecast and the real close of each day ahead, 1 .. horizon (index
    // 0 is the next trading day); their last ones are prevision and reel.
    // The real closes are known for every test day, the forecasts only when
    // it gave one.
    std::vector<double> previsions_jours;
    std::vector<double> reels_jours;
    std::string echec;  // why the day gave no forecast; empty when it did

    bool reussi() const { return echec.empty(); }
};

// The forecast moved the way the close did (both flat counts too).
bool sens_juste(const EssaiFiabilite& essai);

// The figures over the test days that gave a forecast.
struct BilanFiabilite {
    std::size_t n = 0;
    double erreur_programme = 0.0;  // mean absolute error of the forecasts
    double erreur_naive = 0.0;      // the same for "the close stays where it is"
    // erreur_programme / erreur_naive; none when the naive forecast was exact.
    std::optional<double> rapport;
    std::size_t sens_justes = 0;  // forecast moved the way the close did
    double sens_bas = 0.0;        // 95 % interval of the share of right directions
    double sens_haut = 0.0;
    double biais = 0.0;  // mean of forecast - close
};

BilanFiabilite bilan_fiabilite(std::span<const EssaiFiabilite> essais);

// The 95 % Wilson score interval of a proportion k / n ({0, 1} when n is 0).
std::pair<double, double> intervalle_wilson(std::size_t k, std::size_t n);

// The test days among trading days 1..dates.size() - 1 (index 0 unused,
// dates ascending, the last one the end of the period): `essais` days spread
// evenly over the last year that still have `horizon` days after them and at
// least half the period's `jours_periode` days (and 20) up to them.
std::vector<std::size_t> jours_essai(std::span<const double> dates, std::size_t jours_periode, int horizon, int essais);

// Progress and stop of a run, shared between the caller and the workers.
struct SuiviFiabilite {
    std::atomic<bool> arret{false};  // set to stop: running trainings end at their next check
    std::atomic<int> faits{0};       // test days finished
    std::atomic<int> total{0};       // test days of the run, once chosen
};

enum class IssueFiabilite {
    Reussie,      // every test day gave a forecast
    Incomplete,   // some test days failed (named in the message); figures over the others
    Interrompue,  // stopped by the user
    Refusee,      // a setting the run cannot use (message says which)
    SansDonnees,  // too few quotes before the end of the period
};

struct ResultatFiabilite {
    IssueFiabilite issue = IssueFiabilite::Refusee;
    std::string message;                 // for every issue but Reussie
    std::vector<EssaiFiabilite> essais;  // oldest first
    BilanFiabilite bilan;
    unsigned travailleurs = 0;  // worker threads used
};

// Runs the test days on a pool of worker threads, each with its own network
// and scratch folder; each test day is seeded from its date, so the figures
// are the same whatever the number of workers.
ResultatFiabilite lance_fiabilite(const ReglagesFiabilite& reglages, SuiviFiabilite* suivi = nullptr);

// The naive forecast at that horizon: "« demain = aujourd'hui »", "« dans 5
// jours = aujourd'hui »".
std::string prevision_naive(int horizon);

// The one-sentence summary, numbers with the screen's decimal separator:
// "Sur 20 essais, l'erreur moyenne est 1,7 fois celle de la prévision
// « demain = aujourd'hui » ; sens juste 11 fois sur 20."
std::string phrase_fiabilite(const BilanFiabilite& bilan, int horizon);

// The test days as CSV (header line, then one line per day, "." as decimal point).
std::string csv_fiabilite(std::span<const EssaiFiabilite> essais);

}  // namespace kestrane::forecast
