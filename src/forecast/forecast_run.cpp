#include "forecast/forecast_run.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <system_error>

#include "base/text_trim.h"
#include "engine/perceptron.h"
#include "engine/system_error_text.h"
#include "engine/weights_file.h"
#include "forecast/change_method.h"
#include "forecast/learning_data_builder.h"
#include "forecast/method_setting.h"
#include "forecast/model_check.h"
#include "forecast/model_unit.h"
#include "forecast/parameter_file.h"
#include "forecast/stock_files.h"
#include "quotes/file_probe.h"
#include "quotes/stock_code.h"
#include "quotes/stock_lock.h"
#include "base/number_text.h"

namespace kestrane::forecast {

namespace {

void message(Fiche_IA& fiche, const std::string& ligne1, const std::string& ligne2) {
    if (auto* messages = fiche.contexte().messages) messages->affiche_message(ligne1, ligne2);
}

std::int16_t en_16_bits(long v) { return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767)); }

// Holds one of the window's flags up until every way out: the busy flag of a
// training, or the flag of a "Prévision" that keeps its stock.
class DrapeauTenu {
public:
    DrapeauTenu(Fiche_IA& fiche, void (Fiche_IA::*pose)(bool)) : fiche_(fiche), pose_(pose) { (fiche_.*pose_)(true); }
    ~DrapeauTenu() { (fiche_.*pose_)(false); }
    DrapeauTenu(const DrapeauTenu&) = delete;
    DrapeauTenu& operator=(const DrapeauTenu&) = delete;

private:
    Fiche_IA& fiche_;
    void (Fiche_IA::*pose_)(bool);
};

void erreur_fichier(Fiche_IA& fiche, const std::string& texte, const char* fonction) {
    if (auto* messages = fiche.contexte().messages) {
        messages->affiche_boite_message(texte, std::string("Fonction : ") + fonction, ui::IconeBoite::Erreur);
    }
}

// The stock's lock for the whole of a change of its files. Nothing when
// another run holds it (the user is told, `occupee` set) or when the lock
// file cannot be made (an error box says why).
std::optional<quotes::VerrouAction> prend_verrou(Fiche_IA& fiche, const std::string& code, const char* fonction,
                                                 bool& occupee) {
    auto verrou = quotes::VerrouAction::prend(fiche.contexte().dossier_application, code);
    if (verrou) return std::optional<quotes::VerrouAction>(std::move(verrou).valeur());
    occupee = verrou.erreur().nature == quotes::ErreurBase::Nature::Verrouille;
    if (occupee) {
        message(fiche, std::string(quotes::message_action_occupee_1), std::string(quotes::message_action_occupee_2));
    } else {
        erreur_fichier(fiche, verrou.erreur().texte, fonction);
    }
    return std::nullopt;
}

enum class ModeleAbime { Non, Refait, Garde };

// A weights file cut short by a crash (or emptied) is not dropped in silence,
// nor trained over: the user decides whether the model is made again.
ModeleAbime modele_abime(Fiche_IA& fiche, const FichiersAction& fichiers) {
    if (!modele_enregistre(fichiers) || engine::fichier_poids::Chargeable(fichiers.poids.string())) {
        return ModeleAbime::Non;
    }
    auto* messages = fiche.contexte().messages;
    if (!messages || !messages->demande_confirmation("Le modèle enregistré de cette action est endommagé",
                                                     "Faut-il le refaire à partir des cours ?")) {
        return ModeleAbime::Garde;
    }
    return ModeleAbime::Refait;
}

// Clears the window's working files on every way out of a run.
class TravailSur {
public:
    TravailSur(Fiche_IA& fiche, const FichiersAction& fichiers) : fiche_(fiche) { fiche_.travaille_sur(fichiers); }
    ~TravailSur() { fiche_.travaille_sur(std::nullopt); }
    TravailSur(const TravailSur&) = delete;
    TravailSur& operator=(const TravailSur&) = delete;

private:
    Fiche_IA& fiche_;
};

}  // namespace

bool Configure_reseau(Fiche_IA& fiche, std::int16_t k, std::int16_t n, std::int16_t i) {
    const auto fichiers = fiche.fichiers();
    if (!fichiers) return false;

    fiche.poui.set_visible(true);
    fiche.pnon.set_visible(false);
    fiche.ListResultats().clear();
    fiche.PicboxGraphique().clear();

    engine::ClsPerceptronMC& reseau = fiche.perceptron();
    fiche.relie_perceptron(fiche.ListResultats(), fiche.etiquette_avancement(), fiche.PicboxGraphique());

    reseau.InitialiserPerceptron();
    reseau.bReinitialiserPoids(false);
    reseau.iNbCouches(3);
    reseau.iNbNeuronesCouche(1, k);
    reseau.iNbNeuronesCouche(2, en_16_bits(base::valeur_entiere(fiche.txtNbrNeurones.texte())));
    reseau.iNbNeuronesCouche(3, 1);
    reseau.InitialiserPerceptron();
    if (!reseau.DimensionnerReseau()) return false;
    reseau.sCheminFichier(fichiers->apprentissage.string());
    reseau.sCheminFichierPoids(fichiers->poids.string());

    reseau.iNbSortiesSignif(1);
    reseau.bFenetreGlissante(true);
    reseau.lNbLignesApprentissageMax(n - 1);
    reseau.iNbLignesAPredire(i);
    reseau.rToleranceErr(static_cast<float>(base::valeur_nombre(fiche.txtToleranceErr.texte()) / 100.0));
    reseau.lNbIterations(fiche.contexte().lNbIterations);
    reseau.rTauxResultatMin(static_cast<float>(base::valeur_nombre(fiche.txtTauxresultatMin.texte())));
    reseau.rTauxErreurMax(0.1F);
    reseau.iNbTentativesMax(3);
    reseau.sFormatSignal("0000");
    reseau.rFreqAffichagePourcent(10);
    return true;
}

bool Apprentissage(Fiche_IA& fiche, std::int16_t k, std::int16_t n, std::int16_t i) {
    // A second training while one runs only stops the first; the running
    // network must not be reconfigured under its own feet.
    if (fiche.bCalculEnCours()) {
        if (fiche.a_un_perceptron()) fiche.perceptron().bStop(true);
        return false;
    }
    if (!Configure_reseau(fiche, k, n, i)) return false;
    engine::ClsPerceptronMC& reseau = fiche.perceptron();
    reseau.bStop(false);
    // The forecast of this step only: a run that ends without drawing one
    // must not leave the previous step's value to be appended again.
    fiche.set_txtCoursPrev("");
    DrapeauTenu occupe(fiche, &Fiche_IA::set_bCalculEnCours);
    reseau.Demarrer();
    reseau.bReinitialiserPoids(false);
    return true;
}

namespace {

void message_echec(Fiche_IA& fiche) { message(fiche, "La phase d'apprentissage a échoué", "Changez vos paramêtres"); }

// The run itself, on the prepared files of the stock's new unit.
IssuePrevision prevision(Fiche_IA& fiche, const FichiersAction& fichiers) {
    // A learning file without a model is the leftover of a failed training:
    // it is built again, so the period the user changed after the failure
    // message is the one learnt.
    const bool modele_existant = Purge_le_fichier_dat(fiche);
    long n = renvoi_le_nombre_de_cours_dans_fichier(fiche);
    if (!modele_existant) {
        n = 0;
        // Weights without parameters, or parameters without weights, belong
        // to no model: the new learning data are trained anew and get their
        // own period, never those of another one.
        std::error_code ignore;
        std::filesystem::remove(fichiers.poids, ignore);
        std::filesystem::remove(fichiers.parametres, ignore);
    }
    if (fiche.arret_demande()) return IssuePrevision::Interrompue;
    if (n > 0) {
        Affiche_dernier_cour(fiche);
    } else {
        // Only a build that wrote the files lets the run go on: after a
        // refused or failed one the learning file on disk, if any, belongs to
        // another period, and its start date would be locked with the model.
        const IssueConstruction construction = construit_donnees_apprentissage(fiche);
        if (construction != IssueConstruction::Construite && construction != IssueConstruction::TropPeuDeJours) {
            message_echec(fiche);
            // A file that could not be read or written is not a period without quotes.
            return construction == IssueConstruction::EchecFichier ? IssuePrevision::EchecFichier
                                                                   : IssuePrevision::SansDonnees;
        }
        n = renvoi_le_nombre_de_cours_dans_fichier(fiche);
    }
    if (n <= 0) {
        message_echec(fiche);
        return IssuePrevision::SansDonnees;
    }

    const long h = std::clamp<long>(base::valeur_entiere(fiche.txtNbrejourPeriode.texte()), 0, 32767);
    if (fiche.methode() == MethodePrevision::Variations) return prevision_variations(fiche, fichiers, n, h);
    bool modele = true;
    for (long i = 1; i <= h; ++i) {
        if (fiche.arret_demande()) return IssuePrevision::Interrompue;
        fiche.set_Gauge1(1);
        renvoi_le_nombre_de_cours_dans_fichier(fiche);
        Affiche_dernier_cour(fiche);
        const bool lance = Apprentissage(fiche, en_16_bits(base::valeur_entiere(fiche.txtNbrNeuronesEntree.texte())),
                                         en_16_bits(n), en_16_bits(i));
        // A stopped run ends here; its unit is thrown away.
        if (fiche.a_un_perceptron() && fiche.perceptron().bStop()) {
            fiche.set_Gauge1(800);
            return IssuePrevision::Interrompue;
        }
        // The network could not be built (its error box said why).
        if (!lance) {
            fiche.set_Gauge1(800);
            return IssuePrevision::EchecApprentissage;
        }
        // Every step checks for a model, not only the first: a step without
        // one has no forecast to append (its caption would be a stale value),
        // and a model first trained by a later step still gets its parameter file.
        const bool ok = Enregistre_parametre(fiche);
        if (ok) {
            if (!Rajoute_cours_dans_fichier_dat(fiche)) {
                // Without this step's forecast the next steps would forecast
                // from the wrong day: the run ends here.
                fiche.set_Gauge1(800);
                if (base::sans_blancs(fiche.txtValeurpredite.texte()).empty()) {
                    message_echec(fiche);
                    return IssuePrevision::EchecApprentissage;
                }
                return IssuePrevision::EchecFichier;
            }
        } else {
            modele = false;
            fiche.pnon.set_visible(true);
            fiche.poui.set_visible(false);
            // A weights file is there but does not load: every later step
            // would meet it again, and nothing it forecasts can be trusted.
            if (quotes::Fichier_present(fichiers.poids)) {
                message_echec(fiche);
                fiche.set_Gauge1(800);
                return IssuePrevision::EchecApprentissage;
            }
            if (i == 1) message_echec(fiche);
        }
        fiche.set_Gauge1(800);
    }
    return modele ? IssuePrevision::Reussie : IssuePrevision::EchecApprentissage;
}

}  // namespace

namespace {

// The run with the stock's lock held: a unit that a kill left half done is
// finished or thrown away, the stored model is checked, and the run works on
// a prepared copy that replaces the stock's files only once it has ended.
IssuePrevision prevision_unite(Fiche_IA& fiche, const std::string& code, const FichiersAction& fichiers) {
    std::string erreur;
    if (!recupere_unite(fichiers, erreur)) {
        erreur_fichier(fiche, erreur, "Command1_Click");
        return IssuePrevision::EchecFichier;
    }
    const ModeleAbime abime = modele_abime(fiche, fichiers);
    if (abime == ModeleAbime::Garde) return IssuePrevision::ModeleEndommage;
    bool refait = abime == ModeleAbime::Refait;
    if (!refait) {
        if (const auto ecart = ecart_modele(fiche.contexte().dossier_application, code, fichiers)) {
            message(fiche, std::string(kFichiersEndommages), *ecart + " ; refaits à partir des cours");
            refait = true;
        }
    }
    // A model made again is forgotten as "Nouveau" would: the period in the
    // boxes is learnt from the quotes. Otherwise the window follows the
    // stock's files as they are now: another run may have changed them since
    // the stock was chosen.
    const MethodePrevision voulue = fiche.methode();
    if (refait) {
        fiche.passe_etat_modele(EtatModele::Non);
    } else {
        affiche_parametre(fiche);
    }
    if (const auto refus = accorde_methode(fiche, fichiers, voulue, refait)) return *refus;

    // A file of the unit that is no plain file (a pipe, a folder) is no
    // model: said so, and left out of the new unit.
    for (const auto* chemin : {&fichiers.poids, &fichiers.parametres, &fichiers.apprentissage, &fichiers.dates}) {
        std::error_code ec;
        const auto etat = std::filesystem::symlink_status(*chemin, ec);
        if (ec || !std::filesystem::exists(etat) || std::filesystem::is_regular_file(etat)) continue;
        erreur_fichier(
            fiche,
            engine::description_erreur_fichier(std::filesystem::is_directory(etat) ? EISDIR : ENODEV, chemin->string()),
            "Command1_Click");
    }
    auto unite = UnitePreparee::prepare(fichiers, refait, erreur);
    if (!unite) {
        erreur_fichier(fiche, erreur, "Command1_Click");
        return IssuePrevision::EchecFichier;
    }
    IssuePrevision issue;
    {
        const TravailSur travail(fiche, unite->fichiers());
        issue = prevision(fiche, unite->fichiers());
    }
    // A run stopped, short of memory or of a file, or that found no data,
    // leaves the stock's files as they were.
    if (issue != IssuePrevision::Reussie && issue != IssuePrevision::EchecApprentissage) return issue;
    if (!unite->valide(erreur)) {
        erreur_fichier(fiche, erreur, "Command1_Click");
        return IssuePrevision::EchecFichier;
    }
    return issue;
}

}  // namespace

IssuePrevision Command1_Click(Fiche_IA& fiche) {
    if (fiche.bCalculEnCours() || fiche.bPrevisionEnCours() || !fiche.Command1.actif()) {
        return IssuePrevision::Refusee;
    }
    const std::string code = std::string(base::sans_blancs(fiche.txtCodeSicovam.texte()));
    if (code.empty()) {
        message(fiche, "Vous devez saisir", "une action ou un indice");
        return IssuePrevision::Refusee;
    }
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, code);
    if (!quotes::code_action_valide(code) || !fichiers) {
        if (auto* messages = fiche.contexte().messages) quotes::verifie_code_action(code, *messages);
        return IssuePrevision::Refusee;
    }
    DrapeauTenu en_cours(fiche, &Fiche_IA::set_bPrevisionEnCours);
    bool occupee = false;
    const auto verrou = prend_verrou(fiche, code, "Command1_Click", occupee);
    if (!verrou) return occupee ? IssuePrevision::Occupee : IssuePrevision::EchecFichier;
    try {
        return prevision_unite(fiche, code, *fichiers);
    } catch (const std::bad_alloc&) {
        // Settings or files asking for more memory than there is end the run,
        // not the program.
        erreur_fichier(fiche, "Mémoire insuffisante pour cette prévision", "Command1_Click");
        return IssuePrevision::EchecFichier;
    }
}

IssueNouveau Command3_Click(Fiche_IA& fiche) {
    if (fiche.bCalculEnCours() || fiche.bPrevisionEnCours()) return IssueNouveau::Refuse;
    const std::string code = std::string(base::sans_blancs(fiche.txtCodeSicovam.texte()));
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, code);
    // A weights file without its parameter file shows no model, yet it is
    // the only way to discard a damaged one that "Prévision" was told to keep.
    if (fiche.pnon.visible() && !(fichiers && modele_enregistre(*fichiers))) {
        message(fiche, "Impossible, aucune prévision n'a été", "effectué sur cette action ou indice");
        return IssueNouveau::SansModele;
    }
    auto* messages = fiche.contexte().messages;
    if (!messages || !messages->demande_confirmation("Confirmez vous", "l'opération ?")) {
        return IssueNouveau::NonConfirme;
    }
    if (!fichiers) {
        quotes::verifie_code_action(code, *messages);
        return IssueNouveau::Refuse;
    }
    bool occupee = false;
    const auto verrou = prend_verrou(fiche, code, "Command3_Click", occupee);
    if (!verrou) return occupee ? IssueNouveau::Occupee : IssueNouveau::Echec;
    std::string texte;
    if (!recupere_unite(*fichiers, texte)) {
        erreur_fichier(fiche, texte, "Command3_Click");
        return IssueNouveau::Echec;
    }

    std::error_code erreur;
    auto effacement = EffacementUnite::commence(*fichiers, erreur);
    if (!effacement) {
        erreur_fichier(fiche,
                       engine::description_erreur_fichier(erreur.value(), chemin_prepare(fichiers->unite).string()),
                       "Command3_Click");
        return IssueNouveau::Echec;
    }
    // The weights go first: while they stay, the stock keeps its model and
    // nothing else is touched.
    if (!effacement->efface(fichiers->poids, erreur)) {
        erreur_fichier(fiche, engine::description_erreur_fichier(erreur.value(), fichiers->poids.string()),
                       "Command3_Click");
        return IssueNouveau::Echec;
    }
    bool tout_efface = true;
    for (const auto* chemin : {&fichiers->parametres, &fichiers->apprentissage, &fichiers->dates}) {
        if (!effacement->efface(*chemin, erreur)) {
            tout_efface = false;
            erreur_fichier(fiche, engine::description_erreur_fichier(erreur.value(), chemin->string()),
                           "Command3_Click");
        }
    }
    effacement->termine();

    fiche.Command1.set_actif(true);
    for (Controle* c : {&fiche.txtDernierCours, &fiche.txtValeurpredite, &fiche.txtTauxpredit, &fiche.txtResultat,
                        &fiche.txtErreur}) {
        c->set_texte("");
    }
    fiche.selectionne_horizon(OptionHorizon::J1);
    fiche.txtNbrejourPeriode.set_texte("1");
    fiche.passe_etat_modele(EtatModele::Non);
    fiche.txtdate1.set_actif(true);
    fiche.txtDate2.set_actif(true);
    fiche.Command2.set_actif(true);
    fiche.Command4.set_actif(true);
    return tout_efface ? IssueNouveau::Effectue : IssueNouveau::Echec;
}

}  // namespace kestrane::forecast
