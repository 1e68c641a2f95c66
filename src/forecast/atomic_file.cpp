/*
 * Thin wrappers over the ui file helpers: a whole file is written by replacement or read whole,
 * and text is split into lines or joined back with CRLF endings.
 */
#include "forecast/atomic_file.h"

#include "ui/atomic_write.h"
#include "ui/file_read.h"

namespace kestrane::forecast {

namespace fs = std::filesystem;

bool ecrit_fichier_atomique(const fs::path& cible, std::string_view contenu) {
    return ui::remplace_fichier(cible, contenu);
}

bool lit_fichier(const fs::path& source, std::string& contenu) {
    return ui::lit_fichier_entier(source, contenu) == ui::LectureEntiere::Lu;
}

// An unreadable file gives the same empty list as an empty one. A trailing '\r' is dropped, so
// CRLF and LF files read alike. A final newline adds no empty line: "a\r\nb\n" gives {"a", "b"},
// while "a\n\nb" keeps its middle empty line.
std::vector<std::string> lit_lignes(const fs::path& source) {
    std::vector<std::string> lignes;
    std::string contenu;
    if (!lit_fichier(source, contenu)) return lignes;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find('\n', debut);
        if (fin == std::string::npos) fin = contenu.size();
        std::string ligne = contenu.substr(debut, fin - debut);
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        lignes.push_back(std::move(ligne));
        debut = fin + 1;
    }
    return lignes;
}

// Every line gets CRLF, the last one included, so lit_lignes reads the text back to the same
// lines. An empty list gives an empty string.
std::string joint_lignes_crlf(const std::vector<std::string>& lignes) {
    std::string texte;
    for (const auto& ligne : lignes) {
        texte += ligne;
        texte += "\r\n";
    }
    return texte;
}

}  // namespace kestrane::forecast
