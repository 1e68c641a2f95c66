/*
 * Cuts CSV text into numbered lines and a line into fields. lignes_non_vides numbers every
 * physical line and keeps only those with non-blank text. champs_csv cuts one line at a delimiter,
 * trims blanks and undoes double quotes.
 */
#include "setup/csv_fields.h"
#include "base/text_trim.h"

namespace kestrane::setup {

std::string_view sans_bom(std::string_view contenu) {
    // Strips this three-byte prefix so it never reaches the first field of the first line.
    if (contenu.starts_with("\xEF\xBB\xBF")) contenu.remove_prefix(3);
    return contenu;
}

std::vector<LigneCsv> lignes_non_vides(std::string_view contenu) {
    contenu = sans_bom(contenu);
    std::vector<LigneCsv> lignes;
    std::size_t numero = 0;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find_first_of("\r\n", debut);
        if (fin == std::string_view::npos) fin = contenu.size();
        // Blank lines are counted too, so numero stays the line number an editor shows.
        ++numero;
        const std::string_view texte = contenu.substr(debut, fin - debut);
        if (!base::sans_blancs(texte).empty()) lignes.push_back({numero, texte});
        debut = fin;
        if (debut < contenu.size() && contenu[debut] == '\r') ++debut;
        if (debut < contenu.size() && contenu[debut] == '\n' && (fin == debut || contenu[debut - 1] == '\r')) ++debut;
    }
    return lignes;
}

std::vector<std::string> champs_csv(std::string_view ligne, char separateur) {
    std::vector<std::string> champs;
    std::size_t i = 0;
    while (true) {
        while (i < ligne.size() && (ligne[i] == ' ' || (ligne[i] == '\t' && separateur != '\t'))) ++i;
        std::string champ;
        if (i < ligne.size() && ligne[i] == '"') {
            ++i;
            while (i < ligne.size()) {
                if (ligne[i] == '"') {
                    // Inside quotes a doubled quote stands for one quote character.
                    if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
                        champ += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                champ += ligne[i++];
            }
            // Anything between the closing quote and the separator is kept.
            const std::size_t fin = ligne.find(separateur, i);
            champ +=
                base::sans_blancs(ligne.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i));
            i = fin;
        } else {
            const std::size_t fin = ligne.find(separateur, i);
            champ =
                base::sans_blancs(ligne.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i));
            i = fin;
        }
        champs.push_back(std::move(champ));
        // A line ending in a delimiter yields a final empty field: "a;b;" gives three fields.
        if (i == std::string_view::npos) break;
        ++i;  // past the separator
    }
    return champs;
}

}  // namespace kestrane::setup
