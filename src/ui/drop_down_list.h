#pragma once

#include <string>
#include <vector>

namespace kestrane::ui {

// A drop-down list or combo box of a window model: its items and the text it shows.
struct ListeDeroulante {
    std::vector<std::string> elements;
    std::string texte;
};

}  // namespace kestrane::ui
