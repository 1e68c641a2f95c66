#pragma once

#include <cstdint>
#include <string>

namespace kestrane::quotes {

// A day whose prices came without a volume: it was traded (0 would say it was
// not), but how much is not known. Stored as a null `Volume`.
inline constexpr std::int64_t kVolumeInconnu = -1;

// One trading day of one stock (a row of `cotations`).
struct Cotation {
    std::int32_t DateAMJ = 0;   // yyyymmdd
    std::string DateJMA;        // dd/mm/yyyy
    double PremierCours = 0.0;  // open
    double PlusHaut = 0.0;      // high
    double PlusBas = 0.0;       // low
    double dernierCours = 0.0;  // close
    std::int64_t Volume = 0;    // 0: no trading that day; kVolumeInconnu: traded, volume not known
    std::int32_t Division = 1;  // split factor of the day, 1 when none

    friend bool operator==(const Cotation&, const Cotation&) = default;
};

}  // namespace kestrane::quotes
