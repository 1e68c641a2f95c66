// Reading a learning file into learning lines: grouping by mode, scaling to
// 0..1, sliding-window assembly and the line counts.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/number_scanner.h"
#include "engine/perceptron.h"
#include "engine/system_error_text.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::engine {
namespace {

// Every bounds slot starts at this inverted pair (min 999999, max -999999), so the first value
// seen replaces both ends; a slot that sees no value keeps min above max.
constexpr float kBorneInitiale = 999999.0F;
// Function name shown in every error box raised by this file.
const std::string kFonction = "bLireApprentissage";

// Deleter for the unique_ptr below, so the file is closed on every early return as well as at the
// explicit reset.
struct FermerFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The character of code "A" + n, as UTF-8.
std::string caractere_ocr(int n) {
    const auto code = static_cast<std::uint32_t>('A' + n);
    std::string s;
    if (code < 0x80) {
        s.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (code >> 6)));
        s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xE0 | (code >> 12)));
        s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return s;
}

// Stretches the bounds so they include v.
void elargir(TBornes& b, float v) {
    if (v < b.rMin) b.rMin = v;
    if (v > b.rMax) b.rMax = v;
}

// Maps v to (v - min) / (max - min), computed in double: with min 2 and max 10, v = 6 gives 0.5. A
// zero-width range returns v unchanged, which avoids a division by zero.
float met_a_echelle(float v, const TBornes& b) {
    if (b.rMax - b.rMin == 0.0F) return v;
    return static_cast<float>((static_cast<double>(v) - b.rMin) / (static_cast<double>(b.rMax) - b.rMin));
}

// Clamps a 64-bit count to ±kTailleMaxCouche before narrowing it to 16 bits, so the stored line
// counts stay within the layer limit.
std::int16_t borne_16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -kTailleMaxCouche, kTailleMaxCouche));
}

}  // namespace

// Reads from the file named by prm_.sCheminFichier.
bool ClsPerceptronMC::bLireApprentissage(bool bLectureSimple) { return bLireApprentissageDe(bLectureSimple, nullptr); }

// Reads from text already in memory; no file is opened.
bool ClsPerceptronMC::bLireApprentissage(bool bLectureSimple, std::string_view contenu) {
    return bLireApprentissageDe(bLectureSimple, &contenu);
}

// Fills arLignes_ and the line counts in numbered steps. It needs arCouches_ sized first, and on
// any failure it leaves no lines and a count of zero.
bool ClsPerceptronMC::bLireApprentissageDe(bool bLectureSimple, const std::string_view* contenu) {
    const std::string& chemin = prm_.sCheminFichier;
    if (arCouches_.empty()) {
        AfficherErreurFichier("Réseau non dimensionné", kFonction);
        return false;
    }
    const int nb_entrees = etat_.iNbEntrees;
    const int nb_sorties = etat_.iNbSorties;
    const int s_signif = prm_.iNbSortiesSignif;
    const bool fenetre = prm_.bFenetreGlissante;
    // OCR mode is ignored when the sliding window is on.
    const bool ocr = prm_.bModeOCR && !fenetre;
    // Each window line is built from iNbSortiesSignif values, so that number must lie between 1
    // and the input count.
    if (fenetre && (s_signif < 1 || s_signif > nb_entrees)) {
        AfficherErreurFichier(
            "Nombre de sorties significatives incorrect pour la fenêtre glissante : " + std::to_string(s_signif),
            kFonction);
        return false;
    }

    // 1. Window width, rounded half to even.
    etat_.iLargeurFenetre = 0;
    if (fenetre) {
        // For example, 6 inputs with 4 significant values gives 1.5, which becomes 2; 10 inputs
        // with 4 gives 2.5, which also becomes 2.
        etat_.iLargeurFenetre = static_cast<std::int16_t>(std::nearbyint(static_cast<double>(nb_entrees) / s_signif));
    }
    const int largeur = etat_.iLargeurFenetre;

    // 2.
    if (prm_.sCheminFichierPoids.empty()) {
        // Only when no weights path is set: the last four characters are replaced by ".pds", so
        // "data/appr.txt" becomes "data/appr.pds". A path shorter than four characters gives just
        // ".pds".
        prm_.sCheminFichierPoids = chemin.substr(0, chemin.size() >= 4 ? chemin.size() - 4 : 0) + ".pds";
    }

    // 3.
    arLignes_.clear();
    etat_.iNbLignesLues = 0;
    etat_.iNbLignesAppr = 0;
    std::unique_ptr<std::FILE, FermerFichier> fichier;
    std::optional<LecteurNombres> lecteur;
    // With text supplied, the reader works on it directly and the file pointer stays empty.
    if (contenu != nullptr) {
        lecteur.emplace(*contenu);
    } else {
        // A named pipe in the file's place would hold the run forever.
        fichier.reset(base::ouvre_fichier_ordinaire(chemin));
        if (!fichier) {
            // errno still holds the cause of the failed open here.
            AfficherErreurFichier(description_erreur_fichier(errno, chemin), kFonction);
            return false;
        }
        lecteur.emplace(fichier.get());
    }
    // One slot more than the counts; the extra slot is never read into and stays 0. These buffers
    // are reused from line to line, so positions a line does not write keep the previous line's
    // values.
    std::vector<float> entree(static_cast<std::size_t>(nb_entrees) + 1, 0.0F);
    std::vector<float> cible(static_cast<std::size_t>(nb_sorties) + 1, 0.0F);

    // 4. A negative maximum counts as no maximum.
    const std::int64_t max_lignes = std::max<std::int64_t>(prm_.lNbLignesApprentissageMax, 0);
    std::int64_t appr_calc = max_lignes;
    if (max_lignes > 0) appr_calc = std::max<std::int64_t>(max_lignes - largeur, 1);
    const std::int64_t arret = max_lignes + prm_.iNbLignesAPredire + largeur;

    // 5.
    int e = 0;
    int c = 0;
    int a_ignorer = prm_.iNbLignesAIgnorerAuDebut;
    std::string libelle;
    // Clears the lines and the count so a failed read leaves nothing half-loaded, shows the error
    // and yields false.
    auto echoue = [&](const std::string& texte) {
        arLignes_.clear();
        etat_.iNbLignesLues = 0;
        AfficherErreurFichier(texte, kFonction);
        return false;
    };
    // Refuses a line once kTailleMaxCouche lines are stored; the count field is kept equal to the
    // vector size after each add.
    auto ajoute_ligne = [&](std::vector<float> entrees, std::vector<float> cibles, std::string texte) {
        if (arLignes_.size() >= static_cast<std::size_t>(kTailleMaxCouche)) return false;
        arLignes_.push_back({std::move(entrees), std::move(cibles), std::move(texte), 0.0F});
        etat_.iNbLignesLues = static_cast<std::int16_t>(arLignes_.size());
        return true;
    };
    const std::string trop_de_lignes =
        "Dépassement de capacité : plus de " + std::to_string(kTailleMaxCouche) + " lignes dans " + chemin;

    // 6.
    for (;;) {
        float v = 0.0F;
        // Fin ends the read normally; a read error or a number too large aborts the whole load.
        const LecteurNombres::Resultat r = lecteur->bLireNombre(v);
        if (r == LecteurNombres::Resultat::Fin) break;
        if (r == LecteurNombres::Resultat::ErreurLecture) {
            return echoue(description_erreur_fichier(lecteur->ErreurSysteme(), chemin));
        }
        if (r == LecteurNombres::Resultat::Depassement) {
            std::string nombre = lecteur->DernierTexte();
            // Long overflowing text is cut to 40 characters plus "..." for the message.
            if (nombre.size() > 40) nombre = nombre.substr(0, 40) + "...";
            return echoue("Dépassement de capacité : " + nombre + " dans " + chemin);
        }
        // Checked after a number has been read, so the number that triggers the stop is discarded.
        // A maximum of 0 never stops the read.
        if (max_lignes != 0 && etat_.iNbLignesLues >= arret) break;

        if (e < nb_entrees) {
            // Skipping only happens while inputs are being filled, which at the start of the data
            // is always the case.
            if (a_ignorer > 0) {
                --a_ignorer;
            } else {
                entree[static_cast<std::size_t>(e)] = v;
                ++e;
                if (fenetre) {
                    // A window line takes just the first s_signif numbers and gets zero targets; e
                    // is reset, so c stays 0 and the completion check below never fires in window
                    // mode.
                    if (e == s_signif) {
                        if (!ajoute_ligne(entree, std::vector<float>(cible.size(), 0.0F), {})) {
                            return echoue(trop_de_lignes);
                        }
                        e = 0;
                    }
                } else if (ocr && e == nb_sorties) {
                    // In OCR mode the pattern serves as its own target. c is set full, so the line
                    // completes once all inputs are read. Lines within the maximum are labelled
                    // 'A' + line index; later ones are labelled "?k", so with max 26 the line at
                    // index 26 is "?1".
                    std::copy_n(entree.begin(), nb_sorties, cible.begin());
                    c = nb_sorties;
                    const std::int64_t ligne = etat_.iNbLignesLues;
                    libelle = ligne < max_lignes ? caractere_ocr(static_cast<int>(ligne))
                                                 : "?" + std::to_string(ligne - max_lignes + 1);
                }
            }
        } else if (c < nb_sorties) {
            cible[static_cast<std::size_t>(c)] = v;
            // The label collects the screen text of each target, separated by blanks.
            libelle += base::texte_nombre_ecran(v) + " ";
            ++c;
        }
        if (e == nb_entrees && c == nb_sorties) {
            if (!ajoute_ligne(entree, cible, std::move(libelle))) return echoue(trop_de_lignes);
            libelle.clear();
            e = 0;
            c = 0;
        }
    }
    // Closes the file before the heavy processing; contenu, if given, is not touched.
    fichier.reset();

    // 7.
    if (bLectureSimple) return true;

    // 8. The draw to come: its line stands for the next draw.
    if (prm_.bModeLoto && fenetre && s_signif > 1) {
        // This line's inputs are whatever the buffer last held; its first min(s_signif, outputs)
        // targets are 1.
        std::vector<float> cibles(static_cast<std::size_t>(nb_sorties) + 1, 0.0F);
        std::fill_n(cibles.begin(), std::min(s_signif, nb_sorties), 1.0F);
        if (!ajoute_ligne(entree, std::move(cibles), {})) return echoue(trop_de_lignes);
    }

    // 9.
    NormaliserDonnees();
    if (fenetre) ConstruireFenetres();

    // 10. Fewer lines than the window leave no usable line at all.
    const std::int64_t d = std::max<std::int64_t>(etat_.iNbLignesLues - largeur, 0);
    // With no maximum, every usable line except those to predict is used for learning, and at
    // least one line.
    if (appr_calc == 0) appr_calc = std::max<std::int64_t>(d - prm_.iNbLignesAPredire, 1);
    if (d < appr_calc) appr_calc = d;
    if (d < prm_.iNbLignesAPredire + appr_calc) prm_.iNbLignesAPredire = borne_16(d - appr_calc);
    etat_.iNbLignesApprCalc = borne_16(appr_calc);
    etat_.iNbLignesAppr = etat_.iNbLignesApprCalc;
    return true;
}

// Scales the inputs (and, outside window mode, the targets) to 0..1. With bNormalisationIndep each
// column has its own range; otherwise every column shares slot 0.
void ClsPerceptronMC::NormaliserDonnees() {
    const int nb_entrees = etat_.iNbEntrees;
    const int nb_sorties = etat_.iNbSorties;
    const bool indep = prm_.bNormalisationIndep;
    // In window mode only the first s_signif columns hold read values at this point; the rest are
    // filled later from these.
    const int colonnes = prm_.bFenetreGlissante ? std::min<int>(prm_.iNbSortiesSignif, nb_entrees) : nb_entrees;

    std::vector<TBornes> bornes(static_cast<std::size_t>(nb_entrees), {kBorneInitiale, -kBorneInitiale});
    for (const TLigneApprentissage& ligne : arLignes_) {
        for (int j = 0; j < colonnes; ++j) {
            // When ranges are shared, all columns widen slot 0 and the other slots keep their
            // initial inverted bounds.
            elargir(bornes[static_cast<std::size_t>(indep ? j : 0)], ligne.arEntree[static_cast<std::size_t>(j)]);
        }
    }
    etat_.rMinEntree = bornes[0].rMin;
    etat_.rMaxEntree = bornes[0].rMax;
    etat_.rMinSortie = bornes[0].rMin;
    etat_.rMaxSortie = bornes[0].rMax;
    etat_.arBornesEntree = bornes;
    // Every output keeps a range, even when the outputs outnumber the inputs.
    etat_.arBornesSortie = bornes;
    if (etat_.arBornesSortie.size() < static_cast<std::size_t>(nb_sorties)) {
        etat_.arBornesSortie.resize(static_cast<std::size_t>(nb_sorties), {kBorneInitiale, -kBorneInitiale});
    }
    for (TLigneApprentissage& ligne : arLignes_) {
        for (int j = 0; j < colonnes; ++j) {
            float& v = ligne.arEntree[static_cast<std::size_t>(j)];
            v = met_a_echelle(v, bornes[static_cast<std::size_t>(indep ? j : 0)]);
        }
    }
    // Window targets are copied from already scaled inputs, so the outputs keep the input ranges
    // set above.
    if (prm_.bFenetreGlissante) return;

    // Only the first iNbSortiesSignif target columns are measured and scaled; later target columns
    // keep their read values.
    const int colonnes_cibles = std::clamp<int>(prm_.iNbSortiesSignif, 0, nb_sorties);
    std::vector<TBornes> bornes_sortie(static_cast<std::size_t>(nb_sorties), {kBorneInitiale, -kBorneInitiale});
    for (const TLigneApprentissage& ligne : arLignes_) {
        for (int j = 0; j < colonnes_cibles; ++j) {
            elargir(bornes_sortie[static_cast<std::size_t>(indep ? j : 0)], ligne.arCible[static_cast<std::size_t>(j)]);
        }
    }
    etat_.rMinSortie = bornes_sortie[0].rMin;
    etat_.rMaxSortie = bornes_sortie[0].rMax;
    etat_.arBornesSortie = bornes_sortie;
    for (TLigneApprentissage& ligne : arLignes_) {
        for (int j = 0; j < colonnes_cibles; ++j) {
            float& v = ligne.arCible[static_cast<std::size_t>(j)];
            v = met_a_echelle(v, bornes_sortie[static_cast<std::size_t>(indep ? j : 0)]);
        }
    }
}

// Line i gets the first s_signif values of lines i+1 to i+width after its own, and the values of
// line i+width as its target. For example, with s = 2, width 3 and 6 inputs, values from lines
// i..i+2 fill positions 0..5 and line i+3 becomes the target.
void ClsPerceptronMC::ConstruireFenetres() {
    const int nb_entrees = etat_.iNbEntrees;
    const int nb_sorties = etat_.iNbSorties;
    const int s_signif = prm_.iNbSortiesSignif;
    const int largeur = etat_.iLargeurFenetre;
    const bool indep = prm_.bNormalisationIndep;
    const bool loto = prm_.bModeLoto;
    // The last width lines get no window and keep their zero targets; if there are fewer lines
    // than the width, the loop does nothing.
    const int nb_fenetres = etat_.iNbLignesLues - largeur;
    const double etendue_sortie = static_cast<double>(etat_.rMaxSortie - etat_.rMinSortie);

    for (int i = 0; i < nb_fenetres; ++i) {
        // Positions below s_signif are never overwritten, so later lines still read their own
        // values when they serve as sources.
        TLigneApprentissage& ligne = arLignes_[static_cast<std::size_t>(i)];
        for (int j = 0; j < largeur; ++j) {
            const TLigneApprentissage& source = arLignes_[static_cast<std::size_t>(i + j + 1)];
            for (int k = 0; k < s_signif; ++k) {
                const int p = k + (j + 1) * s_signif;
                if (p < nb_entrees) {
                    ligne.arEntree[static_cast<std::size_t>(p)] = source.arEntree[static_cast<std::size_t>(k)];
                }
            }
        }
        const TLigneApprentissage& cible_ligne = arLignes_[static_cast<std::size_t>(i + largeur)];
        std::vector<float> cible(static_cast<std::size_t>(nb_sorties) + 1, 0.0F);
        std::string libelle;
        for (int j = 0; j < s_signif; ++j) {
            const float x = cible_ligne.arEntree[static_cast<std::size_t>(j)];
            if (!loto) {
                if (j < nb_sorties) cible[static_cast<std::size_t>(j)] = x;
            } else {
                // The drawn number lights its output; one out of range lights none.
                const double m = std::nearbyint(static_cast<double>(x) * etendue_sortie) + (j > 6 ? 49 : 0);
                if (m >= 0 && m < nb_sorties) cible[static_cast<std::size_t>(m)] = 1.0F;
            }
            const TBornes& b = etat_.arBornesSortie[static_cast<std::size_t>(indep ? j : 0)];
            // The label shows the value in read units, using column j's range, or slot 0 when
            // ranges are shared.
            const auto brut =
                static_cast<float>(static_cast<double>(x) * (static_cast<double>(b.rMax) - b.rMin) + b.rMin);
            libelle += base::Format(brut, prm_.sFormatSignal) + " ";
        }
        // In a full read the last window's target is the line added at step 8, so its numbers are
        // shown as "$$" placeholders.
        if (loto && s_signif > 6 && i == nb_fenetres - 1 && (s_signif == 7 || s_signif == 14)) {
            libelle.clear();
            for (int j = 0; j < s_signif; ++j) libelle += "$$ ";
        }
        ligne.arCible = std::move(cible);
        ligne.sLigneCible = std::move(libelle);
    }
}

}  // namespace kestrane::engine
