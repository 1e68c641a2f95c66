/*
 * Builds and maintains a stock's learning data. The build checks the code and the period in
 * txtdate1/txtDate2. It reads the quotes newest first and turns them into split-adjusted 1-based
 * series in fiche.series(). It writes the rounded closes to the learning file and their dates to
 * the dates file, oldest first, with an optional scrambled diffusion copy. The other functions
 * handle the learning file around a forecast. Purge cuts it back to the n real closes recorded in
 * the parameter file, the append adds one forecast, and others count its lines or restore the
 * controls from the parameter file.
 */
#include "forecast/learning_data_builder.h"

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/text_trim.h"
#include "engine/system_error_text.h"
#include "forecast/text_lines.h"
#include "base/atomic_write.h"
#include "forecast/data_key.h"
#include "forecast/scrambler.h"
#include "forecast/stock_files.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "quotes/price_conversion.h"
#include "base/rounding.h"
#include "base/process_settings.h"

namespace kestrane::forecast {

namespace {

// Half of this limit goes to closes and half to dates.
constexpr std::size_t kLignesDiffusionMax = 800;

void message(Fiche_IA& fiche, const std::string& ligne1, const std::string& ligne2) {
    if (auto* messages = fiche.contexte().messages) messages->affiche_message(ligne1, ligne2);
}

// "Impossible d'écrire le fichier X : <the system's reason>", errno read at once.
std::string ecriture_impossible(const std::filesystem::path& fichier) {
    // errno is copied before any other call, so it still holds the cause of the failed write.
    const int cause = errno;
    return "Impossible d'écrire le fichier " + fichier.string() + " : " + engine::description_erreur_systeme(cause);
}

void erreur_fichier(Fiche_IA& fiche, const std::string& texte, const std::string& fonction) {
    if (auto* messages = fiche.contexte().messages) {
        messages->affiche_boite_message(texte, "Fonction : " + fonction, ui::IconeBoite::Erreur);
    }
}

std::optional<FichiersAction> fichiers_de(const Fiche_IA& fiche) { return fiche.fichiers(); }

// Positions 1..n of a series, each as number text, one per line.
std::string texte_serie(const std::vector<double>& serie, std::size_t n, bool arrondir) {
    // The series must hold at least n + 1 elements, since index 0 is skipped; each value ends with
    // CRLF.
    std::string texte;
    for (std::size_t i = 1; i <= n; ++i) {
        texte += base::texte_nombre(arrondir ? base::Arrondi_deux_decimales(serie[i]) : serie[i]);
        texte += "\r\n";
    }
    return texte;
}

// Loads the learning file into Serie_dernier(1..M); returns M, or nothing
// when the file is there but could not be read whole (it must then not be
// rewritten from what was read).
std::optional<std::size_t> charge_apprentissage(Fiche_IA& fiche, const std::filesystem::path& fichier) {
    // Index 0 is unused; an empty but readable file gives M = 0.
    const auto lignes = lit_lignes_existantes(fichier, fiche.contexte().messages);
    if (!lignes) return std::nullopt;
    auto& dernier = fiche.series().Serie_dernier;
    dernier.assign(lignes->size() + 1, 0.0);
    for (std::size_t i = 0; i < lignes->size(); ++i) dernier[i + 1] = base::valeur_nombre((*lignes)[i]);
    return lignes->size();
}

// The first two characters of a day/month/year date.
long jour_de(const std::string& date) { return base::valeur_entiere(date.substr(0, 2)); }

long amj_de(const std::string& date) { return base::valeur_entiere(base::DateJMA_vers_AMJ(date)); }

void refuse_date(Fiche_IA& fiche, Controle& boite, ControleFiche champ) {
    // The refused box is emptied and the cursor put back in it.
    fiche.vide_boite_date(boite);
    fiche.donne_focus(champ);
}

// The period checks of a build, with their messages.
bool periode_valide(Fiche_IA& fiche) {
    const std::string debut = std::string(base::sans_blancs(fiche.txtdate1.texte()));
    const std::string fin = std::string(base::sans_blancs(fiche.txtDate2.texte()));
    if (debut.size() != 10 || fin.size() != 10) {
        message(fiche, "Format de date", "incorrect");
        return false;
    }
    // The order check runs only when both day parts are non-zero, and refuses equal dates too
    // (difference 0). It comes before the validity checks, so an invalid date can still draw the
    // order message.
    if (jour_de(debut) != 0 && jour_de(fin) != 0 && amj_de(fin) - amj_de(debut) <= 0) {
        message(fiche, "Attention date de fin ", "inférieur à date de début");
        refuse_date(fiche, fiche.txtdate1, ControleFiche::txtdate1);
        return false;
    }
    if (!base::Date_valide(debut)) {
        message(fiche, "La date n'est pas correct", "");
        refuse_date(fiche, fiche.txtdate1, ControleFiche::txtdate1);
        return false;
    }
    if (!base::Date_valide(fin)) {
        message(fiche, "La date n'est pas correct", "");
        refuse_date(fiche, fiche.txtDate2, ControleFiche::txtDate2);
        return false;
    }
    return true;
}

bool ecrit_copie_diffusion(const FichiersAction& fichiers) {
    return base::remplace_fichier(fichiers.diffusion,
                                  copie_diffusion(lit_lignes(fichiers.apprentissage), lit_lignes(fichiers.dates)));
}

}  // namespace

std::string copie_diffusion(const std::vector<std::string>& apprentissage, const std::vector<std::string>& dates) {
    // Example: 1000 closes and 1000 dates keep the last 400 of each; 150 lines in each keep all
    // 150.
    const std::size_t garde = std::min(kLignesDiffusionMax / 2, std::min(apprentissage.size(), dates.size()));
    std::vector<std::string> lignes;
    // Each file's newest lines are kept, all the closes first and then all the dates.
    for (std::size_t i = apprentissage.size() - garde; i < apprentissage.size(); ++i)
        lignes.push_back(std::string(base::sans_blancs(apprentissage[i])));
    for (std::size_t i = dates.size() - garde; i < dates.size(); ++i)
        lignes.push_back(std::string(base::sans_blancs(dates[i])));
    // The plain text never reaches the disk: it is scrambled in memory.
    return crypte_octets(joint_lignes_crlf(lignes), kCleDonnees);
}

void remplit_series_jours(std::span<const quotes::Cotation> du_plus_recent, SeriesJours& s) {
    const std::size_t n = du_plus_recent.size();
    s.dimensionne(n);
    // Newest first: the cumulative division factor grows as the walk goes back.
    std::int64_t facteur = 1;
    // The newest quote goes to position n and the oldest to position 1, so the series read oldest
    // first.
    std::size_t position = n;
    for (const quotes::Cotation& c : du_plus_recent) {
        if (c.Volume != 0) {
            // Going back in time, each division of 2 or more multiplies the factor. A day that
            // records a division already uses the new factor. Example: divisions of 2 and then 5
            // give factor 10 for every day from the second one back. The cap keeps the int32 cast
            // below in range.
            if (c.Division >= 2) {
                facteur = std::min<std::int64_t>(facteur * c.Division, std::numeric_limits<std::int32_t>::max());
            }
            const auto f = static_cast<std::int32_t>(facteur);
            s.Serie_premier[position] = quotes::Cours_converti(c.PremierCours, c.DateAMJ, f);
            s.Serie_bas[position] = quotes::Cours_converti(c.PlusBas, c.DateAMJ, f);
            s.Serie_haut[position] = quotes::Cours_converti(c.PlusHaut, c.DateAMJ, f);
            s.Serie_dernier[position] = quotes::Cours_converti(c.dernierCours, c.DateAMJ, f);
            // A traded day of unknown volume draws no volume bar.
            s.Serie_volume[position] = c.Volume == quotes::kVolumeInconnu
                                           ? 0.0
                                           : quotes::Volume_ajuste(static_cast<double>(c.Volume), c.DateAMJ, f);
        } else {
            // An index or a day without trading: kept as stored.
            s.Serie_premier[position] = c.PremierCours;
            s.Serie_bas[position] = c.PlusBas;
            s.Serie_haut[position] = c.PlusHaut;
            s.Serie_dernier[position] = c.dernierCours;
            s.Serie_volume[position] = static_cast<double>(c.Volume);
        }
        s.Serie_dates[position] = c.DateAMJ;
        --position;
    }
}

IssueConstruction construit_donnees_apprentissage(Fiche_IA& fiche) {
    fiche.set_Gauge1(1);
    // An empty code in the chart's code box refuses the build before any file is touched.
    if (base::sans_blancs(fiche.txtCodeSicovamGraph.texte()).empty()) {
        message(fiche, "Impossible vous devez saisir", "une action");
        return IssueConstruction::Refusee;
    }
    if (!periode_valide(fiche)) return IssueConstruction::Refusee;

    const std::string code = std::string(base::sans_blancs(fiche.txtCodeSicovam.texte()));
    const auto base = quotes::chemin_cotations(fiche.contexte().dossier_application, code);
    const auto fichiers = fichiers_de(fiche);
    // When the code gives no path, verifie_code_action reports why.
    if (!base || !fichiers) {
        if (auto* messages = fiche.contexte().messages) quotes::verifie_code_action(code, *messages);
        return IssueConstruction::Refusee;
    }
    if (!quotes::Fichier_present(*base)) return IssueConstruction::SansCotations;

    const auto debut = static_cast<std::int32_t>(amj_de(std::string(base::sans_blancs(fiche.txtdate1.texte()))));
    const auto fin = static_cast<std::int32_t>(amj_de(std::string(base::sans_blancs(fiche.txtDate2.texte()))));
    auto lues = quotes::lit_cotations_periode(fiche.contexte().dossier_application, code, debut, fin,
                                              quotes::Ordre::Decroissant);
    if (!lues) {
        erreur_fichier(fiche, lues.erreur().texte, "Creer_fichier_Dat");
        return IssueConstruction::EchecFichier;
    }
    std::vector<quotes::Cotation>& cotations = lues.valeur();
    // The arrays hold 5000 trading days: a longer period keeps its newest days.
    if (cotations.size() > SeriesJours::kCapacite) cotations.resize(SeriesJours::kCapacite);
    const std::size_t n = cotations.size();
    if (n == 0) return IssueConstruction::SansCotations;

    SeriesJours& s = fiche.series();
    remplit_series_jours(cotations, s);

    // Closes are rounded to two decimals here, dates are not. The learning file is written before
    // the dates file, so a failed dates write leaves a new learning file beside the old dates.
    if (!base::remplace_fichier(fichiers->apprentissage, texte_serie(s.Serie_dernier, n, true))) {
        erreur_fichier(fiche, ecriture_impossible(fichiers->apprentissage), "Creer_fichier_Dat");
        return IssueConstruction::EchecFichier;
    }
    fiche.txtNbreCour.set_texte(std::to_string(n));
    if (!base::remplace_fichier(fichiers->dates, texte_serie(s.Serie_dates, n, false))) {
        erreur_fichier(fiche, ecriture_impossible(fichiers->dates), "Creer_fichier_Dat");
        return IssueConstruction::EchecFichier;
    }
    // A failed diffusion copy is reported but does not stop the build.
    if (base::reglages_processus().sModeDiffusion == "oui" && !ecrit_copie_diffusion(*fichiers)) {
        erreur_fichier(fiche, ecriture_impossible(fichiers->diffusion), "Creer_fichier_Dat");
    }

    // Ten days or fewer still leave both files written but return TropPeuDeJours. Otherwise
    // txtDate2 takes the newest date read, position n.
    if (n > 10) {
        fiche.txtDate2.set_texte(
            base::DateAMJ_vers_JMA(base::texte_nombre(static_cast<std::int32_t>(s.Serie_dates[n]))));
        fiche.txtDernierCours.set_texte(base::texte_nombre(base::Arrondi_deux_decimales(s.Serie_dernier[n])));
        return IssueConstruction::Construite;
    }
    message(fiche, "Le réseaux de neurones ne peut fonctionner", "Vous devez saisir plus de séances");
    return IssueConstruction::TropPeuDeJours;
}

bool Creer_fichier_Dat(Fiche_IA& fiche) {
    return construit_donnees_apprentissage(fiche) == IssueConstruction::Construite;
}

long renvoi_le_nombre_de_cours_dans_fichier(Fiche_IA& fiche) {
    const auto fichiers = fichiers_de(fiche);
    long compte = 0;
    if (fichiers && quotes::Fichier_present(fichiers->apprentissage)) {
        // No file counts as zero lines.
        compte = static_cast<long>(lit_lignes(fichiers->apprentissage, fiche.contexte().messages).size());
    }
    fiche.txtNombreJour.set_texte(std::to_string(compte));
    return compte;
}

bool Purge_le_fichier_dat(Fiche_IA& fiche) {
    const auto fichiers = fichiers_de(fiche);
    if (!fichiers || !modele_enregistre(*fichiers)) return false;
    // Without its parameter file a model has no recorded period to cut back to.
    if (!quotes::Fichier_present(fichiers->parametres)) return false;
    const auto parametres = lit_lignes(fichiers->parametres, fiche.contexte().messages);
    const std::string premiere =
        parametres.empty() ? std::string() : std::string(base::sans_blancs(parametres.front()));
    // The first parameter line is shown in both count boxes before it is checked.
    const long n = base::valeur_entiere(premiere);
    fiche.txtNombreJour.set_texte(premiere);
    fiche.txtNbreCour.set_texte(premiere);
    // A count that is not a number of days would empty the file: keep it whole.
    if (n <= 0) return false;

    const auto m = charge_apprentissage(fiche, fichiers->apprentissage);
    if (!m) {
        erreur_fichier(fiche, "Impossible de lire le fichier " + fichiers->apprentissage.string(),
                       "Purge_le_fichier_dat");
        return false;
    }
    // Example: n = 200 and 230 lines keep the first 200, dropping the 30 forecasts; a file shorter
    // than n is kept whole.
    const std::size_t garde = std::min(*m, static_cast<std::size_t>(n));
    if (!base::remplace_fichier(fichiers->apprentissage, texte_serie(fiche.series().Serie_dernier, garde, false))) {
        erreur_fichier(fiche, ecriture_impossible(fichiers->apprentissage), "Purge_le_fichier_dat");
        return false;
    }
    return true;
}

bool extrait_scores(const std::string& avancement, std::string& resultat, std::string& erreur) {
    static const std::string kResultat = "Résultat";
    const auto p = avancement.find(kResultat);
    const auto q = avancement.find("Erreur");
    if (p == std::string::npos || q == std::string::npos) return false;
    // The caption reads "Résultat : r  Erreur : e": r starts two characters
    // after the label, e after "Erreur : ".
    const std::size_t debut = p + kResultat.size() + 2;
    // Refused when "Erreur" comes before the value's start or the caption ends before "Erreur : "
    // (nine characters) does. The result keeps the blanks around its value.
    if (q < debut || q + 9 > avancement.size()) return false;
    resultat = avancement.substr(debut, q - debut);
    erreur = avancement.substr(q + 9);
    return true;
}

bool Rajoute_cours_dans_fichier_dat(Fiche_IA& fiche) {
    // The forecast is shown even when the append is refused below.
    fiche.txtValeurpredite.set_texte(fiche.txtCoursPrev());
    const auto fichiers = fichiers_de(fiche);
    // No forecast from the run (it ended before its test): nothing to append,
    // rather than a 0 that the next step would learn from.
    if (!fichiers || base::sans_blancs(fiche.txtValeurpredite.texte()).empty()) return false;
    const auto lus = charge_apprentissage(fiche, fichiers->apprentissage);
    if (!lus) {
        erreur_fichier(fiche, "Impossible de lire le fichier " + fichiers->apprentissage.string(),
                       "Rajoute_cours_dans_fichier_dat");
        return false;
    }
    const std::size_t m = *lus;
    auto& dernier = fiche.series().Serie_dernier;
    // Serie_dernier held M + 1 elements, so the rounded forecast lands at position M + 1.
    dernier.push_back(base::Arrondi_deux_decimales(base::valeur_nombre(fiche.txtValeurpredite.texte())));
    if (!base::remplace_fichier(fichiers->apprentissage, texte_serie(dernier, m + 1, false))) {
        erreur_fichier(fiche, ecriture_impossible(fichiers->apprentissage), "Rajoute_cours_dans_fichier_dat");
        return false;
    }
    fiche.txtNbreCour.set_texte(std::to_string(m + 1));

    std::string resultat;
    std::string erreur;
    // When the caption does not parse, the score boxes keep their previous text.
    if (extrait_scores(fiche.LblAvancement.texte(), resultat, erreur)) {
        fiche.txtResultat.set_texte(resultat);
        fiche.txtErreur.set_texte(erreur);
    }
    return true;
}

void Affiche_dernier_cour(Fiche_IA& fiche) {
    const auto fichiers = fichiers_de(fiche);
    if (!fichiers || !quotes::Fichier_present(fichiers->parametres)) return;
    const auto lignes = lit_lignes(fichiers->parametres, fiche.contexte().messages);
    // A line missing from a damaged file leaves its control as it is.
    auto pose = [&](Controle& controle, std::size_t numero, long max = 0) {
        // Parameter lines are numbered from 1; compte_borne applies the given maximum.
        if (numero > lignes.size()) return;
        const std::string valeur = std::string(base::sans_blancs(lignes[numero - 1]));
        controle.set_texte(max > 0 ? compte_borne(valeur, max) : valeur);
    };
    pose(fiche.txtdate1, 2);
    pose(fiche.txtDate2, 3);
    pose(fiche.txtNbrNeurones, 4, kNbNeuronesMax);
    pose(fiche.txtTauxresultatMin, 5);
    pose(fiche.txtToleranceErr, 6);
    pose(fiche.txtNbrNeuronesEntree, 9, kNbNeuronesEntreeMax);

    // An unreadable learning file counts as empty, so no close is shown.
    const std::size_t m = charge_apprentissage(fiche, fichiers->apprentissage).value_or(0);
    const long k = base::valeur_entiere(fiche.txtNombreJour.texte());
    // k comes from txtNombreJour and must name a loaded position from 1 to M.
    if (k >= 1 && static_cast<std::size_t>(k) <= m) {
        fiche.txtDernierCours.set_texte(base::texte_nombre(fiche.series().Serie_dernier[static_cast<std::size_t>(k)]));
    }
}

}  // namespace kestrane::forecast
