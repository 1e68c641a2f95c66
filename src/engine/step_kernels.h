#pragma once

// The learning step's inner loops for kVoies float lanes, written once and
// compiled once per processor build (step_kernels_*.cpp, which set kVoies). Everything here
// has internal linkage and calls no library function (the includer takes the
// headers above in before switching processor), so a build compiled for a
// wider processor never lends its code to the rest of the program.
//
// Bit for bit with the plain per-neuron step: each lane does the float
// operations of one neuron in the same order; sums over k run in
// increasing k, one multiply and one add each (never fused).

#include <cstddef>
#include <cstdint>

#include "engine/activation.h"
#include "engine/float_lanes.h"
#include "engine/step_variants.h"

namespace kestrane::engine {
namespace {

// The includer sets kVoies, the floats worked on at once.
typedef float vf __attribute__((vector_size(4 * kVoies)));
typedef std::int32_t vi __attribute__((vector_size(4 * kVoies)));
// Half a row of floats, and the same as doubles.
typedef float vh __attribute__((vector_size(2 * kVoies)));
typedef double vd __attribute__((vector_size(4 * kVoies)));
typedef std::int64_t vl __attribute__((vector_size(4 * kVoies)));
constexpr int L = kVoies;

vf charger(const float* p) {
    vf v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
void ranger(float* p, vf v) { __builtin_memcpy(p, &v, sizeof v); }
vf diffuser(float x) { return vf{} + x; }
// Lane by lane m ? a : b, m holding all ones or all zeros in each lane.
vf choisir(vi m, vf a, vf b) { return (vf)((m & (vi)a) | (~m & (vi)b)); }
vd choisir(vl m, vd a, vd b) { return (vd)((m & (vl)a) | (~m & (vl)b)); }
vi est_fini(vf v) { return ((vi)v & 0x7FFFFFFF) < 0x7F800000; }
bool est_fini(float v) { return (__builtin_bit_cast(std::int32_t, v) & 0x7FFFFFFF) < 0x7F800000; }

// voies::exp_borne, lane by lane.
[[gnu::always_inline]] inline vf exp_borne(vf a) {
    using namespace voies::detail;
    const vf n = (a * kLog2e + kArrondi) - kArrondi;
    const vf r = (a - n * kLn2Haut) - n * kLn2Bas;
    const vf z = r * r;
    vf p = diffuser(kP[0]);
    for (int i = 1; i < 6; ++i) p = p * r + kP[i];
    const vf y = (p * z + r) + 1.0F;
    const vi e = (__builtin_convertvector(n, vi) + 127) << 23;
    return y * (vf)e;
}

// True when no lane of m is set: the halves are folded down to 128 bits.
bool aucune(vi m) {
    typedef std::int64_t vq __attribute__((vector_size(16)));
    vq ou;
    __builtin_memcpy(&ou, &m, sizeof ou);
    for (int i = 1; i < L / 4; ++i) {
        vq partie;
        __builtin_memcpy(&partie, reinterpret_cast<const char*>(&m) + i * sizeof partie, sizeof partie);
        ou |= partie;
    }
    return (ou[0] | ou[1]) == 0;
}

// All ones in the lanes of neurons j0 .. j0 + L - 1 below nb.
vi reels(std::size_t j0, int nb) {
    vi indices;
    for (int i = 0; i < L; ++i) indices[i] = i;
    return (indices + static_cast<std::int32_t>(j0)) < nb;
}

// activation::logistique lane by lane; a sum that is not finite gives 0.
// Sums within the guards, the usual case, take the exponential straight
// away; the special values are settled beside it otherwise.
[[gnu::always_inline]] inline vf logistique(vf x, vf moins_g) {
    const vf zero{};
    const vf a = moins_g * x;
    const vi haut = a > 50.0F;
    const vi bas = a < -50.0F;
    const vi nan = a != a;
    const vi fini = est_fini(x);
    const vi special = haut | bas | nan | ~fini;
    if (aucune(special)) return 1.0F / (1.0F + exp_borne(a));
    // Held within -50 .. 50 (a NaN becomes -50); lanes outside take their
    // special value below.
    vf borne = a > -50.0F ? a : zero - 50.0F;
    borne = borne < 50.0F ? borne : zero + 50.0F;
    const vf valeur = choisir(~fini | haut, zero, choisir(bas, zero + 1.0F, a));
    const vf y = 1.0F / (1.0F + exp_borne(borne));
    return choisir(special, valeur, y);
}

// The weighted sums of a layer, each neuron over its inputs in increasing k.
// With kLogistique the logistic follows row by row before they are stored,
// on the sums still in registers.
template <bool kLogistique>
vf finir(vf somme, vf moins_g) {
    if constexpr (kLogistique) return logistique(somme, moins_g);
    return somme;
}

template <bool kLogistique>
void produit(const float* x, int n, const float* w, std::size_t pas, float* s, vf moins_g) {
    // Up to four blocks of neurons at a time keep independent sums in
    // registers; each neuron still adds its inputs in increasing k.
    std::size_t jb = 0;
    for (; jb + 4 * L <= pas; jb += 4 * L) {
        vf s0{}, s1{}, s2{}, s3{};
        for (int k = 0; k < n; ++k) {
            const vf xk = diffuser(x[k]);
            const float* wk = w + static_cast<std::size_t>(k) * pas + jb;
            s0 += charger(wk) * xk;
            s1 += charger(wk + L) * xk;
            s2 += charger(wk + 2 * L) * xk;
            s3 += charger(wk + 3 * L) * xk;
        }
        ranger(s + jb, finir<kLogistique>(s0, moins_g));
        ranger(s + jb + L, finir<kLogistique>(s1, moins_g));
        ranger(s + jb + 2 * L, finir<kLogistique>(s2, moins_g));
        ranger(s + jb + 3 * L, finir<kLogistique>(s3, moins_g));
    }
    for (; jb + 2 * L <= pas; jb += 2 * L) {
        vf s0{}, s1{};
        for (int k = 0; k < n; ++k) {
            const vf xk = diffuser(x[k]);
            const float* wk = w + static_cast<std::size_t>(k) * pas + jb;
            s0 += charger(wk) * xk;
            s1 += charger(wk + L) * xk;
        }
        ranger(s + jb, finir<kLogistique>(s0, moins_g));
        ranger(s + jb + L, finir<kLogistique>(s1, moins_g));
    }
    for (; jb < pas; jb += L) {
        vf s0{};
        for (int k = 0; k < n; ++k) s0 += charger(w + static_cast<std::size_t>(k) * pas + jb) * diffuser(x[k]);
        ranger(s + jb, finir<kLogistique>(s0, moins_g));
    }
}

// g * y * (1 - y) * e computed in double and rounded to float, or 1 where
// that overflows, lane by lane; lanes of padding neurons get 0.
vf termes_erreur(vf y, vf e, float g, vi reel) {
    const vd gd = vd{} + static_cast<double>(g);
    const vd un = vd{} + 1.0;
    vf resultat;
    for (int moitie = 0; moitie < 2; ++moitie) {
        vh yh, eh;
        __builtin_memcpy(&yh, reinterpret_cast<const char*>(&y) + moitie * sizeof yh, sizeof yh);
        __builtin_memcpy(&eh, reinterpret_cast<const char*>(&e) + moitie * sizeof eh, sizeof eh);
        const vd yd = __builtin_convertvector(yh, vd);
        const vd ed = __builtin_convertvector(eh, vd);
        const vd v = gd * yd * (1.0 - yd) * ed;
        const vd absolu = (vd)((vl)v & 0x7FFFFFFFFFFFFFFF);
        const vl dans_float = absolu <= static_cast<double>(__FLT_MAX__);
        const vh r = __builtin_convertvector(choisir(dans_float, v, un), vh);
        __builtin_memcpy(reinterpret_cast<char*>(&resultat) + moitie * sizeof r, &r, sizeof r);
    }
    return choisir(reel, resultat, vf{});
}

void ajuster(const float* x, int n, const float* d, float* w, float* dw, std::size_t pas, float eta_s, float alpha_s) {
    constexpr float kLimite = 999999.0F;
    const vf alpha = diffuser(alpha_s);
    const vf zero{};
    bool entrees_actives = true;
    for (int k = 0; k < n; ++k) entrees_actives &= x[k] != 0.0F;
    for (std::size_t jb = 0; jb < pas; jb += L) {
        const vf dj = charger(d + jb);
        // An error term out of range zeroes the weights it feeds.
        const vi hors_limite = (dj > kLimite) | (dj < -kLimite);
        if (entrees_actives && aucune(hors_limite)) {
            // The usual case: every weight of the rows moves.
            for (int k = 0; k < n; ++k) {
                float* wk = w + static_cast<std::size_t>(k) * pas + jb;
                float* dwk = dw + static_cast<std::size_t>(k) * pas + jb;
                // eta * x[k] is the same float in every lane: it is taken once.
                const vf pas_gradient = diffuser(eta_s * x[k]) * dj;
                ranger(wk, charger(wk) + pas_gradient + alpha * charger(dwk));
                ranger(dwk, pas_gradient);
            }
            continue;
        }
        for (int k = 0; k < n; ++k) {
            float* wk = w + static_cast<std::size_t>(k) * pas + jb;
            float* dwk = dw + static_cast<std::size_t>(k) * pas + jb;
            const vf p = charger(dwk);
            const vf poids = charger(wk);
            const vf pas_gradient = diffuser(eta_s * x[k]) * dj;
            const vf nouveau = poids + pas_gradient + alpha * p;
            // A silent input with no previous step leaves the weight alone.
            const vi immobile = (diffuser(x[k]) == zero) & (p == zero);
            ranger(wk, choisir(hors_limite, zero, choisir(immobile, poids, nouveau)));
            ranger(dwk, choisir(hors_limite | immobile, zero, pas_gradient));
        }
    }
}

// Any activation but the logistic, neuron by neuron.
template <typename Fonction>
void activer(float* s, int nb, Fonction f) {
    for (int j = 0; j < nb; ++j) s[j] = est_fini(s[j]) ? f(s[j]) : 0.0F;
}

void propager(VueCouche* c, int nb_couches, std::int16_t type, float g) {
    const vf moins_g = diffuser(-g);
    for (int l = 1; l < nb_couches; ++l) {
        VueCouche& couche = c[l];
        float* s = couche.signal;
        const float* x = c[l - 1].signal;
        // The activation is chosen once per layer, not once per neuron.
        if (type == 0) {
            produit<true>(x, couche.iNbEntrees, couche.poids, couche.pas, s, moins_g);
            continue;
        }
        produit<false>(x, couche.iNbEntrees, couche.poids, couche.pas, s, moins_g);
        const int nb = couche.iNbNeurones;
        switch (type) {
            case 1: activer(s, nb, [g](float v) { return activation::seuil(g, v); }); break;
            case 2: activer(s, nb, [g](float v) { return activation::bipolaire(g, v); }); break;
            case 3: activer(s, nb, [g](float v) { return activation::gaussienne(g, v); }); break;
            case 4: activer(s, nb, [g](float v) { return activation::lineaire(g, v); }); break;
            case 5: activer(s, nb, [g](float v) { return activation::rampe(g, v); }); break;
            default: activer(s, nb, [](float) { return 0.0F; }); break;
        }
    }
}

// Back-propagation and the weight update, from the last layer down. The
// input layer's error terms feed no weight, so they are not computed.
// Four neurons are summed side by side, each over j in increasing order;
// the error terms then come a whole row at a time (padding neurons get 0).
// A layer's weights are updated once the layer below has its sums from
// them; that update, between the sums and the error terms, leaves the
// sums time to reach memory before they are read back as rows.
void retropropager(VueCouche* c, int nb_couches, float g, float eta, float alpha) {
    for (int l = nb_couches - 1; l >= 2; --l) {
        const VueCouche& suivante = c[l];
        VueCouche& couche = c[l - 1];
        const int nb_suivante = suivante.iNbNeurones;
        const float* err = suivante.erreur;
        float* d = couche.erreur;
        const int nb = couche.iNbNeurones;
        int i = 0;
        for (; i + 4 <= nb; i += 4) {
            const float* w0 = suivante.poids + static_cast<std::size_t>(i) * suivante.pas;
            const float* w1 = w0 + suivante.pas;
            const float* w2 = w1 + suivante.pas;
            const float* w3 = w2 + suivante.pas;
            float s0 = 0.0F, s1 = 0.0F, s2 = 0.0F, s3 = 0.0F;
            for (int j = 0; j < nb_suivante; ++j) {
                const float e = err[j];
                s0 += w0[j] * e;
                s1 += w1[j] * e;
                s2 += w2[j] * e;
                s3 += w3[j] * e;
            }
            d[i] = s0;
            d[i + 1] = s1;
            d[i + 2] = s2;
            d[i + 3] = s3;
        }
        for (; i < nb; ++i) {
            const float* wi = suivante.poids + static_cast<std::size_t>(i) * suivante.pas;
            float s = 0.0F;
            for (int j = 0; j < nb_suivante; ++j) s += wi[j] * err[j];
            d[i] = s;
        }
        ajuster(couche.signal, suivante.iNbEntrees, suivante.erreur, suivante.poids, suivante.delta, suivante.pas, eta,
                alpha);
        for (std::size_t ib = 0; ib < couche.pas; ib += L) {
            ranger(d + ib, termes_erreur(charger(couche.signal + ib), charger(d + ib), g, reels(ib, nb)));
        }
    }
    if (nb_couches >= 2) ajuster(c[0].signal, c[1].iNbEntrees, c[1].erreur, c[1].poids, c[1].delta, c[1].pas, eta, alpha);
}

// cible holds a whole row of the output layer (padding targets 0).
float apprendre(VueCouche* c, int nb_couches, const float* cible, float g, float eta, float alpha, bool bApprentissage) {
    VueCouche& sortie = c[nb_couches - 1];
    const int nb = sortie.iNbNeurones;
    float somme = 0.0F;
    for (std::size_t jb = 0; jb < sortie.pas; jb += L) {
        const vf y = charger(sortie.signal + jb);
        const vf e = charger(cible + jb) - y;
        ranger(sortie.erreur + jb, termes_erreur(y, e, g, reels(jb, nb)));
        const int fin = nb - static_cast<int>(jb) < L ? nb - static_cast<int>(jb) : L;
        for (int i = 0; i < fin; ++i) somme += __builtin_fabsf(e[i]);
    }
    if (bApprentissage) {
        retropropager(c, nb_couches, g, eta, alpha);
    }
    return somme / static_cast<float>(nb);
}

constexpr NoyauxPas noyaux() { return NoyauxPas{L, &propager, &apprendre}; }


}  // namespace
}  // namespace kestrane::engine
