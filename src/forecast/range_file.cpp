/*
 * Stores, for each stock, the range factors learned by a reliability test in a ".fch" text file.
 * The file holds one block per horizon, and each block is keyed by a fingerprint of the weights
 * and parameter files, the period and the method. garde_test() leads to garde_fourchette(), which
 * holds the stock's lock, checks that the model has not changed, keeps the stored blocks of the
 * same key, replaces the block of the same horizon and rewrites the whole file. Reading is strict:
 * one wrong line rejects the whole file, and choisit() then picks the block that serves a
 * requested number of forecast days.
 */
#include "forecast/range_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "base/atomic_write.h"
#include "base/file_read.h"
#include "base/fingerprint.h"
#include "base/number_text.h"
#include "base/text_trim.h"
#include "base/date_text.h"
#include "forecast/fiche_ia.h"
#include "forecast/parameter_file.h"
#include "forecast/text_lines.h"
#include "quotes/stock_code.h"
#include "quotes/stock_lock.h"

namespace kestrane::forecast {

namespace {

// This must be the exact first line; a file with any other header is rejected whole.
constexpr std::string_view kEntete = "Fourchette Kestrane 1";
// A file of four horizons of 30 days is a few kilobytes: anything far larger is not ours.
constexpr std::uintmax_t kTailleMax = 64 * 1024;

// These four are the only horizons a block may hold, both when it is read and before one is kept.
bool horizon_valable(long h) { return h == 1 || h == 5 || h == 15 || h == 30; }

// The blank-separated words of a line.
std::vector<std::string_view> mots(std::string_view ligne) {
    std::vector<std::string_view> m;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && ligne[i] == ' ') ++i;
        const std::size_t debut = i;
        while (i < ligne.size() && ligne[i] != ' ') ++i;
        if (i > debut) m.push_back(ligne.substr(debut, i - debut));
    }
    return m;
}

// A whole word as a number: nothing when anything is left over.
template <typename T>
std::optional<T> nombre(std::string_view mot) {
    // from_chars reads without a locale, and a leading "+" or space or any trailing character, as
    // in "12x", rejects the word. Floating values must also be finite, which refuses "inf" and
    // "nan".
    T v{};
    const auto [fin, erreur] = std::from_chars(mot.data(), mot.data() + mot.size(), v);
    if (erreur != std::errc() || fin != mot.data() + mot.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

// Only bounds an eight-digit year-month-day number; it does not check that the month or the day
// exists.
bool date_plausible(std::int64_t amj) { return amj >= 10000101 && amj <= 99991231; }

// A fingerprint word must be exactly 16 lowercase hexadecimal characters, so uppercase or a
// shorter word rejects the block.
bool empreinte_valable(std::string_view mot) {
    return mot.size() == 16 &&
           std::all_of(mot.begin(), mot.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Writes the lines lit_gardee() expects, in the same order and each ended by CR LF, with the days
// in the order of g.jours and "fin" closing the block.
std::string texte_gardee(const FourchetteGardee& g) {
    std::string t = "horizon " + std::to_string(g.horizon) + "\r\n";
    t += "modele " + g.cle.modele + "\r\n";
    t += "periode " + std::to_string(g.cle.debut_amj) + " " + std::to_string(g.cle.fin_amj) + "\r\n";
    t += "methode " + nom_methode(g.cle.methode) + "\r\n";
    t += "essais " + std::to_string(g.premier_essai) + " " + std::to_string(g.dernier_essai) + " " +
         std::to_string(g.essais) + "\r\n";
    for (const JourFourchette& j : g.jours) {
        t += "jour " + std::to_string(j.jour) + " " + std::to_string(j.n) + " " + base::texte_nombre(j.facteurs.bas) +
             " " + base::texte_nombre(j.facteurs.haut) + " " + std::to_string(j.couverture.dedans) + " " +
             std::to_string(j.couverture.n) + " " + std::to_string(j.passe.dedans) + " " + std::to_string(j.passe.n) +
             "\r\n";
    }
    return t + "fin\r\n";
}

// One result from its lines [i, fin line]; advances i past it.
std::optional<FourchetteGardee> lit_gardee(const std::vector<std::string>& lignes, std::size_t& i) {
    // Reads line i only when it starts with the keyword and has exactly n more words. i advances
    // only on success.
    auto ligne = [&](std::string_view mot_cle, std::size_t n) -> std::optional<std::vector<std::string_view>> {
        if (i >= lignes.size()) return std::nullopt;
        auto m = mots(lignes[i]);
        if (m.size() != n + 1 || m[0] != mot_cle) return std::nullopt;
        ++i;
        return std::vector<std::string_view>(m.begin() + 1, m.end());
    };
    FourchetteGardee g;
    const auto horizon = ligne("horizon", 1);
    if (!horizon) return std::nullopt;
    const auto h = nombre<long>((*horizon)[0]);
    if (!h || !horizon_valable(*h)) return std::nullopt;
    g.horizon = static_cast<int>(*h);

    const auto modele = ligne("modele", 1);
    if (!modele || !empreinte_valable((*modele)[0])) return std::nullopt;
    g.cle.modele = std::string((*modele)[0]);

    const auto periode = ligne("periode", 2);
    if (!periode) return std::nullopt;
    const auto debut = nombre<std::int64_t>((*periode)[0]);
    const auto fin = nombre<std::int64_t>((*periode)[1]);
    // Both dates must be plausible, and the end must come strictly after the start.
    if (!debut || !fin || !date_plausible(*debut) || !date_plausible(*fin) || *fin <= *debut) return std::nullopt;
    g.cle.debut_amj = static_cast<std::int32_t>(*debut);
    g.cle.fin_amj = static_cast<std::int32_t>(*fin);

    const auto methode = ligne("methode", 1);
    if (!methode) return std::nullopt;
    const auto m = methode_de_nom((*methode)[0]);
    if (!m) return std::nullopt;
    g.cle.methode = *m;

    const auto essais = ligne("essais", 3);
    if (!essais) return std::nullopt;
    const auto premier = nombre<std::int64_t>((*essais)[0]);
    const auto dernier = nombre<std::int64_t>((*essais)[1]);
    const auto nombre_essais = nombre<std::size_t>((*essais)[2]);
    // The block needs between 1 and 100000 trials, and its last trial date may not come before the
    // first.
    if (!premier || !dernier || !nombre_essais || !date_plausible(*premier) || !date_plausible(*dernier) ||
        *dernier < *premier || *nombre_essais == 0 || *nombre_essais > 100000)
        return std::nullopt;
    g.premier_essai = static_cast<std::int32_t>(*premier);
    g.dernier_essai = static_cast<std::int32_t>(*dernier);
    g.essais = *nombre_essais;

    // The line is compared with "fin" without trimming, so "fin " is taken for a day line and then
    // fails as one.
    while (i < lignes.size() && lignes[i] != "fin") {
        const auto jour = ligne("jour", 8);
        if (!jour) return std::nullopt;
        JourFourchette j;
        const auto k = nombre<int>((*jour)[0]);
        const auto n = nombre<std::size_t>((*jour)[1]);
        const auto bas = nombre<double>((*jour)[2]);
        const auto haut = nombre<double>((*jour)[3]);
        const auto dedans = nombre<std::size_t>((*jour)[4]);
        const auto sur = nombre<std::size_t>((*jour)[5]);
        const auto dedans_passe = nombre<std::size_t>((*jour)[6]);
        const auto sur_passe = nombre<std::size_t>((*jour)[7]);
        // Days run 1, 2, ... up to the horizon; the figures agree with each other.
        if (!k || *k != static_cast<int>(g.jours.size()) + 1 || *k > g.horizon) return std::nullopt;
        // A day's n must lie between kErreursMin and the block's trial count.
        if (!n || *n < kErreursMin || *n > g.essais) return std::nullopt;
        if (!bas || !haut || !(*bas > 0.0) || *haut < *bas) return std::nullopt;
        // In both coverage pairs the inside count may not exceed the counted total, which may not
        // exceed n. With n = 10, "7 9" passes but "9 7" and "7 11" fail.
        if (!dedans || !sur || *dedans > *sur || *sur > *n) return std::nullopt;
        if (!dedans_passe || !sur_passe || *dedans_passe > *sur_passe || *sur_passe > *n) return std::nullopt;
        j.jour = *k;
        j.n = *n;
        j.facteurs = {*bas, *haut};
        j.couverture = {*dedans, *sur};
        j.passe = {*dedans_passe, *sur_passe};
        g.jours.push_back(j);
    }
    // A block must end with its "fin" line and hold at least one day.
    if (i >= lignes.size() || g.jours.empty()) return std::nullopt;
    ++i;  // "fin"
    return g;
}

// Among blocks with the same key, the shortest horizon of at least jours_prevus wins; failing
// that, the longest one stored. With 5, 15 and 30 stored, 10 days take 15, 3 days take 5 and 40
// days take 30.
std::optional<FourchetteGardee> choisit(const std::vector<FourchetteGardee>& gardees, const CleFourchette& cle,
                                        long jours_prevus) {
    const FourchetteGardee* couvre = nullptr;
    const FourchetteGardee* longue = nullptr;
    for (const FourchetteGardee& g : gardees) {
        if (!(g.cle == cle)) continue;
        if (g.horizon >= jours_prevus && (!couvre || g.horizon < couvre->horizon)) couvre = &g;
        if (!longue || g.horizon > longue->horizon) longue = &g;
    }
    if (couvre) return *couvre;
    if (longue) return *longue;
    return std::nullopt;
}

}  // namespace

// Every stored field is compared, the factors as exact doubles, and the days in their order.
bool operator==(const FourchetteGardee& a, const FourchetteGardee& b) {
    if (!(a.cle == b.cle) || a.horizon != b.horizon || a.premier_essai != b.premier_essai ||
        a.dernier_essai != b.dernier_essai || a.essais != b.essais || a.jours.size() != b.jours.size())
        return false;
    for (std::size_t i = 0; i < a.jours.size(); ++i) {
        const JourFourchette& x = a.jours[i];
        const JourFourchette& y = b.jours[i];
        if (x.jour != y.jour || x.n != y.n || !(x.facteurs == y.facteurs) || !(x.couverture == y.couverture) ||
            !(x.passe == y.passe))
            return false;
    }
    return true;
}

// The weights come first, then the parameters, each as "size:content;" or "-;" when absent. The
// size prefix keeps the boundary unambiguous: weights "ab" and parameters "c" give "2:ab;1:c;".
// Any change to either file gives a new key, and blocks stored under the old key stop matching.
std::optional<std::string> empreinte_modele(const FichiersAction& fichiers) {
    std::string tout;
    for (const auto* chemin : {&fichiers.poids, &fichiers.parametres}) {
        std::string contenu;
        switch (base::lit_fichier_entier(*chemin, contenu)) {
            case base::LectureEntiere::Lu: tout += std::to_string(contenu.size()) + ":" + contenu + ";"; break;
            case base::LectureEntiere::Absent: tout += "-;"; break;
            case base::LectureEntiere::Illisible:
            case base::LectureEntiere::TropGrand: return std::nullopt;
        }
    }
    return base::empreinte(tout);
}

// The period and method come from the settings as given; only the fingerprint is read from disk.
// An invalid code or an unreadable file gives no key.
std::optional<CleFourchette> cle_fourchette(const ReglagesFiabilite& r) {
    const auto fichiers = fichiers_action(r.dossier_application, r.code);
    if (!fichiers) return std::nullopt;
    auto modele = empreinte_modele(*fichiers);
    if (!modele) return std::nullopt;
    CleFourchette cle;
    cle.modele = std::move(*modele);
    cle.debut_amj = r.debut_amj;
    cle.fin_amj = r.fin_amj;
    cle.methode = r.methode;
    return cle;
}

std::optional<FourchetteGardee> fourchette_a_garder(const CleFourchette& cle, const ReglagesFiabilite& r,
                                                    const ResultatFiabilite& resultat) {
    // Nothing is kept from a test with no trials, with a horizon other than 1, 5, 15 or 30, or
    // whose trials give no day of range.
    if (resultat.essais.empty() || !horizon_valable(r.horizon)) return std::nullopt;
    FourchetteGardee g;
    g.cle = cle;
    g.horizon = r.horizon;
    // The trial span is taken from the first and last elements of resultat.essais, in their stored
    // order.
    g.premier_essai = resultat.essais.front().date;
    g.dernier_essai = resultat.essais.back().date;
    g.essais = resultat.essais.size();
    g.jours = fourchette_du_test(resultat.essais, r.horizon);
    if (g.jours.empty()) return std::nullopt;
    return g;
}

std::string texte_fourchettes(const std::vector<FourchetteGardee>& gardees) {
    std::string t = std::string(kEntete) + "\r\n";
    for (const FourchetteGardee& g : gardees) t += texte_gardee(g);
    return t;
}

// A file that holds only the header is valid and has no block. Blocks are read one after another
// until the lines run out.
std::optional<std::vector<FourchetteGardee>> lit_texte_fourchettes(std::string_view texte) {
    const std::vector<std::string> lignes = decoupe_lignes(texte);
    if (lignes.empty() || lignes[0] != kEntete) return std::nullopt;
    std::vector<FourchetteGardee> gardees;
    std::size_t i = 1;
    while (i < lignes.size()) {
        auto g = lit_gardee(lignes, i);
        if (!g) return std::nullopt;
        // One result per horizon: a second one means the file is not what we wrote.
        for (const FourchetteGardee& autre : gardees)
            if (autre.horizon == g->horizon) return std::nullopt;
        gardees.push_back(std::move(*g));
    }
    return gardees;
}

std::optional<std::filesystem::path> chemin_fourchettes(const std::filesystem::path& dossier_application,
                                                        std::string_view code) {
    return quotes::chemin_ia(dossier_application, base::sans_blancs(code), ".fch");
}

// A missing, unreadable, oversized or damaged file gives an empty list, so the caller sees no
// stored range. defaut_fourchettes() tells these cases apart.
std::vector<FourchetteGardee> lit_fourchettes(const std::filesystem::path& dossier_application, std::string_view code) {
    const auto chemin = chemin_fourchettes(dossier_application, code);
    if (!chemin) return {};
    std::string contenu;
    if (base::lit_fichier_entier(*chemin, contenu, kTailleMax) != base::LectureEntiere::Lu) return {};
    auto lues = lit_texte_fourchettes(contenu);
    return lues ? std::move(*lues) : std::vector<FourchetteGardee>{};
}

// Returns an empty text when the file is absent or parses; otherwise, a French sentence naming the
// file and why it cannot be used.
std::string defaut_fourchettes(const std::filesystem::path& dossier_application, std::string_view code) {
    const auto chemin = chemin_fourchettes(dossier_application, code);
    if (!chemin) return {};
    std::string contenu;
    switch (base::lit_fichier_entier(*chemin, contenu, kTailleMax)) {
        case base::LectureEntiere::Absent: return {};
        case base::LectureEntiere::Illisible: return "le fichier " + chemin->string() + " ne peut pas être lu";
        case base::LectureEntiere::TropGrand: return base::texte_fichier_trop_grand(*chemin, kTailleMax);
        case base::LectureEntiere::Lu: break;
    }
    return lit_texte_fourchettes(contenu) ? std::string() : "le fichier " + chemin->string() + " est endommagé";
}

bool garde_fourchette(const std::filesystem::path& dossier_application, std::string_view code,
                      const FourchetteGardee& gardee, std::string& erreur) {
    const auto chemin = chemin_fourchettes(dossier_application, code);
    const auto fichiers = fichiers_action(dossier_application, code);
    if (!chemin || !fichiers) {
        erreur = "\"" + std::string(code) + "\" n'est pas un code d'action";
        return false;
    }
    // The fingerprint check and the rewrite below both run while verrou holds the stock's lock.
    auto verrou = quotes::VerrouAction::prend(dossier_application, code);
    if (!verrou) {
        erreur =
            verrou.erreur().nature == quotes::ErreurBase::Nature::Verrouille
                ? std::string(quotes::message_action_occupee_1) + " " + std::string(quotes::message_action_occupee_2)
                : verrou.erreur().texte;
        return false;
    }
    // A model trained while the test ran is not the one the test speaks of.
    if (empreinte_modele(*fichiers) != gardee.cle.modele) {
        erreur = "le modèle de " + std::string(code) + " a changé pendant le test : fourchette non gardée";
        return false;
    }
    std::vector<FourchetteGardee> gardees;
    // Blocks with another key are dropped, so a new model, period or method wipes out the older
    // ranges. The block of the same horizon is replaced by the new one.
    for (FourchetteGardee& g : lit_fourchettes(dossier_application, code)) {
        if (g.cle == gardee.cle && g.horizon != gardee.horizon) gardees.push_back(std::move(g));
    }
    gardees.push_back(gardee);
    // Sorting by horizon keeps the blocks in the order 1, 5, 15, 30 whatever order the tests ran
    // in.
    std::sort(gardees.begin(), gardees.end(),
              [](const FourchetteGardee& a, const FourchetteGardee& b) { return a.horizon < b.horizon; });
    if (!base::remplace_fichier(*chemin, texte_fourchettes(gardees))) {
        erreur = "impossible d'écrire " + chemin->string() + " : " + std::generic_category().message(errno);
        return false;
    }
    return true;
}

SuiteFourchette garde_test(const std::optional<CleFourchette>& cle, const ReglagesFiabilite& r,
                           const ResultatFiabilite& resultat) {
    SuiteFourchette suite;
    suite.jours = fourchette_du_test(resultat.essais, r.horizon);
    // The day ranges are computed for display whatever the issue, but only a test that succeeded
    // or was incomplete is stored.
    if (resultat.issue != IssueFiabilite::Reussie && resultat.issue != IssueFiabilite::Incomplete) return suite;
    if (!cle) {
        suite.erreur = "fichiers du modèle de " + r.code + " illisibles : fourchette non gardée";
        return suite;
    }
    const auto gardee = fourchette_a_garder(*cle, r, resultat);
    // A test that yields no block to keep is not an error: the function returns without setting
    // suite.erreur.
    if (!gardee) return suite;
    suite.gardee = garde_fourchette(r.dossier_application, r.code, *gardee, suite.erreur);
    return suite;
}

std::optional<FourchetteGardee> fourchette_valable(const std::filesystem::path& dossier_application,
                                                   std::string_view code, const CleFourchette& cle, long jours_prevus) {
    return choisit(lit_fourchettes(dossier_application, code), cle, jours_prevus);
}

std::optional<FourchetteGardee> fourchette_de_fiche(const Fiche_IA& fiche, long jours_prevus) {
    ReglagesFiabilite r = reglages_de_fiche(fiche);
    // A stored model's period is the one its forecasts and its tests ran on,
    // whatever the boxes show (a view opened from the files only).
    const auto parametres = lit_parametres(fiche);
    if (parametres.size() >= 3) {
        r.debut_amj = static_cast<std::int32_t>(
            base::valeur_entiere(base::DateJMA_vers_AMJ(std::string(base::sans_blancs(parametres[1])))));
        r.fin_amj = static_cast<std::int32_t>(
            base::valeur_entiere(base::DateJMA_vers_AMJ(std::string(base::sans_blancs(parametres[2])))));
    }
    const auto cle = cle_fourchette(r);
    if (!cle) return std::nullopt;
    return fourchette_valable(r.dossier_application, r.code, *cle, jours_prevus);
}

std::optional<FourchetteGardee> fourchette_des_fichiers(const Fiche_IA& fiche) {
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    if (!fichiers) return std::nullopt;
    // The number of learning lines beyond the date lines is taken as the number of days forecast:
    // 110 learning lines against 100 dates gives 10. Below one, there is nothing to look up.
    const long prevus = static_cast<long>(lit_lignes(fichiers->apprentissage).size()) -
                        static_cast<long>(lit_lignes(fichiers->dates).size());
    if (prevus < 1) return std::nullopt;
    return fourchette_de_fiche(fiche, prevus);
}

}  // namespace kestrane::forecast
