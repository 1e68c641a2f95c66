#pragma once

// The "variations" method: the window's network, with the window's settings,
// learns the change from one close to the next instead of the close itself,
// and the forecast closes are the last close plus the forecast changes,
// added day after day. The changes are differences of closes, so a close of
// 0 or below (an index of counts, a spread) needs no special case.
//
// Where the network's changes showed no skill, following them would do worse
// than "the close stays where it is". The network therefore learns every day
// of the period but the last quarter; its forecasts of that held-out quarter,
// made from the real changes before each day, choose a factor from -1 to 1
// for each day ahead, and the way a forecast points when its change is too
// weak to follow. Only days of the learning period are used: nothing after
// its last day is seen.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forecast/forecast_run.h"
#include "forecast/stock_files.h"

namespace kestrane::forecast {

class Fiche_IA;
struct EssaiFiabilite;

// The change from each close to the next, oldest first, rounded to the cent
// as the closes are: one fewer than the closes.
std::vector<double> variations_de_clotures(std::span<const double> clotures);

// The bound B of the network's range for these changes: 1.5 times the
// largest change, or 5 mean absolute deviations when that is more, to the
// cent (1 when all are 0). The learning file opens with -B and +B.
double borne_variations(std::span<const double> variations);

// Of `fenetres` learning windows, how many the network keeps aside to
// measure its skill: a quarter, at least 10 while that leaves 10 to learn.
std::size_t fenetres_reservees(std::size_t fenetres);

// What the held-out days say of the network's change for one day ahead.
struct Amortissement {
    // The factor applied to the network's change, from -1 to 1: below 0 the
    // held-out days went the other way (the trend it learnt has turned).
    double facteur = 0.0;
    // The way a change too weak to follow still points: +1 the network's,
    // -1 the other, the sign of the best factor even when its gain is not
    // significant.
    int sens = 1;
};

// The factor, from -1 to 1 in steps of 0.05, that gives the smallest sum of
// absolute errors of the damped forecast changes against the real ones (of
// equal errors the smaller factor wins, the negative one of two opposite);
// its sign is `sens`. `facteur` is 0 without any pair, and 0 when the mean
// gain over "no change" is not above 1.645 standard errors of that mean (a
// gain that chance would often give). The pairs are sums over `jours` days,
// overlapping from one pair to the next: they count as n / jours.
Amortissement amortissement_variations(std::span<const double> prevues, std::span<const double> reelles, int jours = 1);

// The forecast closes of the days ahead: day h is `dernier` plus the sum of
// the forecast changes of days 1..h times day h's factor, rounded to the
// cent. A day whose close would round to `dernier` while the changes do not
// sum to 0 moves by one cent, their way times the day's `sens`: damping
// shrinks the change, it never turns a rise or a fall into "no change".
std::vector<double> cumule_variations(double dernier, std::span<const double> variations,
                                      std::span<const Amortissement> amortissements);

// One forecast by changes.
struct PrevisionVariations {
    std::vector<double> clotures;               // the closes of days 1..horizon
    std::vector<double> variations;             // the network's changes, before damping
    std::vector<Amortissement> amortissements;  // one for each day ahead
    std::size_t fenetres_reservees = 0;
};

// Sets the window's network up on the changes of `clotures` (their learning
// file written at `chemin_variations`, its data read) for a training beside
// other networks (engine::EntrainementGroupe), whose weights file
// prevoit_variations then finds instead of training. False, with the reason
// in `echec` when there is one, when it cannot be set up.
bool prepare_reseau_variations(Fiche_IA& fiche, std::span<const double> clotures,
                               const std::filesystem::path& chemin_variations, std::string& echec);

// Trains the window's network on the changes of `clotures` (the learning
// days, oldest first), or reuses the weights file of the window's files when
// it is there, then forecasts `horizon` closes. The changes' learning file is
// written at `chemin_variations`. Nothing, with the reason in `echec`, when
// there are too few days, the file cannot be written, the network cannot be
// built or the training leaves no weights; `stoppe` is set when the training
// was stopped.
std::optional<PrevisionVariations> prevoit_variations(Fiche_IA& fiche, std::span<const double> clotures, int horizon,
                                                      const std::filesystem::path& chemin_variations,
                                                      std::string& echec, bool& stoppe);

// One test day of the reliability test by changes, in the test day's scratch
// folder; `dernier_message` is the last message of the test day's window.
void lance_essai_variations(Fiche_IA& fiche, std::span<const double> clotures, int horizon,
                            const std::filesystem::path& dossier, const std::atomic<bool>& arret,
                            const std::string& dernier_message, EssaiFiabilite& essai);

// The steps of a "Prévision" by changes on the prepared files of the stock:
// the first `n` lines of the learning file are the period's closes; the
// `horizon` forecast closes are appended to it, as the level method's steps
// append theirs.
IssuePrevision prevision_variations(Fiche_IA& fiche, const FichiersAction& fichiers, long n, long horizon);

}  // namespace kestrane::forecast
