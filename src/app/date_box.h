#pragma once

#include <QLineEdit>
#include <string>

namespace kestrane::app {

// A masked date box "##/##/####": digits only, blanks where nothing is typed.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // The text as dd/mm/yyyy, with blanks where the user typed nothing.
    std::string texte() const;
    void set_texte(const std::string& jma);
    // The number in the day part, 0 when it is blank.
    int jour() const;
    // Empties the box and keeps the mask.
    void vider();
};

}  // namespace kestrane::app
