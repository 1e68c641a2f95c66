/*
 * Parses the numbers and dates found in CSV fields. lit_nombre_csv strips currency signs and group
 * separators into a plain string for std::from_chars. parties_date splits a date into three
 * integers and notes where the year stands; lit_date_csv then assigns them by the chosen OrdreDate
 * and checks the calendar.
 */
#include "setup/csv_values.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

#include "base/text_trim.h"
#include "setup/csv_fields.h"

namespace kestrane::setup {
namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Drops a currency sign at either end.
std::string_view sans_devise(std::string_view t) {
    t = base::sans_blancs(t);
    if (t.starts_with('$')) t.remove_prefix(1);
    if (t.ends_with("\xE2\x82\xAC")) t.remove_suffix(3);
    if (t.ends_with('$')) t.remove_suffix(1);
    return base::sans_blancs(t);
}

// Length of a group separator at `i` (blank, apostrophe, no-break spaces), 0 if none.
std::size_t separateur_groupe(std::string_view t, std::size_t i, char autre) {
    // `autre` is the mark that is not the decimal one, so with decimale ',' a '.' groups digits,
    // as in "1.234,5".
    if (t[i] == ' ' || t[i] == '\'' || t[i] == autre) return 1;
    if (t.substr(i).starts_with("\xC2\xA0")) return 2;
    if (t.substr(i).starts_with("\xE2\x80\xAF")) return 3;
    return 0;
}

std::optional<int> entier_court(std::string_view t) {
    // At most four digits, so the value never exceeds 9999; empty text or any non-digit gives
    // nothing.
    if (t.empty() || t.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : t) {
        if (!chiffre(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::optional<double> lit_nombre_csv(std::string_view texte, char decimale) {
    const std::string_view t = sans_devise(texte);
    const char autre = decimale == ',' ? '.' : ',';
    std::string propre;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        // A '+' is dropped because std::from_chars does not accept one.
        if (t[i] == '-') propre += '-';
        ++i;
    }
    // Whole part, grouped or not: each group after a separator has three digits.
    std::size_t chiffres = 0;
    while (i < t.size()) {
        if (chiffre(t[i])) {
            propre += t[i++];
            ++chiffres;
            continue;
        }
        const std::size_t n = separateur_groupe(t, i, autre);
        // A separator is taken only after a digit. Elsewhere the loop stops, and what follows must
        // be the decimal part, an exponent or the end.
        if (n == 0 || chiffres == 0) break;
        const std::size_t apres = i + n;
        // Each group must be exactly three digits: "1 234" gives 1234, but "12 34" and "1 2345"
        // give nothing. With decimale '.', "1,5" is refused while "1,500" reads as 1500.
        if (apres + 3 > t.size() || !chiffre(t[apres]) || !chiffre(t[apres + 1]) || !chiffre(t[apres + 2]) ||
            (apres + 3 < t.size() && chiffre(t[apres + 3]))) {
            return std::nullopt;
        }
        i = apres;
    }
    if (i < t.size() && t[i] == decimale) {
        propre += '.';
        ++i;
        while (i < t.size() && chiffre(t[i])) {
            propre += t[i++];
            ++chiffres;
        }
    }
    // Digits of both parts count, so ".5" reads as 0.5 but "-" or "." alone is refused.
    if (chiffres == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        propre += 'e';
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) propre += t[i++];
        const std::size_t avant = i;
        while (i < t.size() && chiffre(t[i])) propre += t[i++];
        if (i == avant) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    double valeur = 0.0;
    const auto [fin, erreur] = std::from_chars(propre.data(), propre.data() + propre.size(), valeur);
    // A value too large for a double, such as "1e999", makes from_chars fail and is refused.
    if (erreur != std::errc() || fin != propre.data() + propre.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

std::optional<PartiesDate> parties_date(std::string_view texte) {
    std::string_view t = base::sans_blancs(texte);
    // Everything from the first space or 'T' on is dropped, so "2003-01-15T10:00" and "15/01/2003
    // 17:30" keep only their date.
    if (const auto coupe = t.find_first_of(" T"); coupe != std::string_view::npos) t = t.substr(0, coupe);
    PartiesDate p;
    if (t.size() == 8 && std::all_of(t.begin(), t.end(), chiffre)) {
        p.forme = PartiesDate::Forme::Collee;
        p.a = *entier_court(t.substr(0, 4));
        p.b = *entier_court(t.substr(4, 2));
        p.c = *entier_court(t.substr(6, 2));
        return p;
    }
    const std::size_t s1 = t.find_first_of("/.-");
    if (s1 == std::string_view::npos) return std::nullopt;
    const char sep = t[s1];
    const std::size_t s2 = t.find(sep, s1 + 1);
    if (s2 == std::string_view::npos || t.find(sep, s2 + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view x = t.substr(0, s1), y = t.substr(s1 + 1, s2 - s1 - 1), z = t.substr(s2 + 1);
    const auto a = entier_court(x), b = entier_court(y), c = entier_court(z);
    if (!a || !b || !c || y.size() > 2) return std::nullopt;
    // One end must be a four-digit year and the other one or two digits. "2003-1-5" is AnneeDevant
    // and "15/01/2003" is AnneeDerriere, while "03/01/15" is refused.
    if (x.size() == 4 && z.size() <= 2) {
        p.forme = PartiesDate::Forme::AnneeDevant;
    } else if (z.size() == 4 && x.size() <= 2) {
        p.forme = PartiesDate::Forme::AnneeDerriere;
    } else {
        return std::nullopt;
    }
    p.a = *a;
    p.b = *b;
    p.c = *c;
    return p;
}

std::optional<std::int32_t> lit_date_csv(std::string_view texte, OrdreDate ordre) {
    const auto p = parties_date(texte);
    if (!p) return std::nullopt;
    int annee = 0, mois = 0, jour = 0;
    // The text's form must match the chosen order. Day-first and month-first share one form, so
    // "01/02/2003" is 1 February under JourMoisAnnee and 2 January under MoisJourAnnee.
    switch (ordre) {
        case OrdreDate::AnneeMoisJour:
            if (p->forme != PartiesDate::Forme::AnneeDevant) return std::nullopt;
            annee = p->a, mois = p->b, jour = p->c;
            break;
        case OrdreDate::AnneeMoisJourColle:
            if (p->forme != PartiesDate::Forme::Collee) return std::nullopt;
            annee = p->a, mois = p->b, jour = p->c;
            break;
        case OrdreDate::JourMoisAnnee:
            if (p->forme != PartiesDate::Forme::AnneeDerriere) return std::nullopt;
            jour = p->a, mois = p->b, annee = p->c;
            break;
        case OrdreDate::MoisJourAnnee:
            if (p->forme != PartiesDate::Forme::AnneeDerriere) return std::nullopt;
            mois = p->a, jour = p->b, annee = p->c;
            break;
    }
    // Four-digit years below 1000, such as "0999", are refused here.
    if (annee < 1000) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{annee}, std::chrono::month{static_cast<unsigned>(mois)},
                                           std::chrono::day{static_cast<unsigned>(jour)}};
    // year_month_day::ok checks the real calendar: 2004-02-29 passes, while 2003-02-29 and month
    // 13 do not.
    if (!date.ok()) return std::nullopt;
    // Packed as yyyymmdd: 2003, 1, 15 gives 20030115.
    return annee * 10000 + mois * 100 + jour;
}

}  // namespace kestrane::setup
