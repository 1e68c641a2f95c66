/*
 * A date field with a dd/mm/yyyy input mask. texte() returns the displayed text with blanks for
 * unfilled places, set_texte accepts a date with or without slashes, jour() reads the day part,
 * and vider() empties the field.
 */
#include "app/date_box.h"

#include "base/number_text.h"

namespace kestrane::app {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("00/00/0000;_"));
    setAlignment(Qt::AlignCenter);
}

std::string DateBox::texte() const {
    // text() leaves out the blanks of the mask; rebuild dd/mm/yyyy with blanks.
    QString affiche = displayText();
    affiche.replace(QLatin1Char('_'), QLatin1Char(' '));
    return affiche.toStdString();
}

void DateBox::set_texte(const std::string& jma) {
    QString texte = QString::fromStdString(jma);
    texte.remove(QLatin1Char('/'));
    // Example: "01022020" and "01/02/2020" both become "01/02/2020".
    setText(texte.left(2) + "/" + texte.mid(2, 2) + "/" + texte.mid(4, 4));
}

int DateBox::jour() const { return static_cast<int>(base::valeur_entiere(texte().substr(0, 2))); }

void DateBox::vider() {
    const QString masque = inputMask();
    setInputMask(QString());
    clear();
    setInputMask(masque);
}

}  // namespace kestrane::app
