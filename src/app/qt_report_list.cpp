/*
 * Feeds report lines into a single-selection list widget that refuses lines beyond its capacity.
 */
#include "app/qt_report_list.h"

namespace kestrane::app {

QtReportList::QtReportList(QWidget* parent, std::size_t capacite) : QListWidget(parent), capacite_(capacite) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool QtReportList::add_line(const std::string& text) {
    // With capacity 3 and three lines held, a fourth add returns false and leaves the list
    // unchanged.
    if (static_cast<std::size_t>(count()) >= capacite_) return false;
    addItem(QString::fromStdString(text));
    setCurrentRow(count() - 1);
    return true;
}

void QtReportList::remove_last_line() {
    if (count() > 0) delete takeItem(count() - 1);
}

void QtReportList::clear() { QListWidget::clear(); }

std::size_t QtReportList::line_count() const { return static_cast<std::size_t>(count()); }

}  // namespace kestrane::app
