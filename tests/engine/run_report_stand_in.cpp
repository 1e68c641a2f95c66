// Stand-ins for the run's report line and result accounting, which live with
// the training run; only what the engine core's tests need.

#include "engine/perceptron.h"
#include "engine/run_report.h"
#include "ui/report_list.h"

namespace kestrane::engine {

void AjouterLigneRapport(TPrmPerceptron& prm, const TEtatPerceptron&, const std::string& texte,
                         bool ligne_vide_apres) {
    if (prm.ControleAffichage == nullptr || prm.bModeRapide) return;
    prm.ControleAffichage->add_line(texte);
    if (ligne_vide_apres) prm.ControleAffichage->add_line("");
}

void ClsPerceptronMC::CalculerResultat(std::span<const float>, std::span<const float>, std::span<const float>,
                                       const std::string&, std::int16_t, std::int16_t&, bool, bool, bool) {}

}  // namespace kestrane::engine
