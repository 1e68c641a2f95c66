#pragma once

// Where the user's data live. The program's own folder (the executables and
// the delivered files a build or an installer leaves beside them) is never
// the default: rebuilding or reinstalling the program must not touch the
// user's quotes, selections, trained networks and settings.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kestrane::setup {

// The environment variable that names the application folder.
inline constexpr const char* kVariableDossierApplication = "KESTRANE_APP_DIR";

// Reads one environment variable; nullptr when it is not set.
using LectureEnvironnement = std::function<const char*(const char*)>;

// Why no application folder is used.
enum class RefusDossier {
    OptionVide,          // --app-dir given empty (a script's empty variable)
    VariableVide,        // KESTRANE_APP_DIR set but empty
    DossierDuProgramme,  // the folder of the executables and delivered files
    Inconnu,             // no option, no variable and no HOME
};

struct ChoixDossier {
    std::filesystem::path dossier;
    std::optional<RefusDossier> refus;
};

// The application folder: `option` (the --app-dir value) when given, else
// KESTRANE_APP_DIR, else the per-user data folder "$XDG_DATA_HOME/kestrane",
// "$HOME/.local/share/kestrane" when XDG_DATA_HOME is unset or not absolute.
// An empty --app-dir or KESTRANE_APP_DIR is refused, never taken as unset: a
// script whose variable came out empty must not work on the user's real
// data. The program's own folder `dossier_programme` is refused too (empty:
// not checked).
ChoixDossier dossier_application(const std::optional<std::string>& option, const LectureEnvironnement& environnement,
                                 const std::filesystem::path& dossier_programme);

// The same from the process's environment.
ChoixDossier dossier_application(const std::optional<std::string>& option,
                                 const std::filesystem::path& dossier_programme);

}  // namespace kestrane::setup
