/*
 * Picks the user's data folder from, in order, the --app-dir option, KESTRANE_APP_DIR, an absolute
 * XDG_DATA_HOME, then HOME. Variables are read through the given function, so the choice can be
 * tried without the real environment. Whatever is chosen is then compared with the program's
 * folder, and any refusal leaves the path empty.
 */
#include "setup/app_folder.h"

#include <cstdlib>
#include <system_error>

namespace kestrane::setup {

namespace fs = std::filesystem;

namespace {

// Both names lead to the same folder (a link, "..", a trailing "/").
bool meme_dossier(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // equivalent only succeeds when both paths exist. Otherwise both absolute paths are made
    // weakly canonical, so "/a/x/../b" and "/a/b" compare equal even before the folder is made.
    if (fs::equivalent(a, b, ec) && !ec) return true;
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

}  // namespace

ChoixDossier dossier_application(const std::optional<std::string>& option, const LectureEnvironnement& environnement,
                                 const fs::path& dossier_programme) {
    ChoixDossier choix;
    const auto variable = [&](const char* nom) -> std::optional<std::string> {
        const char* valeur = environnement(nom);
        if (valeur == nullptr) return std::nullopt;
        return std::string(valeur);
    };
    // An empty XDG_DATA_HOME or HOME counts as unset and falls through to the next choice, unlike
    // an empty option or KESTRANE_APP_DIR, which is refused.
    const auto non_vide = [&](const char* nom) {
        auto valeur = variable(nom);
        return valeur && !valeur->empty() ? valeur : std::nullopt;
    };
    if (option) {
        if (option->empty())
            choix.refus = RefusDossier::OptionVide;
        else
            choix.dossier = *option;
    } else if (auto choisi = variable(kVariableDossierApplication)) {
        if (choisi->empty())
            choix.refus = RefusDossier::VariableVide;
        else
            choix.dossier = *choisi;
    } else if (auto donnees = non_vide("XDG_DATA_HOME"); donnees && fs::path(*donnees).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        choix.dossier = fs::path(*donnees) / "kestrane";
    } else if (auto maison = non_vide("HOME")) {
        choix.dossier = fs::path(*maison) / ".local" / "share" / "kestrane";
    } else {
        choix.refus = RefusDossier::Inconnu;
    }
    // Provisioning would move the delivered files out of the program's folder.
    if (!choix.refus && !dossier_programme.empty() && meme_dossier(choix.dossier, dossier_programme)) {
        choix.refus = RefusDossier::DossierDuProgramme;
    }
    // Clearing the path means a refused choice never carries a folder.
    if (choix.refus) choix.dossier.clear();
    return choix;
}

ChoixDossier dossier_application(const std::optional<std::string>& option, const fs::path& dossier_programme) {
    return dossier_application(
        option, [](const char* nom) { return std::getenv(nom); }, dossier_programme);
}

}  // namespace kestrane::setup
