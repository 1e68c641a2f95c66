// The result of one simulated line: how many outputs are correct, the
// per-output error sums of the pass, and the line's report text.

#include <algorithm>
#include <cmath>

#include "engine/lottery_analysis.h"
#include "engine/run_report.h"
#include "base/number_format.h"

namespace kestrane::engine {
namespace {

// Positions past the end read as 0, so short spans need no checks.
float valeur(std::span<const float> v, std::size_t i) { return i < v.size() ? v[i] : 0.0F; }

}  // namespace

// Scores one line by one of three paths: loto lines go to AnalyserTirage, OCR lines are matched
// against the learnt characters, and other lines count the outputs within tolerance. Report text
// is written only when bAfficherRes is set and the report is active.
void ClsPerceptronMC::CalculerResultat(std::span<const float> arEntree, std::span<float> arSortie,
                                       std::span<const float> arCible, const std::string& sLigneCible,
                                       std::int16_t iNumLigne, std::int16_t& iNbSucces, bool bModePrevision,
                                       bool bAfficherRes, bool bApprentissage, bool bDerniereLigne) {
    if (prm_.bModeLoto) {
        // Bundles references to the run's state so the analysis can update the loto counts and the
        // success count.
        TContexteLoto ctx{prm_, etat_, arLignes_, alea_, loto_};
        AnalyserTirage(ctx,
                       TLigneLoto{arEntree, arSortie, arCible, sLigneCible, iNumLigne, bModePrevision, bAfficherRes,
                                  bApprentissage, bDerniereLigne},
                       iNbSucces);
        return;
    }

    RunReport rapport(*this);
    // Scoring and error sums below run whether or not anything is shown.
    const bool afficher = bAfficherRes && rapport.Actif();
    const int nb_sorties = etat_.iNbSorties;
    const float tolerance = prm_.rToleranceErr;
    const std::string& format = prm_.sFormatSignal;

    if (prm_.bModeOCR) {
        const int largeur = prm_.iNbPixelsLarg;
        const int hauteur = prm_.iNbPixelsHaut;
        if (afficher) {
            rapport.Ligne("Caractère : " + sLigneCible);
            for (int r = 0; r < hauteur; ++r) {
                std::string cible;
                std::string sortie;
                for (int c = 0; c < largeur; ++c) {
                    const auto i = static_cast<std::size_t>(r * largeur + c);
                    // A target pixel is '*' only when it is exactly 1. An output is '*' above 1 -
                    // tolerance, '?' from tolerance up to that, and '-' below tolerance: with
                    // tolerance 0.1, outputs 0.95, 0.5 and 0.05 give '*', '?' and '-'.
                    cible += valeur(arCible, i) == 1.0F ? '*' : '-';
                    const float y = valeur(arSortie, i);
                    sortie += y > 1.0F - tolerance ? '*' : (y >= tolerance ? '?' : '-');
                }
                rapport.Ligne(cible + "  " + sortie);
            }
        }
        // Compare the output with every learnt character.
        std::string comparaison;
        int meilleur = 0;
        // Bounded by the stored lines, so a learning count larger than the vector is safe to loop
        // on.
        const int nb_appr = std::min<int>(etat_.iNbLignesAppr, static_cast<int>(arLignes_.size()));
        for (int l = 0; l < nb_appr; ++l) {
            const TLigneApprentissage& ligne = arLignes_[static_cast<std::size_t>(l)];
            int accords = 0;
            for (int i = 0; i < nb_sorties; ++i) {
                const float y = valeur(arSortie, static_cast<std::size_t>(i));
                const float t = valeur(ligne.arCible, static_cast<std::size_t>(i));
                // An output between tolerance and 1 - tolerance agrees with neither 0 nor 1.
                if ((t == 1.0F && y > 1.0F - tolerance) || (t == 0.0F && y < tolerance)) ++accords;
            }
            meilleur = std::max(meilleur, accords);
            if (afficher) {
                // For example, 45 agreements out of 50 outputs shows as "(45/50=90.0%) ".
                const double part = nb_sorties == 0 ? 0.0 : static_cast<double>(accords) / nb_sorties;
                comparaison += ligne.sLigneCible + "(" + std::to_string(accords) + "/" + std::to_string(nb_sorties) +
                               "=" + base::Format(part, "0.0%) ");
            }
        }
        if (afficher) rapport.Ligne(comparaison);
        // The success count is the best agreement over all learnt characters, not the agreement
        // with this line's own target.
        iNbSucces = static_cast<std::int16_t>(meilleur);
        return;
    }

    // Per-output absolute errors are summed into arEcartSortie over the pass, for as many outputs
    // as that vector holds.
    const auto n_ecarts = static_cast<int>(etat_.arEcartSortie.size());
    int succes = 0;
    for (int k = 0; k < nb_sorties; ++k) {
        const float ecart =
            std::fabs(valeur(arSortie, static_cast<std::size_t>(k)) - valeur(arCible, static_cast<std::size_t>(k)));
        // The comparison is strict and made on the scaled values.
        if (ecart < tolerance) ++succes;
        if (k < n_ecarts) etat_.arEcartSortie[static_cast<std::size_t>(k)] += ecart;
    }
    iNbSucces = static_cast<std::int16_t>(succes);
    if (!afficher) return;

    // Undoes the 0..1 scaling of an input with the given range.
    const auto entree_brute = [&](std::size_t n, const TBornes& b) {
        return b.rMin + valeur(arEntree, n) * (b.rMax - b.rMin);
    };
    // Columns without a stored range use a default TBornes.
    const auto borne = [](const std::vector<TBornes>& bornes, int k) {
        return k < static_cast<int>(bornes.size()) ? bornes[static_cast<std::size_t>(k)] : TBornes{};
    };

    // With one shared range, only the first target and output and the first two inputs are shown,
    // all in read units.
    if (!prm_.bNormalisationIndep) {
        const float R = etat_.rMaxSortie - etat_.rMinSortie;
        const TBornes entree1{etat_.rMinEntree, etat_.rMaxEntree};
        std::string texte = " C1=" + base::Format(valeur(arCible, 0) * R + etat_.rMinSortie, format) +
                            " S1=" + base::Format(valeur(arSortie, 0) * R + etat_.rMinSortie, format) +
                            " Ok=" + std::to_string(succes) + "/" + std::to_string(nb_sorties);
        const int nb_entrees = etat_.iNbEntrees;
        for (int n = 0; n < std::min(nb_entrees, 2); ++n) {
            texte += " E" + std::to_string(n + 1) + "=" +
                     base::Format(entree_brute(static_cast<std::size_t>(n), entree1), format);
        }
        if (nb_entrees > 2) texte += "...";
        // Line numbers in the report are 1-based.
        texte += " (" + std::to_string(iNumLigne + 1) + ")";
        rapport.Ligne(texte);
        return;
    }

    rapport.Ligne("Ligne n°" + std::to_string(iNumLigne + 1) + " :");
    int corrects = 0;
    for (int k = 0; k < nb_sorties; ++k) {
        const TBornes b = borne(etat_.arBornesSortie, k);
        const float R = b.rMax - b.rMin;
        const float cible = valeur(arCible, static_cast<std::size_t>(k));
        const float sortie = valeur(arSortie, static_cast<std::size_t>(k));
        // The count runs as the outputs are listed, so the third row shows how many of the first
        // three are within tolerance, for example "Ok=2/3".
        if (std::fabs(sortie - cible) < tolerance) ++corrects;
        // Tolerance is shown both as a percentage and in read units: 0.05 over a range of 40 shows
        // "5%" and "2.0".
        rapport.Ligne(" C" + std::to_string(k) + "=" + base::Format(cible * R + b.rMin, format) + " S" +
                      std::to_string(k) + "=" + base::Format(sortie * R + b.rMin, format) +
                      " Ok=" + std::to_string(corrects) + "/" + std::to_string(k + 1) + " à " +
                      base::Format(tolerance, "0%") + " près = " + base::Format(tolerance * R, "0.0"));
    }
    std::string entrees;
    for (int n = 0; n < etat_.iNbEntrees; ++n) {
        entrees += " E" + std::to_string(n + 1) + "=" +
                   base::Format(entree_brute(static_cast<std::size_t>(n), borne(etat_.arBornesEntree, n)), format);
    }
    rapport.Ligne(entrees);
}

}  // namespace kestrane::engine
