#pragma once

#include "ui/report_list.h"

namespace kestrane::app {

// Lets pending window events run while a run keeps the interface thread.
class QtEventPump : public ui::EventPump {
public:
    void yield() override;
};

}  // namespace kestrane::app
