/*
 * Builds the modal CSV import dialog and keeps it in step with the import model. Each user action
 * goes through commande, which copies the widgets into the model (lit), runs one model call, then
 * rewrites every widget from the model (montre). The mise_a_jour_ flag covers the time montre
 * spends writing widgets, and the model's en_cours flag refuses new commands while an import runs.
 * The import itself runs inside the model's Importer_Click, with the progress gauge and event pump
 * handed over at construction, so that Annuler can still be pressed. Closing the window during an
 * import cancels the import instead of closing.
 */
#include "app/fiche_import_csv_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>

#include "app/drop_down_view.h"
#include "app/window_parts.h"

namespace kestrane::app {

namespace {

// Model strings reach the widgets read as UTF-8, so accented names and file paths keep their
// letters.
QString q(const std::string& texte) { return QString::fromStdString(texte); }

// Headings are bold by default; read-outs such as the detection text pass gras as false.
QLabel* etiquette(QWidget* parent, const QString& texte, bool gras = true) {
    auto* label = new QLabel(texte, parent);
    QFont police = label->font();
    police.setBold(gras);
    label->setFont(police);
    return label;
}

}  // namespace

// The model is built from the application folder and the message service before any widget exists;
// every widget then gets the object name tests look it up by, a place, and its signal connection.
FicheImportCsvWindow::FicheImportCsvWindow(const ReglagesFenetres& reglages, ui::MessageService& messages,
                                           QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Dialog), modele_(reglages.dossier_application, messages) {
    setObjectName(QStringLiteral("Fiche_ImportCsv"));
    setWindowTitle(QStringLiteral("Importer un fichier CSV"));
    setModal(true);
    Prepare_fenetre();

    placer(etiquette(this, QStringLiteral("Importer un fichier CSV")), 300, 420, 4000, 300);

    // The file, what was detected, and its first rows.
    placer(etiquette(this, QStringLiteral("Fichier :")), 300, 820, 1200, 300);
    txtFichier = new QLineEdit(this);
    txtFichier->setObjectName(QStringLiteral("txtFichier"));
    txtFichier->setReadOnly(true);
    txtFichier->setPlaceholderText(QStringLiteral("Aucun fichier choisi"));
    placer(txtFichier, 1500, 790, 6100, 330);
    btFichier = new QPushButton(QStringLiteral("Choisir…"), this);
    btFichier->setObjectName(QStringLiteral("btFichier"));
    placer(btFichier, 7700, 780, 1600, 350);
    placer(etiquette(this, QStringLiteral("Détecté :")), 300, 1230, 1200, 300);
    // The detection read-out wraps and is given two lines of height, because the description of a
    // file can be longer than one line.
    lblDetection = etiquette(this, QString(), false);
    lblDetection->setObjectName(QStringLiteral("lblDetection"));
    lblDetection->setWordWrap(true);
    lblDetection->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placer(lblDetection, 1500, 1230, 7800, 480);
    // The preview starts with no rows or columns; montre sizes it again from the model on each
    // redraw.
    DBGrid1 = new QTableWidget(0, 0, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // Problems are named by file line; a row count of the preview would read as one.
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    placer(DBGrid1, 300, 1760, 9000, 1500);

    // The date order, when the file leaves it open.
    placer(etiquette(this, QStringLiteral("Dates :")), 300, 3360, 1200, 300);
    optJourMois = new QRadioButton(QStringLiteral("jour d'abord (jj/mm/aaaa)"), this);
    optJourMois->setObjectName(QStringLiteral("optJourMois"));
    optMoisJour = new QRadioButton(QStringLiteral("mois d'abord (mm/jj/aaaa)"), this);
    optMoisJour->setObjectName(QStringLiteral("optMoisJour"));
    // The date-order and currency buttons share the window as parent, so Qt would otherwise make
    // all four exclusive together; each pair gets its own group so that one choice does not clear
    // the other.
    auto* ordre = new QButtonGroup(this);
    ordre->addButton(optJourMois);
    ordre->addButton(optMoisJour);
    placer(optJourMois, 1500, 3340, 3000, 330);
    placer(optMoisJour, 4600, 3340, 3000, 330);

    // The currency of the prices before 1999: euros for today's sources.
    placer(etiquette(this, QStringLiteral("Monnaie :")), 300, 3700, 1200, 300);
    optEuros = new QRadioButton(QStringLiteral("prix antérieurs à 1999 en euros"), this);
    optEuros->setObjectName(QStringLiteral("optEuros"));
    optFrancs = new QRadioButton(QStringLiteral("en francs"), this);
    optFrancs->setObjectName(QStringLiteral("optFrancs"));
    auto* monnaie = new QButtonGroup(this);
    monnaie->addButton(optEuros);
    monnaie->addButton(optFrancs);
    placer(optEuros, 1500, 3680, 3000, 330);
    placer(optFrancs, 4600, 3680, 3000, 330);

    // The destination.
    auto* cadre = panneau_clair(this, QStringLiteral("Panneau1"));
    placer(cadre, 300, 4060, 5500, 1800);
    placer(etiquette(cadre, QStringLiteral("Importer dans")), 100, 60, 3000, 300);
    optFusion = new QRadioButton(QStringLiteral("l'action choisie, en gardant ses autres séances"), cadre);
    optFusion->setObjectName(QStringLiteral("optFusion"));
    optRemplacement = new QRadioButton(QStringLiteral("l'action choisie, en remplaçant tout son historique"), cadre);
    optRemplacement->setObjectName(QStringLiteral("optRemplacement"));
    optNouvelle = new QRadioButton(QStringLiteral("une nouvelle action du marché choisi"), cadre);
    optNouvelle->setObjectName(QStringLiteral("optNouvelle"));
    auto* mode = new QButtonGroup(this);
    for (QRadioButton* b : {optFusion, optRemplacement, optNouvelle}) mode->addButton(b);
    placer(optFusion, 100, 380, 5300, 300);
    placer(optRemplacement, 100, 680, 5300, 300);
    placer(optNouvelle, 100, 980, 5300, 300);
    placer(etiquette(cadre, QStringLiteral("Code :")), 100, 1400, 700, 300);
    txtNouveauCode = new QLineEdit(cadre);
    txtNouveauCode->setObjectName(QStringLiteral("txtNouveauCode"));
    txtNouveauCode->setMaxLength(50);
    placer(txtNouveauCode, 800, 1370, 1400, 330);
    placer(etiquette(cadre, QStringLiteral("Nom :")), 2350, 1400, 700, 300);
    txtNouveauNom = new QLineEdit(cadre);
    txtNouveauNom->setObjectName(QStringLiteral("txtNouveauNom"));
    placer(txtNouveauNom, 3000, 1370, 2350, 330);

    placer(etiquette(this, QStringLiteral("Marché :")), 6000, 4080, 1200, 300);
    txtMarche = new RefillingComboBox(this);
    txtMarche->setObjectName(QStringLiteral("txtMarche"));
    placer(txtMarche, 6000, 4400, 3300, 330, true);
    placer(etiquette(this, QStringLiteral("Action :")), 6000, 4820, 1200, 300);
    txtAction = new RefillingComboBox(this);
    txtAction->setObjectName(QStringLiteral("txtAction"));
    placer(txtAction, 6000, 5140, 3300, 330, true);

    // The lines the last import refused, the gauge and the commands.
    lstProblemes = new QListWidget(this);
    lstProblemes->setObjectName(QStringLiteral("lstProblemes"));
    placer(lstProblemes, 6000, 5540, 3300, 320);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(false);
    // A range of 0 to 1 at value 0 draws an empty bar, where a range of 0 to 0 would make Qt show
    // its busy animation.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    placer(Gauge1, 300, 5980, 8400, 160);
    // The model is given only a pointer to the gauge adapter and to the event pump; the window
    // owns both.
    jauge_ = std::make_unique<QtProgressGauge>(Gauge1);
    modele_.set_jauge(jauge_.get());
    modele_.set_pompe(&pompe_);
    btImporter = new QPushButton(QStringLiteral("Importer"), this);
    btImporter->setObjectName(QStringLiteral("btImporter"));
    placer(btImporter, 300, 6260, 1800, 360);
    btAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btAnnuler->setObjectName(QStringLiteral("btAnnuler"));
    placer(btAnnuler, 2250, 6260, 1800, 360);
    Bouton_quitter = bouton_retour_accueil(*this);
    placer(Bouton_quitter, 8850, 5960, 450, 450);

    connect(btFichier, &QPushButton::clicked, this, &FicheImportCsvWindow::choisit_dans_dialogue);
    // The date order goes through commande like every other choice, so the widgets are read before
    // the model call and redrawn after it.
    connect(optJourMois, &QRadioButton::clicked, this,
            [this] { commande([this] { modele_.choisit_ordre_date(setup::OrdreDate::JourMoisAnnee); }); });
    connect(optMoisJour, &QRadioButton::clicked, this,
            [this] { commande([this] { modele_.choisit_ordre_date(setup::OrdreDate::MoisJourAnnee); }); });
    for (QRadioButton* b : {optEuros, optFrancs, optFusion, optRemplacement, optNouvelle}) {
        // These buttons have no model call of their own. The empty command still runs lit and
        // montre, so the model takes the currency and destination at once, and the code, name and
        // action boxes are enabled or disabled to match the new mode.
        connect(b, &QRadioButton::clicked, this, [this] { commande([] {}); });
    }
    connect(txtMarche, &QComboBox::activated, this, [this] { commande([this] { modele_.txtMarche_Click(); }); });
    connect(txtAction, &QComboBox::activated, this, [this] { commande([this] { modele_.txtAction_Click(); }); });
    connect(btImporter, &QPushButton::clicked, this, &FicheImportCsvWindow::importe);
    // Annuler bypasses commande: during an import en_cours is set, and commande would refuse the
    // click.
    connect(btAnnuler, &QPushButton::clicked, this, [this] { modele_.Annuler_Click(); });
    connect(Bouton_quitter, &ImageButton::clicked, this, &QWidget::close);
}

// The model loads first, so that montre has its state to show; scaling and the title bar come
// after, once every widget holds its text.
void FicheImportCsvWindow::Form_Load() {
    modele_.Form_Load();
    montre();
    sans_bouton_par_defaut();
    Couleurs_grilles(1);
    Appliquer_echelle();
    Prepare_barre_titre();
}

void FicheImportCsvWindow::choisit_dans_dialogue() {
    const QString fichier = QFileDialog::getOpenFileName(this, QStringLiteral("Importer un fichier CSV"), QString(),
                                                         QStringLiteral("Fichiers CSV (*.csv *.txt);;Tous (*)"));
    // An empty name means the dialog was cancelled, and nothing changes.
    if (!fichier.isEmpty()) choisit_fichier(fichier.toStdString());
}

void FicheImportCsvWindow::choisit_fichier(const std::filesystem::path& fichier) {
    // Going through commande means a file chosen while an import runs, or while montre is writing,
    // is ignored.
    commande([this, fichier] { modele_.choisit_fichier(fichier); });
}

void FicheImportCsvWindow::importe() {
    if (mise_a_jour_ || modele_.en_cours) return;
    // The widgets are read before they are disabled, so the import uses exactly what the window
    // shows.
    lit();
    // While it runs only "Annuler" answers; the gauge repaints between rows.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w != btAnnuler && w != Gauge1 &&
            (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QLineEdit*>(w) || qobject_cast<ImageButton*>(w)))
            w->setEnabled(false);
    }
    // Annuler was left out of the disabling loop, but montre may have disabled it while no import
    // was running, so it is turned on here.
    btAnnuler->setEnabled(true);
    Gauge1->setValue(0);
    modele_.Importer_Click();
    // Every child is enabled again, including widgets that the model's state keeps disabled (the
    // date order, the action list for a new stock, Importer for an unrecognised file); montre must
    // follow to restore those rules.
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(true);
    montre();
}

template <class Commande>
void FicheImportCsvWindow::commande(Commande&& action) {
    // Commands are refused while montre is writing the widgets or while an import runs, for
    // example clicks let through by the event pump between rows.
    if (mise_a_jour_ || modele_.en_cours) return;
    lit();
    action();
    montre();
}

void FicheImportCsvWindow::lit() {
    modele_.txtMarche.texte = txtMarche->currentText().toStdString();
    modele_.txtAction.texte = txtAction->currentText().toStdString();
    modele_.txtNouveauCode = txtNouveauCode->text().toStdString();
    modele_.txtNouveauNom = txtNouveauNom->text().toStdString();
    modele_.prix_en_francs = optFrancs->isChecked();
    // Nouvelle wins over Remplacement; with neither button checked the mode is Fusion, so a state
    // with no button checked still reads as a merge.
    modele_.mode = optNouvelle->isChecked()       ? setup::ModeImport::NouvelleAction
                   : optRemplacement->isChecked() ? setup::ModeImport::Remplacement
                                                  : setup::ModeImport::Fusion;
}

// Each call redraws the whole window from the model, so any command can change any widget without
// tracking what it touched.
void FicheImportCsvWindow::montre() {
    mise_a_jour_ = true;
    txtFichier->setText(q(modele_.txtFichier));
    lblDetection->setText(q(modele_.txtDetection));

    const auto& colonnes = modele_.apercu_colonnes;
    // The grid is as wide as the header or the longest row, whichever is larger: three titles and
    // a row of five cells give five columns, the last two with blank titles.
    std::size_t largeur = colonnes.size();
    for (const auto& ligne : modele_.apercu) largeur = std::max(largeur, ligne.size());
    // clear deletes the old items and header labels before the grid is resized for the new
    // preview.
    DBGrid1->clear();
    DBGrid1->setColumnCount(static_cast<int>(largeur));
    DBGrid1->setRowCount(static_cast<int>(modele_.apercu.size()));
    QStringList titres;
    for (std::size_t c = 0; c < largeur; ++c) titres << (c < colonnes.size() ? q(colonnes[c]) : QString());
    DBGrid1->setHorizontalHeaderLabels(titres);
    for (std::size_t r = 0; r < modele_.apercu.size(); ++r) {
        const auto& ligne = modele_.apercu[r];
        for (std::size_t c = 0; c < ligne.size(); ++c) {
            DBGrid1->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(q(ligne[c])));
        }
    }

    // The date-order buttons can be used only when the file leaves the order open; otherwise
    // neither is checked, whatever order the model holds.
    optJourMois->setEnabled(modele_.ordre_date_a_choisir);
    optMoisJour->setEnabled(modele_.ordre_date_a_choisir);
    optJourMois->setChecked(modele_.ordre_date_a_choisir && modele_.ordre_date == setup::OrdreDate::JourMoisAnnee);
    optMoisJour->setChecked(modele_.ordre_date_a_choisir && modele_.ordre_date == setup::OrdreDate::MoisJourAnnee);

    optEuros->setChecked(!modele_.prix_en_francs);
    optFrancs->setChecked(modele_.prix_en_francs);

    const bool nouvelle = modele_.mode == setup::ModeImport::NouvelleAction;
    optFusion->setChecked(modele_.mode == setup::ModeImport::Fusion);
    optRemplacement->setChecked(modele_.mode == setup::ModeImport::Remplacement);
    optNouvelle->setChecked(nouvelle);
    montre_liste(txtMarche, modele_.txtMarche);
    montre_liste(txtAction, modele_.txtAction);
    // A new stock takes its code and name from the two boxes and needs no action from the list, so
    // each side is enabled only in its own mode.
    txtAction->setEnabled(!nouvelle);
    txtNouveauCode->setText(q(modele_.txtNouveauCode));
    txtNouveauNom->setText(q(modele_.txtNouveauNom));
    txtNouveauCode->setEnabled(nouvelle);
    txtNouveauNom->setEnabled(nouvelle);

    lstProblemes->clear();
    for (const auto& p : modele_.problemes) lstProblemes->addItem(q(p));
    // The problem list takes room only when the last import refused lines.
    lstProblemes->setVisible(!modele_.problemes.empty());
    // Importer needs a recognised file; Annuler is active only while an import runs.
    btImporter->setEnabled(modele_.fichier_reconnu());
    btAnnuler->setEnabled(modele_.en_cours);
    mise_a_jour_ = false;
}

void FicheImportCsvWindow::closeEvent(QCloseEvent* event) {
    // Closing during an import cancels it first; nothing is left half written.
    if (modele_.en_cours) {
        modele_.Annuler_Click();
        // The close is refused this time; a later close, once en_cours is false, goes through to
        // the base window.
        event->ignore();
        return;
    }
    VelmoraWindow::closeEvent(event);
}

}  // namespace kestrane::app
