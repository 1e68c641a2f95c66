#pragma once

#include <cstdint>

#include "forecast/fiche_ia.h"

namespace kestrane::forecast {

// How a "Prévision" ended.
enum class IssuePrevision {
    Refusee,             // no stock, a refused code, "Prévision" disabled, or a run already in progress
    Occupee,             // another run (window or command line) holds the stock: nothing changed
    SansDonnees,         // no learning data could be built for the period
    EchecApprentissage,  // a step left no model that loads, or no forecast
    EchecFichier,        // a file could not be written, or memory ran out: an error box said which
    Interrompue,         // the user stopped the run: the stock's files are as they were
    ModeleEndommage,     // the stock's weights file is damaged and the user kept it
    AutreMethode,        // the stock's model was learnt by the other method: nothing changed
    Reussie,             // every step appended its forecast
};

// "Prévision" (Command1): trains (or reuses the stock's model) and forecasts
// the horizon in txtNbrejourPeriode one trading day at a time, each forecast
// appended to the learning file and feeding the next step. The stock's lock
// is held throughout, and its model files change as one unit at the end.
IssuePrevision Command1_Click(Fiche_IA& fiche);

// One training and forecast step: k inputs, n lines of learning data, step i.
// False when the step did not run (a run already in progress, or a network
// that could not be dimensioned).
bool Apprentissage(Fiche_IA& fiche, std::int16_t k, std::int16_t n, std::int16_t i);

// The network of that step set up as Apprentissage sets it up before it
// trains (layers, files, settings, the window's report controls). False
// when the stock has no files or the network could not be dimensioned.
bool Configure_reseau(Fiche_IA& fiche, std::int16_t k, std::int16_t n, std::int16_t i);

// How "Nouveau" ended. Echec: a file could not be deleted (an error box said
// which); when it is the weights file nothing else changed. Occupee: another
// run holds the stock, nothing changed.
enum class IssueNouveau { SansModele, NonConfirme, Refuse, Occupee, Echec, Effectue };

// "Nouveau" (Command3): after confirmation deletes the stock's weights,
// parameter, learning and dates files and returns the window to "non".
IssueNouveau Command3_Click(Fiche_IA& fiche);

}  // namespace kestrane::forecast
