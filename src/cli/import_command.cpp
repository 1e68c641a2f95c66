// kestrane-cli import FILE --stock CODE [--name NAME] [--market CODE] [--replace]
// [--date-order dmy|mdy] [--before-1999 euros|francs]: a CSV quote file into a
// stock. Nothing is written unless the whole file reads well; Ctrl-C leaves
// the stock as it was.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/interruption.h"
#include "quotes/readers.h"
#include "setup/csv_detection.h"
#include "setup/csv_import.h"

namespace kestrane::cli {
namespace {

// Enough to mend a file; the rest would scroll away.
constexpr std::size_t kProblemesMontres = 20;

// avant_1999 starts as "euros", the same default the --before-1999 help text states.
struct OptionsImport {
    std::string fichier;
    std::string action;
    std::string nom;
    std::string marche;
    std::string ordre_dates;
    std::string avant_1999 = "euros";
    bool remplace = false;
};

// The first market of "\gestn\typeM.cgd", for a new stock given none.
std::string premier_marche(const std::filesystem::path& dossier_application) {
    // The result is empty when the market list cannot be read or is empty, and verifie_destination
    // then judges that empty market.
    const auto marches = quotes::lit_marches(dossier_application);
    return marches && !marches->empty() ? marches->front().CodeMarche : std::string();
}

int importe(const Command& commande, const OptionsImport& o, CommandContext& context) {
    const std::string prefixe = "kestrane-cli " + commande.name + ": ";
    std::string contenu, raison;
    if (!setup::lit_fichier_csv(o.fichier, contenu, raison)) {
        context.err << prefixe << raison << '\n';
        return kExitFailure;
    }
    setup::DetectionCsv detection = setup::detecte_format_csv(contenu);
    if (!detection.reconnu) {
        context.err << prefixe << o.fichier << ": " << setup::texte_probleme(detection.probleme) << '\n';
        return kExitFailure;
    }
    // --date-order replaces the detected order; without it the detection stands.
    if (o.ordre_dates == "mdy") detection.format.ordre_date = setup::OrdreDate::MoisJourAnnee;
    if (o.ordre_dates == "dmy") detection.format.ordre_date = setup::OrdreDate::JourMoisAnnee;
    context.out << "detected: " << setup::resume_detection(detection) << '\n';
    // The note appears only when detection found the dates ambiguous and the user chose no order.
    if (detection.date_ambigue && o.ordre_dates.empty()) {
        context.out << "dates read as dd/mm/yyyy (--date-order mdy reads them as mm/dd/yyyy)\n";
    }

    setup::DestinationImport destination;
    destination.code = o.action;
    // Merging is the default and --replace selects replacement.
    destination.mode = o.remplace ? setup::ModeImport::Remplacement : setup::ModeImport::Fusion;
    // If the destination is refused as given and --name is present, it is retried as a new stock,
    // even when --replace was given. Without --name, the first refusal is what gets reported
    // below.
    if (!setup::verifie_destination(context.dossier_application, destination).empty() && !o.nom.empty()) {
        destination.mode = setup::ModeImport::NouvelleAction;
        destination.nom = o.nom;
        destination.marche = o.marche.empty() ? premier_marche(context.dossier_application) : o.marche;
    }
    // This second check sees the destination either unchanged or turned into a new stock. Any
    // refusal stops the command before the file's quotes are read.
    if (const std::string refus = setup::verifie_destination(context.dossier_application, destination);
        !refus.empty()) {
        context.err << prefixe << refus << '\n';
        return kExitFailure;
    }

    // The whole file is read and checked before anything is written, so one bad row leaves the
    // stock untouched.
    const setup::LectureCsv lecture = setup::lit_cotations_csv(contenu, detection.format);
    if (!lecture.ok()) {
        // At most 20 problems are listed. With 25 problems, 20 lines print, then "5 more
        // problems", then "25 problems in all". The extra count comes from nombre_problemes, not
        // from the list's size.
        for (std::size_t i = 0; i < lecture.problemes.size() && i < kProblemesMontres; ++i) {
            context.err << prefixe << o.fichier << ": " << setup::texte_probleme(lecture.problemes[i]) << '\n';
        }
        if (lecture.nombre_problemes > kProblemesMontres) {
            context.err << prefixe << (lecture.nombre_problemes - kProblemesMontres) << " more problems\n";
        }
        context.err << prefixe << lecture.nombre_problemes << (lecture.nombre_problemes == 1 ? " problem" : " problems")
                    << " in all, nothing written\n";
        return kExitFailure;
    }
    // Any value other than "francs" leaves the prices in euros. The argument reader only admits
    // "euros" and "francs".
    destination.prix_en_francs = o.avant_1999 == "francs";
    std::optional<setup::ApercuFusion> apercu;
    // The preview is only for a merge, and it is computed before writing, so its counts compare
    // against the stock as it was.
    if (destination.mode == setup::ModeImport::Fusion) {
        apercu = setup::apercu_import(context.dossier_application, destination, lecture.cotations, lecture.donnes);
    }
    // The Ctrl-C handler covers the write only. The progress callback returns false after a
    // Ctrl-C, which asks the import to cancel.
    const InterruptionDemandee interruption;
    const setup::BilanImport bilan =
        setup::importe_cotations(context.dossier_application, destination, lecture.cotations, lecture.donnes,
                                 [&](std::size_t, std::size_t) { return !interruption.demandee(); });
    // A cancelled import is checked before a failed one, so an interruption gets its own message.
    if (bilan.annule) {
        context.err << prefixe << "interrupted, stock " << destination.code << " left as it was\n";
        return kExitFailure;
    }
    if (!bilan.ok) {
        context.err << prefixe << bilan.message_1 << ": " << bilan.message_2 << '\n';
        return kExitFailure;
    }
    if (destination.mode == setup::ModeImport::NouvelleAction) {
        context.out << "new stock " << destination.code << " \"" << destination.nom << "\" on market "
                    << destination.marche << '\n';
    }
    if (apercu) {
        context.out << "merged into " << destination.code << ": " << apercu->nouveaux << " new days, "
                    << apercu->modifies << " changed, " << apercu->inchanges << " unchanged\n";
    }
    context.out << "written: " << bilan.jours_ecrits << " days (" << bilan.jours_total << " in the stock)\n";
    return kExitOk;
}

}  // namespace

// The command's name, help and argument reading. The import itself is left to importe.
Command CommandeImport() {
    Command commande;
    commande.name = "import";
    commande.summary = "import a CSV quote file into a stock (merged, or --replace; a new stock needs --name)";
    commande.usage =
        "FILE --stock CODE [--name NAME] [--market CODE] [--replace] [--date-order dmy|mdy] [--before-1999 "
        "euros|francs]";
    // The lambda copies commande before run is assigned, and it uses that copy's name and usage in
    // its messages.
    commande.run = [commande](const std::vector<std::string>& args, CommandContext& context) {
        OptionsImport o;
        LecteurArguments lecteur;
        lecteur.add_option("FILE", o.fichier)->required();
        lecteur.add_option("--stock", o.action)->required();
        lecteur.add_option("--name", o.nom);
        lecteur.add_option("--market", o.marche);
        lecteur.add_flag("--replace", o.remplace);
        lecteur.add_option("--date-order", o.ordre_dates)->check(CLI::IsMember({"dmy", "mdy"}));
        lecteur
            .add_option("--before-1999", o.avant_1999,
                        "currency of the file's prices dated before 1999 (default euros)")
            ->check(CLI::IsMember({"euros", "francs"}));
        // A status here means the reading of the arguments has ended the command.
        if (const auto sortie = lecteur.lit(commande, args, context)) return *sortie;
        return importe(commande, o, context);
    };
    return commande;
}

}  // namespace kestrane::cli
