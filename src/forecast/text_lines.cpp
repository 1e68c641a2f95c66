#include "forecast/text_lines.h"

#include "ui/file_read.h"

namespace kestrane::forecast {

namespace fs = std::filesystem;

bool lit_fichier(const fs::path& source, std::string& contenu) {
    return ui::lit_fichier_entier(source, contenu) == ui::LectureEntiere::Lu;
}

std::optional<std::vector<std::string>> lit_lignes_existantes(const fs::path& source, ui::MessageService* messages) {
    std::string contenu;
    switch (ui::lit_fichier_entier(source, contenu)) {
        case ui::LectureEntiere::Lu: break;
        case ui::LectureEntiere::Absent: return std::vector<std::string>{};
        case ui::LectureEntiere::Illisible: return std::nullopt;
        case ui::LectureEntiere::TropGrand:
            if (messages) {
                messages->message_box(ui::texte_fichier_trop_grand(source), "Fonction : lit_lignes", ui::BoxIcon::Error);
            }
            return std::nullopt;
    }
    return decoupe_lignes(contenu);
}

std::vector<std::string> decoupe_lignes(std::string_view contenu) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find('\n', debut);
        if (fin == std::string_view::npos) fin = contenu.size();
        std::string ligne(contenu.substr(debut, fin - debut));
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        lignes.push_back(std::move(ligne));
        debut = fin + 1;
    }
    return lignes;
}

std::vector<std::string> lit_lignes(const fs::path& source, ui::MessageService* messages) {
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
