#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "ui/message_service.h"

namespace kestrane::quotes {

// A stock code names files in "\ctns\" and "\ia\", so it must be a plain file
// name: 1 to 64 ASCII letters, digits, '-' or '_'. Nothing else can reach
// another folder or another kind of file.
bool code_action_valide(std::string_view code);

// True for the codes of the quote templates "\ctns\coursA.cgd" and
// "\ctns\coursB.cgd" (any case): no stock may write into them.
bool code_de_modele(std::string_view code);

// An extension for "\ia\" files: a full stop then 1 to 8 ASCII letters or digits.
bool extension_valide(std::string_view extension);

// The two lines shown when a code is refused.
inline constexpr std::string_view message_code_refuse_1 = "Code d'action non valide";
inline constexpr std::string_view message_code_refuse_2 = "(lettres, chiffres, - et _ seulement)";

// True for a valid code; otherwise shows the refusal through `messages`.
bool verifie_code_action(std::string_view code, ui::MessageService& messages);

// "\ctns\" + code + ".cgd"; nullopt for a refused code.
std::optional<std::filesystem::path> chemin_cotations(const std::filesystem::path& dossier_application,
                                                      std::string_view code);

// "\ia\" + code + extension (".dat", ".tim", ".vlm", ".app", ...); nullopt for a
// refused code or extension.
std::optional<std::filesystem::path> chemin_ia(const std::filesystem::path& dossier_application, std::string_view code,
                                               std::string_view extension);

}  // namespace kestrane::quotes
