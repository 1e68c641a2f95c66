#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "app/date_box.h"
#include "app/graphique_tab.h"
#include "app/image_button.h"
#include "app/picture_box.h"
#include "app/qt_event_pump.h"
#include "app/qt_progress_label.h"
#include "app/qt_report_list.h"
#include "app/refilling_combo.h"
#include "app/velmora_window.h"
#include "app/window_parts.h"
#include "forecast/fiche_ia.h"

namespace kestrane::app {

class VuePanneauFiabilite;

// The forecasting window on screen: a thin view over the forecasting
// workflow's window model, with the three stock pickers, the learning period,
// the network settings, the "Prévisions" grid and the chart tab.
class FicheIAWindow : public VelmoraWindow, public forecast::ObservateurFicheIA {
    Q_OBJECT
public:
    // `iterations`: of each training (the window trains with 2000; tests run shorter).
    FicheIAWindow(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent = nullptr,
                  std::int32_t iterations = 2000);
    ~FicheIAWindow() override;

    forecast::Fiche_IA& modele() { return *modele_; }

    // Window start: pickers, model state "non", the home window's period,
    // the network's display controls, the grid header, the scaling.
    void Form_Load();

    // Picker refills and filters.
    void txtMarche_DropDown();
    void txtMarche_Click();
    void txtNomSelection_DropDown();
    void txtNomSelection_Click();
    void txtSecteur_DropDown();
    void txtSecteur_Click();
    void Command9_Click();
    // "- - -": empties the list of the selection combo.
    void Petitselect_Click();
    // A row chosen in one of the three grids.
    void choisit_ligne(QTableWidget* grille, int ligne);
    // "--" beside a date box: a calendar writes the chosen date into the box.
    void choisit_date(DateBox* boite);
    // A learning-period box losing the focus.
    void date_perdue(DateBox* boite);

    void champ_modifie(forecast::ControleFiche champ, int index) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // Widgets: tests find them by object name.

    // Tabs.
    QPushButton* LabelongletA;
    QPushButton* LabelongletB;
    QPushButton* LabelongletC;
    QFrame* PanneauA;
    PanneauPeau* PanneauB;
    PanneauPeau* PanneauC;
    ImageButton* Bouton_quitter;

    // Opens the "Laboratoire" window: the demonstrations and the settings search.
    QPushButton* BoutonLaboratoire;

    // Pickers.
    QTabWidget* onglets_choix;
    RefillingComboBox* txtMarche;
    RefillingComboBox* txtNomSelection;
    RefillingComboBox* txtSecteur;
    QPushButton* Command9;
    QPushButton* Petitselect;
    QTableWidget* DBGrid1;
    QTableWidget* DBGrid4;
    QTableWidget* DBGrid3;

    // The picker panels: "Marché" takes its skin at load, "Sélection" and
    // "Secteur" when shown.
    PanneauPeau* Panneau1;
    PanneauPeau* Panneau2;
    PanneauPeau* Panneau3;

    // The hidden boxes bound to each grid's current row (code, name).
    QLineEdit* txtCodeSico2;
    QLineEdit* txtNomAction2;
    QLineEdit* txtCodeSico3;
    QLineEdit* txtNomAction3;
    QLineEdit* txtCodeSico4;
    QLineEdit* txtNomAction4;

    // The chosen stock and the learning settings.
    QLabel* lblNomAction;
    QLabel* lblCodeSico;
    DateBox* txtdate1;
    DateBox* txtDate2;
    QPushButton* Command4;
    QPushButton* Command2;
    QLabel* txtNbreCour;
    QLineEdit* txtNbrNeuronesEntree;
    QLineEdit* txtNbrNeurones;
    QLineEdit* txtTauxresultatMin;
    QLineEdit* txtToleranceErr;
    QRadioButton* J1;
    QRadioButton* J5;
    QRadioButton* J15;
    QRadioButton* J30;
    QComboBox* cboMethode;
    QPushButton* Command1;
    QPushButton* Command3;
    QFrame* poui;
    QFrame* pnon;
    QLabel* txtResultat;
    QLabel* txtErreur;
    QProgressBar* Gauge1;
    QtProgressLabel* LblAvancement;
    QtReportList* ListResultats;
    PictureBox* PicboxGraphique;

    // "Prévisions".
    QTableWidget* Grid1;
    std::vector<QLabel*> CoursPrevision;
    QLabel* ImVariation2;
    QLabel* ImVariation3;
    VuePanneauFiabilite* Fiabilite;
    // The range of the forecasts: low and high for 1, 5, 15 and 30 days, and where it comes from.
    std::vector<QLabel*> FourchettePrevision;
    std::array<QLabel*, 4> FourchetteLibelles{};
    QLabel* FourchetteTitre;
    QLabel* Fourchette;

    // "Graphique": the chart, its settings and the cursor read-out.
    GraphiqueTab* graphique;

    struct Lien {
        forecast::Controle* controle;
        QWidget* widget;
    };
    void lie(forecast::Controle& controle, QWidget* widget);
    void montre(const Lien& lien);
    void remplit_grille(QTableWidget* grille, const std::vector<std::pair<std::string, std::string>>& actions);
    // The hidden boxes of a grid follow its current row (blank without one).
    void suit_ligne_courante(QTableWidget* grille);
    // The hidden code and name boxes bound to a grid.
    std::pair<QLineEdit*, QLineEdit*> boites_liees(const QTableWidget* grille) const;
    void montre_panneau_choix(int index);
    void montre_image(QLabel* image, const forecast::Controle& controle);
    void montre_grille_previsions();
    // The range's columns of Grid1 and its box, from the kept test result.
    void montre_fourchette();
    void ajuste_largeur_grille();
    void montre_horizon();
    void edite(QLineEdit* boite, forecast::Controle& controle);

    ui::MessageService& messages_;
    QtEventPump pompe_;
    std::unique_ptr<forecast::Fiche_IA> modele_;
    std::vector<Lien> liens_;
    bool mise_a_jour_ = false;
    // Activation: the first one reloads, and so does each return from
    // another window of the program.
    bool deja_active_ = false;
    bool retour_de_fenetre_ = false;
};

}  // namespace kestrane::app
