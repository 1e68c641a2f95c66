#pragma once

#include <functional>

namespace kestrane::app {

// Ends the whole program at once, without questions and without saving: the
// close box of every window and the quit images of the home window do this.
void Terminer_programme();

// Replaces what ending the program does (tests record it instead); an empty
// function restores the real end. Returns the previous one.
std::function<void()> remplace_fin_programme(std::function<void()> fin);

}  // namespace kestrane::app
