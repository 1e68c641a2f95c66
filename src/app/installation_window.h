#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "app/image_button.h"
#include "app/refilling_combo.h"
#include "app/velmora_window.h"
#include "app/window_parts.h"
#include "setup/installation.h"
#include "ui/progress_gauge.h"

namespace kestrane::app {

// The gauge `Gauge1`: repainted at each position, as a run does not yield.
class QtProgressGauge : public ui::ProgressGauge {
public:
    explicit QtProgressGauge(QProgressBar* barre) : barre_(barre) {}
    void set_maximum(int maximum) override;
    void set_value(int valeur) override;

private:
    QProgressBar* barre_;
};

// The busy pointer of the archive runs: the application's override cursor.
class QtPointeurSouris : public setup::PointeurSouris {
public:
    void occupe(bool oui) override;
    ~QtPointeurSouris() override;

private:
    bool occupe_ = false;
};

// The data installation window on screen: a thin view over the installation
// model. The "drive" is a folder that the user picks.
class InstallationWindow : public VelmoraWindow {
    Q_OBJECT
public:
    InstallationWindow(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent = nullptr);

    setup::Installation& modele() { return modele_; }

    void Form_Load();
    // The source root, as if picked in the folder dialog.
    void choisit_origine(const std::filesystem::path& racine);

    // How "Importer un fichier CSV" opens its window (by default modal, over this one).
    using OuvertureCsv = std::function<void(InstallationWindow&)>;
    void set_ouverture_csv(OuvertureCsv ouverture) { ouverture_csv_ = std::move(ouverture); }
    // Opens it, then reloads the pickers, which may list a new stock.
    void CommandCsv_Click();

signals:
    // The window has closed: the home window comes back.
    void fermee();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Widgets: tests find them by object name.
    PanneauPeau* onglet1;
    PanneauPeau* onglet2;
    QPushButton* Labelonglet1;
    QPushButton* labelonglet2;
    PanneauPeau* Panneau1;
    PanneauPeau* Panneau2;
    RefillingComboBox* txtMarche;
    QTableWidget* DBGrid1;
    RefillingComboBox* txtNomSelection;
    QTableWidget* DBGrid4;
    QPushButton* Command9;
    QPushButton* Petitselect;
    QPushButton* Command1;
    QPushButton* BtajoutMarche;
    QListWidget* ListeDesInstall;
    QPushButton* btsupprime;
    QPushButton* btsupprimetout;
    QLineEdit* txtCheminOrigine;
    QPushButton* Drive2;
    QPushButton* Command4;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* btInterface;
    QPushButton* BtInstall2;
    QPushButton* BtInstall;
    QPushButton* Command8;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* CommandCsv;
    QProgressBar* Gauge1;
    ImageButton* Bouton_quitter;

    template <class Commande>
    void commande(Commande&& action);
    void lit();
    void montre();
    void montre_onglet(bool marche);
    void montre_liste_installation();
    void choisit_dossier();

    setup::Installation modele_;
    ui::MessageService& messages_;
    std::unique_ptr<QtProgressGauge> jauge_;
    QtPointeurSouris pointeur_;
    OuvertureCsv ouverture_csv_;
    bool mise_a_jour_ = false;
};

}  // namespace kestrane::app
