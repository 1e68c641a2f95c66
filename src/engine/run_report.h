#pragma once

#include <string>

#include "engine/perceptron.h"

namespace kestrane::engine {

void AjouterLigneRapport(TPrmPerceptron& prm, const TEtatPerceptron& etat, const std::string& texte, bool ligne_vide_apres = false);

}  // namespace kestrane::engine
