#pragma once

// The fifteen built-in demonstrations of the perceptron: each configures the
// network for a classic small problem on a learning file delivered in "\ia\"
// (the "CAC40" one on the current stock's learning file), writes its
// description and the settings into the network's report list, and leaves
// the network ready for Demarrer.

#include <span>
#include <string>
#include <string_view>

#include "engine/perceptron.h"

namespace kestrane::engine {

// The report list's height (in twips) while a demonstration's lines are shown:
// the tall list suits the long character and lottery reports.
inline constexpr int kHauteurListeNormale = 2700;
inline constexpr int kHauteurListeHaute = 5760;

// The fifteen list texts, in list order ("XOR" first).
std::span<const std::string_view> NomsDemos();

// The learning file a demonstration reads, by its list text; empty for
// "CAC40" (the current stock's file) and for an unknown text.
std::string_view FichierDemo(std::string_view sNom);

// Applies the set-up chosen by its exact list text: the description lines,
// the layers, the reset and dimensioning, the paths and the table's settings,
// then bReinitialiserPoids as given (the "Init" box), then the settings
// listing. An unknown text applies nothing but the flag and the listing.
// Returns the report list height the set-up asks for.
int AppliquerDemo(ClsPerceptronMC& rn, std::string_view sNom, bool bReinitialiserPoids);

}  // namespace kestrane::engine
