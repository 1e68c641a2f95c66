#include "ui/canvas.h"

namespace kestrane::ui {

namespace {

// About the advance of a character of an 8-point font on screen.
constexpr double kLargeurCaractere = 7;
constexpr double kHauteurLigne = 14;

// Characters of a UTF-8 text: continuation bytes do not count.
double caracteres(const std::string& texte) {
    double n = 0;
    for (const char c : texte) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

double Canvas::text_width(const std::string& text) const { return caracteres(text) * kLargeurCaractere; }

double Canvas::text_height() const { return kHauteurLigne; }

}  // namespace kestrane::ui
