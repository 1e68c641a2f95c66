/*
 * Sets up the application object, reports on stderr when the toolkit's French translations are not
 * installed, and passes every event through ui::execute_sans_epuisement with the window message
 * service.
 */
#include "app/kestrane_application.h"

#include <cstdio>

#include "ui/memory_exhaustion.h"

namespace kestrane::app {

KestraneApplication::KestraneApplication(int& argc, char** argv)
    : QApplication(argc, argv), messages_(ReglagesFenetres{}) {
    // Without them the program still works, with the toolkit's dialogs in English.
    if (!traductions_.installees())
        std::fprintf(stderr, "kestrane: %s: traductions françaises de Qt introuvables (paquet qt6-translations-l10n)\n",
                     traductions_.fichier().toLocal8Bit().constData());
}

bool KestraneApplication::notify(QObject* destinataire, QEvent* evenement) {
    bool traite = false;
    // If the handling is cut short before the assignment, traite keeps false and the event is
    // reported as unhandled.
    ui::execute_sans_epuisement([&] { traite = QApplication::notify(destinataire, evenement); }, messages_, "notify");
    return traite;
}

}  // namespace kestrane::app
