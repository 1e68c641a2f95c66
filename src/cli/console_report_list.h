#pragma once

#include <cstddef>
#include <iosfwd>
#include <limits>
#include <string>

#include "ui/report_list.h"

namespace kestrane::cli {

// Report lines go to a stream as they are added, one per line. A printed line
// cannot be taken back, so removing one only lowers the count; the optional
// capacity lets the list-full guard of a run be exercised from the terminal.
class ConsoleReportList : public ui::ReportList {
public:
    explicit ConsoleReportList(std::ostream& out, std::size_t capacity = std::numeric_limits<std::size_t>::max());

    bool add_line(const std::string& text) override;
    void remove_last_line() override;
    void clear() override { count_ = 0; }
    std::size_t line_count() const override { return count_; }

private:
    std::ostream& out_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

}  // namespace kestrane::cli
