#include "forecast/forecast_run.h"

#include <algorithm>
#include <system_error>

#include "engine/perceptron.h"
#include "forecast/learning_data_builder.h"
#include "forecast/parameter_file.h"
#include "forecast/stock_files.h"
#include "ui/number_text.h"
#include "quotes/stock_code.h"

namespace kestrane::forecast {

namespace {

void message(Fiche_IA& fiche, const std::string& ligne1, const std::string& ligne2) {
    if (auto* messages = fiche.contexte().messages) messages->affiche_message(ligne1, ligne2);
}

std::int16_t en_16_bits(long v) {
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

// Clears the busy flag on every way out of a training.
class CalculEnCours {
public:
    explicit CalculEnCours(Fiche_IA& fiche) : fiche_(fiche) { fiche_.set_bCalculEnCours(true); }
    ~CalculEnCours() { fiche_.set_bCalculEnCours(false); }
    CalculEnCours(const CalculEnCours&) = delete;
    CalculEnCours& operator=(const CalculEnCours&) = delete;

private:
    Fiche_IA& fiche_;
};

}  // namespace

bool Apprentissage(Fiche_IA& fiche, std::int16_t k, std::int16_t n, std::int16_t i) {
    // A second training while one runs only stops the first; the running
    // network must not be reconfigured under its own feet.
    if (fiche.bCalculEnCours()) {
        if (fiche.a_un_perceptron()) fiche.perceptron().bStop(true);
        return false;
    }
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    if (!fichiers) return false;

    fiche.poui.set_visible(true);
    fiche.pnon.set_visible(false);
    fiche.ListResultats().clear();
    fiche.PicboxGraphique().clear();

    engine::ClsPerceptronMC& reseau = fiche.perceptron();
    engine::PerceptronHost hote;
    hote.dossier_application = fiche.contexte().dossier_application;
    hote.code_action = sans_blancs(fiche.txtCodeSicovam.texte());
    hote.champs_fenetre = &fiche;
    reseau.Hote(hote);
    reseau.ControleAffichage(&fiche.ListResultats());
    reseau.ControleAvancement(&fiche.etiquette_avancement());
    reseau.ControleGraphique(&fiche.PicboxGraphique());
    reseau.ServiceMessages(fiche.contexte().messages);
    reseau.PompeEvenements(fiche.contexte().pompe);

    reseau.InitialiserPerceptron();
    reseau.bReinitialiserPoids(false);
    reseau.iNbCouches(3);
    reseau.iNbNeuronesCouche(1, k);
    reseau.iNbNeuronesCouche(2, en_16_bits(ui::valeur_entiere(fiche.txtNbrNeurones.texte())));
    reseau.iNbNeuronesCouche(3, 1);
    reseau.InitialiserPerceptron();
    if (!reseau.DimensionnerReseau()) return false;
    reseau.sCheminFichier(fichiers->apprentissage.string());
    reseau.sCheminFichierPoids(fichiers->poids.string());

    reseau.iNbSortiesSignif(1);
    reseau.bFenetreGlissante(true);
    reseau.lNbLignesApprentissageMax(n - 1);
    reseau.iNbLignesAPredire(i);
    reseau.rToleranceErr(static_cast<float>(ui::valeur_nombre(fiche.txtToleranceErr.texte()) / 100.0));
    reseau.lNbIterations(fiche.contexte().lNbIterations);
    reseau.rTauxResultatMin(static_cast<float>(ui::valeur_nombre(fiche.txtTauxresultatMin.texte())));
    reseau.rTauxErreurMax(0.1F);
    reseau.iNbTentativesMax(3);
    reseau.sFormatSignal("0000");
    reseau.rFreqAffichagePourcent(10);

    reseau.bStop(false);
    // The forecast of this step only: a run that ends without drawing one
    // must not leave the previous step's value to be appended again.
    fiche.set_txtCoursPrev("");
    CalculEnCours occupe(fiche);
    reseau.Demarrer();
    reseau.bReinitialiserPoids(false);
    return true;
}

IssuePrevision Command1_Click(Fiche_IA& fiche) {
    if (fiche.bCalculEnCours() || !fiche.Command1.actif()) return IssuePrevision::Refusee;
    const std::string code = sans_blancs(fiche.txtCodeSicovam.texte());
    if (code.empty()) {
        message(fiche, "Vous devez saisir", "une action ou un indice");
        return IssuePrevision::Refusee;
    }
    if (!quotes::code_action_valide(code)) {
        if (auto* messages = fiche.contexte().messages) quotes::verifie_code_action(code, *messages);
        return IssuePrevision::Refusee;
    }

    // A learning file without a model is the leftover of a failed training:
    // it is built again, so the period the user changed after the failure
    // message is the one learnt.
    const bool modele_existant = Purge_le_fichier_dat(fiche);
    long n = renvoi_le_nombre_de_cours_dans_fichier(fiche);
    if (!modele_existant) n = 0;
    if (n > 0) {
        Affiche_dernier_cour(fiche);
    } else {
        Creer_fichier_Dat(fiche);
        n = renvoi_le_nombre_de_cours_dans_fichier(fiche);
    }
    // Nothing to learn from: the build has said why (or the stock has no quotes).
    if (n <= 0) return IssuePrevision::SansDonnees;

    const long h = std::clamp<long>(ui::valeur_entiere(fiche.txtNbrejourPeriode.texte()), 0, 32767);
    bool modele = true;
    for (long i = 1; i <= h; ++i) {
        fiche.set_Gauge1(1);
        renvoi_le_nombre_de_cours_dans_fichier(fiche);
        Affiche_dernier_cour(fiche);
        const bool lance = Apprentissage(fiche, en_16_bits(ui::valeur_entiere(fiche.txtNbrNeuronesEntree.texte())),
                                         en_16_bits(n), en_16_bits(i));
        // A stopped run appends nothing more: the learning file keeps the
        // forecasts of the finished steps, and the next run cuts them off.
        if (!lance || fiche.perceptron().bStop()) {
            fiche.set_Gauge1(800);
            return IssuePrevision::Interrompue;
        }
        // Every step checks for a model, not only the first: a step without
        // one has no forecast to append (its caption would be a stale value),
        // and a model first trained by a later step still gets its parameter file.
        const bool ok = Enregistre_parametre(fiche);
        if (ok) {
            Rajoute_cours_dans_fichier_dat(fiche);
        } else {
            modele = false;
            fiche.pnon.set_visible(true);
            fiche.poui.set_visible(false);
            if (i == 1) message(fiche, "La phase d'apprentissage a échoué", "Changez vos paramêtres");
        }
        fiche.set_Gauge1(800);
    }
    return modele ? IssuePrevision::Reussie : IssuePrevision::EchecApprentissage;
}

IssueNouveau Command3_Click(Fiche_IA& fiche) {
    if (fiche.bCalculEnCours()) return IssueNouveau::Refuse;
    if (fiche.pnon.visible()) {
        message(fiche, "Impossible, aucune prévision n'a été", "effectué sur cette action ou indice");
        return IssueNouveau::SansModele;
    }
    auto* messages = fiche.contexte().messages;
    if (!messages || !messages->demande_confirmation("Confirmez vous", "l'opération ?")) {
        return IssueNouveau::NonConfirme;
    }
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    if (!fichiers) {
        quotes::verifie_code_action(sans_blancs(fiche.txtCodeSicovam.texte()), *messages);
        return IssueNouveau::Refuse;
    }

    fiche.Command1.set_actif(true);
    for (Controle* c : {&fiche.txtDernierCours, &fiche.txtValeurpredite, &fiche.txtTauxpredit, &fiche.txtResultat,
                        &fiche.txtErreur}) {
        c->set_texte("");
    }
    fiche.selectionne_horizon(OptionHorizon::J1);
    fiche.txtNbrejourPeriode.set_texte("1");

    for (const auto* chemin : {&fichiers->poids, &fichiers->parametres, &fichiers->apprentissage, &fichiers->dates}) {
        std::error_code ignore;
        std::filesystem::remove(*chemin, ignore);
    }
    fiche.passe_etat_modele(EtatModele::Non);
    fiche.txtdate1.set_actif(true);
    fiche.txtDate2.set_actif(true);
    fiche.Command2.set_actif(true);
    fiche.Command4.set_actif(true);
    return IssueNouveau::Effectue;
}

}  // namespace kestrane::forecast
