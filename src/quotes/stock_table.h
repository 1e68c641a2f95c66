#pragma once

// The stock tables of the reference bases as the picker grids list them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/schema.h"

namespace kestrane::quotes {

// A stock of a picker grid: its code and its name.
struct LigneAction {
    std::string CodeSicoVam;
    std::string NomAction;
    friend bool operator==(const LigneAction&, const LigneAction&) = default;
};

// Every row of a stock table in stored order, as a grid lists it before any
// filter; empty when the base or the table cannot be read.
std::vector<LigneAction> lit_table_actions(const std::filesystem::path& dossier_application, TypeBase type,
                                           std::string_view table);

}  // namespace kestrane::quotes
