#pragma once

// The delivered data files, made from the sources kept in the project's data/
// folder and laid flat in a folder, as an installer leaves them:
//   reference/<file>.tsv  -> the reference database <file>.cgd (a header line
//                            of column names, then one row per line, tab-separated)
//   quotes/<code>.txt     -> the stock's quote database <code>.cgd (seven-line
//                            quote text files)
//   Config.ini            -> copied as it is
//   demos/<name>.dat      -> copied as they are (the demonstrations' learning files)
// plus the two quote templates and, for every other database of the delivered
// list, an empty database file.

#include <filesystem>
#include <ostream>

namespace kestrane::setup {

// Makes every file, replacing earlier ones. Reports each failure on `erreurs`
// and goes on; true when every file was made.
bool fabrique_fichiers_livres(const std::filesystem::path& dossier_donnees,
                              const std::filesystem::path& dossier_distribution, std::ostream& erreurs);

}  // namespace kestrane::setup
