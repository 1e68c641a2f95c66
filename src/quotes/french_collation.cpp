#include "quotes/french_collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/ascii_case.h"

namespace kestrane::quotes {

namespace {

int compare_octets(int n1, const void* s1, int n2, const void* s2) {
    const int commun = std::memcmp(s1, s2, static_cast<std::size_t>(std::min(n1, n2)));
    if (commun != 0) return commun;
    return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

int compare_francais(void* contexte, int n1, const void* s1, int n2, const void* s2) {
    auto* collateur = static_cast<UCollator*>(contexte);
    if (collateur == nullptr) return compare_octets(n1, s1, n2, s2);
    UErrorCode statut = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(collateur, static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2, &statut);
    // Text that is not UTF-8 still gets a stable order.
    if (U_FAILURE(statut)) return compare_octets(n1, s1, n2, s2);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

void ferme_collateur(void* contexte) {
    if (contexte != nullptr) ucol_close(static_cast<UCollator*>(contexte));
}

// Registers `nom` over a French collator of the given strength.
bool enregistre(sqlite3* base, const char* nom, UColAttributeValue force) {
    UErrorCode statut = U_ZERO_ERROR;
    UCollator* collateur = ucol_open("fr_FR", &statut);
    if (U_FAILURE(statut)) {
        // Without the locale's data the names are still compared, byte by byte.
        collateur = nullptr;
    } else {
        ucol_setStrength(collateur, force);
    }
    const int rc = sqlite3_create_collation_v2(base, nom, SQLITE_UTF8, collateur, compare_francais, ferme_collateur);
    if (rc != SQLITE_OK) {
        // SQLite calls the destructor itself only on success.
        ferme_collateur(collateur);
        return false;
    }
    return true;
}

using Collateur = std::unique_ptr<UCollator, void (*)(UCollator*)>;

Collateur ouvre_collateur(UColAttributeValue force) {
    UErrorCode statut = U_ZERO_ERROR;
    UCollator* c = ucol_open("fr_FR", &statut);
    if (U_FAILURE(statut)) c = nullptr;
    if (c != nullptr) ucol_setStrength(c, force);
    return Collateur(c, [](UCollator* p) {
        if (p != nullptr) ucol_close(p);
    });
}

// The collators for the comparisons outside the store; comparing does not
// change them, so threads may share them.
const UCollator* collateur_listes() {
    static const Collateur collateur = ouvre_collateur(UCOL_PRIMARY);
    return collateur.get();
}

const UCollator* collateur_noms() {
    static const Collateur collateur = ouvre_collateur(UCOL_SECONDARY);
    return collateur.get();
}

}  // namespace

int compare_en_francais(std::string_view a, std::string_view b) {
    const int n1 = static_cast<int>(a.size());
    const int n2 = static_cast<int>(b.size());
    const int r = compare_francais(const_cast<UCollator*>(collateur_listes()), n1, a.data(), n2, b.data());
    return r != 0 ? r : compare_octets(n1, a.data(), n2, b.data());
}

bool meme_nom(std::string_view a, std::string_view b) {
    const UCollator* collateur = collateur_noms();
    // Without the collator's data, case is still folded where it can be.
    if (collateur == nullptr) return base::egal_sans_casse(a, b);
    return compare_francais(const_cast<UCollator*>(collateur), static_cast<int>(a.size()), a.data(),
                            static_cast<int>(b.size()), b.data()) == 0;
}

bool enregistre_collation_francaise(sqlite3* base) {
    // Base letters order the lists; base letters and accents find a name.
    return enregistre(base, kCollationFrancaise, UCOL_PRIMARY) &&
           enregistre(base, kCollationFrancaiseEgalite, UCOL_SECONDARY);
}

}  // namespace kestrane::quotes
