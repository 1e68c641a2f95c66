#pragma once

#include <span>
#include <string>
#include <vector>

#include "forecast/fiche_ia.h"
#include "forecast/trading_days.h"
#include "quotes/quote_row.h"

namespace kestrane::forecast {

// The learning data of the current stock: the learning file ".dat" (closes of
// the period, oldest first, then the forecasts of the last run) and the dates
// file ".tim" (DateAMJ of the closes). Every rewrite replaces a file whole.

// How a build of the learning data ended.
enum class IssueConstruction {
    Construite,      // more than 10 trading days written
    TropPeuDeJours,  // 1 to 10 trading days written; the message has said so
    Refusee,         // no stock, a bad period or code; the message has said why
    SansCotations,   // no quote database, or no quote in the period: nothing written
    EchecFichier,    // the quotes or a file could not be read or written; an error box said which
};

// Builds both files from the stock's quotes of the period in txtdate1 ..
// txtDate2, adjusted for francs, the currency rate and share divisions, and
// fills the trading-day arrays; the checks and their messages come first.
IssueConstruction construit_donnees_apprentissage(Fiche_IA& fiche);

// The same build: true when more than 10 trading days were written.
bool Creer_fichier_Dat(Fiche_IA& fiche);

// Fills the trading-day arrays, positions 1..n oldest first, from the quotes
// of a period given newest first: prices in francs converted, times the
// currency rate, and adjusted for the share divisions met walking back; a day
// without volume (an index) kept as stored.
void remplit_series_jours(std::span<const quotes::Cotation> du_plus_recent, SeriesJours& s);

// The distribution copy ".nro": the learning lines then the date lines, each
// trimmed, of the newest 400 trading days, scrambled with the data key.
std::string copie_diffusion(const std::vector<std::string>& apprentissage, const std::vector<std::string>& dates);

// Lines of the learning file (0 when absent), also written into txtNombreJour.
long renvoi_le_nombre_de_cours_dans_fichier(Fiche_IA& fiche);

// Cuts the learning file back to the trading days recorded in the parameter
// file, removing the forecasts of an earlier run. False when the stock has no
// model (no weights file or no parameter file) or the cut could not be written.
bool Purge_le_fichier_dat(Fiche_IA& fiche);

// Appends the forecast of the last training run (txtCoursPrev) and copies the
// run's scores from its progress caption into txtResultat and txtErreur.
// False when the run left no forecast or the learning file could not be rewritten.
bool Rajoute_cours_dans_fichier_dat(Fiche_IA& fiche);

// Restores the stored period and settings and shows the last value of the
// learning file in txtDernierCours.
void Affiche_dernier_cour(Fiche_IA& fiche);

// The two scores of a progress caption "...  Résultat : r  Erreur : e":
// false when either label is missing (the captions then stay as they are).
bool extrait_scores(const std::string& avancement, std::string& resultat, std::string& erreur);

}  // namespace kestrane::forecast
