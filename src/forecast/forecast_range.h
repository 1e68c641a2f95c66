#pragma once

// The range ("Fourchette") around a forecast: where the real close should
// fall 8 times in 10. It comes from the reliability test's errors at the same
// day ahead, never from the training fit: each test day's real close divided
// by its forecast gives one relative error; the range of a new forecast is
// that forecast times the low and high order statistics of those errors, as a
// split-conformal interval takes them (10 % left out on each side).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forecast/reliability_run.h"

namespace kestrane::forecast {

// The share of real closes the range should hold.
inline constexpr double kCouvertureVisee = 0.8;
// Fewest errors that give a range: below, an order statistic would fall
// outside the sorted errors and the range would hold less than it claims.
inline constexpr std::size_t kErreursMin = 9;

// The factors that multiply a forecast into its low and high bounds.
struct FacteursFourchette {
    double bas = 1.0;
    double haut = 1.0;
    friend bool operator==(const FacteursFourchette&, const FacteursFourchette&) = default;
};

// The 1-based ranks of the low and high bounds among n sorted errors:
// floor((n + 1) / 10) and n + 1 minus that. Nothing below kErreursMin.
std::optional<std::pair<std::size_t, std::size_t>> rangs_fourchette(std::size_t n);

// The factors from relative errors (real close / forecast); nothing when
// there are fewer than kErreursMin of them.
std::optional<FacteursFourchette> facteurs_fourchette(std::vector<double> rapports);

// Real closes that fell inside the range, over the test days that had one.
struct CouvertureFourchette {
    std::size_t dedans = 0;
    std::size_t n = 0;
    friend bool operator==(const CouvertureFourchette&, const CouvertureFourchette&) = default;
};

// Leave-one-out: each day's range comes from the other days' errors only.
// A day counts when its forecast is above 0 and the others give a range; a
// close on a bound is inside.
CouvertureFourchette couverture_hors_essai(std::span<const double> previsions, std::span<const double> reels);

// Forward in time: each day's range comes only from the days whose close
// was known by then (`connu[j] <= dates[i]`), as a user meets it. The days
// with fewer than kErreursMin such errors are not counted. Unlike the
// leave-one-out count, which order statistics hold near 80 % whenever the
// errors are exchangeable, this one shows a drift of the errors over time.
CouvertureFourchette couverture_jours_passes(std::span<const double> previsions, std::span<const double> reels,
                                             std::span<const std::int32_t> dates, std::span<const std::int32_t> connu);

// The range at one day ahead: the factors from every test day's error, for
// the forecasts to come, and the coverage the test measured for them.
struct JourFourchette {
    int jour = 0;       // 1 = next trading day
    std::size_t n = 0;  // errors the factors come from
    FacteursFourchette facteurs;
    CouvertureFourchette couverture;  // leave-one-out
    CouvertureFourchette passe{};     // forward in time
};

// The range at every day ahead of a test of `horizon` days: one entry per
// day 1 .. horizon that has enough errors (the days are consecutive from 1).
std::vector<JourFourchette> fourchette_du_test(std::span<const EssaiFiabilite> essais, int horizon);

// "réel dedans 16 / 20 (intervalle à 95 % : 58 % à 92 %)", percentages whole.
std::string texte_couverture(const CouvertureFourchette& c);

// "16 fois sur 20", followed by " ; d'après les seuls essais passés, 7 fois
// sur 10" when the forward coverage counted days.
std::string texte_fois(const JourFourchette& jour);

// The sentence of the "Fiabilité" panel: "Fourchette à 80 % à 5 jours : réel
// dedans 16 fois sur 20 ; d'après les seuls essais passés, 7 fois sur 10."
// (the second part when the forward coverage counted days), or why no range
// could be measured.
std::string phrase_fourchette(std::span<const JourFourchette> jours, int horizon);

}  // namespace kestrane::forecast
