/*
 * Helpers for the commands that drive the forecasting window without a screen: digit checks for
 * numeric options, choosing a stock by writing its code into three controls, padding columns by
 * character count, printing the forecasts tab and building the window's context. imprime_vue reads
 * a window that has already run. It takes the grid, the CoursPrevision boxes, the two trend images
 * and the range view computed from the window, and prints them in that order.
 */
#include "cli/forecast_view.h"

#include <algorithm>

#include "forecast/forecasts_view.h"
#include "forecast/range_view.h"
#include "base/text_trim.h"
#include "base/number_text.h"

namespace kestrane::cli::prevision {

bool entier_dans(const std::string& texte, long min, long max) {
    // Nine digits at most keep the value below one billion, which fits even a 32-bit long, so the
    // conversion cannot overflow. Signs, blanks and the empty text all fail.
    if (texte.empty() || texte.size() > 9) return false;
    if (!std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const long v = base::valeur_entiere(texte);
    return v >= min && v <= max;
}

// There is no sign character, so the number is never negative. "1.5", "12." and ".5" pass, while
// "1.2.3", "." and "" fail.
bool nombre_positif(const std::string& texte) {
    if (texte.empty()) return false;
    std::size_t points = 0;
    for (char c : texte) {
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return points <= 1 && texte != ".";
}

void choisit_action(forecast::Fiche_IA& fiche, const std::string& code) {
    // The same code goes into the code box, the chart's code box and the code label.
    fiche.txtCodeSicovam.set_texte(code);
    fiche.txtCodeSicovamGraph.set_texte(code);
    fiche.lblCodeSico.set_texte(code);
}

std::string colonne(const std::string& texte, std::size_t largeur, bool a_droite) {
    // Widths count characters, not the bytes of accented letters.
    std::size_t caracteres = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "Prévisions" is
    // 11 bytes but 10 characters, so a width of 12 adds 2 blanks. A longer text is never cut; it
    // simply gets no blanks.
    for (unsigned char c : texte) caracteres += (c & 0xC0) != 0x80;
    const std::string blancs(largeur > caracteres ? largeur - caracteres : 0, ' ');
    return a_droite ? blancs + texte : texte + blancs;
}

void imprime_vue(const forecast::Fiche_IA& fiche, std::ostream& out) {
    // The first five widths are the grid's columns and the last two are the range's low and high.
    static constexpr std::size_t kLargeurs[] = {10, 10, 8, 11, 8, 10, 10};
    static constexpr const char* kEntetesFourchette[] = {"Basse", "Haute"};
    const forecast::VueFourchette fourchette = forecast::vue_fourchette(fiche);
    // The range's two columns only where a kept range serves the forecasts.
    const std::size_t colonnes = fourchette.disponible() ? 7 : 5;
    std::string entete;
    for (std::size_t c = 0; c < colonnes; ++c) {
        // Column 0 is aligned to the left and the others to the right, with two blanks between
        // columns and none after the last.
        const char* titre = c < 5 ? forecast::kEntetesGrid1[c] : kEntetesFourchette[c - 5];
        entete += colonne(titre, kLargeurs[c], c > 0) + (c + 1 < colonnes ? "  " : "");
    }
    out << entete << '\n';
    for (std::size_t r = 0; r < fiche.Grid1().size(); ++r) {
        const auto& rangee = fiche.Grid1()[r];
        std::string ligne;
        for (std::size_t c = 0; c < colonnes; ++c) {
            // When seven columns are printed, fourchette.grille is indexed by the grid's row, so
            // it must have at least as many rows as Grid1.
            const std::string& cellule = c < 5 ? rangee[c] : fourchette.grille[r][c - 5];
            ligne += colonne(cellule, kLargeurs[c], c > 0) + (c + 1 < colonnes ? "  " : "");
        }
        // Trailing blanks are cut. On an all-blank line find_last_not_of gives npos, npos + 1
        // wraps to 0, and the whole line is erased.
        ligne.erase(ligne.find_last_not_of(' ') + 1);
        out << ligne << '\n';
    }
    out << '\n' << "Prévisions à n jours\n";
    // Box 8 holds the last price, and boxes 0 to 7 hold a pair per horizon.
    out << colonne("Dernier cour", 16, false) << fiche.CoursPrevision[8].texte() << '\n';
    const char* libelles[] = {"Sur 1 jour :", "Sur 5 jours :", "Sur 15 jours :", "Sur 30 jours :"};
    for (std::size_t h = 0; h < 4; ++h) {
        // Horizon h reads boxes 2h and 2h+1: the 15-day line (h = 2) shows boxes 4 and 5.
        std::string ligne = colonne(libelles[h], 16, false) + colonne(fiche.CoursPrevision[2 * h].texte(), 10, false) +
                            "  " + fiche.CoursPrevision[2 * h + 1].texte();
        const auto& bornes = fourchette.resume[h];
        // The range is added only when its low bound has text, and the line is padded to 40
        // characters first.
        if (!bornes[0].empty()) ligne = colonne(ligne, 40, false) + "fourchette " + bornes[0] + " à " + bornes[1];
        out << ligne << '\n';
    }
    // A hidden image means no trend. A visible one is a rise when its text contains "haut" and a
    // fall otherwise.
    auto tendance = [](const forecast::Controle& image) -> std::string {
        if (!image.visible()) return "Aucune";
        return image.texte().find("haut") != std::string::npos ? "hausse" : "baisse";
    };
    out << '\n' << "Tendances\n";
    out << colonne("Tendance :", 16, false) << tendance(fiche.ImVariation2) << " (5 jours)\n";
    out << colonne("Tendance :", 16, false) << tendance(fiche.ImVariation3) << " (15 jours)\n";
    if (fourchette.disponible()) {
        out << '\n' << fourchette.phrase << '\n';
    } else if (fourchette.a_tester) {
        const std::string code(base::sans_blancs(fiche.txtCodeSicovam.texte()));
        out << '\n'
            << forecast::ligne_sans_fourchette(code,
                                               forecast::defaut_fourchettes(fiche.contexte().dossier_application, code))
            << '\n';
    }
}

forecast::ContexteFiche contexte_fiche(CommandContext& context, ui::MessageService& messages, ui::EventPump& pompe) {
    // The context stores only pointers to the message service and the pump, so both must outlive
    // any window that uses it.
    forecast::ContexteFiche contexte;
    contexte.dossier_application = context.dossier_application;
    contexte.messages = &messages;
    contexte.pompe = &pompe;
    return contexte;
}

}  // namespace kestrane::cli::prevision
