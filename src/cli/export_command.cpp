// kestrane-cli export --stock CODE [--format csv|txt] [--values shown|stored]
// [--out FILE]: a stock's quotes as CSV (prices as the program shows them, or
// as stored) or as the seven-line quote text (as stored, the archive form),
// on the output or into a file.

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "quotes/app_paths.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "setup/csv_export.h"
#include "setup/quote_text_file.h"
#include "base/atomic_write.h"

namespace kestrane::cli {

// Builds the export command. Checks run in order: the parser checks its options, then the stock
// code is checked, then the presence of its quote file. Only after these are all the quotes read
// and converted.
Command CommandeExport() {
    Command commande;
    commande.name = "export";
    commande.summary = "write a stock's quotes as CSV (Date,Open,High,Low,Close,Volume,Division) or as quote text";
    commande.usage = "--stock CODE [--format csv|txt] [--values shown|stored] [--out FILE]";
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        std::string action, format = "csv", valeurs = "shown", sortie;
        LecteurArguments lecteur;
        lecteur.add_option("--stock", action)->required();
        // IsMember refuses any other value while parsing, so format and valeurs below are always
        // one of the two listed names.
        lecteur.add_option("--format", format)->check(CLI::IsMember({"csv", "txt"}));
        lecteur
            .add_option("--values", valeurs,
                        "csv prices as the program shows them (default; francs before 1999 in euros) or as stored")
            ->check(CLI::IsMember({"shown", "stored"}));
        lecteur.add_option("--out", sortie);
        if (const auto statut = lecteur.lit(commande, args, context)) return *statut;
        // The code is checked before it is used to build the quote file's path.
        if (!quotes::code_action_valide(action)) {
            return usage_error(context, commande,
                               "\"" + action + "\" is not a stock code (letters, digits, - and _ only)");
        }
        const std::string prefixe = "kestrane-cli " + commande.name + ": ";
        // A missing quote file gets its own message before any read is tried.
        if (!quotes::Fichier_present(*quotes::chemin_cotations(context.dossier_application, action))) {
            context.err << prefixe << "no quotes for stock " << action << '\n';
            return kExitFailure;
        }
        const auto cotations = quotes::lit_toutes_cotations(context.dossier_application, action);
        if (!cotations) {
            context.err << prefixe << cotations.erreur().texte << '\n';
            return kExitFailure;
        }
        // The txt form ignores --values and always writes the stored values. Only CSV chooses
        // between shown and stored prices.
        const std::string texte =
            format == "txt"
                ? setup::texte_cotations(*cotations)
                : setup::texte_csv_cotations(*cotations, valeurs == "stored" ? setup::ValeursExportees::Stockees
                                                                             : setup::ValeursExportees::Montrees);
        // Without --out, the output holds the exported text alone, with no summary line.
        if (sortie.empty()) {
            context.out << texte;
            return kExitOk;
        }
        if (!base::remplace_fichier(sortie, texte)) {
            context.err << prefixe << "cannot write " << sortie << ": " << std::strerror(errno) << '\n';
            return kExitFailure;
        }
        // After a file write, a count line follows, for example "export: 250 days written to
        // q.csv".
        context.out << "export: " << cotations->size() << " days written to " << sortie << '\n';
        return kExitOk;
    };
    return commande;
}

}  // namespace kestrane::cli
