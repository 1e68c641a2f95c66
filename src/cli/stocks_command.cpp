// kestrane-cli stocks [--market CODE] [--csv]: the stocks of the application
// folder, in French name order, with the span of their quotes and whether a
// network was trained for them; a quote file the stock list does not name is
// listed after them, without name or market.

#include <optional>
#include <string>
#include <vector>

#include "base/date_text.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/forecast_view.h"
#include "quotes/readers.h"
#include "setup/stock_list.h"

namespace kestrane::cli {

namespace {

// The CSV gets English words and the table French ones; Aucun, and any value outside the listed
// cases, fall through to "no"/"non".
std::string texte_modele(setup::EtatModele etat, bool csv) {
    switch (etat) {
        case setup::EtatModele::Entraine: return csv ? "yes" : "oui";
        case setup::EtatModele::Endommage: return csv ? "damaged" : "endommagé";
        case setup::EtatModele::Aucun: break;
    }
    return csv ? "no" : "non";
}

// yyyy-mm-dd, as the CSV export writes dates; empty without quotes.
std::string date_iso(std::int32_t amj) {
    // Zero or a negative date stands for a stock without quotes and gives an empty field.
    if (amj <= 0) return {};
    const std::string t = std::to_string(amj);
    // Eight digits are split as yyyymmdd, so 20240315 gives "2024-03-15"; any other length is
    // printed as its digits.
    return t.size() == 8 ? t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) : t;
}

std::string date_ecran(std::int32_t amj) { return amj <= 0 ? std::string() : base::DateAMJ_vers_JMA(amj); }

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string champ_csv(const std::string& texte) {
    // Embedded quotes are doubled inside the surrounding quotes: A "B", C becomes "A ""B"", C".
    if (texte.find_first_of(",\"\r\n") == std::string::npos) return texte;
    std::string sortie = "\"";
    for (char c : texte) {
        if (c == '"') sortie += '"';
        sortie += c;
    }
    return sortie + "\"";
}

std::size_t largeur(const std::string& texte) {
    std::size_t caracteres = 0;
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), that is code points, so
    // "Marché" measures 6 rather than its 7 bytes and columns line up on screen.
    for (unsigned char c : texte) caracteres += (c & 0xC0) != 0x80;
    return caracteres;
}

void imprime_csv(const std::vector<setup::ActionRecensee>& actions, std::ostream& out) {
    out << "Code,Name,Market,First,Last,Days,Model\n";
    for (const auto& a : actions) {
        // A stock whose quotes could not be read gets an empty Days field; its error goes to the
        // error stream later.
        out << champ_csv(a.code) << ',' << champ_csv(a.nom) << ',' << champ_csv(a.marche) << ','
            << date_iso(a.premiere_amj) << ',' << date_iso(a.derniere_amj) << ','
            << (a.erreur_cotations.empty() ? std::to_string(a.jours) : std::string()) << ','
            << texte_modele(a.modele, true) << '\n';
    }
}

void imprime_table(const std::vector<setup::ActionRecensee>& actions, std::ostream& out) {
    // The table's headers are French, the CSV's English.
    const std::vector<std::string> entetes = {"Code", "Nom", "Marché", "Première", "Dernière", "Jours", "Modèle"};
    std::vector<std::vector<std::string>> lignes;
    for (const auto& a : actions) {
        // A quote error shows "?" as the day count.
        lignes.push_back({a.code, a.nom, a.marche, date_ecran(a.premiere_amj), date_ecran(a.derniere_amj),
                          a.erreur_cotations.empty() ? std::to_string(a.jours) : "?", texte_modele(a.modele, false)});
    }
    // Each column starts as wide as its header and widens to its longest cell, counted in code
    // points.
    std::vector<std::size_t> largeurs;
    for (const auto& e : entetes) largeurs.push_back(largeur(e));
    for (const auto& ligne : lignes) {
        for (std::size_t c = 0; c < ligne.size(); ++c) largeurs[c] = std::max(largeurs[c], largeur(ligne[c]));
    }
    const auto imprime = [&](const std::vector<std::string>& ligne) {
        std::string texte;
        for (std::size_t c = 0; c < ligne.size(); ++c) {
            // The count of days on the right, the rest on the left.
            texte += prevision::colonne(ligne[c], largeurs[c], c == 5);
            if (c + 1 < ligne.size()) texte += "  ";
        }
        while (!texte.empty() && texte.back() == ' ') texte.pop_back();
        out << texte << '\n';
    };
    imprime(entetes);
    for (const auto& ligne : lignes) imprime(ligne);
}

}  // namespace

Command CommandeStocks() {
    Command commande;
    commande.name = "stocks";
    commande.summary = "list the stocks: code, name, market, first and last quote date, days, trained model";
    commande.usage = "[--market CODE] [--csv]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        std::optional<std::string> marche;
        bool csv = false;
        LecteurArguments lecteur;
        lecteur.add_option("--market", marche, "only the stocks of the market of that code");
        lecteur.add_flag("--csv", csv, "CSV with a header line, ISO dates");
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        const std::string prefixe = "kestrane-cli " + commande.name + ": ";
        // The market code is checked against the market list first, and the same pass gathers
        // every known code for the message.
        if (marche) {
            // An unknown code would list nothing without a word: say so.
            const auto marches = quotes::lit_marches(context.dossier_application);
            if (!marches) {
                context.err << prefixe << marches.erreur().texte << '\n';
                return kExitFailure;
            }
            std::string connus;
            bool trouve = false;
            for (const auto& m : *marches) {
                trouve = trouve || m.CodeMarche == *marche;
                // Codes are joined with commas in the order lit_marches returns them.
                connus += (connus.empty() ? "" : ", ") + m.CodeMarche;
            }
            if (!trouve) {
                context.err << prefixe << "no market of code \"" << *marche << "\" (markets: " << connus << ")\n";
                return kExitFailure;
            }
        }
        // marche is passed on as is, empty when --market was not given.
        const auto actions = setup::recense_actions(context.dossier_application, marche);
        if (!actions) {
            context.err << prefixe << actions.erreur().texte << '\n';
            return kExitFailure;
        }
        if (csv) {
            imprime_csv(*actions, context.out);
        } else {
            imprime_table(*actions, context.out);
        }
        // The listing is printed in full first. Then each stock with a quote error is named on the
        // error stream and turns the exit status to failure, while the other stocks still appear.
        int statut = kExitOk;
        for (const auto& a : *actions) {
            if (a.erreur_cotations.empty()) continue;
            context.err << prefixe << "stock " << a.code << ": " << a.erreur_cotations << '\n';
            statut = kExitFailure;
        }
        return statut;
    };
    return commande;
}

}  // namespace kestrane::cli
