#pragma once

// Whether the stored files of a stock agree with each other and with its
// quotes, before any figure is shown or reused from them: a file cut short
// or edited would otherwise pass real closes off as forecasts under made-up
// dates, or forecasts as real closes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/stock_files.h"

namespace kestrane::forecast {

// The first line of the message about files that disagree.
inline constexpr std::string_view kFichiersEndommages = "Fichiers de prévision endommagés";

// Why the parameter, dates and learning files (as lines) disagree: the count
// of the period, one date per day of the period in order and within it, at
// least as many closes as days, every value a number. Nothing when they
// agree. `code` names the files in the reason.
std::optional<std::string> ecart_fichiers_prevision(const std::vector<std::string>& parametres,
                                                    const std::vector<std::string>& dates,
                                                    const std::vector<std::string>& apprentissage,
                                                    std::string_view code);

// Why the dates file disagrees with the days of the stock's quotes in the
// recorded period. Nothing when they agree, or when there are no quotes to
// compare with (no quote file, or one that cannot be read).
std::optional<std::string> ecart_dates_cotations(const std::filesystem::path& dossier_application,
                                                 std::string_view code, const std::vector<std::string>& parametres,
                                                 const std::vector<std::string>& dates);

// Every check of a stock's stored model: its record, the agreement of its
// files, their agreement with the quotes. Nothing when there is no parameter
// file (no model to show or reuse) or when everything agrees.
std::optional<std::string> ecart_modele(const std::filesystem::path& dossier_application, std::string_view code,
                                        const FichiersAction& fichiers);

}  // namespace kestrane::forecast
