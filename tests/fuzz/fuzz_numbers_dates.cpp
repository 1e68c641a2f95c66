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
#include "base/leading_number.h"
#include "base/date_text.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/rounding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane;
    using fuzzing::exige;
    fuzzing::Entree e(data, size);
    const std::string_view motif = e.partie();
    const std::string_view texte = e.texte();

    const double v = base::valeur_nombre(texte);
    (void)base::valeur_entiere(texte);
    (void)base::est_forme_exposant(texte);
    if (std::isfinite(v)) {
        // 15 significant digits: the text reads back within that precision.
        const double relu = base::valeur_nombre(base::texte_nombre(v));
        exige(std::fabs(relu - v) <= std::fabs(v) * 1e-14);
    }
    (void)base::texte_nombre_ecran(v);
    (void)base::Format(v, motif);
    (void)base::Arrondi_texte(v);
    (void)base::Arrondi_deux_decimales(v);
    (void)base::Tronque_texte(texte);
    (void)base::Variation_pourcent(texte, motif);

    (void)base::nombre_en_tete(texte);
    float f = 0;
    (void)engine::LecteurNombres::ValeurTexte(texte, f);
    for (const char decimale : {'.', ','}) (void)setup::lit_nombre_csv(texte, decimale);
    (void)setup::parties_date(texte);
    for (int ordre = 0; ordre < 4; ++ordre) {
        if (const auto amj = setup::lit_date_csv(texte, static_cast<setup::OrdreDate>(ordre))) {
            exige(base::Jour_semaine(*amj).has_value());
        }
    }

    const std::string amj = base::DateJMA_vers_AMJ(texte);
    (void)base::DateAMJ_vers_JMA(texte);
    if (base::Date_valide(texte)) {
        // A calendar date converts to yyyymmdd and back to itself.
        exige(base::DateAMJ_vers_JMA(amj) == texte);
        exige(base::Jour_semaine(static_cast<std::int32_t>(base::valeur_entiere(amj))).has_value());
    }
    const auto n = static_cast<std::int32_t>(base::valeur_entiere(texte));
    (void)base::DateAMJ_vers_JMA(n);
    (void)base::Jour_semaine(n);
    (void)base::Jour_ouvre_suivant(n);
    return 0;
}
