#pragma once

#include <QCursor>
#include <QImage>
#include <filesystem>
#include <optional>

namespace kestrane::app {

// Loads a picture whatever its extension: the format is recognised from the
// content (the program's ".cd" and ".bc" files are ordinary pictures). A
// missing or unreadable file gives a null image.
QImage charge_image(const std::filesystem::path& fichier);

// Loads a cursor file as a mouse pointer, with the hot spot it records.
std::optional<QCursor> charge_curseur(const std::filesystem::path& fichier);

}  // namespace kestrane::app
