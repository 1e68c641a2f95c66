#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

#include "app/image_button.h"
#include "app/installation_window.h"
#include "app/qt_event_pump.h"
#include "app/refilling_combo.h"
#include "app/velmora_window.h"
#include "setup/fiche_import_csv.h"

namespace kestrane::app {

// The window "Importer un fichier CSV", opened from the installation window: a
// thin view over the CSV import model.
class FicheImportCsvWindow : public VelmoraWindow {
    Q_OBJECT
public:
    FicheImportCsvWindow(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent = nullptr);

    setup::Fiche_ImportCsv& modele() { return modele_; }

    void Form_Load();
    // The file, as if chosen in the file dialog.
    void choisit_fichier(const std::filesystem::path& fichier);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Widgets: tests find them by object name.
    QLineEdit* txtFichier;
    QPushButton* btFichier;
    QLabel* lblDetection;
    QTableWidget* DBGrid1;  // the preview
    QRadioButton* optJourMois;
    QRadioButton* optMoisJour;
    QRadioButton* optEuros;
    QRadioButton* optFrancs;
    QRadioButton* optFusion;
    QRadioButton* optRemplacement;
    QRadioButton* optNouvelle;
    RefillingComboBox* txtMarche;
    RefillingComboBox* txtAction;
    QLineEdit* txtNouveauCode;
    QLineEdit* txtNouveauNom;
    QListWidget* lstProblemes;
    QProgressBar* Gauge1;
    QPushButton* btImporter;
    QPushButton* btAnnuler;
    ImageButton* Bouton_quitter;

    template <class Commande>
    void commande(Commande&& action);
    void lit();
    void montre();
    void importe();
    void choisit_dans_dialogue();

    setup::Fiche_ImportCsv modele_;
    std::unique_ptr<QtProgressGauge> jauge_;
    QtEventPump pompe_;
    bool mise_a_jour_ = false;
};

}  // namespace kestrane::app
