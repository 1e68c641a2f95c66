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

// The application folder: `option` (the --app-dir value) when given, else
// KESTRANE_APP_DIR, else the per-user data folder "$XDG_DATA_HOME/kestrane",
// "$HOME/.local/share/kestrane" when XDG_DATA_HOME is unset or not absolute.
// Empty values count as unset. nullopt when none of them is known.
std::optional<std::filesystem::path> dossier_application(const std::optional<std::string>& option,
                                                         const LectureEnvironnement& environnement);

// The same from the process's environment.
std::optional<std::filesystem::path> dossier_application(const std::optional<std::string>& option);

}  // namespace kestrane::setup
