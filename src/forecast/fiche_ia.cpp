#include "forecast/fiche_ia.h"

#include <algorithm>
#include <string>

#include "base/text_trim.h"
#include "engine/demonstrations.h"
#include "engine/perceptron.h"
#include "forecast/stock_files.h"
#include "base/number_text.h"

namespace kestrane::forecast {

// The window's hidden list: it keeps the report of the last run, up to the
// capacity of a list box, and refuses lines beyond it.
class Fiche_IA::ListeCachee : public ui::ReportList {
public:
    static constexpr std::size_t kCapacite = 32767;
    bool add_line(const std::string& text) override {
        // Once full, new lines are refused and the lines already held are kept: the oldest are
        // never dropped to make room.
        if (lignes_.size() >= kCapacite) return false;
        lignes_.push_back(text);
        return true;
    }
    void remove_last_line() override {
        // Removing from an empty list does nothing rather than failing.
        if (!lignes_.empty()) lignes_.pop_back();
    }
    void clear() override { lignes_.clear(); }
    std::size_t line_count() const override { return lignes_.size(); }

private:
    std::vector<std::string> lignes_;
};

// LblAvancement as the network's progress label.
class Fiche_IA::EtiquetteAvancement : public ui::ProgressLabel {
public:
    explicit EtiquetteAvancement(Controle& label) : label_(label) {}
    void set_caption(const std::string& text) override { label_.set_texte(text); }
    std::string caption() const override { return label_.texte(); }

private:
    Controle& label_;
};

// The hidden picture box: the run draws into it, nobody looks.
class Fiche_IA::CanevasCache : public ui::Canvas {
public:
    // A fixed, non-zero size, so code that scales its drawing to the width or height still gets
    // finite numbers; every drawing call below is a no-op.
    double width() const override { return 9000; }
    double height() const override { return 2700; }
    void set_user_scale(double, double, double, double) override {}
    void clear() override {}
    void set_background(base::Colour) override {}
    void line(double, double, double, double, base::Colour) override {}
    void rectangle(double, double, double, double, base::Colour, bool) override {}
    void circle(double, double, double, base::Colour) override {}
    void text(double, double, const std::string&, base::Colour) override {}
};

// The host's event pump, and at each yield the outside stop handed on to the
// network, which reads bStop at its next check.
class Fiche_IA::PompeSurveillee : public ui::EventPump {
public:
    explicit PompeSurveillee(Fiche_IA& fiche) : fiche_(fiche) {}
    void yield() override {
        // The host's pump runs first, so a stop requested by an event handled during this yield is
        // seen at once. Only a network that already exists is told to stop: the pump never creates
        // one.
        if (fiche_.contexte_.pompe) fiche_.contexte_.pompe->yield();
        if (fiche_.arret_demande() && fiche_.perceptron_) fiche_.perceptron_->bStop(true);
    }

private:
    Fiche_IA& fiche_;
};

std::string compte_borne(std::string_view texte, long max) {
    // Parses the text as an integer and clamps it to 1..max, e.g. "0" with max 30 gives "1" and
    // "45" gives "30".
    return std::to_string(std::clamp(base::valeur_entiere(texte), 1L, max));
}

void Controle::notifie() { fiche_->notifie(champ_, index_); }

void Controle::set_texte(const std::string& texte) {
    // Setting the same text again notifies nobody, so repeated writes of an unchanged value do not
    // flood the observer.
    if (texte_ == texte) return;
    texte_ = texte;
    notifie();
}

void Controle::set_actif(bool actif) {
    if (actif_ == actif) return;
    actif_ = actif;
    notifie();
}

void Controle::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    notifie();
}

Fiche_IA::Fiche_IA(ContexteFiche contexte)
    : txtCodeSicovam(*this, ControleFiche::txtCodeSicovam, 0, "13000", true, false),
      txtCodeSicovamGraph(*this, ControleFiche::txtCodeSicovamGraph, 0, "", true, false),
      lblCodeSico(*this, ControleFiche::lblCodeSico, 0, ""),
      lblNomAction(*this, ControleFiche::lblNomAction, 0, ""),
      txtdate1(*this, ControleFiche::txtdate1, 0, ""),
      txtDate2(*this, ControleFiche::txtDate2, 0, ""),
      Command1(*this, ControleFiche::Command1, 0, "Prévision"),
      Command2(*this, ControleFiche::Command2, 0, "--"),
      Command3(*this, ControleFiche::Command3, 0, "Nouveau"),
      Command4(*this, ControleFiche::Command4, 0, "--"),
      txtNombreJour(*this, ControleFiche::txtNombreJour, 0, "", true, false),
      txtNbreCour(*this, ControleFiche::txtNbreCour, 0, "0"),
      txtDernierCours(*this, ControleFiche::txtDernierCours, 0, "", true, false),
      boite_txtCoursPrev(*this, ControleFiche::txtCoursPrev, 0, "", true, false),
      txtValeurpredite(*this, ControleFiche::txtValeurpredite, 0, "", true, false),
      txtTauxpredit(*this, ControleFiche::txtTauxpredit, 0, ""),
      LblAvancement(*this, ControleFiche::LblAvancement, 0, "", true, false),
      txtResultat(*this, ControleFiche::txtResultat, 0, "0"),
      txtErreur(*this, ControleFiche::txtErreur, 0, "0"),
      txtNbrejourPeriode(*this, ControleFiche::txtNbrejourPeriode, 0, "1", true, false),
      txtNbrNeurones(*this, ControleFiche::txtNbrNeurones, 0, "15"),
      txtTauxresultatMin(*this, ControleFiche::txtTauxresultatMin, 0, "70"),
      txtToleranceErr(*this, ControleFiche::txtToleranceErr, 0, "15"),
      txtNbrNeuronesEntree(*this, ControleFiche::txtNbrNeuronesEntree, 0, "1", false),
      poui(*this, ControleFiche::poui, 0, "", true, false),
      pnon(*this, ControleFiche::pnon, 0, "", true, true),
      PanneauA(*this, ControleFiche::PanneauA, 0, "", true, true),
      PanneauB(*this, ControleFiche::PanneauB, 0, "", true, false),
      PanneauC(*this, ControleFiche::PanneauC, 0, "", true, false),
      ImVariation2(*this, ControleFiche::ImVariation2, 0, "", true, false),
      ImVariation3(*this, ControleFiche::ImVariation3, 0, "", true, false),
      txtNomAction(*this, ControleFiche::txtNomAction, 0, ""),
      CoursPrevision{Controle(*this, ControleFiche::CoursPrevision, 0, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 1, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 2, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 3, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 4, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 5, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 6, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 7, "Aucune"),
                     Controle(*this, ControleFiche::CoursPrevision, 8, "Aucune")},
      cboMethode(*this, ControleFiche::cboMethode, 0, nom_methode(MethodePrevision::Niveaux)),
      contexte_(std::move(contexte)),
      liste_cachee_(std::make_unique<ListeCachee>()),
      pompe_surveillee_(std::make_unique<PompeSurveillee>(*this)),
      etiquette_(std::make_unique<EtiquetteAvancement>(LblAvancement)),
      canevas_cache_(std::make_unique<CanevasCache>()),
      liste_(liste_cachee_.get()),
      canevas_(canevas_cache_.get()) {}

Fiche_IA::~Fiche_IA() = default;

void Fiche_IA::notifie(ControleFiche champ, int index) {
    // With no observer attached, changes are kept in the controls but nobody is told of them.
    if (observateur_) observateur_->champ_modifie(champ, index);
}

void Fiche_IA::set_ImVariation2(const std::filesystem::path& picture) {
    // The picture's path is stored as the control's text, and the picture is then shown.
    ImVariation2.set_texte(picture.string());
    ImVariation2.set_visible(true);
}

void Fiche_IA::set_Gauge1(int valeur) {
    if (gauge_ == valeur) return;
    gauge_ = valeur;
    notifie(ControleFiche::Gauge1);
}

void Fiche_IA::selectionne_horizon(OptionHorizon option) {
    // Only an actual change of option notifies, the same as for the controls.
    if (horizon_ == option) return;
    horizon_ = option;
    notifie(ControleFiche::Horizon);
}

void Fiche_IA::clic_horizon(OptionHorizon option) {
    selectionne_horizon(option);
    // Besides the option, the day count box is filled with the matching number of days; Aucune
    // leaves its text untouched.
    switch (option) {
        case OptionHorizon::J1: txtNbrejourPeriode.set_texte("1"); break;
        case OptionHorizon::J5: txtNbrejourPeriode.set_texte("5"); break;
        case OptionHorizon::J15: txtNbrejourPeriode.set_texte("15"); break;
        case OptionHorizon::J30: txtNbrejourPeriode.set_texte("30"); break;
        case OptionHorizon::Aucune: break;
    }
}

void Fiche_IA::passe_etat_modele(EtatModele etat) {
    // The state notifies only when it changes, but the controls below are set again on every call,
    // so they always match the state.
    if (etat_modele_ != etat) {
        etat_modele_ = etat;
        notifie(ControleFiche::EtatModele);
    }
    // With a model ("oui") the parameter boxes and the method are locked so the model stays
    // consistent with the settings that built it; "non" unlocks them.
    const bool oui = etat == EtatModele::Oui;
    poui.set_visible(oui);
    pnon.set_visible(!oui);
    set_Prevision_de_courbe(oui);
    txtdate1.set_actif(!oui);
    txtNombreJour.set_actif(!oui);
    txtNbrNeurones.set_actif(!oui);
    txtTauxresultatMin.set_actif(!oui);
    txtToleranceErr.set_actif(!oui);
    cboMethode.set_actif(!oui);
    // "non" leaves the input width as it is: it stays disabled by design.
    if (oui) txtNbrNeuronesEntree.set_actif(false);
}

MethodePrevision Fiche_IA::methode() const {
    // A method name that is not recognised falls back to the level method.
    return methode_de_nom(cboMethode.texte()).value_or(MethodePrevision::Niveaux);
}

void Fiche_IA::set_methode(MethodePrevision methode) { cboMethode.set_texte(nom_methode(methode)); }

void Fiche_IA::set_Prevision_de_courbe(bool valeur) {
    if (prevision_de_courbe_ == valeur) return;
    prevision_de_courbe_ = valeur;
    notifie(ControleFiche::Prevision_de_courbe);
}

void Fiche_IA::set_Grid1(std::vector<LigneGrille> lignes) {
    grille_ = std::move(lignes);
    notifie(ControleFiche::Grid1);
}

void Fiche_IA::donne_focus(ControleFiche champ) {
    focus_ = champ;
    notifie(ControleFiche::Focus);
}

void Fiche_IA::set_bCalculEnCours(bool valeur) {
    if (calcul_en_cours_ == valeur) return;
    calcul_en_cours_ = valeur;
    notifie(ControleFiche::CalculEnCours);
}

void Fiche_IA::set_bPrevisionEnCours(bool valeur) {
    if (prevision_en_cours_ == valeur) return;
    prevision_en_cours_ = valeur;
    notifie(ControleFiche::CalculEnCours);
}

std::optional<FichiersAction> Fiche_IA::fichiers() const {
    // Working files, when set, win over the stock's own files; otherwise the files are derived
    // from the application folder and the stock code.
    if (fichiers_travail_) return fichiers_travail_;
    return fichiers_action(contexte_.dossier_application, txtCodeSicovam.texte());
}

void Fiche_IA::txtNbrNeuronesEntree_LostFocus() {
    // Values at or above the maximum are brought back to it; smaller values, including 0 or
    // negative ones, are left for the caller to check.
    if (base::valeur_nombre(txtNbrNeuronesEntree.texte()) >= kNbNeuronesEntreeMax) {
        txtNbrNeuronesEntree.set_texte(std::to_string(kNbNeuronesEntreeMax));
    }
}

void Fiche_IA::vide_boite_date(Controle& boite) { boite.set_texte(""); }

engine::ClsPerceptronMC& Fiche_IA::perceptron() {
    // Built on first use; with a seed in the context, the network's random draws repeat from run
    // to run.
    if (!perceptron_) {
        perceptron_ = std::make_unique<engine::ClsPerceptronMC>();
        if (contexte_.graine_aleatoire) perceptron_->Aleatoire().FixerGraine(*contexte_.graine_aleatoire);
    }
    return *perceptron_;
}

ui::ProgressLabel& Fiche_IA::etiquette_avancement() { return *etiquette_; }

// A null list puts the hidden list back, so liste_ is never null.
void Fiche_IA::remplace_ListResultats(ui::ReportList* liste) { liste_ = liste ? liste : liste_cachee_.get(); }

// A null canvas likewise puts the hidden canvas back.
void Fiche_IA::remplace_PicboxGraphique(ui::Canvas* canevas) { canevas_ = canevas ? canevas : canevas_cache_.get(); }

void Fiche_IA::relie_perceptron(ui::ReportList& liste, ui::ProgressLabel& avancement, ui::Canvas& graphique) {
    engine::ClsPerceptronMC& rn = perceptron();
    engine::PerceptronHost hote;
    hote.dossier_application = contexte_.dossier_application;
    // The stock code is passed without blanks.
    hote.code_action = base::sans_blancs(txtCodeSicovam.texte());
    hote.champs_fenetre = this;
    rn.Hote(hote);
    rn.ControleAffichage(&liste);
    rn.ControleAvancement(&avancement);
    rn.ControleGraphique(&graphique);
    rn.ServiceMessages(contexte_.messages);
    // The watched pump is used only when the context has a stop flag; otherwise the host's pump is
    // passed as it is.
    rn.PompeEvenements(contexte_.arret ? pompe_surveillee_.get() : contexte_.pompe);
}

std::span<const std::string_view> Fiche_IA::ListDemo() const {
    // No demonstration list is offered until remplit_ListDemo has chosen one.
    if (demo_choisie_ < 0) return {};
    return engine::NomsDemos();
}

void Fiche_IA::remplit_ListDemo() {
    const auto noms = engine::NomsDemos();
    // With no demonstrations nothing is cleared or chosen.
    if (noms.empty()) return;
    demo_choisie_ = 0;
    // The list and the canvas are cleared before the network is wired to them, so the
    // demonstration's report starts on an empty list.
    ListResultats().clear();
    PicboxGraphique().clear();
    relie_perceptron(ListResultats(), etiquette_avancement(), PicboxGraphique());
    // CheckReinitialiser is not ticked at load.
    engine::AppliquerDemo(perceptron(), noms.front(), false);
}

bool Fiche_IA::Form_Unload() {
    // While a calculation runs, closing is refused and the network is asked to stop; the caller
    // can try again once the run has ended. Otherwise the network is destroyed and closing is
    // allowed.
    if (calcul_en_cours_) {
        if (perceptron_) perceptron_->bStop(true);
        return false;
    }
    perceptron_.reset();
    return true;
}

}  // namespace kestrane::forecast
