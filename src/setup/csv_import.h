#pragma once

// Imports the quotes of a CSV file into a stock: detection (csv_detection.h)
// and reading (csv_quotes.h) come first, nothing is written before the whole
// file read well. The stock's database is built beside the old one and takes
// its place in one rename, so a failed or cancelled import changes nothing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quotes/store_result.h"
#include "setup/csv_quotes.h"
#include "setup/quote_merge.h"

namespace kestrane::setup {

enum class ModeImport {
    Fusion,          // days of the file replace those days; other days stay
    Remplacement,    // the file becomes the whole history
    NouvelleAction,  // a stock not yet listed: added to "\gestn\dblistac.cgd"
};

struct DestinationImport {
    ModeImport mode = ModeImport::Fusion;
    std::string code;    // CodeSicoVam, checked before it names a file
    std::string nom;     // NomAction, for a new stock
    std::string marche;  // CodeMarche of "\gestn\typeM.cgd", for a new stock
    // Prices dated before 1999 in the file are in francs, as the store keeps
    // them; otherwise (today's data sources) they are euros, which the store
    // turns into francs so that the program shows the file's prices.
    bool prix_en_francs = false;
};

struct BilanImport {
    bool ok = false;
    bool annule = false;
    std::size_t jours_ecrits = 0;  // days of the file written
    std::size_t jours_total = 0;   // days of the stock afterwards
    std::string message_1;         // two lines for the message window
    std::string message_2;
};

// Reads a whole file, refusing a folder or one above kTailleMaxFichierCsv,
// and gives its text in UTF-8 (see text_encoding.h). False with a French
// reason when it cannot.
bool lit_fichier_csv(const std::filesystem::path& fichier, std::string& contenu, std::string& raison);

// Checks the destination (code, name, market, stock listed or not) before any
// work: an empty text when it can go ahead, else the reason.
std::string verifie_destination(const std::filesystem::path& dossier_application, const DestinationImport& destination);

// The prices as the store keeps them: with prix_en_francs false, those of a
// traded day (volume not 0) dated before 1999 multiplied by 6.55957, as the
// program divides them again to show them. Empty with prix_en_francs.
VersStockage conversion_vers_stockage(bool prix_en_francs);

// What a merge of these days (as read) would do
// to the stock; nothing when the stock's quotes cannot be read.
std::optional<ApercuFusion> apercu_import(const std::filesystem::path& dossier_application,
                                          const DestinationImport& destination,
                                          const std::vector<quotes::Cotation>& cotations,
                                          std::span<const ChampsDonnes> donnes);

// Writes quotes already read into the stock (the days may come in any order);
// a merge changes only the columns `donnes` says the file gave (empty: all).
// `suivi` is called while the rows are written and may cancel.
BilanImport importe_cotations(const std::filesystem::path& dossier_application, const DestinationImport& destination,
                              const std::vector<quotes::Cotation>& cotations, std::span<const ChampsDonnes> donnes = {},
                              const SuiviAvancement& suivi = {});

// Reads `contenu` in `format` and imports it: both steps above.
BilanImport importe_csv(const std::filesystem::path& dossier_application, const DestinationImport& destination,
                        std::string_view contenu, const FormatCsv& format, const SuiviAvancement& suivi = {});

}  // namespace kestrane::setup
