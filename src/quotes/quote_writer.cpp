/*
 * Writes quote rows into an existing quote file inside one transaction, each row replacing the
 * stored day of the same DateAMJ.
 */
#include "quotes/quote_writer.h"

#include "quotes/database.h"
#include "quotes/sqlite_errors.h"

namespace kestrane::quotes {

Statut ecrit_cotations(const std::filesystem::path& fichier, std::span<const Cotation> cotations,
                       const std::function<bool(std::size_t)>& suivi) {
    auto base = BaseCgd::ouvre(fichier, ModeOuverture::LectureEcriture);
    if (!base) return base.erreur();
    return base->en_transaction([&]() -> Statut {
        std::size_t ecrites = 0;
        for (const Cotation& c : cotations) {
            // The callback hears 0, 256, 512… before the matching row; refusing returns an error,
            // so nothing of this write is kept.
            if (suivi && ecrites % 256 == 0 && !suivi(ecrites)) return erreur_autre("Ecriture abandonnée");
            ++ecrites;
            const Valeur date[] = {Valeur(c.DateAMJ)};
            // Delete then insert: a date already in the file, or repeated in the input, ends with
            // the last row given for it.
            if (auto r = base->execute(Requete::CotationSuppressionParDate, date); !r) return r.erreur();
            // A negative volume such as kVolumeInconnu is stored as null.
            const Valeur volume = c.Volume < 0 ? Valeur() : Valeur(c.Volume);
            const Valeur ligne[] = {Valeur(c.DateAMJ), Valeur(c.PremierCours), Valeur(c.PlusHaut),
                                    Valeur(c.PlusBas), Valeur(c.dernierCours), volume,
                                    Valeur(c.DateJMA), Valeur(c.Division)};
            if (auto r = base->execute(Requete::CotationAjout, ligne); !r) return r.erreur();
        }
        return reussi();
    });
}

}  // namespace kestrane::quotes
