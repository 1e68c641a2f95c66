// Any learning file ".dat", dates file ".tim" and parameter file ".vlm" of a
// stock: the forecasts tab, the parameter display and the distribution copy
// read them without fault, and the tab shows figures only from files that
// agree: every real close under its own date, every forecast after them.
// The three files are the input's three parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "forecast/fiche_ia.h"
#include "base/text_trim.h"
#include "forecast/forecasts_view.h"
#include "forecast/learning_data_builder.h"
#include "forecast/model_check.h"
#include "forecast/parameter_file.h"
#include "forecast/text_lines.h"
#include "fuzz/fuzz_input.h"
#include "support/recording.h"
#include "base/date_text.h"
#include "base/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::forecast;
    using kestrane::fuzzing::exige;
    kestrane::fuzzing::Entree e(data, size);
    const std::vector<std::string> parametres = decoupe_lignes(e.partie());
    const std::vector<std::string> dates = decoupe_lignes(e.partie());
    const std::vector<std::string> apprentissage = decoupe_lignes(e.texte());

    kestrane::testing::RecordingMessageService messages;
    ContexteFiche contexte;
    contexte.dossier_application = "/nonexistent";
    contexte.messages = &messages;
    Fiche_IA fiche(contexte);
    const bool montre = affiche_previsions(fiche, parametres, dates, apprentissage, "memoire");
    const bool concordent = !ecart_fichiers_prevision(parametres, dates, apprentissage, "memoire");
    exige(montre == concordent);
    if (!montre) {
        // Damaged files: said so, and not one figure on screen.
        exige(!messages.shown.empty());
        exige(fiche.Grid1().empty());
        for (const auto& label : fiche.CoursPrevision) exige(label.texte() == "Aucune");
    } else {
        const std::size_t n = static_cast<std::size_t>(kestrane::base::valeur_entiere(parametres.front()));
        const auto& grille = fiche.Grid1();
        exige(n == dates.size() && grille.size() == apprentissage.size());
        for (std::size_t l = 1; l <= grille.size(); ++l) {
            const LigneGrille& r = grille[grille.size() - l];
            if (l <= n) {
                // A real close, under the date of its own line.
                exige(r[0] == kestrane::base::DateAMJ_vers_JMA(kestrane::base::sans_blancs(dates[l - 1])));
                exige(!r[1].empty() && r[3].empty());
            } else {
                exige(r[1].empty() && !r[3].empty());
            }
        }
        exige(fiche.CoursPrevision[8].texte() ==
              kestrane::base::texte_nombre(kestrane::base::valeur_nombre(apprentissage[n - 1])));
    }
    affiche_parametre(fiche, parametres);
    (void)copie_diffusion(apprentissage, dates);
    return 0;
}
