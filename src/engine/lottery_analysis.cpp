/*
 * Scores lottery predictions: outputs are ranked by value, and the top g numbers are checked
 * against the drawn targets. Each result is counted by its number of good numbers, with or without
 * the complementary number, in three tables held in ctx.loto: 2G, 2T and a random-bet test.
 * PreparerLoto must size these tables first; AnalyserTirage then runs once per line, and
 * AfficherAnalyseLoto finally turns the tables, together with the odds and prizes grid, into the
 * summary report. The bets made on the last line are kept in sPrevision1 and sPrevision2 and
 * printed last.
 */
#include "engine/lottery_analysis.h"

#include <algorithm>
#include <cmath>

#include "engine/run_report.h"
#include "base/number_format.h"

namespace kestrane::engine {
namespace {

constexpr int kNumeroMax = 49;        // numbers of a national draw: 1..49
constexpr int kTailleTirage = 7;      // six numbers and the complementary number
constexpr double kCoutGrille = 7.87;  // francs

// One row of the odds and prizes grid.
struct TRangLoto {
    // sCote is the odds text printed after the percentage; dProbabilite times the grid count gives
    // the expected hits, printed with sFormat; lGain is the prize per hit.
    const char* sCote;
    double dProbabilite;
    std::int32_t lGain;
    const char* sFormat;
};

// Rows for k good numbers without (index 2k) and with (2k + 1) the
// complementary number. Seven good numbers cannot happen on a real draw;
// its row is empty so the analysis can still list what was counted.
constexpr TRangLoto kRangs[] = {
    {" : 1 / 3", 0.375132653347269, 0, "0.0"},
    {" : 1 / 16", 0.0608323221644221, 0, "0.0"},
    {" : 1 / 3", 0.364993932986532, 0, "0.0"},
    {" : 1 / 21", 0.0480255174982279, 0, "0.0"},
    {" : 1 / 8", 0.12006379374557, 0, "0.0"},
    {" : 1 / 81", 0.0123142352559559, 0, "0.0"},
    {" : 1 / 61", 0.0163934426229508, 15, "0.0"},
    {" : 1 / 812", 0.00123152709359606, 30, "0.0"},
    {" : 1 / 1 083", 0.000923361034164358, 145, "0.0"},
    {" : 1 / 22 196", 4.50531627320238e-5, 290, "0.0"},
    {" : 1 / 55 491", 1.80209403326666e-5, 7000, "0.00"},
    {" : 1 / 2 330 636", 4.29067430521111e-7, 125000, "0.0000"},
    {" : 1 / 13 983 816", 7.15112384201852e-8, 4000000, "0.00000"},
};
// Returned for any index past the table.
constexpr TRangLoto kRangVide{"", 0.0, 0, "0.0"};

// For example, three good numbers with the complementary number gives index 7, and seven good
// numbers gives 14, which falls back to the empty row.
const TRangLoto& Rang(int k, bool bCompl) {
    const int i = 2 * k + (bCompl ? 1 : 0);
    return i < static_cast<int>(std::size(kRangs)) ? kRangs[i] : kRangVide;
}

float valeur(std::span<const float> v, std::size_t i) { return i < v.size() ? v[i] : 0.0F; }

// The raw number carried by output 0.
float m0(const TContexteLoto& ctx) { return ctx.etat.rMinSortie; }
float etendue(const TContexteLoto& ctx) { return ctx.etat.rMaxSortie - ctx.etat.rMinSortie; }

// A number N is drawn when the target at N - m0 is 1.
bool bTire(const TContexteLoto& ctx, std::span<const float> C, int N) {
    // For example, with outputs starting at number 1, number 12 is checked at index 11. Indices
    // outside the span count as not drawn.
    const double indice = std::nearbyint(static_cast<double>(N) - static_cast<double>(m0(ctx)));
    if (indice < 0.0 || indice >= static_cast<double>(C.size())) return false;
    return C[static_cast<std::size_t>(indice)] == 1.0F;
}

// Inverse of bTire's mapping: output index to raw number, rounded.
int numero(const TContexteLoto& ctx, int indice) {
    return static_cast<int>(std::nearbyint(static_cast<double>(static_cast<float>(indice) + m0(ctx))));
}

std::string texteNumero(const TContexteLoto& ctx, int indice) {
    return base::Format(static_cast<float>(indice) + m0(ctx), ctx.prm.sFormatSignal);
}

// The raw number behind a normalised input value, rounded.
int numeroEntree(const TContexteLoto& ctx, float v) {
    return static_cast<int>(std::nearbyint(static_cast<double>(etendue(ctx) * v + m0(ctx))));
}

void imprimer(TContexteLoto& ctx, const std::string& texte) { AjouterLigneRapport(ctx.prm, ctx.etat, texte); }

// Null for an out-of-range k, so counts past the table are dropped.
TCompteLoto* entree(std::vector<TCompteLoto>& table, int k) {
    if (k < 0 || k >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(k)];
}

void compter(std::vector<TCompteLoto>& table, int k, bool bCompl, std::int16_t iNumLigne, const std::string& suffixe) {
    TCompteLoto* e = entree(table, k);
    if (e == nullptr) return;
    // The count is raised before NoterLigne, so the first hit is noted with count 1.
    ++(bCompl ? e->iNbCompl : e->iNb);
    NoterLigne(*e, iNumLigne, suffixe, bCompl);
}

// Counts without listing line numbers, for the random test.
void compterSeul(std::vector<TCompteLoto>& table, int k, bool bCompl) {
    TCompteLoto* e = entree(table, k);
    if (e != nullptr) ++(bCompl ? e->iNbCompl : e->iNb);
}

std::string entier(std::int64_t v) { return std::to_string(v); }

}  // namespace

// One entry per number of good numbers from 0 to S; a negative S gives a single entry.
TLoto PreparerLoto(std::int16_t iNbSortiesSignif) {
    const auto n = static_cast<std::size_t>(std::max<int>(iNbSortiesSignif, 0)) + 1;
    TLoto loto;
    loto.arCompte2G.assign(n, TCompteLoto{});
    loto.arCompte2T.assign(n, TCompteLoto{});
    loto.arCompteRnd.assign(n, TCompteLoto{});
    return loto;
}

// Output indices from highest to lowest value: {0.2, 0.9, 0.5} gives {1, 2, 0}.
std::vector<int> TrierSorties(std::span<const float> arSortie) {
    std::vector<int> rang(arSortie.size());
    for (std::size_t i = 0; i < rang.size(); ++i) rang[i] = static_cast<int>(i);
    // Ordered on 1 - value as a float, so values too close to tell apart that
    // way keep their index order.
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) {
        return 1.0F - arSortie[static_cast<std::size_t>(a)] < 1.0F - arSortie[static_cast<std::size_t>(b)];
    });
    return rang;
}

void NoterLigne(TCompteLoto& compte, std::int16_t iNumLigne, const std::string& sSuffixe, bool bAvecCompl) {
    const std::int16_t n = bAvecCompl ? compte.iNbCompl : compte.iNb;
    std::string& liste = bAvecCompl ? compte.sLignesCompl : compte.sLignes;
    // With counts 1 to 9 the 1-based line number and suffix are listed, for example "12(G2) "; the
    // tenth adds "..." and later ones add nothing.
    if (n <= 9) {
        liste += entier(iNumLigne + 1) + sSuffixe + " ";
    } else if (n == 10) {
        liste += "...";
    }
}

int ComparerGrille(TContexteLoto& ctx, const TLigneLoto& ligne, std::span<float> O, std::span<const float> C,
                   const std::string& sLibelle, int c, int g, std::vector<TCompteLoto>& table, bool bAfficher, bool bG2,
                   std::string& sPari) {
    // m is the number of targets equal to 1 among the top g outputs. For a draw of seven, mc is 1
    // when the complementary number c is among those seven, and x is the eighth-ranked number, bet
    // on by the second grid.
    const std::vector<int> R = TrierSorties(O);
    const int premiers = std::min<int>(g, static_cast<int>(R.size()));
    int m = 0;
    int mc = 0;
    for (int i = 0; i < premiers; ++i) {
        const int indice = R[static_cast<std::size_t>(i)];
        if (valeur(C, static_cast<std::size_t>(indice)) == 1.0F) ++m;
        if (g == kTailleTirage && numero(ctx, indice) == c) mc = 1;
    }

    int x = 0;
    if (g == kTailleTirage) {
        if (!ligne.bApprentissage) {
            // Outside learning in prediction mode, lines after the thirtieth are hidden unless
            // they are the last, but any line with more than four hits counting mc is shown.
            if (ligne.iNumLigne > 30 && ligne.bModePrevision && !ligne.bDerniereLigne) bAfficher = false;
            if (m + mc > 4 && ligne.bModePrevision) bAfficher = true;
        }
        if (R.size() > kTailleTirage) x = numero(ctx, R[kTailleTirage]);
    }

    if (bAfficher) {
        const std::int16_t S = ctx.prm.iNbSortiesSignif;
        const std::size_t nb_entrees = S == 14 ? 14 : static_cast<std::size_t>(std::max<int>(S, 0));
        std::string entrees = "Entree : ";
        for (std::size_t i = 0; i < nb_entrees && i < ligne.arEntree.size(); ++i) {
            entrees += base::Format(etendue(ctx) * ligne.arEntree[i] + m0(ctx), ctx.prm.sFormatSignal) + " ";
        }
        imprimer(ctx, entrees);
        imprimer(ctx, "Cible  : " + sLibelle);
        std::string sortie = "Sortie : ";
        for (int i = 0; i < premiers; ++i) sortie += texteNumero(ctx, R[static_cast<std::size_t>(i)]) + " ";
        if (g == 1) {
            sortie += " (";
            for (std::size_t i = 0; i < R.size(); ++i) {
                sortie += texteNumero(ctx, R[i]);
                if (i < 9) sortie += " ";
            }
            sortie += ")";
        } else if (g == kTailleTirage) {
            sortie += " (";
            for (std::size_t i = kTailleTirage; i < R.size() && i < kTailleTirage + 3; ++i) {
                if (i > kTailleTirage) sortie += " ";
                sortie += texteNumero(ctx, R[i]);
            }
            sortie += ")";
        }
        imprimer(ctx, sortie);
        // The last line's shown bet becomes the forecast text.
        if (ligne.bDerniereLigne) sPari = sortie;
        imprimer(ctx, "Succès ligne : " + entier(ligne.iNumLigne + 1) + " : " + entier(m) + " / " + entier(g));
    }

    // The first output carries the bet itself, for the curves.
    if (g == 1 && !R.empty() && !O.empty()) {
        const float r = etendue(ctx);
        // The best index divided by the range: with a range of 48 and best index 11 this is 11/48,
        // which a reader rescales to number 12 when outputs start at 1.
        O[0] = r == 0.0F ? 0.0F : static_cast<float>(R[0]) / r;
    }

    if (!ligne.bModePrevision) return m;

    // One is taken off the good count when c is among the seven.
    const int e = g == kTailleTirage ? m - mc : m;
    // The second grid keeps the six numbers and adds x: an x not drawn leaves e, x equal to c
    // counts e with the complementary number, and any other drawn x counts e + 1.
    if (g == kTailleTirage && bG2) {
        if (!bTire(ctx, C, x)) {
            compter(table, e, false, ligne.iNumLigne, "(G2)");
        } else if (x == c) {
            compter(table, e, true, ligne.iNumLigne, "(G2)");
        } else {
            compter(table, e + 1, false, ligne.iNumLigne, "(G2)");
        }
    }
    compter(table, e, mc == 1, ligne.iNumLigne, "");
    return m;
}

// Draws until n distinct values are held or the range is exhausted, keeping draw order; duplicates
// are drawn again.
std::vector<int> TirerNumeros(GenerateurAleatoire& alea, int n, int iMin, int iMax) {
    std::vector<int> numeros;
    const int possibles = iMax - iMin + 1;
    numeros.reserve(static_cast<std::size_t>(std::max(n, 0)));
    while (static_cast<int>(numeros.size()) < n && static_cast<int>(numeros.size()) < possibles) {
        const int v = alea.iAleatoire(static_cast<std::int16_t>(iMin), static_cast<std::int16_t>(iMax));
        if (std::find(numeros.begin(), numeros.end(), v) == numeros.end()) numeros.push_back(v);
    }
    return numeros;
}

void CompterTirageAleatoire(TContexteLoto& ctx, std::span<const float> C, int c) {
    ctx.alea.Reinitialiser();
    // The first seven numbers form the random grid and the eighth is the extra number of its
    // second grid; both grids are scored like ComparerGrille does.
    const std::vector<int> tirage = TirerNumeros(ctx.alea, kTailleTirage + 1, 1, kNumeroMax);
    int n = 0;
    bool f = false;
    for (int i = 0; i < kTailleTirage; ++i) {
        const int v = tirage[static_cast<std::size_t>(i)];
        if (v == c) {
            f = true;
        } else if (bTire(ctx, C, v)) {
            ++n;
        }
    }
    std::vector<TCompteLoto>& table = ctx.loto.arCompteRnd;
    const int b = tirage[kTailleTirage];
    if (b == c) {
        compterSeul(table, n, true);
    } else {
        compterSeul(table, bTire(ctx, C, b) ? n + 1 : n, false);
    }
    compterSeul(table, n, f);
}

void AnalyserTirage(TContexteLoto& ctx, const TLigneLoto& ligne, std::int16_t& iNbSucces) {
    const std::int16_t S = ctx.prm.iNbSortiesSignif;
    // The learning line whose inputs hold the raw values of this line's target draw, found by the
    // window offset; past the end, the complementary number reads as 0.
    const std::size_t cible = static_cast<std::size_t>(ligne.iNumLigne) +
                              static_cast<std::size_t>(std::max<int>(ctx.etat.iLargeurFenetre, 0));
    const auto dernier_numero = [&](std::size_t position) {
        if (cible >= ctx.lignes.size()) return 0;
        return numeroEntree(ctx, valeur(ctx.lignes[cible].arEntree, position));
    };
    const bool zone_prevision = ligne.bModePrevision && !ligne.bApprentissage;
    TLoto& loto = ctx.loto;
    std::string pari;
    // The run's arrays carry a spare slot after the outputs: it is no number.
    const auto nb_sorties = static_cast<std::size_t>(std::max<int>(ctx.etat.iNbSorties, 0));
    const std::span<float> sorties = ligne.arSortie.first(std::min(ligne.arSortie.size(), nb_sorties));
    const std::span<const float> cibles = ligne.arCible.first(std::min(ligne.arCible.size(), nb_sorties));

    if (S != 14) {
        const int c = S > 0 ? dernier_numero(static_cast<std::size_t>(S - 1)) : 0;
        // Odd 1-based lines, or any line when fewer than seven numbers are significant, go to 2G;
        // even lines go to 2T.
        const bool impaire = (ligne.iNumLigne + 1) % 2 == 1;
        std::vector<TCompteLoto>& table = impaire || S < kTailleTirage ? loto.arCompte2G : loto.arCompte2T;
        const int m =
            ComparerGrille(ctx, ligne, sorties, cibles, ligne.sLigneCible, c, S, table, ligne.bAfficherRes, true, pari);
        iNbSucces = static_cast<std::int16_t>(m);
        if (ligne.bDerniereLigne) loto.sPrevision1 = pari;
        // Random bets only make sense against a draw of seven of 49.
        if (zone_prevision && S == kTailleTirage) CompterTirageAleatoire(ctx, cibles, c);
        return;
    }

    // Two draws of seven per line: outputs and targets 0..48, then 49..97.
    const auto moitie = [](auto v, std::size_t debut) {
        const std::size_t d = std::min(debut, v.size());
        return v.subspan(d, std::min<std::size_t>(kNumeroMax, v.size() - d));
    };
    const auto O1 = moitie(sorties, 0);
    const auto O2 = moitie(sorties, kNumeroMax);
    const auto C1 = moitie(cibles, 0);
    const auto C2 = moitie(cibles, kNumeroMax);
    const std::string& libelle = ligne.sLigneCible;
    // The first 21 characters of the label are the first draw's numbers and the rest belong to the
    // second.
    const std::string libelle1 = libelle.substr(0, std::min<std::size_t>(21, libelle.size()));
    const std::string libelle2 = libelle.size() > 21 ? libelle.substr(21) : std::string();
    // The seventh value of each draw is its complementary number.
    const int c1 = dernier_numero(6);
    const int c2 = dernier_numero(13);
    std::string muet;

    const int m1 = ComparerGrille(ctx, ligne, O1, C1, libelle1, c1, kTailleTirage, loto.arCompte2G, ligne.bAfficherRes,
                                  true, pari);
    iNbSucces = static_cast<std::int16_t>(m1);
    if (ligne.bDerniereLigne) loto.sPrevision1 = "Tirage 1 : " + pari;
    // In prediction mode the first grid is also counted, silently, in 2T against the same draw.
    if (ligne.bModePrevision) {
        ComparerGrille(ctx, ligne, O1, C1, libelle1, c1, kTailleTirage, loto.arCompte2T, false, false, muet);
        if (zone_prevision) CompterTirageAleatoire(ctx, C1, c1);
    }
    pari.clear();
    const int m2 = ComparerGrille(ctx, ligne, O2, C2, libelle2, c2, kTailleTirage, loto.arCompte2T, ligne.bAfficherRes,
                                  false, pari);
    iNbSucces = static_cast<std::int16_t>(iNbSucces + m2);
    if (ligne.bDerniereLigne) loto.sPrevision2 = "Tirage 2 : " + pari;
    if (ligne.bModePrevision) {
        // Cross comparisons: each grid is also scored against the other draw. With these calls
        // each line adds four counts to 2G (two calls with G2) and four to 2T, matching the 4 × P
        // totals checked in the summary.
        ComparerGrille(ctx, ligne, O1, C2, libelle2, c2, kTailleTirage, loto.arCompte2G, false, true, muet);
        ComparerGrille(ctx, ligne, O2, C1, libelle1, c1, kTailleTirage, loto.arCompte2T, false, false, muet);
        ComparerGrille(ctx, ligne, O1, C2, libelle2, c2, kTailleTirage, loto.arCompte2T, false, false, muet);
        if (zone_prevision) CompterTirageAleatoire(ctx, C2, c2);
    }
}

void AfficherAnalyseLoto(TContexteLoto& ctx) {
    const std::int32_t P = ctx.prm.iNbLignesAPredire;
    // Nothing is reported when no lines were predicted.
    if (P <= 0) return;
    const std::int16_t S = ctx.prm.iNbSortiesSignif;
    const TLoto& loto = ctx.loto;
    const auto compte = [](const std::vector<TCompteLoto>& table, int k) {
        return k < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(k)] : TCompteLoto{};
    };

    // Up to six numbers: only the 2G counts, from S good numbers down to 0.
    if (S <= 6) {
        imprimer(ctx, "");
        imprimer(ctx, "Analyse des " + entier(P) + " tirage(s) en prédiction ponctuelle :");
        for (int k = S; k >= 0; --k) {
            imprimer(ctx, entier(k) + " bon(s) numéro(s) : " + entier(compte(loto.arCompte2G, k).iNb) + " tirage(s)");
        }
        return;
    }
    if (S != kTailleTirage && S != 14) return;

    imprimer(ctx, "");
    imprimer(ctx, "Analyse des " + entier(P) + " tirages en prédiction ponctuelle :");
    if (S == kTailleTirage) {
        imprimer(ctx, "Attention : on ne peut jouer réellement que les tirages impairs");
        imprimer(ctx, "car les tirages pairs requièrent le tirage précédent (1h plus tôt)");
    }
    imprimer(ctx, "G2 : Grille n°2, T2 : Tirage n°2");
    std::int32_t a = 2;
    std::int64_t D = 0;
    std::int64_t n2G = 0;
    std::int64_t n2T = 0;
    if (S == 14) {
        imprimer(ctx, "2 façons de jouer : 2 grilles pour 1 tirage ou 2 grilles pour 2 tirages");
        a = 4;
        // Cost is 7.87 per grid line, rounded: with P = 10, S = 14 costs 79, and S = 7 costs half
        // of 78.7, which is 39. The expected totals follow from the counting rules: for S = 7, odd
        // lines add two counts to 2G and even lines two to 2T.
        D = static_cast<std::int64_t>(std::nearbyint(kCoutGrille * P));
        n2G = n2T = 4 * static_cast<std::int64_t>(P);
    } else {
        D = static_cast<std::int64_t>(std::nearbyint(kCoutGrille * P / 2.0));
        n2G = P + P % 2;
        n2T = P - P % 2;
    }
    // N is the number of random grids counted: two per line for S = 7, four for S = 14.
    const std::int64_t N = static_cast<std::int64_t>(a) * P;
    std::int64_t G2G = 0;
    std::int64_t G2T = 0;
    std::int64_t GRnd = 0;
    std::int64_t t2G = 0;
    std::int64_t t2T = 0;
    std::int64_t tRnd = 0;

    const auto gains = [&]() {
        imprimer(ctx, "Gains 2G  en FF : " + entier(G2G) + " / Coûts : " + entier(D));
        imprimer(ctx, "Gains 2T  en FF : " + entier(G2T) + " / Coûts : " + entier(D));
        imprimer(ctx, "Gains Rnd en FF : " + entier(GRnd) + " / Coûts : " + entier(D));
    };
    // For one row: prints the 2G and 2T counts with their line lists and the random count, then
    // the 2G share of N with the odds and the expected count (probability × N). It adds prize ×
    // count to the three gain totals, prints them, and adds the counts to the integrity totals.
    const auto bloc = [&](int k, bool bCompl, const std::string& sLibelle, const std::string& sLibelle2T) {
        const TCompteLoto e2G = compte(loto.arCompte2G, k);
        const TCompteLoto e2T = compte(loto.arCompte2T, k);
        const TCompteLoto eRnd = compte(loto.arCompteRnd, k);
        const std::int64_t n2Gk = bCompl ? e2G.iNbCompl : e2G.iNb;
        const std::int64_t n2Tk = bCompl ? e2T.iNbCompl : e2T.iNb;
        const std::int64_t nRndk = bCompl ? eRnd.iNbCompl : eRnd.iNb;
        imprimer(ctx, entier(k) + sLibelle + entier(n2Gk) + " tirage(s)");
        if (n2Gk != 0) imprimer(ctx, "  --> " + (bCompl ? e2G.sLignesCompl : e2G.sLignes));
        imprimer(ctx, entier(k) + sLibelle2T + entier(n2Tk) + " tirage(s)");
        if (n2Tk != 0) imprimer(ctx, "  --> " + (bCompl ? e2T.sLignesCompl : e2T.sLignes));
        imprimer(ctx, "Test rnd : " + entier(nRndk) + " tirage(s)");
        const TRangLoto& rang = Rang(k, bCompl);
        const double part = N == 0 ? 0.0 : static_cast<double>(n2Gk) / static_cast<double>(N);
        imprimer(ctx, entier(n2Gk) + " / " + entier(N) + " = " + base::Format(part, "0.0000%") + rang.sCote + " soit " +
                          base::Format(rang.dProbabilite * static_cast<double>(N), rang.sFormat) + " tirage(s)");
        G2G += rang.lGain * n2Gk;
        G2T += rang.lGain * n2Tk;
        GRnd += rang.lGain * nRndk;
        gains();
        t2G += n2Gk;
        t2T += n2Tk;
        tRnd += nRndk;
    };

    // Rows with the complementary number are shown only for fewer than six good numbers.
    for (int k = kTailleTirage; k >= 0; --k) {
        imprimer(ctx, "");
        if (k < 6) {
            bloc(k, true, " bon(s) numéro(s) + complém.: ", " bon(s) numéro(s) + complém. 2T : ");
            imprimer(ctx, "");
        }
        bloc(k, false, " bon(s) numéro(s) : ", " bon(s) numéro(s) 2T : ");
    }

    imprimer(ctx, "");
    // Each total should equal the expected number of counts computed above.
    imprimer(ctx, "Intégrité des résultats : " + entier(t2G) + " / " + entier(n2G));
    imprimer(ctx, "Intégrité des résultats avec 2T : " + entier(t2T) + " / " + entier(n2T));
    imprimer(ctx, "Intégrité des résultats avec rnd : " + entier(tRnd) + " / " + entier(N));
    imprimer(ctx, "");
    imprimer(ctx, "Prévision finale du prochain tirage : ");
    imprimer(ctx, loto.sPrevision1);
    imprimer(ctx, loto.sPrevision2);
}

}  // namespace kestrane::engine
