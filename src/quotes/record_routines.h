#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "ui/message_service.h"

namespace kestrane::quotes {

// Saves one record into `table` of "\" + dossier + "\" + code + ".cgd".
// noms[0] is the key column and valeurs[0] its value; the two spans have the
// same length, 1 to 15. Apostrophes become typographic apostrophes and full
// stops become commas; the store then converts each value from its column's
// kind. Rewrites the rows of that key, or adds one. Shows the outcome itself;
// true when the record was written.
bool Enregistre_fiche(const std::filesystem::path& dossier_application, std::string_view dossier,
                      std::string_view code_action, std::string_view table, std::span<const std::string> valeurs,
                      std::span<const std::string> noms, ui::MessageService& messages);

// Deletes the rows of `table` whose `colonne_cle` equals `valeur_cle`, after
// asking. 1 when rows were deleted, 0 otherwise.
int Supprime_fiche(const std::filesystem::path& dossier_application, std::string_view dossier,
                   std::string_view code_action, std::string_view table, std::string_view valeur_cle,
                   std::string_view colonne_cle, ui::MessageService& messages);

// Messages of the two routines.
inline constexpr std::string_view message_cle_vide_1 = "Vous devez saisir";
inline constexpr std::string_view message_cle_vide_2 = "    un nom.";
inline constexpr std::string_view message_enregistre_1 = "Enregistrement effectué";
inline constexpr std::string_view message_enregistre_2 = "      avec succés";
inline constexpr std::string_view message_suppression_vide_1 = "   Impossible de supprimer";
inline constexpr std::string_view message_suppression_vide_2 = "une fiche qui n'est pas saisie";
inline constexpr std::string_view question_suppression_1 = "Voulez vous vraiment supprimer";
inline constexpr std::string_view question_suppression_2 = "    La fiche en cours ?";

}  // namespace kestrane::quotes
