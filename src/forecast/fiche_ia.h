#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/forecast_window_fields.h"
#include "forecast/forecast_method.h"
#include "forecast/stock_files.h"
#include "forecast/trading_days.h"
#include "ui/canvas.h"
#include "ui/message_service.h"
#include "ui/report_list.h"

namespace kestrane::engine {
class ClsPerceptronMC;
}

namespace kestrane::forecast {

// Every control of the forecasting window that the workflow reads or writes.
// clang-format off
enum class ControleFiche {
    txtCodeSicovam, txtCodeSicovamGraph, lblCodeSico, lblNomAction,
    txtdate1, txtDate2, Command1, Command2, Command3, Command4,
    txtNombreJour, txtNbreCour, txtDernierCours, txtCoursPrev, txtValeurpredite, txtTauxpredit,
    LblAvancement, txtResultat, txtErreur,
    txtNbrejourPeriode, txtNbrNeurones, txtTauxresultatMin, txtToleranceErr, txtNbrNeuronesEntree,
    poui, pnon, PanneauA, PanneauB, PanneauC, ImVariation2, ImVariation3, txtNomAction,
    CoursPrevision, cboMethode,
    // Controls that are not text boxes or labels.
    Gauge1, Horizon, EtatModele, Prevision_de_courbe, Grid1, Focus, CalculEnCours,
};
// clang-format on

// Told of every change of a control, so that a window can follow the model.
class ObservateurFicheIA {
public:
    virtual ~ObservateurFicheIA() = default;
    // index: the CoursPrevision label (0..8); 0 for every other control.
    virtual void champ_modifie(ControleFiche champ, int index) = 0;
};

class Fiche_IA;

// A text box, label, button, panel or image: its text (a caption, or a
// picture's path for an image), and its enabled and visible states.
class Controle {
public:
    const std::string& texte() const { return texte_; }
    bool actif() const { return actif_; }
    bool visible() const { return visible_; }
    void set_texte(const std::string& texte);
    void set_actif(bool actif);
    void set_visible(bool visible);

private:
    friend class Fiche_IA;
    Controle(Fiche_IA& fiche, ControleFiche champ, int index, std::string texte, bool actif = true, bool visible = true)
        : fiche_(&fiche), champ_(champ), index_(index), texte_(std::move(texte)), actif_(actif), visible_(visible) {}
    void notifie();

    Fiche_IA* fiche_;
    ControleFiche champ_;
    int index_;
    std::string texte_;
    bool actif_;
    bool visible_;
};

// The window's limits on the network settings: the sliding window is at most
// 10 inputs wide; a layer holds at most 32767 neurons.
inline constexpr long kNbNeuronesEntreeMax = 10;
inline constexpr long kNbNeuronesMax = 32767;

// A count read back from a file, kept within 1..max, as its text: a stored
// value must not ask for more than the window lets the user type.
std::string compte_borne(std::string_view texte, long max);

// The horizon option buttons J1, J5, J15, J30 (none selected is possible).
enum class OptionHorizon { Aucune, J1, J5, J15, J30 };

// The hidden option buttons of the model-available state: Option1 "oui", Option2 "non".
enum class EtatModele { Oui, Non };

// One row of Grid1 below its header: "Date", "dernier", "Var.", "Prévisions", "Var.".
using LigneGrille = std::array<std::string, 5>;

// Where the window runs and whom it talks to; set by the host before use.
struct ContexteFiche {
    std::filesystem::path dossier_application;
    ui::MessageService* messages = nullptr;
    ui::EventPump* pompe = nullptr;
    // Iterations of a training; the window trains with 2000. Tests lower it
    // to keep a run short.
    std::int32_t lNbIterations = 2000;
    // A fixed seed for the window's network, so its trainings repeat exactly
    // (tests, reliability runs); none = seeded from the clock.
    std::optional<std::uint64_t> graine_aleatoire;
    // A stop asked from outside the window (Ctrl-C on the command line): the
    // run ends at the next step, or sooner at the training's next report line.
    const std::atomic<bool>* arret = nullptr;
};

// The forecasting window without a toolkit: its controls, its option groups,
// its busy flag and the one network it owns. A window on screen is a thin view
// over this object and listens through ObservateurFicheIA.
class Fiche_IA : public engine::ForecastWindowFields {
public:
    explicit Fiche_IA(ContexteFiche contexte);
    ~Fiche_IA() override;
    Fiche_IA(const Fiche_IA&) = delete;
    Fiche_IA& operator=(const Fiche_IA&) = delete;

    const ContexteFiche& contexte() const { return contexte_; }
    void set_observateur(ObservateurFicheIA* observateur) { observateur_ = observateur; }

    // engine::ForecastWindowFields
    void set_txtCoursPrev(const std::string& text) override { boite_txtCoursPrev.set_texte(text); }
    std::string txtCoursPrev() const override { return boite_txtCoursPrev.texte(); }
    void set_txtTauxpredit(const std::string& caption) override { txtTauxpredit.set_texte(caption); }
    void set_ImVariation2(const std::filesystem::path& picture) override;

    // Controls (names of the window).
    Controle txtCodeSicovam;
    Controle txtCodeSicovamGraph;
    Controle lblCodeSico;
    Controle lblNomAction;
    Controle txtdate1;
    Controle txtDate2;
    Controle Command1;  // "Prévision"
    Controle Command2;  // "--" beside the start date
    Controle Command3;  // "Nouveau"
    Controle Command4;  // "--" beside the end date
    Controle txtNombreJour;
    Controle txtNbreCour;
    Controle txtDernierCours;
    // txtCoursPrev: the interface above names its text, this is the box itself.
    Controle boite_txtCoursPrev;
    Controle txtValeurpredite;
    Controle txtTauxpredit;
    Controle LblAvancement;
    Controle txtResultat;
    Controle txtErreur;
    Controle txtNbrejourPeriode;
    Controle txtNbrNeurones;
    Controle txtTauxresultatMin;
    Controle txtToleranceErr;
    Controle txtNbrNeuronesEntree;
    Controle poui;
    Controle pnon;
    Controle PanneauA;
    Controle PanneauB;
    Controle PanneauC;
    Controle ImVariation2;
    Controle ImVariation3;
    Controle txtNomAction;  // the chart title
    std::array<Controle, 9> CoursPrevision;
    // "Méthode": the name of the forecasting method of the stock (nom_methode);
    // locked, like the network settings, while the stock has a model.
    Controle cboMethode;
    MethodePrevision methode() const;
    void set_methode(MethodePrevision methode);

    int Gauge1() const { return gauge_; }
    void set_Gauge1(int valeur);

    OptionHorizon horizon() const { return horizon_; }
    // Selecting an option by code, as the window's own code does (no click).
    void selectionne_horizon(OptionHorizon option);
    // A click on J1, J5, J15 or J30: writes the horizon text, nothing else.
    void clic_horizon(OptionHorizon option);

    EtatModele etat_modele() const { return etat_modele_; }
    // Option1 / Option2 click: the model-available state and what it locks.
    void passe_etat_modele(EtatModele etat);

    bool Prevision_de_courbe() const { return prevision_de_courbe_; }
    void set_Prevision_de_courbe(bool valeur);

    const std::vector<LigneGrille>& Grid1() const { return grille_; }
    void set_Grid1(std::vector<LigneGrille> lignes);

    // The control that has the focus (after a refused date, the refused box).
    ControleFiche focus() const { return focus_; }
    void donne_focus(ControleFiche champ);

    // The busy flag bCalculEnCours.
    bool bCalculEnCours() const { return calcul_en_cours_; }
    void set_bCalculEnCours(bool valeur);

    // True from the click on "Prévision" to the end of its last step: the
    // stock it works on may not change meanwhile (told as CalculEnCours).
    bool bPrevisionEnCours() const { return prevision_en_cours_; }
    void set_bPrevisionEnCours(bool valeur);

    // The files of the current stock that the workflow reads and writes: the
    // new unit being prepared while a "Prévision" runs, the stock's own files
    // otherwise; nothing for a code that is not a file name.
    std::optional<FichiersAction> fichiers() const;
    // Set by a "Prévision" for its duration, then cleared (nullopt).
    void travaille_sur(std::optional<FichiersAction> fichiers) { fichiers_travail_ = std::move(fichiers); }

    // txtNbrNeuronesEntree losing the focus: the sliding window is at most 10 wide.
    void txtNbrNeuronesEntree_LostFocus();

    // Clears a masked date box: mask removed, text emptied, mask restored.
    void vide_boite_date(Controle& boite);

    // True once a stop was asked from outside (ContexteFiche::arret).
    bool arret_demande() const { return contexte_.arret != nullptr && contexte_.arret->load(); }

    // The trading-day arrays of the current build or read.
    SeriesJours& series() { return series_; }
    const SeriesJours& series() const { return series_; }

    // The network, created on first use and kept until the window unloads.
    engine::ClsPerceptronMC& perceptron();
    bool a_un_perceptron() const { return perceptron_ != nullptr; }

    // The hidden report list, progress label and drawing area handed to the
    // network. The host may put its own list and canvas in place of the
    // window's hidden ones (the command-line tool writes the report to a file).
    ui::ReportList& ListResultats() { return *liste_; }
    ui::ProgressLabel& etiquette_avancement();
    ui::Canvas& PicboxGraphique() { return *canevas_; }
    void remplace_ListResultats(ui::ReportList* liste);
    void remplace_PicboxGraphique(ui::Canvas* canevas);

    // Hands the network the window's fields, the stock code, the message
    // service and event pump, and the report list, progress label and
    // drawing area it reports to (the window's own, or the laboratory's).
    void relie_perceptron(ui::ReportList& liste, ui::ProgressLabel& avancement, ui::Canvas& graphique);

    // The hidden demonstration list ListDemo: empty until the window's load
    // fills it; the row chosen in it (-1 before the load).
    std::span<const std::string_view> ListDemo() const;
    int ListDemo_ListIndex() const { return demo_choisie_; }
    // Window load: fills ListDemo with the fifteen names and chooses the first,
    // which applies the "XOR" set-up to the network once. A forecast run puts
    // its own settings in place of it before it trains.
    void remplit_ListDemo();

    // Window unload: refused while a run is in progress (the run is told to
    // stop instead); otherwise the network is released. True when it unloads.
    bool Form_Unload();

private:
    friend class Controle;
    void notifie(ControleFiche champ, int index = 0);

    ContexteFiche contexte_;
    ObservateurFicheIA* observateur_ = nullptr;
    int gauge_ = 0;
    OptionHorizon horizon_ = OptionHorizon::J1;
    EtatModele etat_modele_ = EtatModele::Non;
    bool prevision_de_courbe_ = false;
    std::vector<LigneGrille> grille_;
    ControleFiche focus_ = ControleFiche::txtCodeSicovam;
    bool calcul_en_cours_ = false;
    bool prevision_en_cours_ = false;
    std::optional<FichiersAction> fichiers_travail_;
    SeriesJours series_;
    std::unique_ptr<engine::ClsPerceptronMC> perceptron_;
    int demo_choisie_ = -1;

    class ListeCachee;
    class EtiquetteAvancement;
    class CanevasCache;
    class PompeSurveillee;
    std::unique_ptr<ListeCachee> liste_cachee_;
    std::unique_ptr<PompeSurveillee> pompe_surveillee_;
    std::unique_ptr<EtiquetteAvancement> etiquette_;
    std::unique_ptr<CanevasCache> canevas_cache_;
    ui::ReportList* liste_ = nullptr;
    ui::Canvas* canevas_ = nullptr;
};

}  // namespace kestrane::forecast
