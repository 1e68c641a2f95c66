#pragma once

#include <filesystem>
#include <string>

namespace kestrane::engine {

// The fields of the forecasting window that a training run writes. The
// forecasting window implements it; a run without a window leaves it unset.
class ForecastWindowFields {
public:
    virtual ~ForecastWindowFields() = default;
    // txtCoursPrev: the denormalised forecast, as number text.
    virtual void set_txtCoursPrev(const std::string& text) = 0;
    virtual std::string txtCoursPrev() const = 0;
    // txtTauxpredit: the forecast's change in percent, as a caption.
    virtual void set_txtTauxpredit(const std::string& caption) = 0;
    // ImVariation2: the trend picture (rise or fall) beside it.
    virtual void set_ImVariation2(const std::filesystem::path& picture) = 0;
};

// What the host (the forecasting window, the command-line tool) tells the
// network about where it runs: the application folder and the current stock.
struct PerceptronHost {
    std::filesystem::path dossier_application;
    std::string code_action;
    ForecastWindowFields* champs_fenetre = nullptr;
};

}  // namespace kestrane::engine
