/*
 * Copies a list model into a QComboBox with its signals blocked, so a refresh never looks like a
 * user choice, and replaces the items only when their texts differ from the model's.
 */
#include "app/drop_down_view.h"

namespace kestrane::app {

void montre_liste(QComboBox* combo, const ui::ListeDeroulante& liste) {
    const QSignalBlocker silence(combo);
    QStringList elements;
    for (const auto& e : liste.elements) elements << QString::fromStdString(e);
    QStringList actuels;
    for (int i = 0; i < combo->count(); ++i) actuels << combo->itemText(i);
    if (actuels != elements) {
        combo->clear();
        combo->addItems(elements);
    }
    const QString texte = QString::fromStdString(liste.texte);
    const int index = combo->findText(texte);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else if (combo->isEditable()) {
        combo->setEditText(texte);
    } else {
        combo->setCurrentIndex(-1);
    }
}

}  // namespace kestrane::app
