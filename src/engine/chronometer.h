#pragma once

// The run chronometer: two slots (1 = global, 2 = local), each a start time
// and an elapsed time in seconds. The training run times its attempts on the
// global slot. Each thread has its own two slots.

namespace kestrane::ui {
class MessageService;
}

namespace kestrane::engine {

inline constexpr int kChronometreGlobal = 1;
inline constexpr int kChronometreLocal = 2;

// Starts the slot now (another slot number is ignored).
void DemarrerChronometre(int iCompteur);
// Stores and returns the seconds since the slot's start.
float ArreterChronometre(int iCompteur);
// The elapsed time stored by the last stop (0 after a reset).
float rTempsChronometre(int iCompteur);

// Shows both elapsed times and their ratio in an information box titled
// "Bilan du chronomètre", then resets both to 0.
void AfficherChronometre(ui::MessageService* service);

}  // namespace kestrane::engine
