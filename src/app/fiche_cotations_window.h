#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <array>

class QPrinter;

#include "app/date_box.h"
#include "app/image_button.h"
#include "app/refilling_combo.h"
#include "app/velmora_window.h"
#include "quotes/fiche_cotations.h"

namespace kestrane::app {

// The quote entry window on screen: a thin view over the quote entry model.
// Before each command it hands the boxes to the model, after it shows the
// model again.
class FicheCotationsWindow : public VelmoraWindow {
    Q_OBJECT
public:
    FicheCotationsWindow(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent = nullptr);

    quotes::Fiche_Cotations& modele() { return modele_; }

    // Load: the model's load, then the window set-up and the grid widths.
    void Form_Load();
    // "Imprimer": the system's print dialog (a printer, or a PDF file), then
    // the stock's quotes as the grid shows them.
    void Bouton_Imprimer_Click();
    // Prints the grid on `imprimante`; false, after a message, when the grid is empty.
    bool imprime(QPrinter& imprimante);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;
    // "Bouton_quitter" and the system's close: the model may keep the window
    // open, to save values typed and not saved.
    void closeEvent(QCloseEvent* event) override;

private:
    // Widgets: tests find them by object name.
    RefillingComboBox* txtMarche;
    RefillingComboBox* txtNomAction;
    QLineEdit* txtCodeSicoVam;
    DateBox* txtDate;
    QLineEdit* txtPremierCours;
    QLineEdit* txtPlusHaut;
    QLineEdit* txtPlusBas;
    QLineEdit* txtdernierCours;
    QLineEdit* txtVolume;
    QLineEdit* txtdivision;
    QTableWidget* DBGrid1;
    std::array<QLabel*, 10> Label{};
    ImageButton* Bouton_Nouveau;
    ImageButton* Bouton_Enregistrer;
    ImageButton* Bouton_Supprimer;
    ImageButton* Bouton_Imprimer;
    ImageButton* Bouton_quitter;

    // Size, place, pointer, background and label captions.
    void Prepare_fiche_cotations();
    // Runs a command of the model between reading and showing the boxes.
    template <class Commande>
    void commande(Commande&& action);
    void lit();
    void montre();
    bool filtre_touche(QObject* objet, QKeyEvent* event);

    quotes::Fiche_Cotations modele_;
    ui::MessageService& messages_;
    bool mise_a_jour_ = false;
};

}  // namespace kestrane::app
