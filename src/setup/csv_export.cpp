/*
 * Writes a stock's quotes as CSV text. texte_csv_cotations sorts its own copy by date, then
 * appends each row field by field with the helpers below. Numbers go through std::to_chars, which
 * gives the same output under any locale.
 */
#include "setup/csv_export.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "quotes/price_conversion.h"

namespace kestrane::setup {
namespace {

// The shortest text that reads back as the same double, whatever the locale.
void ajoute_nombre(std::string& texte, double v) {
    char tampon[32];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    texte.append(tampon, r.ptr);
}

void ajoute_entier(std::string& texte, std::int64_t v) {
    char tampon[24];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    texte.append(tampon, r.ptr);
}

// amj holds year*10000 + month*100 + day: 20240315 gives a = 2024, m = 3, j = 15 and "2024-03-15".
// The year is written as its last four digits.
void ajoute_date_iso(std::string& texte, std::int32_t amj) {
    char tampon[12];
    const int a = amj / 10000, m = amj / 100 % 100, j = amj % 100;
    tampon[0] = static_cast<char>('0' + a / 1000 % 10);
    tampon[1] = static_cast<char>('0' + a / 100 % 10);
    tampon[2] = static_cast<char>('0' + a / 10 % 10);
    tampon[3] = static_cast<char>('0' + a % 10);
    tampon[4] = '-';
    tampon[5] = static_cast<char>('0' + m / 10);
    tampon[6] = static_cast<char>('0' + m % 10);
    tampon[7] = '-';
    tampon[8] = static_cast<char>('0' + j / 10);
    tampon[9] = static_cast<char>('0' + j % 10);
    texte.append(tampon, 10);
}

}  // namespace

std::string texte_csv_cotations(std::vector<quotes::Cotation> cotations, ValeursExportees valeurs) {
    // The sort is stable, so rows sharing a date keep their given order.
    std::stable_sort(cotations.begin(), cotations.end(),
                     [](const quotes::Cotation& a, const quotes::Cotation& b) { return a.DateAMJ < b.DateAMJ; });
    std::string texte = "Date,Open,High,Low,Close,Volume,Division\n";
    // About 56 bytes are reserved per row, so the string rarely has to grow.
    texte.reserve(texte.size() + cotations.size() * 56);
    for (const auto& c : cotations) {
        ajoute_date_iso(texte, c.DateAMJ);
        // The program shows a traded day's francs in euros, to the cent.
        const bool en_euros =
            valeurs == ValeursExportees::Montrees && c.Volume != 0 && quotes::date_en_francs(c.DateAMJ);
        for (const double prix : {c.PremierCours, c.PlusHaut, c.PlusBas, c.dernierCours}) {
            texte += ',';
            ajoute_nombre(texte, en_euros ? quotes::Francs_en_euros(quotes::Fixe4::depuis(prix)).valeur() : prix);
        }
        texte += ',';
        // An unknown volume leaves an empty field between two commas, so every row still has seven
        // fields.
        if (c.Volume != quotes::kVolumeInconnu) ajoute_entier(texte, c.Volume);
        texte += ',';
        ajoute_entier(texte, c.Division);
        texte += '\n';
    }
    return texte;
}

}  // namespace kestrane::setup
