#include "app/kestrane_application.h"

#include "ui/memory_exhaustion.h"

namespace kestrane::app {

KestraneApplication::KestraneApplication(int& argc, char** argv)
    : QApplication(argc, argv), messages_(ReglagesFenetres{}) {}

bool KestraneApplication::notify(QObject* destinataire, QEvent* evenement) {
    bool traite = false;
    ui::execute_sans_epuisement([&] { traite = QApplication::notify(destinataire, evenement); }, messages_, "notify");
    return traite;
}

}  // namespace kestrane::app
