#pragma once

// How a forecast learns the closes: their levels, as the forecasting window
// always did, or their day-to-day changes, accumulated into closes.

#include <optional>
#include <string>
#include <string_view>

namespace kestrane::forecast {

enum class MethodePrevision {
    Niveaux,     // the network learns the closes themselves
    Variations,  // the network learns the changes from one close to the next
};

// "niveaux" or "variations": the name on the command line and in the stock's files.
std::string nom_methode(MethodePrevision methode);

// The method of a name as nom_methode writes it; none for any other text.
std::optional<MethodePrevision> methode_de_nom(std::string_view nom);

}  // namespace kestrane::forecast
