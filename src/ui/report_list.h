#pragma once

#include <cstddef>
#include <string>

namespace kestrane::ui {

// A list of report lines shown to the user (a list box on screen).
class ReportList {
public:
    virtual ~ReportList() = default;
    // Appends a line and selects it so the list scrolls to it.
    // Returns false when the list is full and the line was not added.
    virtual bool add_line(const std::string& text) = 0;
    // Removes the last line; does nothing on an empty list.
    virtual void remove_last_line() = 0;
    virtual void clear() = 0;
    virtual std::size_t line_count() const = 0;
};

// A one-line caption that shows the progress of a run.
class ProgressLabel {
public:
    virtual ~ProgressLabel() = default;
    virtual void set_caption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
};

// Lets pending interface events run (repaints, the stop and pause buttons)
// while a long computation keeps the interface thread.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void yield() = 0;
};

}  // namespace kestrane::ui
