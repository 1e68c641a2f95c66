#pragma once

// Setting a perceptron property from the command line by its own name
// ("lNbIterations=3000", "rToleranceErr=0.3", "bFenetreGlissante=1").

#include <string>
#include <string_view>

#include "engine/perceptron.h"

namespace kestrane::cli {

// Applies "NAME=VALUE"; on failure says why in `probleme`.
bool AppliquerReglage(engine::ClsPerceptronMC& reseau, std::string_view affectation, std::string& probleme);

}  // namespace kestrane::cli
