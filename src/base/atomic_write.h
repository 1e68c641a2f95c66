#pragma once

// The program's one way of replacing a file: the new content goes to a
// temporary file of a unique name in the target's folder, is flushed to the
// disk, and is renamed over the target; the folder is flushed after the
// rename. A crash at any moment leaves either the old or the new whole file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrane::base {

// Writes the whole content and renames it over the target, which keeps the
// permissions of the file it replaces (a new file gets 0666 less the umask).
// Returns false (and
// leaves the target as it was, with no temporary file behind) when a write,
// the flush, the close or the rename fails; errno then tells why.
bool remplace_fichier(const std::filesystem::path& cible, std::string_view contenu);

// The same for a copy of `source`; the copy gets ordinary read-write
// permissions (files from a read-only medium arrive read-only): 0644, or
// those of the file it replaces with read-write for its owner.
bool remplace_par_copie(const std::filesystem::path& source, const std::filesystem::path& cible);

// For a writer that fills a file by other means (a database engine): a new
// empty file beside the target under a temporary name that is ours alone;
// nothing when it cannot be made (errno tells why).
std::optional<std::filesystem::path> cree_fichier_temporaire(const std::filesystem::path& cible);

// Flushes that file, gives it the permissions of the target it replaces,
// renames it over the target and flushes the folder. False (errno tells why)
// leaves the target as it was and the temporary file to the caller.
bool met_en_place_fichier(const std::filesystem::path& temp, const std::filesystem::path& cible);

// The temporary files (and their journals) that writers of `cible` left in its
// folder. Only the holder of the target's lock may take them for abandoned.
std::vector<std::filesystem::path> temporaires_de(const std::filesystem::path& cible);

// While one lives, the replacements made by the thread that made it are not
// flushed to the disk: for scratch files that nobody needs after a crash.
// They stay atomic (a reader sees the old or the new whole content).
class SansSynchronisation {
public:
    SansSynchronisation();
    ~SansSynchronisation();
    SansSynchronisation(const SansSynchronisation&) = delete;
    SansSynchronisation& operator=(const SansSynchronisation&) = delete;

private:
    bool precedent_;
};

// False inside a SansSynchronisation of the calling thread.
bool synchronisation_active();

// Removes, in the folder and its subfolders, the temporary files that a writer
// killed before its rename left behind, when they were last written before
// `avant` (a younger one may belong to a writer still at work). Only names
// of the writer's own pattern are touched. Returns how many were removed.
std::size_t supprime_temporaires_abandonnes(const std::filesystem::path& dossier,
                                            std::filesystem::file_time_type avant);

}  // namespace kestrane::base
