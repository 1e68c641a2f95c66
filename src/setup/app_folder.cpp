#include "setup/app_folder.h"

#include <cstdlib>

namespace kestrane::setup {

namespace fs = std::filesystem;

std::optional<fs::path> dossier_application(const std::optional<std::string>& option,
                                            const LectureEnvironnement& environnement) {
    if (option && !option->empty()) return fs::path(*option);
    const auto variable = [&](const char* nom) -> std::optional<std::string> {
        const char* valeur = environnement(nom);
        if (valeur == nullptr || *valeur == '\0') return std::nullopt;
        return std::string(valeur);
    };
    if (auto choisi = variable(kVariableDossierApplication)) return fs::path(*choisi);
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto donnees = variable("XDG_DATA_HOME"); donnees && fs::path(*donnees).is_absolute()) {
        return fs::path(*donnees) / "kestrane";
    }
    if (auto maison = variable("HOME")) return fs::path(*maison) / ".local" / "share" / "kestrane";
    return std::nullopt;
}

std::optional<fs::path> dossier_application(const std::optional<std::string>& option) {
    return dossier_application(option, [](const char* nom) { return std::getenv(nom); });
}

}  // namespace kestrane::setup
