#pragma once

#include <QApplication>

#include "app/toolkit_translations.h"
#include "app/window_message_service.h"

namespace kestrane::app {

// The program's application object: an event whose handling runs out of
// memory is abandoned with a message, and the program goes on.
class KestraneApplication : public QApplication {
public:
    KestraneApplication(int& argc, char** argv);
    bool notify(QObject* destinataire, QEvent* evenement) override;

private:
    WindowMessageService messages_;
    TraductionsBoiteOutils traductions_;
};

}  // namespace kestrane::app
