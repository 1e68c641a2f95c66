#pragma once

// The run report: the lines a run adds to its report list, with the progress
// caption and the list-full guard.

#include <string>

#include "engine/perceptron.h"

namespace kestrane::engine {

// Adds a line (and an empty line after it when asked) to the report list,
// refreshes the progress caption and yields to the interface. Nothing at all
// without a list or in fast mode. When the list is full, its last eleven
// lines make way for "Liste pleine, diminuez la fréquence d'affichage" and
// bStop is set so that the run ends at its next check.
void AjouterLigneRapport(TPrmPerceptron& prm, const TEtatPerceptron& etat, const std::string& texte,
                         bool ligne_vide_apres = false);

// "1 / 3  Avancement : 45%  Résultat : 85.00%  Erreur : 0.0123"
std::string sLegendeAvancement(const TPrmPerceptron& prm, const TEtatPerceptron& etat);

// The report side of one perceptron's run, for the run and its per-line results.
class RunReport {
public:
    explicit RunReport(ClsPerceptronMC& reseau) : reseau_(reseau) {}

    // False when lines would go nowhere (no list, or fast mode): callers skip
    // building their texts then.
    bool Actif() const;
    void Ligne(const std::string& texte, bool ligne_vide_apres = false);
    // Lets pending interface events run.
    void Ceder();
    // While bPause is set and bStop is not, keeps yielding. Without an event
    // pump nothing could ever lift the pause, so it does not wait.
    void AttendreFinPause();

private:
    ClsPerceptronMC& reseau_;
};

}  // namespace kestrane::engine
