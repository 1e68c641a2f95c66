#include "quotes/stock_code.h"

#include <string>

#include "base/case_blind_path.h"
#include "quotes/app_paths.h"
#include "base/ascii_case.h"

namespace kestrane::quotes {

namespace {

bool lettre_ou_chiffre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool code_action_valide(std::string_view code) {
    // Empty codes and codes over 64 characters are refused first. Each byte must then be an ASCII
    // letter, digit, '-' or '_', so '.', '/' and non-ASCII bytes fail.
    if (code.empty() || code.size() > 64) return false;
    for (char c : code) {
        if (!lettre_ou_chiffre(c) && c != '-' && c != '_') return false;
    }
    return true;
}

bool code_de_modele(std::string_view code) {
    for (std::string_view modele : {modele_cours_a, modele_cours_b}) {
        // Drops ".cgd" from the template file name before comparing, so "coursa" or "COURSB"
        // matches whatever the case.
        modele.remove_suffix(std::string_view(".cgd").size());
        if (base::egal_sans_casse(code, modele)) return true;
    }
    return false;
}

bool extension_valide(std::string_view extension) {
    // A size of 2 to 9 is the full stop plus 1 to 8 characters: ".dat" passes, while "." and
    // ".abcdefghi" do not.
    if (extension.size() < 2 || extension.size() > 9 || extension.front() != '.') return false;
    for (char c : extension.substr(1)) {
        if (!lettre_ou_chiffre(c)) return false;
    }
    return true;
}

bool verifie_code_action(std::string_view code, ui::MessageService& messages) {
    if (code_action_valide(code)) return true;
    messages.affiche_message(std::string(message_code_refuse_1), std::string(message_code_refuse_2));
    return false;
}

std::optional<std::filesystem::path> chemin_cotations(const std::filesystem::path& dossier_application,
                                                      std::string_view code) {
    if (!code_action_valide(code)) return std::nullopt;
    const std::string fichier = std::string(code) + ".cgd";
    return base::chemin_sans_casse(dossier_application, {dossier_cotations, fichier});
}

std::optional<std::filesystem::path> chemin_ia(const std::filesystem::path& dossier_application, std::string_view code,
                                               std::string_view extension) {
    if (!code_action_valide(code) || !extension_valide(extension)) return std::nullopt;
    const std::string fichier = std::string(code) + std::string(extension);
    return base::chemin_sans_casse(dossier_application, {dossier_ia, fichier});
}

}  // namespace kestrane::quotes
