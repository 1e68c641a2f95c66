/*
 * Reads the quote files and the reference tables into plain structs. Each public reader resolves a
 * file: a stock's quote file from its code, or a reference base by its type. It opens that file
 * read-only, runs a fixed query with bound values and turns every row into a value through a row
 * reader. A failure at any step comes back as the error of the Resultat, while lookups that find
 * no row return an empty optional. Only the quote files are checked for integrity before being
 * read.
 */
#include "quotes/readers.h"

#include "base/colour.h"

#include <algorithm>
#include <utility>

#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/sqlite_errors.h"
#include "quotes/stock_code.h"

namespace kestrane::quotes {

namespace {

namespace fs = std::filesystem;

// Runs a fixed query on a file opened read-only.
Resultat<JeuEnregistrements> lit(const fs::path& fichier, Requete requete, std::span<const Valeur> parametres = {}) {
    // Opening read-only keeps the file unchanged; an open failure ends the read before any query.
    auto base = BaseCgd::ouvre(fichier, ModeOuverture::Lecture);
    if (!base) return base.erreur();
    return base->interroge(requete, parametres);
}

// The same for a stock's quotes, whose figures a damaged index would silently
// thin out: the file is checked whole before it is read.
Resultat<JeuEnregistrements> lit_cotations_verifiees(const fs::path& fichier, Requete requete,
                                                     std::span<const Valeur> parametres = {}) {
    auto base = BaseCgd::ouvre(fichier, ModeOuverture::Lecture);
    if (!base) return base.erreur();
    // A failed check returns its error, so the caller gets no rows at all rather than a partial
    // set.
    if (Statut sain = base->verifie_integrite(); !sain) return sain.erreur();
    return base->interroge(requete, parametres);
}

// Reads each row of a record set into a T.
template <class T, class Lecteur>
Resultat<std::vector<T>> convertit(Resultat<JeuEnregistrements> jeu, Lecteur&& lecteur) {
    // An error from the query passes through; otherwise every row from the current position to the
    // end is read, in the query's order.
    if (!jeu) return jeu.erreur();
    std::vector<T> sortie;
    sortie.reserve(jeu->nombre_lignes());
    for (; !jeu->fin(); jeu->suivant()) sortie.push_back(lecteur(*jeu));
    return sortie;
}

std::int32_t entier32(const Valeur& v) {
    const std::int64_t e = v.entier();
    // Out-of-range integers are held at the int32 bounds rather than wrapped: a stored 3000000000
    // gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX));
}

Cotation lit_cotation(const JeuEnregistrements& jeu) {
    Cotation c;
    // Fields are read by column name, so the column order of the file does not matter; DateJMA is
    // kept as the stored text.
    c.DateAMJ = entier32(jeu.champ("DateAMJ"));
    c.DateJMA = jeu.champ("DateJMA").texte();
    c.PremierCours = jeu.champ("PremierCours").nombre();
    c.PlusHaut = jeu.champ("PlusHaut").nombre();
    c.PlusBas = jeu.champ("PlusBas").nombre();
    c.dernierCours = jeu.champ("dernierCours").nombre();
    const Valeur& volume = jeu.champ("Volume");
    // A null Volume becomes kVolumeInconnu, the inverse of the writer storing a negative volume as
    // null, so a traded day with unknown volume survives a write and a read.
    c.Volume = volume.est_nulle() ? kVolumeInconnu : volume.entier();
    // A day without a recorded factor had no split.
    const Valeur& division = jeu.champ("Division");
    c.Division = division.est_nulle() ? 1 : entier32(division);
    return c;
}

ActionListee lit_action(const JeuEnregistrements& jeu) {
    // The listing's code, name, market code and sector, all read as text.
    return {jeu.champ("CodeSicoVam").texte(), jeu.champ("NomAction").texte(), jeu.champ("CodeMarche").texte(),
            jeu.champ("Secteur").texte()};
}

ActionSelectionnee lit_action_selectionnee(const JeuEnregistrements& jeu) {
    return {jeu.champ("Nom").texte(), jeu.champ("NomAction").texte(), jeu.champ("CodeSicoVam").texte()};
}

// lit_monnaies and lit_monnaie share this row reader, so a currency looks the same whether listed
// or looked up by name.
Monnaie lit_une_monnaie(const JeuEnregistrements& jeu) {
    return {jeu.champ("Nom").texte(), jeu.champ("Cours").nombre(), jeu.champ("CodeMonnaie").texte()};
}

Resultat<fs::path> fichier_cotations(const fs::path& dossier_application, std::string_view code_action) {
    auto chemin = chemin_cotations(dossier_application, code_action);
    // A code that chemin_cotations cannot turn into a path is reported through erreur_code instead
    // of reaching the file system.
    if (!chemin) return erreur_code(code_action);
    return *chemin;
}

// Every reference base is found by its type under the application folder; the path is not checked
// here, and any open failure comes back from lit.
fs::path reference(const fs::path& dossier_application, TypeBase type) {
    return chemin_base_reference(dossier_application, type);
}

}  // namespace

Resultat<std::vector<Cotation>> lit_cotations_fichier(const fs::path& fichier, std::int32_t debut_amj,
                                                      std::int32_t fin_amj, Ordre ordre) {
    // Both bounds are inclusive (BETWEEN), so a range from d to d returns that single day.
    const Valeur bornes[] = {Valeur(debut_amj), Valeur(fin_amj)};
    auto cotations =
        convertit<Cotation>(lit_cotations_verifiees(fichier, Requete::CotationsPeriode, bornes), lit_cotation);
    // CotationsPeriode returns newest first, so reversing gives oldest first; on an error the
    // result is passed on untouched.
    if (cotations && ordre == Ordre::Croissant) std::reverse(cotations->begin(), cotations->end());
    return cotations;
}

Resultat<std::vector<Cotation>> lit_cotations_periode(const fs::path& dossier_application, std::string_view code_action,
                                                      std::int32_t debut_amj, std::int32_t fin_amj, Ordre ordre) {
    auto fichier = fichier_cotations(dossier_application, code_action);
    if (!fichier) return fichier.erreur();
    // The code is turned into a file path first; an unusable code returns before any file is
    // opened.
    return lit_cotations_fichier(*fichier, debut_amj, fin_amj, ordre);
}

Resultat<std::vector<Cotation>> lit_toutes_cotations(const fs::path& dossier_application,
                                                     std::string_view code_action) {
    auto fichier = fichier_cotations(dossier_application, code_action);
    if (!fichier) return fichier.erreur();
    // CotationsParDate is already oldest first, so no reversal is needed; no period limits the
    // rows.
    return convertit<Cotation>(lit_cotations_verifiees(*fichier, Requete::CotationsParDate), lit_cotation);
}

Resultat<std::vector<ActionListee>> lit_actions_du_marche(const fs::path& dossier_application,
                                                          std::string_view code_marche) {
    const Valeur p[] = {Valeur(code_marche)};
    return convertit<ActionListee>(
        lit(reference(dossier_application, TypeBase::ListesActions), Requete::ActionsDuMarche, p), lit_action);
}

Resultat<std::vector<ActionListee>> lit_toutes_actions(const fs::path& dossier_application) {
    return convertit<ActionListee>(lit(reference(dossier_application, TypeBase::ListesActions), Requete::ToutesActions),
                                   lit_action);
}

Resultat<std::vector<ActionListee>> lit_actions_du_secteur(const fs::path& dossier_application,
                                                           std::string_view secteur) {
    const Valeur p[] = {Valeur(secteur)};
    // The sector is matched with FRANCAIS_EGAL: case folded, accents kept.
    return convertit<ActionListee>(
        lit(reference(dossier_application, TypeBase::ListesActions), Requete::ActionsDuSecteur, p), lit_action);
}

Resultat<std::vector<ActionListee>> lit_actions_par_nom(const fs::path& dossier_application,
                                                        std::string_view nom_action) {
    const Valeur p[] = {Valeur(nom_action)};
    // Every row whose name matches under FRANCAIS_EGAL is returned, so one name can yield several
    // rows.
    return convertit<ActionListee>(
        lit(reference(dossier_application, TypeBase::ListesActions), Requete::ActionParNom, p), lit_action);
}

Resultat<std::optional<std::string>> lit_code_action(const fs::path& dossier_application, std::string_view nom_action) {
    const Valeur p[] = {Valeur(nom_action)};
    auto jeu = lit(reference(dossier_application, TypeBase::ListesActions), Requete::CodeDeLAction, p);
    if (!jeu) return jeu.erreur();
    // No matching name is not an error: the result holds an empty optional; with several matches
    // the first row read supplies the code.
    if (jeu->fin()) return std::optional<std::string>();
    return std::optional<std::string>(jeu->champ("CodeSicoVam").texte());
}

Resultat<std::vector<ActionSelectionnee>> lit_actions_de_la_selection(const fs::path& dossier_application,
                                                                      std::string_view nom_selection) {
    const Valeur p[] = {Valeur(nom_selection)};
    return convertit<ActionSelectionnee>(
        lit(reference(dossier_application, TypeBase::ListeSelection), Requete::ActionsDeLaSelection, p),
        lit_action_selectionnee);
}

Resultat<std::vector<ActionSelectionnee>> lit_actions_selectionnees(const fs::path& dossier_application) {
    return convertit<ActionSelectionnee>(
        lit(reference(dossier_application, TypeBase::ListeSelection), Requete::ActionsSelectionnees),
        lit_action_selectionnee);
}

Resultat<std::vector<std::string>> lit_selections(const fs::path& dossier_application) {
    // Only the name column of each selection is kept, in the FRANCAIS order of the query.
    return convertit<std::string>(lit(reference(dossier_application, TypeBase::Selection), Requete::Selections),
                                  [](const JeuEnregistrements& j) { return j.champ("nom").texte(); });
}

Resultat<std::vector<Marche>> lit_marches(const fs::path& dossier_application) {
    return convertit<Marche>(lit(reference(dossier_application, TypeBase::TypeMarche), Requete::Marches),
                             [](const JeuEnregistrements& j) {
                                 // The CodeMarche kept here is the value that ActionsDuMarche
                                 // filters ListesActions on.
                                 return Marche{j.champ("Nom").texte(), j.champ("CodeMarche").texte()};
                             });
}

Resultat<std::optional<std::string>> lit_code_marche(const fs::path& dossier_application, std::string_view nom_marche) {
    const Valeur p[] = {Valeur(nom_marche)};
    auto jeu = lit(reference(dossier_application, TypeBase::TypeMarche), Requete::CodeDuMarche, p);
    if (!jeu) return jeu.erreur();
    // As for a stock code, no market of that name gives an empty optional, not an error.
    if (jeu->fin()) return std::optional<std::string>();
    return std::optional<std::string>(jeu->champ("CodeMarche").texte());
}

Resultat<std::vector<std::string>> lit_secteurs(const fs::path& dossier_application) {
    return convertit<std::string>(lit(reference(dossier_application, TypeBase::TypeSecteur), Requete::Secteurs),
                                  [](const JeuEnregistrements& j) { return j.champ("nom").texte(); });
}

Resultat<std::vector<Monnaie>> lit_monnaies(const fs::path& dossier_application) {
    return convertit<Monnaie>(lit(reference(dossier_application, TypeBase::Monnaie), Requete::Monnaies),
                              lit_une_monnaie);
}

Resultat<std::optional<Monnaie>> lit_monnaie(const fs::path& dossier_application, std::string_view nom_monnaie) {
    const Valeur p[] = {Valeur(nom_monnaie)};
    auto jeu = lit(reference(dossier_application, TypeBase::Monnaie), Requete::MonnaieParNom, p);
    if (!jeu) return jeu.erreur();
    // The first matching currency row is read whole; none gives an empty optional.
    if (jeu->fin()) return std::optional<Monnaie>();
    return std::optional<Monnaie>(lit_une_monnaie(*jeu));
}

// Turns the stored integers into display colours through couleur_stockee; the Choix flags and
// date_debut_periode are not carried over, and Graphique becomes 1 or 0.
base::ParametresAffichage affichage_de(const EnregistrementParametres& e) {
    base::ParametresAffichage a;
    a.Fond = base::couleur_stockee(e.Fond);
    a.Bordures = base::couleur_stockee(e.Bordures);
    a.PetitBordure = base::couleur_stockee(e.PetitBordure);
    a.Colcaractere = base::couleur_stockee(e.Colcaractere);
    a.ColCourbe1 = base::couleur_stockee(e.ColCourbe1);
    a.ColCourbe2 = base::couleur_stockee(e.ColCourbe2);
    a.ColCourbe3 = base::couleur_stockee(e.ColCourbe3);
    a.ColCourbe4 = base::couleur_stockee(e.ColCourbe4);
    a.Colquadrillage = base::couleur_stockee(e.Colquadrillage);
    a.DBGrid1Color = base::couleur_stockee(e.DBGrid1Color);
    a.DBGrid1textColor = base::couleur_stockee(e.DBGrid1textColor);
    a.Graphique = e.Graphique ? 1 : 0;
    return a;
}

Resultat<std::optional<EnregistrementParametres>> lit_parametres_affichage(const fs::path& dossier_application) {
    // Only the row named PARAMETRES is read; a base without it gives an empty optional and no
    // error.
    auto jeu = lit(reference(dossier_application, TypeBase::Parametres), Requete::ParametresAffichage);
    if (!jeu) return jeu.erreur();
    if (jeu->fin()) return std::optional<EnregistrementParametres>();
    const JeuEnregistrements& j = *jeu;
    EnregistrementParametres p;
    // Colours pass through entier32, so a stored value outside int32 is held at its bounds.
    p.Fond = entier32(j.champ("Fond"));
    p.Bordures = entier32(j.champ("Bordures"));
    p.PetitBordure = entier32(j.champ("PetitBordure"));
    p.Colcaractere = entier32(j.champ("Colcaractere"));
    p.ColCourbe1 = entier32(j.champ("ColCourbe1"));
    p.ColCourbe2 = entier32(j.champ("ColCourbe2"));
    p.ColCourbe3 = entier32(j.champ("ColCourbe3"));
    p.ColCourbe4 = entier32(j.champ("ColCourbe4"));
    p.Colquadrillage = entier32(j.champ("Colquadrillage"));
    p.DBGrid1Color = entier32(j.champ("DBGrid1Color"));
    p.DBGrid1textColor = entier32(j.champ("DBGrid1textColor"));
    p.Choix1 = j.champ("Choix1").booleen();
    p.Choix2 = j.champ("Choix2").booleen();
    p.Choix3 = j.champ("Choix3").booleen();
    p.Choix4 = j.champ("Choix4").booleen();
    p.Choix5 = j.champ("Choix5").booleen();
    p.date_debut_periode = j.champ("date_debut_periode").texte();
    p.Graphique = j.champ("Graphique").booleen();
    return std::optional<EnregistrementParametres>(std::move(p));
}

}  // namespace kestrane::quotes
