#pragma once

// What the start-up window does before it opens the home window: read the
// family's general configuration and the screen-scale file, set the
// process-wide settings and, on a first start, provision the folder tree.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <string>

#include "base/process_settings.h"

namespace kestrane::setup {

// A date as dd/mm/yyyy, day and month on two digits.
std::string date_jma(std::chrono::year_month_day date);

// Today's date from the system clock, in local time.
std::chrono::year_month_day date_systeme();

// Keys "Windows" and "Noir" of section "General" of "\GESTN\ParamGen.ini".
struct ConfigurationGenerale {
    std::int16_t AvecBarreWindows = 1;
    // "Noir" = 1: the start-up window is maximised, a black backdrop.
    bool fond_noir = false;
};

// A missing or empty file gives title bars and no backdrop; in a file that
// exists, a missing key or one that is not a number reads as 0.
ConfigurationGenerale lit_configuration_generale(const std::filesystem::path& dossier_application);

struct Echelles {
    double EchelleX = 1.25;
    double EchelleY = 1.25;
};

// The scale factors a "\resolution.txt" line may give; any other number reads as 0.
inline constexpr double kEchelleMin = 0.1;
inline constexpr double kEchelleMax = 10.0;

// "\resolution.txt": the leading number of line 1 and of line 2. A missing or
// empty file gives 1.25 and 1.25; a line that does not start with a number,
// or with one outside kEchelleMin..kEchelleMax, gives 0. A file of one line
// keeps 1.25 for the missing vertical factor, so windows never get a height of 0.
Echelles lit_echelles(const std::filesystem::path& dossier_application);
// The same reading over the start of a file that holds at least one byte.
Echelles lit_echelles_texte(std::string_view debut);

struct ResultatDemarrage {
    bool fenetre_maximisee = false;
    bool provisionnement_effectue = false;
    // Temporary files of writes cut short (a crash, a kill) removed at this start.
    std::size_t temporaires_supprimes = 0;
};

// The start-up, in this order: the general configuration, the process
// settings' starting values (scale 1.25, today's date), the scale factors of
// "\resolution.txt", then on a first start the provisioning of the delivered
// files found in the application folder or in the program's own folder
// `dossier_programme`. Each part ignores its own failure. Last, temporary
// files that writes cut short left in the application folder more than an
// hour ago are removed.
ResultatDemarrage execute_demarrage(const std::filesystem::path& dossier_application, base::ReglagesProcessus& reglages,
                                    std::chrono::year_month_day aujourdhui,
                                    const std::filesystem::path& dossier_programme = {});

}  // namespace kestrane::setup
