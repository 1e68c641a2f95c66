/*
 * Keeps two stopwatches per thread, the global and the local, each holding a start time and the
 * seconds measured at its last stop. Starting sets the start time; stopping stores and returns the
 * time since it; reading gives the stored value. The report shows both times and their ratio, then
 * zeroes them. Any other counter number is ignored and reads as 0.
 */
#include "engine/chronometer.h"

#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "ui/message_service.h"
#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::engine {
namespace {

using Horloge = std::chrono::steady_clock;

struct Compteur {
    Horloge::time_point debut = Horloge::now();
    // Holds the last stopped measure, not a running time; stopping again without restarting
    // measures from the same start.
    float rEcoule = 0.0F;
};

// One pair per thread: networks trained side by side time their own runs.
std::array<Compteur, 2>& compteurs() {
    thread_local std::array<Compteur, 2> c;
    return c;
}

Compteur* compteur(int iCompteur) {
    if (iCompteur != kChronometreGlobal && iCompteur != kChronometreLocal) return nullptr;
    return &compteurs()[static_cast<std::size_t>(iCompteur - 1)];
}

float deux_decimales(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0); }

}  // namespace

void DemarrerChronometre(int iCompteur) {
    if (auto* c = compteur(iCompteur)) c->debut = Horloge::now();
}

float ArreterChronometre(int iCompteur) {
    auto* c = compteur(iCompteur);
    if (c == nullptr) return 0.0F;
    c->rEcoule = std::chrono::duration<float>(Horloge::now() - c->debut).count();
    return c->rEcoule;
}

float rTempsChronometre(int iCompteur) {
    const auto* c = compteur(iCompteur);
    return c == nullptr ? 0.0F : c->rEcoule;
}

void AfficherChronometre(ui::MessageService* service) {
    const float g = deux_decimales(rTempsChronometre(kChronometreGlobal));
    const float l = deux_decimales(rTempsChronometre(kChronometreLocal));
    std::string rapport;
    // The ratio is left blank when the global time rounds to zero; for 4.00 and 1.00 seconds it
    // reads 25.00.
    if (g != 0.0F) rapport = base::Format(100.0 * l / g, "##,##0.00");
    const std::string texte = "Temps Global : " + base::texte_nombre_ecran(g) +
                              " sec.\nTemps Local : " + base::texte_nombre_ecran(l) + " sec.\nRapport : " + rapport +
                              "%";
    if (service != nullptr) service->affiche_boite_message(texte, "Bilan du chronomètre", ui::IconeBoite::Information);
    // Only the stored measures are zeroed; the start times stay.
    for (auto& c : compteurs()) c.rEcoule = 0.0F;
}

}  // namespace kestrane::engine
