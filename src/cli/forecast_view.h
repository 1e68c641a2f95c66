#pragma once

// What the commands that drive the forecasting window share: the window model
// on the tool's folder with a stock chosen as the market list chooses it, the
// "Prévisions" tab printed as a table, and the checks of their numbers.

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "forecast/fiche_ia.h"
#include "ui/report_list.h"
#include "ui/message_service.h"

namespace kestrane::cli {

namespace prevision {

// A whole number of at most nine digits, from min to max.
bool entier_dans(const std::string& texte, long min, long max);

// Digits with at most one decimal point.
bool nombre_positif(const std::string& texte);

// A window on the application folder with the stock chosen, as the market
// list does when a row is chosen.
void choisit_action(forecast::Fiche_IA& fiche, const std::string& code);

// The text padded with blanks to a width in characters, on the left or the right.
std::string colonne(const std::string& texte, std::size_t largeur, bool a_droite);

// The "Prévisions" tab as text: the grid's five columns, then the summary.
void imprime_vue(const forecast::Fiche_IA& fiche, std::ostream& out);

// The window's context on the tool's folder, messages and event pump.
forecast::ContexteFiche contexte_fiche(CommandContext& context, ui::MessageService& messages, ui::EventPump& pompe);

}  // namespace prevision

}  // namespace kestrane::cli
