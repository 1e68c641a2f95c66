/*
 * Converts a forecasting method to the name written on the command line and in files, and such a
 * name back.
 */
#include "forecast/forecast_method.h"

namespace kestrane::forecast {

// Anything other than Variations is named "niveaux".
std::string nom_methode(MethodePrevision methode) {
    return methode == MethodePrevision::Variations ? "variations" : "niveaux";
}

std::optional<MethodePrevision> methode_de_nom(std::string_view nom) {
    if (nom == "niveaux") return MethodePrevision::Niveaux;
    if (nom == "variations") return MethodePrevision::Variations;
    return std::nullopt;
}

}  // namespace kestrane::forecast
