#pragma once

namespace kestrane::ui {

// The progress gauge of a copy or import run, repainted between files.
class ProgressGauge {
public:
    virtual ~ProgressGauge() = default;
    virtual void set_maximum(int maximum) = 0;
    // Sets the position and repaints the gauge at once.
    virtual void set_value(int valeur) = 0;
};

}  // namespace kestrane::ui
