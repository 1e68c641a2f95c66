// Any CSV quote file: detection and reading run without fault, in the format
// detected and in one chosen by the first byte; a read that succeeds gives
// one quote per date, oldest first, and every problem names a line of the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "setup/csv_detection.h"
#include "setup/csv_quotes.h"

namespace {

void verifie(const kestrane::setup::LectureCsv& lecture, std::size_t lignes) {
    using kestrane::fuzzing::exige;
    for (const auto& p : lecture.problemes) exige(p.ligne <= lignes);
    if (!lecture.ok()) return;
    for (std::size_t i = 1; i < lecture.cotations.size(); ++i) {
        exige(lecture.cotations[i - 1].DateAMJ < lecture.cotations[i].DateAMJ);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::setup;
    kestrane::fuzzing::Entree e(data, size);
    const std::uint8_t choix = e.octet();
    std::vector<RoleColonne> roles(e.octet() % 10);
    for (auto& r : roles) r = static_cast<RoleColonne>(e.octet() % 9);
    const std::string_view contenu = e.texte();
    // Lines end with CR LF, LF or a lone CR.
    std::size_t lignes = 1;
    for (std::size_t i = 0; i < contenu.size(); ++i) {
        if (contenu[i] == '\n' || (contenu[i] == '\r' && (i + 1 == contenu.size() || contenu[i + 1] != '\n'))) ++lignes;
    }

    const DetectionCsv detection = detecte_format_csv(contenu);
    (void)resume_detection(detection);
    if (detection.reconnu) verifie(lit_cotations_csv(contenu, detection.format), lignes);

    // A format the user may have corrected in the window.
    FormatCsv format = detection.format;
    format.separateur = ",;\t|"[choix & 3];
    format.decimale = (choix & 4) ? ',' : '.';
    format.ordre_date = static_cast<OrdreDate>((choix >> 3) % 4);
    if (choix & 32) format.roles = roles;
    if (choix & 64) format.entete = !format.entete;
    std::size_t appels = 0;
    verifie(lit_cotations_csv(contenu, format, [&](std::size_t, std::size_t) { return ++appels < 3 || (choix & 128); }),
            lignes);
    return 0;
}
