/*
 * Prints each accepted line at once and keeps only a count. The capacity caps the count, and
 * removal lowers it without touching printed output.
 */
#include "cli/console_report_list.h"

#include <ostream>

namespace kestrane::cli {

ConsoleReportList::ConsoleReportList(std::ostream& out, std::size_t capacity) : out_(out), capacity_(capacity) {}

bool ConsoleReportList::add_line(const std::string& text) {
    if (count_ >= capacity_) return false;
    out_ << text << '\n';
    out_.flush();
    ++count_;
    return true;
}

void ConsoleReportList::remove_last_line() {
    if (count_ > 0) --count_;
}

}  // namespace kestrane::cli
