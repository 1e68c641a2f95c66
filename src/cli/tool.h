#pragma once

// kestrane-cli [--app-dir DIR] COMMAND [ARGUMENTS...]
// kestrane-cli COMMAND --help, kestrane-cli --help, kestrane-cli --version
//
// The application folder is --app-dir, else KESTRANE_APP_DIR, else the
// per-user data folder (see setup/app_folder.h).

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace kestrane::cli {

// The folder of the running executable, where the distribution build puts
// the delivered files.
std::filesystem::path dossier_executable(const char* argv0);

// Reads the tool's own options, then runs the command of the table that
// follows them with the arguments after its name; no failure escapes it.
// Returns the exit status.
int lance_outil(const std::vector<std::string>& args, const std::filesystem::path& dossier_programme, std::ostream& out,
                std::ostream& err, std::istream& in);

}  // namespace kestrane::cli
