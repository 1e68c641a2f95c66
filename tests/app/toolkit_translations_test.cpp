/*
 * Checks that a live TraductionsBoiteOutils makes the toolkit's own buttons French. It reads the
 * push-button texts of a standard button box, a non-native folder dialog and a print dialog, and
 * checks them against French and English labels.
 */
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/toolkit_translations.h"

namespace kestrane::app {
namespace {

// Collects the text of every push button under the dialog, with & removed.
QStringList textes_boutons(QWidget& dialogue) {
    QStringList textes;
    // Without their shortcut marks, which vary between catalogues.
    for (auto* bouton : dialogue.findChildren<QPushButton*>()) textes << bouton->text().remove('&');
    return textes;
}

// With the toolkit's French catalogue the standard buttons and the system
// dialogs speak French; without it they would say "Cancel".
TEST(ToolkitTranslations, StandardButtonsAndSystemDialogsAreFrench) {
    // The object stays alive while the dialogs are built. If installing fails, the catalogue file
    // it tried is printed.
    TraductionsBoiteOutils traductions;
    ASSERT_TRUE(traductions.installees()) << traductions.fichier().toStdString();

    QDialogButtonBox boutons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    QStringList standard = textes_boutons(boutons);
    standard.sort();
    EXPECT_EQ(standard, (QStringList{"Annuler", "Non", "OK", "Oui"}));

    QFileDialog dossiers(nullptr, QStringLiteral("Lecteur d'installation"));
    dossiers.setOption(QFileDialog::DontUseNativeDialog);
    dossiers.setFileMode(QFileDialog::Directory);
    const QStringList choix = textes_boutons(dossiers);
    // Either French accept label passes. The check that matters is that Cancel is absent.
    EXPECT_TRUE(choix.contains(QStringLiteral("Choisir")) || choix.contains(QStringLiteral("Ouvrir")))
        << choix.join(',').toStdString();
    EXPECT_FALSE(choix.contains(QStringLiteral("Cancel"))) << choix.join(',').toStdString();

    QPrinter imprimante;
    QPrintDialog impression(&imprimante);
    const QStringList impression_boutons = textes_boutons(impression);
    EXPECT_TRUE(impression_boutons.contains(QStringLiteral("Imprimer"))) << impression_boutons.join(',').toStdString();
    EXPECT_FALSE(impression_boutons.contains(QStringLiteral("Print"))) << impression_boutons.join(',').toStdString();
}

}  // namespace
}  // namespace kestrane::app
