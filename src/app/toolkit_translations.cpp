/*
 * Loads the toolkit's French catalogue from the Qt translations folder and installs it on the
 * application. It is removed again on destruction only if installing succeeded.
 */
#include "app/toolkit_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace kestrane::app {

TraductionsBoiteOutils::TraductionsBoiteOutils() {
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    fichier_ = QDir(dossier).filePath(QStringLiteral("qtbase_fr.qm"));
    installees_ =
        traducteur_.load(QStringLiteral("qtbase_fr"), dossier) && QCoreApplication::installTranslator(&traducteur_);
}

TraductionsBoiteOutils::~TraductionsBoiteOutils() {
    if (installees_) QCoreApplication::removeTranslator(&traducteur_);
}

}  // namespace kestrane::app
