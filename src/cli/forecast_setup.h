#pragma once

// What the commands that run the forecasting window's network share: the
// checks of the network options, the start-up settings they need and a
// window model set up with the stock and the options.

#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command.h"
#include "forecast/fiche_ia.h"

namespace kestrane::cli {

// The options naming the period and the network: from, to, hidden, rate,
// tolerance, inputs, currency.
const std::vector<std::string>& options_reseau();

// The problem with a network option's value; empty when every value is usable.
std::string verifie_options_reseau(const OptionsCommande& options);

// Today's date, the period of the display record and the currency chosen
// (--currency). False with the problem written to the error stream and the
// exit status in `sortie`.
bool prepare_reglages(const OptionsCommande& options, CommandContext& context, const Command& commande, int& sortie);

// The window opens with the home window's period (or --from / --to) and the
// network options in its boxes, then the stock is chosen: a stock with a
// model shows its stored period and settings, which win over the options.
void prepare_fiche(forecast::Fiche_IA& fiche, const OptionsCommande& options, const std::string& code);

}  // namespace kestrane::cli
