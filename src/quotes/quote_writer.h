#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>

#include "quotes/quote_row.h"
#include "quotes/store_result.h"

namespace kestrane::quotes {

// Adds quote rows to a quote file, replacing any row of the same
// DateAMJ, all in one transaction: on failure the file is left as it was.
// The file must exist (made from a template or by cree_modele_cotations).
// `suivi`, when given, hears the rows written so far now and then; returning
// false abandons the whole write.
Statut ecrit_cotations(const std::filesystem::path& fichier, std::span<const Cotation> cotations,
                       const std::function<bool(std::size_t ecrites)>& suivi = {});

}  // namespace kestrane::quotes
