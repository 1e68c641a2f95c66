/*
 * Converts stored prices and volumes into displayed ones. A double is first rounded into Fixe4
 * ten-thousandths. Francs of pre-euro days are turned into euro cents with integer arithmetic. The
 * currency factor and the split factor are then applied, and the result goes through
 * Arrondi_texte. Volumes take the same route without the franc step.
 */
#include "quotes/price_conversion.h"

#include <cmath>
#include <limits>

#include "base/decimal_digits.h"
#include "base/process_settings.h"
#include "base/rounding.h"

namespace kestrane::quotes {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kPremierJourEuro = 19990101;
// 6.55957 francs for one euro, in hundred-thousandths.
constexpr std::int64_t kFrancsParEuro = 655957;

}  // namespace

Fixe4 Fixe4::depuis(double v) {
    if (std::isnan(v)) return {};
    // 9.2e14 sits just below the largest value that int64 ten-thousandths can hold (about
    // 9.22e14), so larger magnitudes are pinned to ±kMax instead of overflowing in the digit loop.
    if (std::fabs(v) >= 9.2e14) return {v < 0 ? -kMax : kMax};
    const base::detail::PartiesFixes p = base::detail::arrondi_fixe(base::detail::chiffres_decimaux(v, 15), 4);
    std::int64_t n = 0;
    // The rounded integer and fraction digits are read as one integer of ten-thousandths, e.g.
    // 12.5 gives 125000; the sign is applied afterwards.
    for (const char c : p.entiere + p.fraction) n = n * 10 + (c - '0');
    return {std::signbit(v) ? -n : n};
}

bool date_en_francs(std::int32_t date_amj) { return date_amj < kPremierJourEuro; }

double Euros_en_francs(double prix) { return prix * static_cast<double>(kFrancsParEuro) / 100000.0; }

Fixe4 Francs_en_euros(Fixe4 prix) {
    const bool negatif = prix.dix_milliemes < 0;
    const std::int64_t m = negatif ? -prix.dix_milliemes : prix.dix_milliemes;
    // m / 6.55957 in ten-thousandths = m * 100000 / 655957, split so nothing overflows.
    const std::int64_t reste = m % kFrancsParEuro;
    // Example: 100 francs is m = 1000000, giving q = 152449 (15.2449), third decimal 4, so 1524
    // cents and r = 152400.
    std::int64_t q = (m / kFrancsParEuro) * 100000 + (reste * 100000) / kFrancsParEuro;
    const std::int64_t reste2 = (reste * 100000) % kFrancsParEuro;
    if (2 * reste2 >= kFrancsParEuro) ++q;  // four decimals, rounded (a tie cannot occur)
    const std::int64_t troisieme = (q / 10) % 10;
    std::int64_t centimes = q / 100;
    if (troisieme >= 5) ++centimes;
    const std::int64_t r = centimes * 100;
    return {negatif ? -r : r};
}

double Cours_converti_au_taux(Fixe4 prix, std::int32_t date_amj, std::int32_t division, double taux_monnaie) {
    if (date_en_francs(date_amj)) prix = Francs_en_euros(prix);
    // The franc step runs first; a zero split factor then yields 0 rather than dividing by zero.
    if (division == 0) return 0.0;
    return base::Arrondi_texte(prix.valeur() * taux_monnaie / static_cast<double>(division));
}

double Cours_converti(Fixe4 prix, std::int32_t date_amj, std::int32_t division) {
    return Cours_converti_au_taux(prix, date_amj, division, base::reglages_processus().TauxMonnaie);
}

double Cours_converti(double prix, std::int32_t date_amj, std::int32_t division) {
    return Cours_converti(Fixe4::depuis(prix), date_amj, division);
}

double Volume_ajuste(Fixe4 volume, std::int32_t /*date_amj*/, std::int32_t facteur) {
    if (facteur == 0) return 0.0;
    return base::Arrondi_texte(volume.valeur() * static_cast<double>(facteur));
}

double Volume_ajuste(double volume, std::int32_t date_amj, std::int32_t facteur) {
    return Volume_ajuste(Fixe4::depuis(volume), date_amj, facteur);
}

}  // namespace kestrane::quotes
