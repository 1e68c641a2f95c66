#pragma once

// A stock's model is four files that only make sense together: the weights
// ".app", the parameters ".vlm", the learning data ".dat" and the dates
// ".tim". They change as one unit. A run prepares the new unit beside the old
// one, each file under its own name followed by ".nouv", then commits it:
// the record of the new unit (".unt.nouv": each file's size and checksum, or
// its absence) is written whole, which is the commit; the files are renamed
// into place; the record is renamed to ".unt". A kill at any moment leaves
// either no record of a new unit (the old files stand and the prepared ones
// are thrown away at the next recovery) or a whole one (the next recovery
// finishes the renames). Every change is made with the stock's lock held.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "forecast/stock_files.h"

namespace kestrane::forecast {

// The prepared twin of a file of the unit: its name followed by ".nouv".
std::filesystem::path chemin_prepare(const std::filesystem::path& fichier);

// Finishes a committed unit whose renames were cut short, or throws away a
// prepared one that was never committed. False, with the reason naming the
// file, when a rename or a delete fails.
bool recupere_unite(const FichiersAction& fichiers, std::string& erreur);

// When the stock has a record of its unit, the name of the first file that
// does not match it (a file changed, cut or removed behind the program's
// back, or a commit cut short that no recovery finished yet). Nothing when
// every file matches, or when there is no record (files of an earlier build).
std::optional<std::string> fichier_hors_unite(const FichiersAction& fichiers);

// True while a commit's record waits for its renames (a kill cut them short).
bool commit_en_suspens(const FichiersAction& fichiers);

// A new unit in preparation. Its files are the prepared twins; the learning
// data's distribution copy is no part of the unit and keeps its own path.
// Thrown away on destruction unless committed.
class UnitePreparee {
public:
    // Starts from a copy of the current files, or from no file at all when
    // `vide` (the unit is then made again from the quotes); what is not a
    // plain file is not copied. Nothing, with the reason, when a copy fails.
    static std::optional<UnitePreparee> prepare(const FichiersAction& actuels, bool vide, std::string& erreur);

    UnitePreparee(UnitePreparee&& autre) noexcept;
    UnitePreparee& operator=(UnitePreparee&&) = delete;
    UnitePreparee(const UnitePreparee&) = delete;
    ~UnitePreparee();

    const FichiersAction& fichiers() const { return preparees_; }

    // Makes the prepared files the stock's unit. False, with the reason, when
    // the record cannot be written (nothing changed then) or a rename fails
    // (the next recovery tries again).
    bool valide(std::string& erreur);

private:
    UnitePreparee(FichiersAction actuels, FichiersAction preparees)
        : actuels_(std::move(actuels)), preparees_(std::move(preparees)) {}
    FichiersAction actuels_;
    FichiersAction preparees_;
    bool active_ = true;
};

// "Nouveau" empties the unit as one change: once begun, a kill in the middle
// is finished by the next recovery.
class EffacementUnite {
public:
    // Records the emptying. Nothing, with the system's reason, when the
    // record cannot be written (nothing changed then).
    static std::optional<EffacementUnite> commence(const FichiersAction& fichiers, std::error_code& erreur);

    EffacementUnite(EffacementUnite&& autre) noexcept;
    EffacementUnite& operator=(EffacementUnite&&) = delete;
    EffacementUnite(const EffacementUnite&) = delete;
    // Without termine() the emptying is called off: nothing was deleted yet.
    ~EffacementUnite();

    // Deletes one file of the unit (a missing file is no error).
    bool efface(const std::filesystem::path& fichier, std::error_code& erreur);
    // The unit is empty (or as empty as the deletes allowed): no record left.
    void termine();

private:
    explicit EffacementUnite(FichiersAction fichiers) : fichiers_(std::move(fichiers)) {}
    FichiersAction fichiers_;
    bool active_ = true;
    int etape_ = 0;
};

}  // namespace kestrane::forecast
