/*
 * Measures an 80 % range around a forecast from a reliability test's errors, each error being the
 * real close divided by its forecast. For each day ahead, fourchette_du_test gathers that day's
 * forecast, real close, test date and target date from every successful trial. It derives the
 * range factors from all of that day's errors and measures how often the real close fell inside,
 * both leave-one-out and forward in time. The remaining functions turn these counts into the
 * sentences the window shows.
 */
#include "forecast/forecast_range.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"

namespace kestrane::forecast {

namespace {

// A share written as a whole percentage, for example 0.5 as "50 %".
std::string pour_cent(double v) { return base::Format(v * 100.0, "0") + " %"; }

// The relative error of one forecast; nothing when the forecast cannot be divided by.
std::optional<double> rapport(double prevision, double reel) {
    // The negated comparison also rejects a NaN forecast. A forecast of 0 or below gives nothing;
    // a forecast of 50 with a real close of 55 gives 1.1.
    if (!(prevision > 0.0) || !std::isfinite(prevision) || !std::isfinite(reel)) return std::nullopt;
    return reel / prevision;
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> rangs_fourchette(std::size_t n) {
    // With n = 9 the ranks are 1 and 9, the smallest and largest errors; with n = 20 they are 2
    // and 19. Below 9, bas would be 0, which is no 1-based rank.
    if (n < kErreursMin) return std::nullopt;
    // floor((n + 1) * 0.1) and ceil((n + 1) * 0.9), in whole numbers.
    const std::size_t bas = (n + 1) / 10;
    return std::make_pair(bas, n + 1 - bas);
}

std::optional<FacteursFourchette> facteurs_fourchette(std::vector<double> rapports) {
    const auto rangs = rangs_fourchette(rapports.size());
    if (!rangs) return std::nullopt;
    // The vector is taken by value, so this sort never reorders a caller's lvalue. The ranks are
    // 1-based, hence the minus one.
    std::sort(rapports.begin(), rapports.end());
    return FacteursFourchette{rapports[rangs->first - 1], rapports[rangs->second - 1]};
}

CouvertureFourchette couverture_hors_essai(std::span<const double> previsions, std::span<const double> reels) {
    const std::size_t n = std::min(previsions.size(), reels.size());
    std::vector<std::optional<double>> rapports(n);
    for (std::size_t i = 0; i < n; ++i) rapports[i] = rapport(previsions[i], reels[i]);
    CouvertureFourchette c;
    std::vector<double> autres;
    for (std::size_t i = 0; i < n; ++i) {
        if (!rapports[i]) continue;
        autres.clear();
        // Every other valid error, so a day is counted only when at least 10 days have an error.
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && rapports[j]) autres.push_back(*rapports[j]);
        const auto f = facteurs_fourchette(autres);
        if (!f) continue;
        ++c.n;
        // Both bounds are inclusive: with a forecast of 100 and factors 0.95 and 1.08, any real
        // close from 95 to 108 is inside.
        if (reels[i] >= previsions[i] * f->bas && reels[i] <= previsions[i] * f->haut) ++c.dedans;
    }
    return c;
}

CouvertureFourchette couverture_jours_passes(std::span<const double> previsions, std::span<const double> reels,
                                             std::span<const std::int32_t> dates, std::span<const std::int32_t> connu) {
    const std::size_t n = std::min({previsions.size(), reels.size(), dates.size(), connu.size()});
    CouvertureFourchette c;
    std::vector<double> passes;
    for (std::size_t i = 0; i < n; ++i) {
        // Only checks that day i has an error of its own; its value is not used.
        if (!rapport(previsions[i], reels[i])) continue;
        passes.clear();
        for (std::size_t j = 0; j < n; ++j) {
            // Day i's own error and any day whose target date falls after day i's test date are
            // left out.
            if (j == i || connu[j] > dates[i]) continue;
            if (const auto r = rapport(previsions[j], reels[j])) passes.push_back(*r);
        }
        const auto f = facteurs_fourchette(passes);
        if (!f) continue;
        ++c.n;
        if (reels[i] >= previsions[i] * f->bas && reels[i] <= previsions[i] * f->haut) ++c.dedans;
    }
    return c;
}

std::vector<JourFourchette> fourchette_du_test(std::span<const EssaiFiabilite> essais, int horizon) {
    std::vector<JourFourchette> jours;
    for (int k = 1; k <= horizon; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        std::vector<double> previsions;
        std::vector<double> reels;
        std::vector<std::int32_t> dates;
        std::vector<std::int32_t> connu;
        for (const EssaiFiabilite& e : essais) {
            // Failed trials and trials that stop short of day k add nothing.
            if (!e.reussi() || e.previsions_jours.size() <= i || e.reels_jours.size() <= i) continue;
            previsions.push_back(e.previsions_jours[i]);
            reels.push_back(e.reels_jours[i]);
            dates.push_back(e.date);
            // The day forecast at this day ahead is at the latest the test's target day.
            connu.push_back(e.date_cible);
        }
        std::vector<double> rapports;
        for (std::size_t j = 0; j < previsions.size(); ++j)
            if (const auto r = rapport(previsions[j], reels[j])) rapports.push_back(*r);
        const auto facteurs = facteurs_fourchette(rapports);
        // The first day without enough errors ends the list, so the entries run from day 1 without
        // gaps.
        if (!facteurs) break;
        jours.push_back({k, rapports.size(), *facteurs, couverture_hors_essai(previsions, reels),
                         couverture_jours_passes(previsions, reels, dates, connu)});
    }
    return jours;
}

std::string texte_couverture(const CouvertureFourchette& c) {
    const auto [bas, haut] = intervalle_wilson(c.dedans, c.n);
    return "réel dedans " + std::to_string(c.dedans) + " / " + std::to_string(c.n) +
           " (intervalle à 95 % : " + pour_cent(bas) + " à " + pour_cent(haut) + ")";
}

std::string texte_fois(const JourFourchette& jour) {
    const CouvertureFourchette& c = jour.couverture;
    std::string texte = std::to_string(c.dedans) + " fois sur " + std::to_string(c.n);
    if (jour.passe.n > 0) {
        texte += " ; d'après les seuls essais passés, " + std::to_string(jour.passe.dedans) + " fois sur " +
                 std::to_string(jour.passe.n);
    }
    return texte;
}

std::string phrase_fourchette(std::span<const JourFourchette> jours, int horizon) {
    const std::string a = horizon <= 1 ? "à 1 jour" : "à " + std::to_string(horizon) + " jours";
    // Too few consecutive days, or no counted day at the horizon, gives the message asking for
    // kErreursMin + 1 trials.
    if (jours.size() < static_cast<std::size_t>(horizon) || jours.back().couverture.n == 0) {
        return "Fourchette à 80 % " + a + " : il faut au moins " + std::to_string(kErreursMin + 1) +
               " essais qui donnent une prévision.";
    }
    return "Fourchette à 80 % " + a + " : réel dedans " + texte_fois(jours.back()) + ".";
}

}  // namespace kestrane::forecast
