#pragma once

#include "ui/report_list.h"

namespace kestrane::cli {

// The terminal has no pending window events: yielding does nothing.
class ConsoleEventPump : public ui::EventPump {
public:
    void yield() override {}
};

}  // namespace kestrane::cli
