#pragma once

#include <filesystem>

namespace kestrane::app {

// The process-wide settings that the window chrome reads, handed to each
// window when it is built.
struct ReglagesFenetres {
    std::filesystem::path dossier_application;
    int AvecBarreWindows = 1;
    double EchelleX = 1.25;
    double EchelleY = 1.25;
};

}  // namespace kestrane::app
