/*
 * Gives each test a folder of its own under the system temporary folder, named from two draws of
 * std::random_device, and deletes it with its contents on destruction. Copying is deleted so that
 * no two objects own and remove the same folder.
 */
#pragma once

// A fresh folder under the system's temporary folder, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kestrane::testing {

class DossierTemporaire {
public:
    DossierTemporaire() {
        std::random_device rd;
        chemin_ = std::filesystem::temp_directory_path() / ("kestrane-engine-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(chemin_);
    }
    ~DossierTemporaire() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(chemin_, ec);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }

    std::string ecrire(const std::string& nom, const std::string& contenu) const {
        const std::filesystem::path p = chemin_ / nom;
        std::ofstream(p, std::ios::binary) << contenu;
        return p.string();
    }

private:
    std::filesystem::path chemin_;
};

}  // namespace kestrane::testing
