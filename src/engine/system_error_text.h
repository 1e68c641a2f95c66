#pragma once

#include <string>

namespace kestrane::engine {

// The text shown for a failed file operation: a short French description of
// the system error, followed by the path concerned.
std::string description_erreur_fichier(int numero_erreur, const std::string& chemin);

// The description alone ("Disque plein").
std::string description_erreur_systeme(int numero_erreur);

}  // namespace kestrane::engine
