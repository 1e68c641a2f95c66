#pragma once

#include <QString>
#include <QTranslator>

namespace kestrane::app {

// The toolkit's own French texts (standard buttons, folder and file choosers,
// print dialog), installed for as long as the object lives. The program is in
// French whatever the system's language.
class TraductionsBoiteOutils {
public:
    TraductionsBoiteOutils();
    ~TraductionsBoiteOutils();
    TraductionsBoiteOutils(const TraductionsBoiteOutils&) = delete;
    TraductionsBoiteOutils& operator=(const TraductionsBoiteOutils&) = delete;

    bool installees() const { return installees_; }
    // The catalogue looked for, to name it when it is missing.
    QString fichier() const { return fichier_; }

private:
    QTranslator traducteur_;
    QString fichier_;
    bool installees_ = false;
};

}  // namespace kestrane::app
