/*
 * Lets a run on the interface thread handle queued window events.
 */
#include "app/qt_event_pump.h"

#include <QCoreApplication>

namespace kestrane::app {

void QtEventPump::yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace kestrane::app
