#include "app/app_path.h"

#include <vector>

#include "base/case_blind_path.h"
#include "quotes/app_paths.h"

namespace kestrane::app {

std::filesystem::path chemin_application(const std::filesystem::path& dossier, std::string_view relatif) {
    std::vector<std::string_view> parties = base::parties_chemin(relatif);
    // "." and ".." are dropped so a path never leaves the application folder.
    std::erase_if(parties, [](std::string_view partie) { return partie == "." || partie == ".."; });
    return base::chemin_sans_casse(dossier, parties);
}

}  // namespace kestrane::app
