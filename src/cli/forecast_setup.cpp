/*
 * Fills the process settings and a forecasting window model before a command runs the network. The
 * option texts are checked first, then prepare_reglages writes today's date, the display record's
 * period and the chosen currency's rate into the process-wide settings. prepare_fiche comes last:
 * it reads those settings back as the default period and puts the options into the window's boxes
 * as a user would type them. The stock is chosen and affiche_parametre is called only after every
 * option is in place.
 */
#include "cli/forecast_setup.h"

#include "cli/command_options.h"
#include "cli/forecast_view.h"
#include "forecast/parameter_file.h"
#include "quotes/readers.h"
#include "setup/display_parameters.h"
#include "setup/startup_configuration.h"
#include "base/number_text.h"
#include "base/process_settings.h"

namespace kestrane::cli {

const std::vector<std::string>& options_reseau() {
    // Built once as a function-local static, so the returned reference stays valid for the whole
    // run.
    static const std::vector<std::string> noms = {"from", "to", "hidden", "rate", "tolerance", "inputs", "currency"};
    return noms;
}

std::string verifie_options_reseau(const OptionsCommande& options) {
    const auto& v = options.valeurs;
    // The text must be plain digits from 1 to 32767: "0", "-3" and "40000" fail, and so does any
    // text longer than nine digits.
    if (v.count("hidden") && !prevision::entier_dans(v.at("hidden"), 1, 32767)) {
        return "--hidden needs a whole number from 1 to 32767";
    }
    // The same range and digit rule as --hidden. This check bounds only the text, not how many
    // inputs the window then uses.
    if (v.count("inputs") && !prevision::entier_dans(v.at("inputs"), 1, 32767)) {
        return "--inputs needs a whole number from 1 (at most 10 are used)";
    }
    // Both accept digits with at most one point: "0.5", "5." and ".5" pass, while "-1", "1,5" and
    // "." fail.
    for (const char* nom : {"rate", "tolerance"}) {
        if (v.count(nom) && !prevision::nombre_positif(v.at(nom))) {
            return "--" + std::string(nom) + " needs a number (\".\" as decimal point)";
        }
    }
    return {};
}

bool prepare_reglages(const OptionsCommande& options, CommandContext& context, const Command& commande, int& sortie) {
    // These settings are shared by the whole process, and prepare_fiche reads DateDebut and
    // DateDuJour back from them.
    base::ReglagesProcessus& reglages = base::reglages_processus();
    const auto aujourdhui = setup::date_systeme();
    reglages.DateDuJour = setup::date_jma(aujourdhui);
    // The display record gives the start of the period: a record that cannot
    // be read is reported, not taken for a period without quotes.
    const auto enregistrement = quotes::lit_parametres_affichage(context.dossier_application);
    // A read that succeeds but holds no record leaves the settings' period as it was.
    if (enregistrement && enregistrement.valeur()) {
        setup::applique_parametres_affichage(*enregistrement.valeur(), reglages, aujourdhui);
    } else if (!enregistrement && enregistrement.erreur().nature != quotes::ErreurBase::Nature::FichierAbsent &&
               !options.valeurs.count("from")) {
        context.err << "kestrane-cli " << commande.name << ": " << enregistrement.erreur().texte
                    << " (or give the period with --from)\n";
        sortie = kExitFailure;
        return false;
    }
    const auto monnaie_choisie = options.valeurs.find("currency");
    // Without --currency, the settings' rate is left untouched.
    if (monnaie_choisie == options.valeurs.end()) return true;
    auto monnaie = quotes::lit_monnaie(context.dossier_application, monnaie_choisie->second);
    // A failed read is reported as it is. A successful read that finds no such currency is a usage
    // error instead.
    if (!monnaie) {
        context.err << monnaie.erreur().texte << '\n';
        sortie = kExitFailure;
        return false;
    }
    if (!monnaie.valeur()) {
        sortie = usage_error(context, commande, "unknown currency \"" + monnaie_choisie->second + "\"");
        return false;
    }
    reglages.TauxMonnaie = monnaie.valeur()->Cours;
    return true;
}

void prepare_fiche(forecast::Fiche_IA& fiche, const OptionsCommande& options, const std::string& code) {
    const auto& v = options.valeurs;
    const base::ReglagesProcessus& reglages = base::reglages_processus();
    // Each of --from and --to wins over the settings. Without them the window gets the record's
    // start date and today's date.
    fiche.txtdate1.set_texte(v.count("from") ? v.at("from") : reglages.DateDebut);
    fiche.txtDate2.set_texte(v.count("to") ? v.at("to") : reglages.DateDuJour);
    if (v.count("hidden")) fiche.txtNbrNeurones.set_texte(v.at("hidden"));
    if (v.count("rate")) fiche.txtTauxresultatMin.set_texte(v.at("rate"));
    if (v.count("tolerance")) fiche.txtToleranceErr.set_texte(v.at("tolerance"));
    if (v.count("inputs")) {
        fiche.txtNbrNeuronesEntree.set_texte(v.at("inputs"));
        // The lost-focus handler runs as it would when the user leaves the box, so the window acts
        // on the new input count.
        fiche.txtNbrNeuronesEntree_LostFocus();
    }
    // Only "1", "5", "15" and "30" click a horizon. Any other value clicks none and leaves the
    // window's own choice.
    if (const auto h = v.find("horizon"); h != v.end()) {
        const std::string& j = h->second;
        if (j == "1") fiche.clic_horizon(forecast::OptionHorizon::J1);
        if (j == "5") fiche.clic_horizon(forecast::OptionHorizon::J5);
        if (j == "15") fiche.clic_horizon(forecast::OptionHorizon::J15);
        if (j == "30") fiche.clic_horizon(forecast::OptionHorizon::J30);
    }
    // The stock is chosen after the options, and affiche_parametre runs last on the filled window.
    prevision::choisit_action(fiche, code);
    forecast::affiche_parametre(fiche);
}

}  // namespace kestrane::cli
