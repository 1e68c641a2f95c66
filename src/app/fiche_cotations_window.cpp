/*
 * Lays out the quote entry window in twips and forwards each user action to the Fiche_Cotations
 * model through commande. commande reads every box into the model, runs the model's handler, then
 * copies the model back into the widgets. mise_a_jour_ is raised while montre writes the widgets,
 * so the signals those writes raise are not taken as new commands. Key presses in the value boxes
 * pass through filtre_touche, which asks the model which characters are allowed. Printing builds
 * an HTML table from the grid and prints it through QTextDocument.
 */
#include "app/fiche_cotations_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "app/drop_down_view.h"
#include "app/window_parts.h"
#include "base/process_settings.h"

namespace kestrane::app {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so the model's texts are expected in that
// encoding.
QString q(const std::string& texte) { return QString::fromStdString(texte); }

}  // namespace

FicheCotationsWindow::FicheCotationsWindow(const ReglagesFenetres& reglages, ui::MessageService& messages,
                                           QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Dialog),
      modele_(reglages.dossier_application, messages),
      messages_(messages) {
    setObjectName(QStringLiteral("Fiche_Cotations"));
    setWindowTitle(QStringLiteral("Velmora"));
    setModal(true);
    Prepare_fiche_cotations();

    // libelles is indexed with the same k as Label, so it must hold at least ten captions; the
    // object names Label(0) to Label(9) let tests find them.
    for (std::size_t k = 0; k < Label.size(); ++k) {
        Label[k] = new QLabel(q(std::string(quotes::Fiche_Cotations::libelles[k])), this);
        Label[k]->setObjectName(QStringLiteral("Label(%1)").arg(k));
        QFont police = Label[k]->font();
        police.setPointSize(10);
        police.setBold(true);
        Label[k]->setFont(police);
    }
    // Every value box is right-aligned and filtered by this window's eventFilter, which limits
    // what can be typed in it.
    auto boite = [this](const char* nom) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAlignment(Qt::AlignRight);
        b->installEventFilter(this);
        return b;
    };

    // The stock: market, name, code and date.
    placer(Label[8], 300, 520, 1500, 300);
    // Not editable, and filtre_touche swallows every printable key on it, so a market can only be
    // picked from the list.
    txtMarche = new RefillingComboBox(this);
    txtMarche->setObjectName(QStringLiteral("txtMarche"));
    txtMarche->installEventFilter(this);
    placer(txtMarche, 1850, 480, 2700, 330, true);
    placer(Label[1], 4800, 520, 1500, 300);
    txtNomAction = new RefillingComboBox(this);
    txtNomAction->setObjectName(QStringLiteral("txtNomAction"));
    // Editable so that montre_liste can show a name missing from the items through setEditText;
    // NoInsert keeps typed text out of the item list.
    txtNomAction->setEditable(true);
    txtNomAction->setInsertPolicy(QComboBox::NoInsert);
    placer(txtNomAction, 6350, 480, 2700, 330, true);
    placer(Label[0], 300, 920, 1500, 300);
    txtCodeSicoVam = new QLineEdit(this);
    txtCodeSicoVam->setObjectName(QStringLiteral("txtCodeSicoVam"));
    // Disabled: the code comes from the model and is only shown.
    txtCodeSicoVam->setEnabled(false);
    placer(txtCodeSicoVam, 1850, 880, 1600, 330);
    placer(Label[2], 4800, 920, 1500, 300);
    txtDate = new DateBox(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    placer(txtDate, 6350, 880, 1500, 330);

    // The day's values, three to a row.
    txtPremierCours = boite("txtPremierCours");
    txtPlusHaut = boite("txtPlusHaut");
    txtPlusBas = boite("txtPlusBas");
    txtdernierCours = boite("txtdernierCours");
    txtVolume = boite("txtVolume");
    txtdivision = boite("txtdivision");
    const std::pair<QLabel*, QLineEdit*> valeurs[] = {{Label[3], txtPremierCours}, {Label[4], txtPlusHaut},
                                                      {Label[5], txtPlusBas},      {Label[6], txtdernierCours},
                                                      {Label[7], txtVolume},       {Label[9], txtdivision}};
    // Six value boxes on a 3 x 2 grid: i % 3 picks the column and i / 3 the row. For example, i =
    // 4 gives left 300 + 3150 = 3450 and top 1420 + 400 = 1820.
    for (int i = 0; i < 6; ++i) {
        const double gauche = 300 + 3150 * (i % 3);
        const double haut = 1420 + 400 * (i / 3);
        // The caption sits 40 twips lower than its box so their texts line up.
        placer(valeurs[i].first, gauche, haut + 40, 1500, 300);
        placer(valeurs[i].second, gauche + 1550, haut, 1250, 330);
    }

    // New, save, delete, each with its caption.
    auto bouton = [this](const std::string& prefixe, const char* nom, const QString& legende, double gauche) {
        // Each button is built from an image prefix taken from the process settings; its caption
        // label sits 550 twips to the right.
        auto* b = new ImageButton(*this, q(prefixe), true);
        b->setObjectName(QString::fromLatin1(nom));
        b->setToolTip(legende);
        placer(b, gauche, 2350, 450, 450);
        auto* l = new QLabel(legende, this);
        QFont police = l->font();
        police.setBold(true);
        l->setFont(police);
        // Mouse events go through the caption to the window beneath it, so the label never takes a
        // click.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        placer(l, gauche + 550, 2420, 1500, 300);
        return b;
    };
    const auto& prefixes = base::reglages_processus().prefixes;
    Bouton_Nouveau = bouton(prefixes.Nouveau, "Bouton_Nouveau", QStringLiteral("Nouveau"), 300);
    Bouton_Enregistrer = bouton(prefixes.Enregistrer, "Bouton_Enregistrer", QStringLiteral("Enregistrer"), 2500);
    Bouton_Supprimer = bouton(prefixes.Supprimer, "Bouton_Supprimer", QStringLiteral("Supprimer"), 4700);
    Bouton_Imprimer = bouton(prefixes.autres, "Bouton_Imprimer", QStringLiteral("Imprimer"), 6700);
    Bouton_quitter = bouton_retour_accueil(*this);
    placer(Bouton_quitter, 8850, 2350, 450, 450);

    // The stock's quotes, read-only: days change through the boxes and "Enregistrer".
    DBGrid1 = new QTableWidget(0, static_cast<int>(quotes::Fiche_Cotations::colonnes_grille.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titres;
    for (auto titre : quotes::Fiche_Cotations::colonnes_grille) titres << q(std::string(titre));
    DBGrid1->setHorizontalHeaderLabels(titres);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    placer(DBGrid1, 300, 3000, 9000, 3900);

    // Dropping a combo down asks the model to refill that list first; activated then reports the
    // user's pick as a separate command.
    connect(txtMarche, &RefillingComboBox::aboutToDropDown, this,
            [this] { commande([this] { modele_.txtMarche_DropDown(); }); });
    connect(txtMarche, &QComboBox::activated, this, [this] { commande([this] { modele_.txtMarche_Click(); }); });
    connect(txtNomAction, &RefillingComboBox::aboutToDropDown, this,
            [this] { commande([this] { modele_.txtNomAction_DropDown(); }); });
    connect(txtNomAction, &QComboBox::activated, this, [this] { commande([this] { modele_.txtNomAction_Click(); }); });
    // Skips moves made by montre (mise_a_jour_ set), moves to no row and moves within the same
    // row, so only a user move to another row reaches the model.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int ligne, int, int precedente, int) {
        if (mise_a_jour_ || ligne < 0 || ligne == precedente) return;
        commande([this, ligne] { modele_.DBGrid1_choisit(ligne); });
    });
    connect(Bouton_Nouveau, &ImageButton::clicked, this,
            [this] { commande([this] { modele_.Bouton_Nouveau_Click(); }); });
    connect(Bouton_Enregistrer, &ImageButton::clicked, this,
            [this] { commande([this] { modele_.Bouton_Enregistrer_Click(); }); });
    connect(Bouton_Supprimer, &ImageButton::clicked, this,
            [this] { commande([this] { modele_.Bouton_Supprimer_Click(); }); });
    // Printing bypasses commande: it neither reads the boxes into the model nor redraws them.
    connect(Bouton_Imprimer, &ImageButton::clicked, this, &FicheCotationsWindow::Bouton_Imprimer_Click);
    // Closing goes through closeEvent, where the model may keep the window open.
    connect(Bouton_quitter, &ImageButton::clicked, this, &QWidget::close);
}

void FicheCotationsWindow::Prepare_fiche_cotations() {
    charge_curseur_perso();
    taille_et_position();
    charge_fond(q(base::reglages_processus().FondCotations));
}

void FicheCotationsWindow::Form_Load() {
    // The model loads first, so montre shows loaded values before the scale and the column widths
    // are applied.
    modele_.Form_Load();
    montre();
    sans_bouton_par_defaut();
    Couleurs_grilles(1);
    Appliquer_echelle();
    const auto& l = quotes::Fiche_Cotations::largeurs_grille;
    // largeurs_grille must hold at least seven widths, one for each grid column set here.
    largeurs_colonnes(DBGrid1, {l[0], l[1], l[2], l[3], l[4], l[5], l[6]}, reglages().EchelleX, par_pixel());
    Prepare_barre_titre();
}

void FicheCotationsWindow::Bouton_Imprimer_Click() {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(QStringLiteral("Cotations %1").arg(txtCodeSicoVam->text()));
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setObjectName(QStringLiteral("dialogue_impression"));
    dialogue.setWindowTitle(QStringLiteral("Imprimer les cotations"));
    // A cancelled dialog prints nothing and shows no message.
    if (dialogue.exec() != QDialog::Accepted) return;
    imprime(imprimante);
}

bool FicheCotationsWindow::imprime(QPrinter& imprimante) {
    // Checked before the page is built, so an empty grid gives a message rather than a page
    // holding only the titles.
    if (DBGrid1->rowCount() == 0) {
        messages_.affiche_message("Aucune cotation", "à imprimer");
        return false;
    }
    // A table in a text document: the pages break between rows and repeat
    // the column titles.
    QString html = QStringLiteral(
                       "<h3>Cotations de %1 (%2)</h3><table border=\"1\" cellspacing=\"0\" "
                       "cellpadding=\"3\" width=\"100%\"><thead><tr>")
                       .arg(txtNomAction->currentText().toHtmlEscaped(), txtCodeSicoVam->text().toHtmlEscaped());
    // The constructor gave every column a header item, so horizontalHeaderItem is not null here.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(DBGrid1->horizontalHeaderItem(c)->text().toHtmlEscaped());
    html += QStringLiteral("</tr></thead>");
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < DBGrid1->columnCount(); ++c) {
            const QTableWidgetItem* item = DBGrid1->item(r, c);
            // The first column is left-aligned and the others right-aligned, as on screen; a cell
            // without an item prints empty.
            html += QStringLiteral("<td align=\"%1\">%2</td>")
                        .arg(c == 0 ? QStringLiteral("left") : QStringLiteral("right"),
                             item != nullptr ? item->text().toHtmlEscaped() : QString());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument document;
    document.setHtml(html);
    document.print(&imprimante);
    // print returns nothing, so the printer's state tells whether it failed. The message names the
    // output file when printing to a file, and the printer otherwise.
    if (imprimante.printerState() == QPrinter::Error) {
        messages_.affiche_message("L'impression n'a pas pu se faire", imprimante.outputFileName().isEmpty()
                                                                          ? imprimante.printerName().toStdString()
                                                                          : imprimante.outputFileName().toStdString());
        return false;
    }
    return true;
}

void FicheCotationsWindow::closeEvent(QCloseEvent* event) {
    // Stays true if commande returns early because montre is running, and the window then closes.
    bool ferme = true;
    // The close request runs as a command, so values typed but not saved reach the model before it
    // decides.
    commande([this, &ferme] { ferme = modele_.demande_fermeture(); });
    if (!ferme) {
        event->ignore();
        return;
    }
    VelmoraWindow::closeEvent(event);
}

template <class Commande>
void FicheCotationsWindow::commande(Commande&& action) {
    // Calls made while montre writes the widgets are dropped; otherwise they would read
    // half-updated boxes back into the model.
    if (mise_a_jour_) return;
    // lit must come before action, because the model's handlers work on its own copies of the box
    // texts.
    lit();
    action();
    montre();
}

void FicheCotationsWindow::lit() {
    modele_.txtMarche.texte = txtMarche->currentText().toStdString();
    modele_.txtNomAction.texte = txtNomAction->currentText().toStdString();
    modele_.txtDate = txtDate->texte();
    modele_.txtPremierCours = txtPremierCours->text().toStdString();
    modele_.txtPlusHaut = txtPlusHaut->text().toStdString();
    modele_.txtPlusBas = txtPlusBas->text().toStdString();
    modele_.txtdernierCours = txtdernierCours->text().toStdString();
    modele_.txtVolume = txtVolume->text().toStdString();
    modele_.txtdivision = txtdivision->text().toStdString();
}

// Rewrites every widget from the model. mise_a_jour_ stays true throughout, so the signals raised
// by these writes are ignored by commande and by the grid's handler.
void FicheCotationsWindow::montre() {
    mise_a_jour_ = true;
    montre_liste(txtMarche, modele_.txtMarche);
    montre_liste(txtNomAction, modele_.txtNomAction);
    txtCodeSicoVam->setText(q(modele_.txtCodeSicoVam));
    txtDate->set_texte(modele_.txtDate);
    txtPremierCours->setText(q(modele_.txtPremierCours));
    txtPlusHaut->setText(q(modele_.txtPlusHaut));
    txtPlusBas->setText(q(modele_.txtPlusBas));
    txtdernierCours->setText(q(modele_.txtdernierCours));
    txtVolume->setText(q(modele_.txtVolume));
    txtdivision->setText(q(modele_.txtdivision));

    const auto& jours = modele_.DBGrid1();
    // The rows are rebuilt whole each time; setItem replaces and frees the previous item in each
    // cell.
    DBGrid1->setRowCount(static_cast<int>(jours.size()));
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        const auto textes = quotes::Fiche_Cotations::textes_ligne(jours[static_cast<std::size_t>(r)]);
        for (int c = 0; c < static_cast<int>(textes.size()); ++c) {
            auto* item = new QTableWidgetItem(q(textes[static_cast<std::size_t>(c)]));
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, item);
        }
    }
    // Shows the model's current row and scrolls it into view; -1 clears both the current cell and
    // the selection.
    if (modele_.ligne_courante() >= 0) {
        DBGrid1->setCurrentCell(modele_.ligne_courante(), 0);
        DBGrid1->scrollToItem(DBGrid1->item(modele_.ligne_courante(), 0));
    } else {
        DBGrid1->setCurrentCell(-1, -1);
        DBGrid1->clearSelection();
    }
    mise_a_jour_ = false;
}

bool FicheCotationsWindow::filtre_touche(QObject* objet, QKeyEvent* event) {
    const QString texte = event->text();
    // Only keys that type exactly one character are checked; arrows, function keys and the like
    // have empty text and pass.
    if (texte.size() != 1) return false;
    const int code = texte.at(0).unicode();
    // Control characters other than backspace (8) pass untouched; for example, Tab (9) and Enter
    // (13) still move focus or validate.
    if (code < 32 && code != 8) return false;
    using F = quotes::Fiche_Cotations;
    // On the market combo, every printable key and backspace is swallowed.
    if (objet == txtMarche) return true;
    auto* boite = qobject_cast<QLineEdit*>(objet);
    if (boite == nullptr) return false;
    const bool volume = boite == txtVolume;
    // The model maps the key: 0 rejects it, 8 makes it act as backspace, and any other result
    // accepts it subject to the length limit.
    const int resultat = volume ? F::touche_volume(code) : F::touche_prix(code);
    if (resultat == 0) return true;
    if (resultat == 8) {
        // A key that the model turns into a backspace deletes one character here; a real backspace
        // is left for the box to handle.
        if (code != 8) {
            boite->backspace();
            return true;
        }
        return false;
    }
    // The longest text a user may type; longer stored values are shown whole.
    const int longueur = volume ? F::kLongueurVolume : F::kLongueurPrix;
    // The key is blocked once the text kept after typing would reach the limit; selected text is
    // replaced, so it does not count. For example, with a limit of 8, the text "12345678" and two
    // characters selected: 8 − 2 = 6 < 8, so the key passes.
    return boite->text().size() - boite->selectedText().size() >= longueur;
}

bool FicheCotationsWindow::eventFilter(QObject* objet, QEvent* event) {
    // Only key presses are filtered; a true result from filtre_touche consumes the key.
    if (event->type() == QEvent::KeyPress && filtre_touche(objet, static_cast<QKeyEvent*>(event))) return true;
    return VelmoraWindow::eventFilter(objet, event);
}

}  // namespace kestrane::app
