#pragma once

#include <QListWidget>
#include <cstddef>

#include "ui/report_list.h"

namespace kestrane::app {

// The report list box handed to the network: a list widget that refuses lines
// once it holds its capacity, as a list box that is full does.
class QtReportList : public QListWidget, public ui::ReportList {
    Q_OBJECT
public:
    static constexpr std::size_t kCapaciteParDefaut = 32767;
    explicit QtReportList(QWidget* parent = nullptr, std::size_t capacite = kCapaciteParDefaut);

    bool add_line(const std::string& text) override;
    void remove_last_line() override;
    void clear() override;
    std::size_t line_count() const override;

private:
    std::size_t capacite_;
};

}  // namespace kestrane::app
