#pragma once

// kestrane-cli forecast --stock CODE[,CODE...] | --all [--from dd/mm/yyyy] [--to dd/mm/yyyy]
//                       [--horizon 1|5|15|30] [--hidden N] [--rate R] [--tolerance T] [--inputs K]
//                       [--currency NAME] [--report FILE] [--jobs N] [--seed N]
// kestrane-cli view --stock CODE
// kestrane-cli new --stock CODE [--yes]
//
// The forecasting window's "Prévision", "Prévisions" tab and "Nouveau" on the
// same files, without a screen: the window model is driven exactly as its
// controls would drive it, messages go to standard error and the forecasts
// view is printed as a table.

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/command_registry.h"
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

// kestrane-cli forecast: one stock, or several (--stock A,B,C or --all)
// forecast side by side on worker threads (code in forecast_command.cpp).
Command CommandeForecast();

// kestrane-cli view and new: the "Prévisions" tab and "Nouveau".
Command CommandeView();
Command CommandeNew();

}  // namespace kestrane::cli
