/*
 * Works out how a CSV quote file is written from its text alone. detecte_format_csv splits the
 * lines and picks the delimiter from a sample. It then decides whether the first row is a header
 * and gives each column a role, from the header names or from the field count. Last, it settles
 * the date order and the decimal mark by voting over the data rows. A failing step records its
 * problem through echec and returns early with reconnu false; resume_detection turns the result
 * into one line for the user.
 */
#include "setup/csv_detection.h"

#include <algorithm>
#include <array>
#include <map>

#include "base/ascii_case.h"
#include "setup/csv_fields.h"
#include "setup/csv_values.h"

namespace kestrane::setup {
namespace {

// Only this many leading non-empty lines vote on the delimiter.
constexpr std::size_t kLignesEchantillon = 50;

// Lower case, French accents folded, punctuation as blanks, single blanks;
// a unit in parentheses dropped ("Clôture (€)" -> "cloture").
std::string nom_normalise(std::string_view nom) {
    static const std::array<std::pair<std::string_view, char>, 14> accents{{
        {"\xC3\xA9", 'e'},
        {"\xC3\xA8", 'e'},
        {"\xC3\xAA", 'e'},
        {"\xC3\x89", 'e'},
        {"\xC3\xB4", 'o'},
        {"\xC3\xBB", 'u'},
        {"\xC3\xB9", 'u'},
        {"\xC3\xA0", 'a'},
        {"\xC3\xA2", 'a'},
        {"\xC3\xA7", 'c'},
        {"\xC3\xAE", 'i'},
        {"\xC3\xAF", 'i'},
        {"\xC3\x94", 'o'},
        {"\xC3\x88", 'e'},
    }};
    std::string sortie;
    // Each step consumes either a whole entry of the table, emitting its letter, or one byte.
    // Anything other than a-z, 0-9 or '+' becomes a blank, and a blank at the start or after
    // another blank is skipped, so "Close/Last" gives "close last" and "+ Haut" gives "+ haut".
    for (std::size_t i = 0; i < nom.size();) {
        bool accent = false;
        for (const auto& [forme, lettre] : accents) {
            if (nom.substr(i).starts_with(forme)) {
                sortie += lettre;
                i += forme.size();
                accent = true;
                break;
            }
        }
        if (accent) continue;
        char c = nom[i++];
        // Everything from the first '(' on is dropped, which can leave a trailing blank that the
        // loop below trims.
        if (c == '(') break;
        c = base::minuscule_ascii(c);
        const bool lettre = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+';
        if (!lettre) c = ' ';
        if (c == ' ' && (sortie.empty() || sortie.back() == ' ')) continue;
        sortie += c;
    }
    while (!sortie.empty() && sortie.back() == ' ') sortie.pop_back();
    return sortie;
}

RoleColonne role_du_nom(std::string_view nom) {
    static const std::map<std::string, RoleColonne, std::less<>> noms{
        {"date", RoleColonne::Date},
        {"jour", RoleColonne::Date},
        {"seance", RoleColonne::Date},
        {"day", RoleColonne::Date},
        {"datetime", RoleColonne::Date},
        {"open", RoleColonne::Ouverture},
        {"opening", RoleColonne::Ouverture},
        {"ouverture", RoleColonne::Ouverture},
        {"ouv", RoleColonne::Ouverture},
        {"premier", RoleColonne::Ouverture},
        {"premier cours", RoleColonne::Ouverture},
        {"high", RoleColonne::PlusHaut},
        {"haut", RoleColonne::PlusHaut},
        {"plus haut", RoleColonne::PlusHaut},
        {"+ haut", RoleColonne::PlusHaut},
        {"max", RoleColonne::PlusHaut},
        {"low", RoleColonne::PlusBas},
        {"bas", RoleColonne::PlusBas},
        {"plus bas", RoleColonne::PlusBas},
        {"+ bas", RoleColonne::PlusBas},
        {"min", RoleColonne::PlusBas},
        {"close", RoleColonne::Cloture},
        {"closing", RoleColonne::Cloture},
        {"close last", RoleColonne::Cloture},
        {"last", RoleColonne::Cloture},
        {"price", RoleColonne::Cloture},
        {"cloture", RoleColonne::Cloture},
        {"clot", RoleColonne::Cloture},
        {"dernier", RoleColonne::Cloture},
        {"dernier cours", RoleColonne::Cloture},
        {"cours", RoleColonne::Cloture},
        {"fermeture", RoleColonne::Cloture},
        {"adj close", RoleColonne::ClotureAjustee},
        {"adjclose", RoleColonne::ClotureAjustee},
        {"adjusted close", RoleColonne::ClotureAjustee},
        {"cloture ajustee", RoleColonne::ClotureAjustee},
        {"volume", RoleColonne::Volume},
        {"volumes", RoleColonne::Volume},
        {"vol", RoleColonne::Volume},
        {"division", RoleColonne::Division},
        {"split", RoleColonne::Division},
    };
    // Names are compared once normalised, so "Adj Close", "ADJ-CLOSE" and "adj. close" all find
    // "adj close"; any name not in the table leaves the column ignored.
    const auto it = noms.find(nom_normalise(nom));
    return it == noms.end() ? RoleColonne::Ignoree : it->second;
}

std::size_t compte_champs(std::string_view ligne, char separateur) { return champs_csv(ligne, separateur).size(); }

// The delimiter that cuts the sample lines into the same number (two or more)
// of fields; tab, then ';', then ',' when several do.
std::optional<char> separateur_de(const std::vector<LigneCsv>& lignes) {
    // Callers must pass at least one line; detecte_format_csv refuses an empty file before
    // calling, so the most common count always exists.
    const std::size_t n = std::min(lignes.size(), kLignesEchantillon);
    for (char candidat : {'\t', ';', ','}) {
        std::map<std::size_t, std::size_t> comptes;
        for (std::size_t i = 0; i < n; ++i) ++comptes[compte_champs(lignes[i].texte, candidat)];
        const auto mode = std::max_element(comptes.begin(), comptes.end(),
                                           [](const auto& x, const auto& y) { return x.second < y.second; });
        // The most common field count must be at least 2 and cover at least four fifths of the
        // sample. With 50 lines, 40 must agree (40*5 = 200 >= 50*4), so a few odd lines do not
        // rule a delimiter out. Tab is tried first, then ';', then ','.
        if (mode->first >= 2 && mode->second * 5 >= n * 4) return candidat;
    }
    return std::nullopt;
}

bool est_prix(RoleColonne r) {
    return r == RoleColonne::Ouverture || r == RoleColonne::PlusHaut || r == RoleColonne::PlusBas ||
           r == RoleColonne::Cloture || r == RoleColonne::ClotureAjustee;
}

// Votes of one price field for the decimal mark: +1 point, -1 comma, 0 unknown.
int vote_decimale(std::string_view champ) {
    // When both marks appear, the last one is the decimal: "1.234,56" votes comma and "1,234.56"
    // votes point. A repeated mark separates thousands, so "1.234.567" votes comma. A single mark
    // followed by exactly three digits votes 0. "12,5" votes comma and "12.50" votes point.
    const auto point = champ.rfind('.');
    const auto virgule = champ.rfind(',');
    const bool a_point = point != std::string_view::npos, a_virgule = virgule != std::string_view::npos;
    if (a_point && a_virgule) return point > virgule ? 1 : -1;
    if (!a_point && !a_virgule) return 0;
    const char marque = a_point ? '.' : ',';
    const std::size_t position = a_point ? point : virgule;
    if (std::count(champ.begin(), champ.end(), marque) > 1) return a_point ? -1 : 1;  // groups of thousands
    std::size_t chiffres = 0;
    for (std::size_t i = position + 1; i < champ.size() && champ[i] >= '0' && champ[i] <= '9'; ++i) ++chiffres;
    if (chiffres == 3) return 0;  // 1,234 or 1.234: either
    return a_point ? 1 : -1;
}

// The order of the dates: a part above 12 tells the day from the month.
void ordre_des_dates(DetectionCsv& d, const std::vector<std::vector<std::string>>& lignes, std::size_t colonne) {
    std::size_t devant = 0, derriere = 0, collee = 0;
    bool premier_jour = false, second_jour = false;
    for (const auto& champs : lignes) {
        if (colonne >= champs.size()) continue;
        const auto p = parties_date(champs[colonne]);
        if (!p) continue;
        switch (p->forme) {
            case PartiesDate::Forme::AnneeDevant: ++devant; break;
            case PartiesDate::Forme::Collee: ++collee; break;
            case PartiesDate::Forme::AnneeDerriere:
                ++derriere;
                // Only the year-last form can show which part is the day: "25/03/2020" sets
                // premier_jour, "03/25/2020" sets second_jour.
                premier_jour = premier_jour || p->a > 12;
                second_jour = second_jour || p->b > 12;
                break;
        }
    }
    // Year-first wins ties. For year-last dates, a value above 12 found only in the second part
    // means month first, and anything else means day first. The order is flagged ambiguous only
    // when no part ever exceeded 12, as with "05/03/2020" throughout.
    if (devant >= derriere && devant >= collee) {
        d.format.ordre_date = OrdreDate::AnneeMoisJour;
    } else if (collee >= derriere) {
        d.format.ordre_date = OrdreDate::AnneeMoisJourColle;
    } else {
        d.format.ordre_date = second_jour && !premier_jour ? OrdreDate::MoisJourAnnee : OrdreDate::JourMoisAnnee;
        d.date_ambigue = !premier_jour && !second_jour;
    }
}

// Records the file line of the problem (0 for the whole file) and returns false, so callers can
// write return echec(...).
bool echec(DetectionCsv& d, std::size_t ligne, std::string texte) {
    d.reconnu = false;
    d.probleme = {ligne, std::move(texte)};
    return false;
}

// Column roles from the header's names.
bool roles_de_l_entete(DetectionCsv& d) {
    auto& roles = d.format.roles;
    // Roles are pushed in header order, so roles[i] describes column i.
    for (const auto& nom : d.entetes) {
        RoleColonne role = role_du_nom(nom);
        // A second column of the same role is not read.
        if (role != RoleColonne::Ignoree && std::count(roles.begin(), roles.end(), role)) role = RoleColonne::Ignoree;
        roles.push_back(role);
    }
    if (!colonne_du_role(d.format, RoleColonne::Date)) {
        // A date column under another name: the first one whose values are dates.
        if (!d.apercu.empty()) {
            for (std::size_t i = 0; i < roles.size() && i < d.apercu.front().size(); ++i) {
                // Only the first preview row is tested, so the fallback finds a date column only
                // when that row's field parses as a date.
                if (roles[i] == RoleColonne::Ignoree && parties_date(d.apercu.front()[i])) {
                    roles[i] = RoleColonne::Date;
                    break;
                }
            }
        }
        if (!colonne_du_role(d.format, RoleColonne::Date)) return echec(d, 0, "aucune colonne de dates");
    }
    if (!colonne_du_role(d.format, RoleColonne::Cloture)) {
        // Without a close, the adjusted close column takes its place.
        if (const auto ajustee = colonne_du_role(d.format, RoleColonne::ClotureAjustee)) {
            roles[*ajustee] = RoleColonne::Cloture;
        } else if (roles.size() == 2) {
            // A date and one price under any name.
            for (auto& r : roles) {
                if (r != RoleColonne::Date) r = RoleColonne::Cloture;
            }
        } else {
            return echec(d, 0, "aucune colonne de clôture");
        }
    }
    return true;
}

// Column roles by position, for a file without a header.
bool roles_par_position(DetectionCsv& d, std::size_t champs) {
    using R = RoleColonne;
    switch (champs) {
        // The field count of the first data row picks a fixed layout; 3 or 4 fields, or more than
        // 7, ask the user for a header.
        case 2: d.format.roles = {R::Date, R::Cloture}; break;
        case 5: d.format.roles = {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture}; break;
        case 6: d.format.roles = {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture, R::Volume}; break;
        case 7:
            d.format.roles = {R::Date, R::Ouverture, R::PlusHaut, R::PlusBas, R::Cloture, R::ClotureAjustee, R::Volume};
            break;
        default:
            return echec(d, 0,
                         "colonnes non reconnues : ajoutez une ligne d'en-tête (Date, Open, High, Low, Close, Volume)");
    }
    return true;
}

}  // namespace

DetectionCsv detecte_format_csv(std::string_view contenu) {
    DetectionCsv d;
    // Size is checked before any splitting, so an oversized file is refused without being cut into
    // lines.
    if (contenu.size() > kTailleMaxFichierCsv) {
        echec(d, 0, "fichier trop gros (plus de " + std::to_string(kTailleMaxFichierCsv / (1024 * 1024)) + " Mo)");
        return d;
    }
    const auto lignes = lignes_non_vides(contenu);
    for (const auto& l : lignes) {
        // Problem line numbers are file line numbers, blank lines included.
        if (l.texte.size() > kLongueurMaxLigneCsv) {
            echec(d, l.numero, "ligne trop longue");
            return d;
        }
    }
    if (lignes.empty()) {
        echec(d, 0, "fichier vide");
        return d;
    }
    const auto separateur = separateur_de(lignes);
    if (!separateur) {
        echec(d, 0, "séparateur non reconnu (virgule, point-virgule ou tabulation)");
        return d;
    }
    d.format.separateur = *separateur;

    std::vector<std::vector<std::string>> donnees;
    for (const auto& l : lignes) donnees.push_back(champs_csv(l.texte, *separateur));
    // A header has no date among its fields.
    d.format.entete = std::none_of(donnees.front().begin(), donnees.front().end(),
                                   [](const std::string& champ) { return parties_date(champ).has_value(); });
    // A header row is moved into entetes, so lignes_donnees, apercu and the votes below see data
    // rows only; "Date;Cours" is a header, "2020-01-02;10,5" is data.
    if (d.format.entete) {
        d.entetes = donnees.front();
        donnees.erase(donnees.begin());
    }
    d.lignes_donnees = donnees.size();
    for (std::size_t i = 0; i < donnees.size() && i < kLignesApercu; ++i) d.apercu.push_back(donnees[i]);
    if (donnees.empty()) {
        echec(d, 0, "aucune ligne de cours");
        return d;
    }
    if (d.format.entete ? !roles_de_l_entete(d) : !roles_par_position(d, donnees.front().size())) return d;

    const auto& roles = d.format.roles;
    // True, for example, for the two-column Date, Cloture layout: one price column and no volume.
    d.cloture_seule =
        std::count_if(roles.begin(), roles.end(), est_prix) == 1 && !colonne_du_role(d.format, RoleColonne::Volume);
    ordre_des_dates(d, donnees, *colonne_du_role(d.format, RoleColonne::Date));

    int points = 0, virgules = 0, indecis = 0;
    for (const auto& champs : donnees) {
        for (std::size_t i = 0; i < champs.size() && i < roles.size(); ++i) {
            if (!est_prix(roles[i])) continue;
            const int vote = vote_decimale(champs[i]);
            points += vote > 0;
            virgules += vote < 0;
            // Only undecided fields holding a mark count here, so "1,234" counts but "1234" does
            // not.
            indecis += vote == 0 && champs[i].find_first_of(".,") != std::string::npos;
        }
    }
    // The majority decides: 30 point votes against 2 comma votes give '.'.
    if (points != virgules) {
        d.format.decimale = points > virgules ? '.' : ',';
    } else {
        // Only 1,234-like prices (or none with a mark): a French file writes a decimal comma.
        d.format.decimale = *separateur == ';' && indecis > 0 ? ',' : '.';
    }
    d.reconnu = true;
    return d;
}

std::string resume_detection(const DetectionCsv& d) {
    if (!d.reconnu) return "format non reconnu : " + texte_probleme(d.probleme);
    // A tab is written as a word; any other character is shown between French quotes.
    const auto montre = [](char c) -> std::string { return c == '\t' ? "tabulation" : std::string("« ") + c + " »"; };
    std::string texte = "séparateur " + montre(d.format.separateur) + ", décimale " + montre(d.format.decimale) +
                        ", dates " + nom_ordre_date(d.format.ordre_date);
    if (d.date_ambigue) texte += " (ou mm/jj/aaaa : à choisir)";
    texte += d.format.entete ? ", colonnes " : ", sans en-tête, colonnes ";
    bool premiere = true;
    // Every column is listed in order, ignored ones included.
    for (const RoleColonne r : d.format.roles) {
        texte += (premiere ? "" : ", ") + nom_role(r);
        premiere = false;
    }
    if (d.cloture_seule) texte += " (clôtures seules)";
    texte += ", " + std::to_string(d.lignes_donnees) + " lignes";
    return texte;
}

}  // namespace kestrane::setup
