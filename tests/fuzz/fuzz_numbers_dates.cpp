// Any text through the number and date readers shared by the program: the
// number text reader, the leading-number reader of the set-up files, the
// learning-file scanner, the CSV field readers, the date conversions and the
// rounding of texts; the number text written for a value read back gives
// the same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/number_scanner.h"
#include "fuzz/fuzz_input.h"
#include "setup/csv_values.h"
#include "setup/leading_number.h"
#include "ui/date_text.h"
#include "ui/number_format.h"
#include "ui/number_text.h"
#include "ui/rounding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane;
    using fuzzing::exige;
    fuzzing::Entree e(data, size);
    const std::string_view motif = e.partie();
    const std::string_view texte = e.texte();

    const double v = ui::valeur_nombre(texte);
    (void)ui::valeur_entiere(texte);
    (void)ui::est_forme_exposant(texte);
    if (std::isfinite(v)) {
        // 15 significant digits: the text reads back within that precision.
        const double relu = ui::valeur_nombre(ui::texte_nombre(v));
        exige(std::fabs(relu - v) <= std::fabs(v) * 1e-14);
    }
    (void)ui::texte_nombre_ecran(v);
    (void)ui::Format(v, motif);
    (void)ui::Arrondi_texte(v);
    (void)ui::Arrondi_deux_decimales(v);
    (void)ui::Tronque_texte(texte);
    (void)ui::Variation_pourcent(texte, motif);

    (void)setup::nombre_en_tete(texte);
    float f = 0;
    (void)engine::LecteurNombres::ValeurTexte(texte, f);
    for (const char decimale : {'.', ','}) (void)setup::lit_nombre_csv(texte, decimale);
    (void)setup::parties_date(texte);
    for (int ordre = 0; ordre < 4; ++ordre) {
        if (const auto amj = setup::lit_date_csv(texte, static_cast<setup::OrdreDate>(ordre))) {
            exige(ui::Jour_semaine(*amj).has_value());
        }
    }

    const std::string amj = ui::DateJMA_vers_AMJ(texte);
    (void)ui::DateAMJ_vers_JMA(texte);
    if (ui::Date_valide(texte)) {
        // A calendar date converts to yyyymmdd and back to itself.
        exige(ui::DateAMJ_vers_JMA(amj) == texte);
        exige(ui::Jour_semaine(static_cast<std::int32_t>(ui::valeur_entiere(amj))).has_value());
    }
    const auto n = static_cast<std::int32_t>(ui::valeur_entiere(texte));
    (void)ui::DateAMJ_vers_JMA(n);
    (void)ui::Jour_semaine(n);
    (void)ui::Jour_ouvre_suivant(n);
    return 0;
}
