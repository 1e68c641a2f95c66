#pragma once

// Several networks trained side by side on one thread, one per lane of the
// step's vector build. A network's learning step is a chain of dependent
// operations that leaves most of the processor idle; stepping several
// independent networks at once fills it. Each network follows exactly the
// attempts, passes, kept and restored weights and end of a training run of
// its own, bit for bit.

#include <atomic>
#include <functional>

#include "engine/perceptron.h"

namespace kestrane::engine {

enum class IssueGroupe {
    NonPris,     // not of a shape trained here (or its data too short): Demarrer trains it alone
    Entraine,    // goal reached: its weights are in the network and in its weights file
    Echec,       // every attempt missed the goal: no weights file was written
    Interrompu,  // stopped before the end
};

class EntrainementGroupe {
public:
    explicit EntrainementGroupe(VarianteCalcul variante = VarianteGroupe()) : variante_(variante) {}

    // Networks taken: three layers, one output, the logistic, neither lottery
    // nor character mode, the learning data read (bLireApprentissage) with
    // at least one line to learn.
    static bool Accepte(const ClsPerceptronMC& reseau);

    // Trains each network that `suivant` hands (nullptr: no more) as Demarrer
    // would with no weights file in place, and tells `fini` how each ended as
    // soon as it has. A network of another shape or other step settings than
    // the first one taken is not trained (NonPris). `arret` stops every
    // training at its next step (Interrompu); no more networks are asked for.
    void Executer(const std::function<ClsPerceptronMC*()>& suivant,
                  const std::function<void(ClsPerceptronMC&, IssueGroupe)>& fini, const std::atomic<bool>& arret);

private:
    VarianteCalcul variante_;
};

}  // namespace kestrane::engine
