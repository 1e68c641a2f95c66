/*
 * Shows the network's progress caption in a label, converting between standard and Qt strings.
 */
#include "app/qt_progress_label.h"

namespace kestrane::app {

QtProgressLabel::QtProgressLabel(QWidget* parent) : QLabel(parent) {}

void QtProgressLabel::set_caption(const std::string& text) { setText(QString::fromStdString(text)); }

std::string QtProgressLabel::caption() const { return text().toStdString(); }

}  // namespace kestrane::app
