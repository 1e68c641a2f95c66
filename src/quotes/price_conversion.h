#pragma once

#include <cstdint>

namespace kestrane::quotes {

// A fixed-point amount with four decimals, as prices and volumes are handed
// from the quote store to the display.
struct Fixe4 {
    std::int64_t dix_milliemes = 0;  // the value times 10000

    // Rounds to four decimals, halves away from zero on the decimal value;
    // values beyond the fixed-point range are held at its bounds, NaN gives 0.
    static Fixe4 depuis(double v);
    double valeur() const { return static_cast<double>(dix_milliemes) / 10000.0; }
    friend bool operator==(Fixe4, Fixe4) = default;
};

// Prices of days before 19990101 are stored in francs.
bool date_en_francs(std::int32_t date_amj);

// A euro price of such a day as the store keeps it: times 6.55957, unrounded,
// so that Francs_en_euros gives back the euro cents.
double Euros_en_francs(double prix);

// Francs to euros: divided by 6.55957 and kept to four decimals, then the third
// decimal decides the cent (5 or more: the next cent away from zero, else cut).
// 100 gives 15.24; 6.55957 gives 1.00.
Fixe4 Francs_en_euros(Fixe4 prix);

// A stored price as displayed: francs converted for dates before 19990101,
// times the process-wide currency factor `TauxMonnaie`, divided by the split
// factor, through Arrondi_texte. 0 when the division factor is 0.
double Cours_converti(Fixe4 prix, std::int32_t date_amj, std::int32_t division);
double Cours_converti(double prix, std::int32_t date_amj, std::int32_t division);
// The same with a given currency factor.
double Cours_converti_au_taux(Fixe4 prix, std::int32_t date_amj, std::int32_t division, double taux_monnaie);

// A stored volume times the split factor, through Arrondi_texte; 0 when the factor
// is 0. The date is part of the call for symmetry with Cours_converti and not used.
double Volume_ajuste(Fixe4 volume, std::int32_t date_amj, std::int32_t facteur);
double Volume_ajuste(double volume, std::int32_t date_amj, std::int32_t facteur);

}  // namespace kestrane::quotes
