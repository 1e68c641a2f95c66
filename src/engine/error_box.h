#pragma once

#include <cstdint>
#include <string>

namespace kestrane::ui {
class MessageService;
}

namespace kestrane::engine {

// An error as the platform reports it: a number (0 = none) and its text.
struct TErreur {
    std::int32_t lNumero = 0;
    std::string sDescription;
};

// The text of the engine's error box: the message, after "Fonction : "
// and the routine on a line of their own when a routine is given; then the
// error number and description when the number is not 0; then the complement.
std::string sTexteErreur(const TErreur& erreur, const std::string& message, const std::string& routine = {},
                         const std::string& complement = {});

// Restores the normal mouse pointer, then shows that text in an error box
// titled "Perceptron" (nothing without a service).
void AfficherErreur(ui::MessageService* service, const TErreur& erreur, const std::string& message,
                    const std::string& routine = {}, const std::string& complement = {});

}  // namespace kestrane::engine
