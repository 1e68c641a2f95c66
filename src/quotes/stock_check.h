#pragma once

#include <filesystem>
#include <string_view>

#include "ui/message_service.h"

namespace kestrane::quotes {

// True when "\gestn\dblistac.cgd" lists a stock of that name.
// Otherwise shows "Attention cette action" / "n'existe pas" and returns false.
bool Action_existe(const std::filesystem::path& dossier_application, std::string_view nom_action,
                   ui::MessageService& messages);

inline constexpr std::string_view message_action_absente_1 = "Attention cette action";
inline constexpr std::string_view message_action_absente_2 = "n'existe pas";

}  // namespace kestrane::quotes
