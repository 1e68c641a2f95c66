#pragma once

#include <QLabel>

#include "ui/report_list.h"

namespace kestrane::app {

// The progress caption handed to the network.
class QtProgressLabel : public QLabel, public ui::ProgressLabel {
    Q_OBJECT
public:
    explicit QtProgressLabel(QWidget* parent = nullptr);
    void set_caption(const std::string& text) override;
    std::string caption() const override;
};

}  // namespace kestrane::app
