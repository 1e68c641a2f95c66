// The weights file: written after a successful training attempt, read back
// instead of training.

#include "engine/weights_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "engine/run_report.h"
#include "engine/system_error_text.h"
#include "base/atomic_write.h"
#include "base/file_read.h"

namespace kestrane::engine {
namespace fichier_poids {

// Low byte first, whatever the host's byte order. The unsigned cast keeps negative values'
// two's-complement bits, so -1 is written FF FF.
void EcrireInt16(std::vector<unsigned char>& octets, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    octets.push_back(static_cast<unsigned char>(u & 0xFF));
    octets.push_back(static_cast<unsigned char>(u >> 8));
}

// The float's own bit pattern, least significant byte first, four bytes appended.
void EcrireFloat(std::vector<unsigned char>& octets, float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) octets.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
}

// Inverse of EcrireInt16; p must have two readable bytes. For example, 03 00 reads 3 and FF FF
// reads -1.
std::int16_t LireInt16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// Inverse of EcrireFloat; p must have four readable bytes.
float LireFloat(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return std::bit_cast<float>(u);
}

// Each neuron of layer i has a weight for every neuron of layer i - 1 plus one more. Sizes {3, 4,
// 2} give 4 x (3 + 1) + 2 x (4 + 1) = 26 weights. A single layer gives 0. The products are taken
// in 64 bits.
std::int64_t NombrePoids(std::span<const std::int16_t> tailles) {
    std::int64_t n = 0;
    for (std::size_t i = 1; i < tailles.size(); ++i) {
        n += std::int64_t{tailles[i]} * (std::int64_t{tailles[i - 1]} + 1);
    }
    return n;
}

// The sizes of every layer, the input layer included, come before the weights of layers 1 onward.
// Those weights are taken neuron by neuron, with k running up to iNbEntreesNeurone inclusive.
// bPrendrePoids reads them back in this same order.
std::vector<unsigned char> Encoder(const std::vector<TCouche>& couches) {
    std::vector<unsigned char> octets;
    EcrireFloat(octets, kMarque);
    EcrireInt16(octets, static_cast<std::int16_t>(couches.size()));
    for (const TCouche& c : couches) EcrireInt16(octets, c.iNbNeurones);
    for (std::size_t i = 1; i < couches.size(); ++i) {
        const TCouche& c = couches[i];
        for (int j = 0; j < c.iNbNeurones; ++j) {
            for (int k = 0; k <= c.iNbEntreesNeurone; ++k) EcrireFloat(octets, c.arPoids[c.Indice(j, k)]);
        }
    }
    return octets;
}

}  // namespace fichier_poids

namespace {

// Deleter for Fichier, so the file is closed on every return from Lire.
struct FermerFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Fichier = std::unique_ptr<std::FILE, FermerFichier>;

// The function names shown with the messages of writing and of reading.
const std::string kEcrire = "EcrireFichierPoids";
const std::string kLire = "bLireFichierPoids";

// A short read gives false; the caller tells an I/O error from an early end with ferror.
bool lit_exactement(std::FILE* f, unsigned char* dest, std::size_t n) { return std::fread(dest, 1, n, f) == n; }

}  // namespace

// A refusal or a failed write only raises lNbEchecsEcriture_ and shows a message. Nothing is
// thrown, and the file in place is left alone.
void ClsPerceptronMC::EcrireFichierPoids() {
    const std::string& chemin = prm_.sCheminFichierPoids;
    if (arCouches_.empty()) {
        ++lNbEchecsEcriture_;
        AfficherErreurFichier("Aucun réseau à enregistrer : " + chemin, kEcrire);
        return;
    }
    // Weights that are not numbers would be refused when read back: the
    // file in place is kept instead.
    for (std::size_t i = 1; i < arCouches_.size(); ++i) {
        const TCouche& c = arCouches_[i];
        for (int j = 0; j < c.iNbNeurones; ++j) {
            for (int k = 0; k <= c.iNbEntreesNeurone; ++k) {
                if (!std::isfinite(c.arPoids[c.Indice(j, k)])) {
                    ++lNbEchecsEcriture_;
                    AfficherErreurFichier("Poids non finis, fichier non écrit : " + chemin, kEcrire);
                    return;
                }
            }
        }
    }
    // errno is cleared so that the message describes this write's failure and not an earlier one.
    const std::vector<unsigned char> octets = fichier_poids::Encoder(arCouches_);
    errno = 0;
    if (!base::remplace_fichier(chemin,
                                std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()))) {
        ++lNbEchecsEcriture_;
        AfficherErreurFichier(description_erreur_fichier(errno, chemin), kEcrire);
    }
}

namespace fichier_poids {

namespace {

// Where the bytes of a weights file come from: an open file or memory.
class SourcePoids {
public:
    virtual ~SourcePoids() = default;
    // The next n bytes; false, with the reason, when they cannot all be read.
    virtual bool lire(unsigned char* dest, std::size_t n, std::string& erreur) = 0;
    // The bytes left; false, with the reason, when that cannot be known.
    virtual bool restant(std::int64_t& n, std::string& erreur) = 0;
};

// Keeps a reference to chemin, so the path must live as long as the source does, as it does inside
// Lire.
class SourceFichier : public SourcePoids {
public:
    SourceFichier(std::FILE* f, const std::string& chemin) : f_(f), chemin_(chemin) {}
    bool lire(unsigned char* dest, std::size_t n, std::string& erreur) override {
        if (lit_exactement(f_, dest, n)) return true;
        erreur = std::ferror(f_) ? description_erreur_fichier(errno, chemin_) : "Fichier de poids tronqué : " + chemin_;
        return false;
    }
    // Seeks to the end and back to measure what is left. For example, at position 6 in a 110-byte
    // file, 104 bytes remain.
    bool restant(std::int64_t& n, std::string& erreur) override {
        const long position = std::ftell(f_);
        long taille = -1;
        if (position < 0 || std::fseek(f_, 0, SEEK_END) != 0 || (taille = std::ftell(f_)) < 0 ||
            std::fseek(f_, position, SEEK_SET) != 0) {
            erreur = description_erreur_fichier(errno, chemin_);
            return false;
        }
        n = static_cast<std::int64_t>(taille) - position;
        return true;
    }

private:
    std::FILE* f_;
    const std::string& chemin_;
};

// Bytes are consumed from the front of a span it does not own, so the caller's memory must outlive
// Decoder.
class SourceMemoire : public SourcePoids {
public:
    SourceMemoire(std::span<const unsigned char> octets, const std::string& chemin)
        : octets_(octets), chemin_(chemin) {}
    // On a short span nothing is consumed.
    bool lire(unsigned char* dest, std::size_t n, std::string& erreur) override {
        if (octets_.size() < n) {
            erreur = "Fichier de poids tronqué : " + chemin_;
            return false;
        }
        std::copy_n(octets_.begin(), n, dest);
        octets_ = octets_.subspan(n);
        return true;
    }
    bool restant(std::int64_t& n, std::string&) override {
        n = static_cast<std::int64_t>(octets_.size());
        return true;
    }

private:
    std::span<const unsigned char> octets_;
    const std::string& chemin_;
};

// The one reading of a weights file, whatever holds its bytes.
LecturePoids Decoder(SourcePoids& source, const std::string& chemin, VarianteCalcul variante, ContenuPoids& contenu,
                     std::string& erreur) {
    // The message for a file that ends too early, shared by the later checks.
    const std::string tronque = "Fichier de poids tronqué : " + chemin;
    // Four bytes of mark and two of layer count.
    unsigned char tete[6];
    // An empty or unreadable file is Refuse, not AutreFormat, with the source's own message.
    if (!source.lire(tete, 4, erreur)) return LecturePoids::Refuse;
    // The mark is compared as a float for exact equality. Any other first four bytes give
    // AutreFormat with erreur left untouched, and bPrendrePoids then fails silently.
    if (LireFloat(tete) != kMarque) return LecturePoids::AutreFormat;
    // From here on, a failed read always reports truncation, whatever the source said.
    if (!source.lire(tete + 4, 2, erreur)) {
        erreur = tronque;
        return LecturePoids::Refuse;
    }
    const std::int16_t nb_couches = LireInt16(tete + 4);
    // Zero or a negative count is refused before anything is sized by it.
    if (nb_couches < 1) {
        erreur = "Fichier de poids incorrect (nombre de couches " + std::to_string(nb_couches) + ") : " + chemin;
        return LecturePoids::Refuse;
    }
    std::vector<unsigned char> octets_tailles(static_cast<std::size_t>(nb_couches) * 2);
    if (!source.lire(octets_tailles.data(), octets_tailles.size(), erreur)) {
        erreur = tronque;
        return LecturePoids::Refuse;
    }
    std::vector<std::int16_t> tailles(static_cast<std::size_t>(nb_couches));
    for (std::size_t i = 0; i < tailles.size(); ++i) {
        tailles[i] = LireInt16(octets_tailles.data() + 2 * i);
        // Every layer needs at least one neuron. The message numbers layers from 1.
        if (tailles[i] < 1) {
            erreur = "Fichier de poids incorrect (couche " + std::to_string(i + 1) + " de " +
                     std::to_string(tailles[i]) + " neurones) : " + chemin;
            return LecturePoids::Refuse;
        }
    }
    // A network too big to build is refused before its weights are read.
    if (const std::string refus = refus_topologie(tailles, variante); !refus.empty()) {
        erreur = "Fichier de poids incorrect (" + refus + ") : " + chemin;
        return LecturePoids::Refuse;
    }
    // The weights must all be there before anything is allocated for them.
    const std::int64_t nb_poids = NombrePoids(tailles);
    std::int64_t restant = 0;
    if (!source.restant(restant, erreur)) return LecturePoids::Refuse;
    // Trailing bytes beyond the weights are accepted. For sizes {3, 4, 2}, the 26 weights need at
    // least 104 bytes after the sizes.
    if (restant < nb_poids * 4) {
        erreur = tronque;
        return LecturePoids::Refuse;
    }
    // Catches bad_alloc from the buffer, which is still possible after the topology check.
    try {
        std::vector<unsigned char> octets_poids(static_cast<std::size_t>(nb_poids) * 4);
        if (!source.lire(octets_poids.data(), octets_poids.size(), erreur)) return LecturePoids::Refuse;
        // A weight that is not a number, or infinite, spreads to every output:
        // the network would forecast a constant.
        for (std::size_t i = 0; i < octets_poids.size(); i += 4) {
            if (!std::isfinite(LireFloat(octets_poids.data() + i))) {
                erreur = "Fichier de poids endommagé (poids " + std::to_string(i / 4 + 1) + " non fini) : " + chemin;
                return LecturePoids::Refuse;
            }
        }
        // contenu is only filled once every check has passed, so a refusal leaves it as it was.
        contenu.tailles = std::move(tailles);
        contenu.poids = std::move(octets_poids);
    } catch (const std::bad_alloc&) {
        erreur = "Mémoire insuffisante pour lire " + chemin;
        return LecturePoids::Refuse;
    }
    return LecturePoids::Lu;
}

}  // namespace

// errno is cleared so that a failed open is described by its own cause.
LecturePoids Lire(const std::string& chemin, VarianteCalcul variante, ContenuPoids& contenu, std::string& erreur) {
    errno = 0;
    Fichier f(base::ouvre_fichier_ordinaire(chemin));
    if (!f) {
        erreur = description_erreur_fichier(errno, chemin);
        return LecturePoids::Refuse;
    }
    SourceFichier source(f.get(), chemin);
    return Decoder(source, chemin, variante, contenu, erreur);
}

// No file is opened here, so every refusal comes from Decoder.
LecturePoids Lire(std::span<const unsigned char> octets, const std::string& chemin, VarianteCalcul variante,
                  ContenuPoids& contenu, std::string& erreur) {
    SourceMemoire source(octets, chemin);
    return Decoder(source, chemin, variante, contenu, erreur);
}

// The contents and the message are thrown away; only the verdict is kept.
bool Chargeable(const std::string& chemin) {
    ContenuPoids contenu;
    std::string erreur;
    return Lire(chemin, MeilleureVariante(), contenu, erreur) == LecturePoids::Lu;
}

}  // namespace fichier_poids

// The whole file is checked before the object changes, and the settings are
// put back when the network cannot be built: a refused file leaves the
// network as it was.
bool ClsPerceptronMC::bLireFichierPoids() {
    fichier_poids::ContenuPoids contenu;
    std::string erreur;
    const auto lecture = fichier_poids::Lire(prm_.sCheminFichierPoids, variante_, contenu, erreur);
    return bPrendrePoids(lecture, contenu, erreur);
}

bool ClsPerceptronMC::bLirePoids(std::span<const unsigned char> octets) {
    fichier_poids::ContenuPoids contenu;
    std::string erreur;
    const auto lecture = fichier_poids::Lire(octets, prm_.sCheminFichierPoids, variante_, contenu, erreur);
    return bPrendrePoids(lecture, contenu, erreur);
}

// AutreFormat fails without a message, while Refuse shows the decoder's text. When the read
// succeeded, the layer settings are swapped in before the network is sized. The weights are copied
// in Encoder's order: layer 1 upward, neuron j, weights k from 0 to iNbEntreesNeurone.
bool ClsPerceptronMC::bPrendrePoids(fichier_poids::LecturePoids lecture, const fichier_poids::ContenuPoids& contenu,
                                    const std::string& erreur) {
    switch (lecture) {
        case fichier_poids::LecturePoids::Lu: break;
        case fichier_poids::LecturePoids::AutreFormat: return false;
        case fichier_poids::LecturePoids::Refuse: AfficherErreurFichier(erreur, kLire); return false;
    }
    // The old settings are copied first so that they can be put back.
    const std::int16_t ancien_nb_couches = prm_.iNbCouches;
    std::vector<std::int16_t> anciennes_tailles = prm_.iNbNeuronesCouche;
    prm_.iNbCouches = static_cast<std::int16_t>(contenu.tailles.size());
    prm_.iNbNeuronesCouche = contenu.tailles;
    // On failure the settings are restored and the weights are left as they were.
    if (!DimensionnerReseau()) {
        prm_.iNbCouches = ancien_nb_couches;
        prm_.iNbNeuronesCouche = std::move(anciennes_tailles);
        return false;
    }
    const unsigned char* p = contenu.poids.data();
    for (std::size_t i = 1; i < arCouches_.size(); ++i) {
        TCouche& c = arCouches_[i];
        for (int j = 0; j < c.iNbNeurones; ++j) {
            for (int k = 0; k <= c.iNbEntreesNeurone; ++k) {
                c.arPoids[c.Indice(j, k)] = fichier_poids::LireFloat(p);
                p += 4;
            }
        }
    }
    return true;
}

// With no weights path set, one is built from the data file by dropping its last four characters
// and adding ".pds". So "serie.txt" gives "serie.pds", and a path shorter than four characters
// gives just ".pds". The path is kept in prm_ for later writes.
void ClsPerceptronMC::ChargerPoids() {
    if (prm_.sCheminFichierPoids.empty()) {
        const std::string& chemin = prm_.sCheminFichier;
        prm_.sCheminFichierPoids = chemin.substr(0, chemin.size() >= 4 ? chemin.size() - 4 : 0) + ".pds";
    }
    // Any failure, AutreFormat included, adds a line to the report.
    if (!bLireFichierPoids()) AjouterLigneRapport(prm_, etat_, "Impossible de charger les poids");
}

}  // namespace kestrane::engine
