// Any learning file ".dat", dates file ".tim" and parameter file ".vlm" of a
// stock: the forecasts tab, the parameter display and the distribution copy
// read them without fault. The three files are the input's three parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "forecast/text_lines.h"
#include "forecast/fiche_ia.h"
#include "forecast/forecasts_view.h"
#include "forecast/learning_data_builder.h"
#include "forecast/parameter_file.h"
#include "fuzz/fuzz_input.h"
#include "support/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::forecast;
    kestrane::fuzzing::Entree e(data, size);
    const std::vector<std::string> parametres = decoupe_lignes(e.partie());
    const std::vector<std::string> dates = decoupe_lignes(e.partie());
    const std::vector<std::string> apprentissage = decoupe_lignes(e.texte());

    kestrane::testing::RecordingMessageService messages;
    ContexteFiche contexte;
    contexte.dossier_application = "/nonexistent";
    contexte.messages = &messages;
    Fiche_IA fiche(contexte);
    affiche_previsions(fiche, parametres, dates, apprentissage, "memoire.tim");
    affiche_parametre(fiche, parametres);
    (void)copie_diffusion(apprentissage, dates);
    return 0;
}
