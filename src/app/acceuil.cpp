/*
 * Implements the home window. The constructor places labels, a currency combo, two date boxes,
 * hidden rate and code fields, image buttons and an information panel, then wires their signals.
 * Form_Load reloads the display settings into the process-wide settings, restores the earlier
 * period start and currency once stocke_periode has set choix_faits_, fills the currencies and
 * starts a one-second clock. Each navigation click first stores the period and currency.
 * Suivant_Click also takes the rate from the hidden field and checks both dates before calling the
 * forecasting opener.
 */
#include "app/acceuil.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QTime>

#include "app/program_end.h"
#include "quotes/readers.h"
#include "setup/display_parameters.h"
#include "setup/startup_configuration.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "base/process_settings.h"
#include "base/version.h"

namespace kestrane::app {

namespace {

// The label takes the parent's font, and only a positive size replaces it, so 0 keeps the parent's
// size. It lets the mouse through, so moves over a label reach the window's mouseMoveEvent, which
// hides the information panel.
QLabel* etiquette(QWidget* parent, const QString& texte, bool gras = false, double points = 0) {
    auto* label = new QLabel(texte, parent);
    QFont police = parent->font();
    police.setBold(gras);
    if (points > 0) police.setPointSizeF(points);
    label->setFont(police);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

Acceuil::Acceuil(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Window), messages_(messages) {
    setObjectName(QStringLiteral("Acceuil"));
    setWindowTitle(QStringLiteral("Velmora"));
    // The pointer and the pictures are needed before the image buttons exist.
    Prepare_fenetre_accueil(QStringLiteral("Acceuil.cd"));

    auto* titre = etiquette(this, QStringLiteral("Prévision des cours de bourse"), true, 17);
    titre->setStyleSheet(QStringLiteral("color: rgb(28, 40, 96);"));
    placer(titre, 700, 600, 8200, 600);
    auto* sous_titre = etiquette(this,
                                 QStringLiteral("Un réseau de neurones apprend l'historique d'une action "
                                                "et en prévoit les prochaines clôtures."),
                                 false, 9);
    sous_titre->setStyleSheet(QStringLiteral("color: rgb(40, 52, 100);"));
    sous_titre->setWordWrap(true);
    placer(sous_titre, 700, 1200, 8200, 500);

    auto* cadre = new QFrame(this);
    cadre->setObjectName(QStringLiteral("cadreChoix"));
    cadre->setStyleSheet(
        QStringLiteral("#cadreChoix { background: rgba(255, 255, 255, 150); border: 1px solid rgb(120, 134, 180); "
                       "border-radius: 6px; }"));
    // Like the labels, the frame lets mouse events through to what lies beneath it.
    cadre->setAttribute(Qt::WA_TransparentForMouseEvents);
    placer(cadre, 700, 2000, 8200, 2500);

    placer(etiquette(this, QStringLiteral("Monnaie :"), true), 1100, 2440, 1700, 330);
    txtNomMonnaie = new RefillingComboBox(this);
    txtNomMonnaie->setObjectName(QStringLiteral("txtNomMonnaie"));
    placer(txtNomMonnaie, 2900, 2400, 3400, 330, true);

    placer(etiquette(this, QStringLiteral("Période :"), true), 1100, 3240, 1700, 330);
    placer(etiquette(this, QStringLiteral("du"), false), 2900, 3240, 350, 330);
    txtDateDebut = new DateBox(this);
    txtDateDebut->setObjectName(QStringLiteral("txtDateDebut"));
    placer(txtDateDebut, 3300, 3200, 1500, 330);
    placer(etiquette(this, QStringLiteral("au"), false), 5000, 3240, 350, 330);
    txtDateJour = new DateBox(this);
    txtDateJour->setObjectName(QStringLiteral("txtDateJour"));
    placer(txtDateJour, 5400, 3200, 1500, 330);
    auto* aide = etiquette(this,
                           QStringLiteral("Dates au format jj/mm/aaaa ; la fin de la période est "
                                          "aujourd'hui par défaut."),
                           false, 8);
    aide->setStyleSheet(QStringLiteral("color: rgb(60, 68, 100);"));
    placer(aide, 1100, 3820, 7400, 300);

    txtCours = new QLineEdit(this);
    txtCours->setObjectName(QStringLiteral("txtCours"));
    // These hidden fields hold the chosen currency's rate and code, filled by txtNomMonnaie_Click;
    // Suivant_Click reads the rate from txtCours.
    txtCours->hide();
    txtCodemonnaie = new QLineEdit(this);
    txtCodemonnaie->setObjectName(QStringLiteral("txtCodemonnaie"));
    txtCodemonnaie->hide();

    // Image buttons: only the pointer changes over them on this window.
    Image2 = new ImageButton(*this, QStringLiteral("b_e"), true, true);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setToolTip(QStringLiteral("Installation des données"));
    placer(Image2, 700, 4950, 560, 560);
    auto* legende_installation = etiquette(this, QStringLiteral("Installation des données"), true);
    legende_installation->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placer(legende_installation, 1400, 4950, 3000, 560);

    ImageCotations = new ImageButton(*this, QStringLiteral("b_n"), true, true);
    ImageCotations->setObjectName(QStringLiteral("ImageCotations"));
    ImageCotations->setToolTip(QStringLiteral("Saisie des cotations"));
    placer(ImageCotations, 700, 5650, 560, 560);
    auto* legende_cotations = etiquette(this, QStringLiteral("Saisie des cotations"), true);
    legende_cotations->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placer(legende_cotations, 1400, 5650, 3000, 560);

    Suivant = new ImageButton(*this, QStringLiteral("b_n"), true, true);
    Suivant->setObjectName(QStringLiteral("Suivant"));
    Suivant->setToolTip(QStringLiteral("Prévision"));
    placer(Suivant, 8340, 4950, 560, 560);
    auto* legende_suivant = etiquette(this, QStringLiteral("Suivant : prévision"), true);
    legende_suivant->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placer(legende_suivant, 5000, 4950, 3200, 560);

    // On the dark band at the foot of the background.
    Quitter = new ImageButton(*this, QStringLiteral("b_q"), true, true);
    Quitter->setObjectName(QStringLiteral("Quitter"));
    Quitter->setToolTip(QStringLiteral("Quitter"));
    placer(Quitter, 700, 6500, 440, 440);
    // With no picture name this button shows text instead; it ends the program like Quitter.
    Image1 = new ImageButton(*this, QString(), true, true);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("Quitter"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; background: rgba(20, 30, 80, 110); border-radius: 4px;"));
    placer(Image1, 1250, 6560, 1100, 320);

    Command3D26 = new QPushButton(QStringLiteral("i"), this);
    Command3D26->setObjectName(QStringLiteral("Command3D26"));
    Command3D26->setToolTip(QStringLiteral("Informations"));
    // Mouse tracking makes MouseMove arrive without a pressed button; eventFilter turns it into
    // showing the panel.
    Command3D26->setMouseTracking(true);
    applique_curseur_perso(Command3D26);
    placer(Command3D26, 9600 - 520, 420, 300, 300);
    Command3D26->installEventFilter(this);

    pub = new QFrame(this);
    pub->setObjectName(QStringLiteral("pub"));
    pub->setFrameShape(QFrame::StyledPanel);
    pub->setStyleSheet(QStringLiteral("#pub { background: rgb(245, 247, 252); border: 1px solid rgb(90, 104, 160); }"));
    placer(pub, 9600 - 2500, 760, 2280, 760);
    Label3 = new QLabel(QStringLiteral("Version ") + QString::fromUtf8(base::kVersion), pub);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    heure = new QLabel(QStringLiteral("00:00:00"), pub);
    heure->setObjectName(QStringLiteral("heure"));
    heure->setAlignment(Qt::AlignCenter);
    QFont police_heure = font();
    police_heure.setBold(true);
    heure->setFont(police_heure);
    placer(Label3, 0, 90, 2280, 300);
    placer(heure, 0, 390, 2280, 300);
    // The panel starts hidden; the button's click or hover shows it, and any move over the window
    // hides it.
    pub->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // The clock ticks once a second, and only after Form_Load starts the timer.
    connect(Timer1, &QTimer::timeout, this, &Acceuil::Timer1_Timer);

    // The list is read again from the application folder just before each drop-down.
    connect(txtNomMonnaie, &RefillingComboBox::aboutToDropDown, this, &Acceuil::Remplir_monnaies);
    // A lambda, because activated carries an index that txtNomMonnaie_Click does not take.
    connect(txtNomMonnaie, &QComboBox::activated, this, [this] { txtNomMonnaie_Click(); });
    connect(Suivant, &ImageButton::clicked, this, &Acceuil::Suivant_Click);
    connect(Image2, &ImageButton::clicked, this, &Acceuil::Image2_Click);
    connect(ImageCotations, &ImageButton::clicked, this, &Acceuil::ImageCotations_Click);
    connect(Quitter, &ImageButton::clicked, this, [] { Terminer_programme(); });
    connect(Image1, &ImageButton::clicked, this, [] { Terminer_programme(); });
    connect(Command3D26, &QPushButton::clicked, pub, &QWidget::show);
}

void Acceuil::Form_Load() {
    auto& globaux = base::reglages_processus();
    // The display settings are read again on every load; they propose a
    // default start, which must not replace the period the user chose before
    // a trip through another window.
    const std::string debut_choisi = globaux.DateDebut;
    setup::Lire_parametres_affichage(reglages().dossier_application, globaux, setup::date_systeme());
    // Example: the user picked 01/01/2020, opened the forecasting window and came back. Reading
    // the settings put its default start into DateDebut, and this line puts 01/01/2020 back.
    // Before any stored choice, the default stands.
    if (choix_faits_) globaux.DateDebut = debut_choisi;
    txtDateDebut->set_texte(globaux.DateDebut);
    txtDateJour->set_texte(globaux.DateDuJour);
    Remplir_monnaies();
    if (txtNomMonnaie->count() > 0) {
        // The chosen currency stays chosen; at the first load, or when it
        // is no longer listed, the first one.
        const int choisie = choix_faits_ ? txtNomMonnaie->findText(monnaie_choisie_) : -1;
        txtNomMonnaie->setCurrentIndex(choisie >= 0 ? choisie : 0);
        // Called directly, since setCurrentIndex does not emit activated; without it the hidden
        // rate and code would stay stale.
        txtNomMonnaie_Click();
    }
    sans_bouton_par_defaut();
    Appliquer_echelle();
    Prepare_barre_titre();
    // One call at once, so the clock shows the time before the first tick instead of 00:00:00.
    Timer1_Timer();
    Timer1->start();
}

void Acceuil::Remplir_monnaies() {
    // Captured before clear(), which empties the current text.
    const QString choisie = txtNomMonnaie->currentText();
    txtNomMonnaie->clear();
    const auto monnaies = quotes::lit_monnaies(reglages().dossier_application);
    // When the currencies cannot be read, the list stays empty and Form_Load skips the selection.
    if (!monnaies) return;
    for (const auto& monnaie : *monnaies) txtNomMonnaie->addItem(QString::fromStdString(monnaie.Nom));
    // The list is filled again on every drop-down; the shown choice stays.
    const int index = txtNomMonnaie->findText(choisie);
    if (index >= 0) txtNomMonnaie->setCurrentIndex(index);
}

void Acceuil::txtNomMonnaie_Click() {
    const auto monnaie =
        quotes::lit_monnaie(reglages().dossier_application, txtNomMonnaie->currentText().toStdString());
    // Either a failed read or an unknown currency leaves the previous rate and code in the hidden
    // fields.
    if (!monnaie || !monnaie->has_value()) return;
    QString cours = QString::fromStdString(base::texte_nombre((*monnaie)->Cours));
    // Apostrophes in the number text become U+2019 and commas become dots before the text goes
    // into the field that Suivant_Click parses.
    cours.replace(QLatin1Char('\''), QChar(0x2019));
    cours.replace(QLatin1Char(','), QLatin1Char('.'));
    txtCours->setText(cours);
    txtCodemonnaie->setText(QString::fromStdString((*monnaie)->CodeMonnaie));
}

void Acceuil::stocke_periode() {
    auto& globaux = base::reglages_processus();
    // texte() keeps mask blanks, so an empty box is stored with spaces in place of the digits.
    globaux.DateDebut = txtDateDebut->texte();
    globaux.DateDuJour = txtDateJour->texte();
    monnaie_choisie_ = txtNomMonnaie->currentText();
    choix_faits_ = true;
}

void Acceuil::Suivant_Click() {
    // The choices are stored before the dates are checked, so even an invalid date is kept and
    // shown again at the next load.
    stocke_periode();
    // Without any currency the rate stays as it was (1 at start-up) instead of
    // turning every price into 0.
    if (!txtCours->text().isEmpty()) {
        base::reglages_processus().TauxMonnaie = base::valeur_nombre(txtCours->text().toStdString());
    }
    // A box whose day part reads as 0 is not checked, so it passes through to the opener.
    if (txtDateDebut->jour() != 0 && !base::Date_valide(txtDateDebut->texte())) {
        messages_.affiche_message("La date de debut n'est pas correct", "");
        // The bad box is emptied and focused, and the window stays open for another try.
        txtDateDebut->vider();
        txtDateDebut->setFocus();
        return;
    }
    if (txtDateJour->jour() != 0 && !base::Date_valide(txtDateJour->texte())) {
        messages_.affiche_message("La date de fin n'est pas correct", "");
        txtDateJour->vider();
        txtDateJour->setFocus();
        return;
    }
    if (ouvrir_prevision_) {
        ouvrir_prevision_(*this);
    } else {
        messages_.affiche_message("La fenêtre de prévision", "sera disponible dans une prochaine version.");
    }
}

void Acceuil::Image2_Click() {
    stocke_periode();
    if (ouvrir_installation_) {
        ouvrir_installation_(*this);
    } else {
        messages_.affiche_message("L'installation des données", "sera disponible dans une prochaine version.");
    }
}

void Acceuil::ImageCotations_Click() {
    // The quote window starts its date box at the end of the period shown here.
    stocke_periode();
    // Unlike the other clicks, a missing opener shows no message here.
    if (ouvrir_cotations_) ouvrir_cotations_(*this);
}

void Acceuil::Timer1_Timer() { heure->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); }

void Acceuil::closeEvent(QCloseEvent* event) {
    // The base close runs first, then the program ends.
    VelmoraWindow::closeEvent(event);
    Terminer_programme();
}

bool Acceuil::eventFilter(QObject* objet, QEvent* event) {
    // The mouse over the small button shows the information panel.
    // Kept here: passed on to the window it would hide the panel again.
    if (objet == Command3D26 && event->type() == QEvent::MouseMove) {
        pub->show();
        return true;
    }
    return VelmoraWindow::eventFilter(objet, event);
}

void Acceuil::mouseMoveEvent(QMouseEvent* event) {
    // Moves over the window, and over labels and frames that let the mouse through, hide the
    // panel.
    pub->hide();
    VelmoraWindow::mouseMoveEvent(event);
}

}  // namespace kestrane::app
