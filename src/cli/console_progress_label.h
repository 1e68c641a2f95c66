#pragma once

#include <string>

#include "ui/report_list.h"

namespace kestrane::cli {

// Keeps the caption; the commands print the final one when a run ends, so the
// terminal is not flooded with a caption per report line.
class ConsoleProgressLabel : public ui::ProgressLabel {
public:
    void set_caption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }

private:
    std::string caption_;
};

}  // namespace kestrane::cli
