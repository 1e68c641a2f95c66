#pragma once

// One perceptron trained and tested on a learning file with its report on the
// output, as "train" and the built-in demonstrations run it; and the exit
// status a run ends with, shared with the laboratory's demonstrations.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "engine/perceptron.h"

namespace kestrane::cli {

struct OptionsApprentissage {
    std::string fichier;
    std::vector<std::int16_t> couches;
    std::vector<std::string> reglages;  // "NAME=VALUE", applied in order
    std::optional<std::string> poids;
    std::optional<std::uint64_t> graine;
    // Printed before the run, with the settings listing after them (demonstrations).
    std::vector<std::string> description;
    bool afficher_parametres = false;
};

// After Demarrer: kExitFailure, with the problem, when the run could not use
// its learning file or could not write its weights (the messages above name
// the file and the reason); kExitOk otherwise.
int statut_execution(const engine::ClsPerceptronMC& reseau, std::string& probleme);

// Configures a perceptron in its calling order (layer count, sizes, reset,
// dimensioning, the settings, then the paths), runs Demarrer with its report
// going to the output line by line, and prints the final progress caption as
// the last line. Returns kExitUsage (with `probleme`) when a setting is
// refused or the network cannot be dimensioned, kExitFailure (with
// `probleme`) when the learning file could not be used or the weights file
// could not be written, kExitOk when the run ended, whatever the outcome of
// its training.
int ExecuterApprentissage(const OptionsApprentissage& options, CommandContext& context, std::string& probleme);

}  // namespace kestrane::cli
