/*
 * Reads whole files through base::lit_fichier_entier and cuts them into lines, keeping apart a
 * file that is absent (no lines) and one that is there but cannot be read whole (nullopt); joins
 * lines back with CR LF.
 */
#include "forecast/text_lines.h"

#include "base/file_read.h"

namespace kestrane::forecast {

namespace fs = std::filesystem;

bool lit_fichier(const fs::path& source, std::string& contenu) {
    return base::lit_fichier_entier(source, contenu) == base::LectureEntiere::Lu;
}

std::optional<std::vector<std::string>> lit_lignes_existantes(const fs::path& source, ui::MessageService* messages) {
    std::string contenu;
    switch (base::lit_fichier_entier(source, contenu)) {
        case base::LectureEntiere::Lu: break;
        // An absent file reads as an empty list, not as a failure.
        case base::LectureEntiere::Absent: return std::vector<std::string>{};
        case base::LectureEntiere::Illisible: return std::nullopt;
        case base::LectureEntiere::TropGrand:
            // Only the too-large case is reported to the user; an unreadable file gives nullopt
            // without a message.
            if (messages) {
                messages->affiche_boite_message(base::texte_fichier_trop_grand(source), "Fonction : lit_lignes",
                                                ui::IconeBoite::Erreur);
            }
            return std::nullopt;
    }
    return decoupe_lignes(contenu);
}

std::vector<std::string> decoupe_lignes(std::string_view contenu) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    // The loop runs only while bytes remain, so a final LF adds no empty last line: "a\r\nb\n"
    // gives {"a", "b"}, while "a\n\nb" keeps the empty middle line and gives {"a", "", "b"}.
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find('\n', debut);
        if (fin == std::string_view::npos) fin = contenu.size();
        std::string ligne(contenu.substr(debut, fin - debut));
        // Only one CR directly before the LF (or the end) is dropped; a CR anywhere else stays in
        // the line.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        lignes.push_back(std::move(ligne));
        debut = fin + 1;
    }
    return lignes;
}

std::vector<std::string> lit_lignes(const fs::path& source, ui::MessageService* messages) {
    // Folds nullopt into no lines, which drops the distinction that lit_lignes_existantes keeps.
    return lit_lignes_existantes(source, messages).value_or(std::vector<std::string>{});
}

std::string joint_lignes_crlf(const std::vector<std::string>& lignes) {
    std::string texte;
    for (const auto& ligne : lignes) {
        texte += ligne;
        texte += "\r\n";
    }
    return texte;
}

}  // namespace kestrane::forecast
