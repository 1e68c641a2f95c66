#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::forecast {

// The files of "\ia\" that hold what the forecasting window learnt about one
// stock, named after its code.
struct FichiersAction {
    std::filesystem::path apprentissage;  // ".dat": closes, then forecasts
    std::filesystem::path dates;          // ".tim": DateAMJ of the closes
    std::filesystem::path parametres;     // ".vlm"
    std::filesystem::path poids;          // ".app": the trained network
    std::filesystem::path diffusion;      // ".nro": scrambled copy
    std::filesystem::path intermediaire;  // ".nr1": plain text of the copy, while it is made
    std::filesystem::path unite;          // ".unt": record of the four model files that belong together
};

// The files of a code, blanks around it removed; nullopt when the code is not
// a safe file name (it could then name a file outside "\ia\").
std::optional<FichiersAction> fichiers_action(const std::filesystem::path& dossier_application, std::string_view code);

// A weights file is on disk for the stock, whole or not. Unlike the file
// probe this keeps an empty weights file: it is a model damaged by a crash,
// which the user must hear about rather than lose without a word.
bool modele_enregistre(const FichiersAction& fichiers);

}  // namespace kestrane::forecast
