/*
 * Trains several three-layer, single-output networks at once by putting each in a lane of one
 * vector step kernel. Each lane copies its network's weights into lane-interleaved arrays, so one
 * kernel call steps one line of every busy lane. At the end of each pass a lane applies the same
 * keep or restore rule, stop tests, attempt counting and success test as a lone training run. When
 * its network finishes, the lane hands it to `fini` and pulls the next network from `suivant`. The
 * first network taken fixes the sizes and step settings that all later networks must match
 * exactly.
 */
#include "engine/group_training.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/result_tally.h"
#include "engine/training_run.h"

namespace kestrane::engine {

bool EntrainementGroupe::Accepte(const ClsPerceptronMC& r) {
    const TPrmPerceptron& prm = r.prm_;
    const TEtatPerceptron& etat = r.etat_;
    // Rejects anything other than exactly three layers, activation type 0, or any of lottery mode,
    // character mode or independent normalisation.
    if (r.arCouches_.size() != 3 || prm.iTypeFctActivation != 0 || prm.bModeLoto || prm.bModeOCR ||
        prm.bNormalisationIndep) {
        return false;
    }
    const TCouche& entree = r.arCouches_[0];
    const TCouche& cachee = r.arCouches_[1];
    const TCouche& sortie = r.arCouches_[2];
    // The sizes must chain together: the inputs feed the input layer, each hidden neuron has one
    // input per input neuron, and the single output neuron has one input per hidden neuron.
    if (sortie.iNbNeurones != 1 || etat.iNbSorties != 1 || etat.iNbEntrees != entree.iNbNeurones ||
        cachee.iNbEntreesNeurone != entree.iNbNeurones || sortie.iNbEntreesNeurone != cachee.iNbNeurones) {
        return false;
    }
    // Training runs the passes over lines 0 .. iNbLignesAppr - 1; a run with
    // fewer than two lines in all stops before (TrainingRun::Preparer).
    const std::int32_t appr = etat.iNbLignesAppr;
    // For example, one learning line with no lines to predict and no window gives 1 + 0 + 0 = 1,
    // which is below 2, so the network is refused.
    return appr > 0 && static_cast<std::size_t>(appr) <= r.arLignes_.size() &&
           appr + prm.iNbLignesAPredire + etat.iLargeurFenetre >= 2;
}

void EntrainementGroupe::Executer(const std::function<ClsPerceptronMC*()>& suivant,
                                  const std::function<void(ClsPerceptronMC&, IssueGroupe)>& fini,
                                  const std::atomic<bool>& arret) {
    // L is the kernel's lane count; every per-lane array below is sized by it.
    const NoyauGroupe& noyau = NoyauGroupeDe(variante_);
    const int L = noyau.voies;

    // One network's run in a lane: the state a TrainingRun keeps for it.
    struct Voie {
        ClsPerceptronMC* reseau = nullptr;
        // Holds K + 1 floats per line.
        std::vector<float> donnees;  // line by line: the inputs, then the target
        std::int32_t lignes = 0;     // lines learnt per pass
        std::int32_t j = 0;          // the line of the next step
        std::int32_t iteration = 0;
        bool rapportee = false;  // the pass computes and reports results
        bool mesuree = false;    // the pass measures each line's output
        bool fin = false;        // the error stopped falling
        // The sum of the step errors over the current pass.
        float somme = 0.0F;
        // The best mean error kept so far. Starting at 1.0 means the first pass is measured
        // against 1.
        float meilleure = 1.0F;
        // The mean error of the last reported pass, used by the stagnation test.
        float precedente = 0.0F;
        float taux_resultat = 0.0F;
        TBilan bilan;
    };

    // The group's shape and step settings, from the first network taken.
    int K = 0;
    int H = 0;
    float g = 0.0F;
    float eta = 0.0F;
    float alpha = 0.0F;
    bool forme = false;
    std::vector<float> p1, d1, s1, p2, d2, s2, caches, erreurs;
    std::vector<float> x, cible, sortie, erreur;
    // The per-lane value given to the kernel: -1 while a network occupies the lane, 0 once it
    // leaves.
    std::vector<std::int32_t> actif(static_cast<std::size_t>(L), 0);
    std::vector<Voie> voies(static_cast<std::size_t>(L));
    VueGroupe vue{};
    bool plus_de_reseaux = false;
    int occupees = 0;

    // Lanes are innermost, so one weight of every lane sits in L consecutive floats. For example,
    // with H = 15 and L = 8, input k = 1, hidden h = 2, lane t = 5 is at (1·15 + 2)·8 + 5 = 141.
    const auto i1 = [&](int k, int h, int t) { return static_cast<std::size_t>((k * H + h) * L + t); };
    const auto i2 = [&](int h, int t) { return static_cast<std::size_t>(h * L + t); };

    // Resets the line, the error sum and the tally. The pass is reported when bIterationAffichee
    // says so, and measured when it is reported or is the last one.
    const auto debut_passage = [&](Voie& v) {
        const TPrmPerceptron& prm = v.reseau->prm_;
        v.j = 0;
        v.somme = 0.0F;
        v.bilan = TBilan{};
        v.rapportee = bIterationAffichee(v.iteration, prm.lNbIterations, prm.rFreqAffichagePourcent);
        v.mesuree = v.rapportee || v.iteration >= prm.lNbIterations;
    };
    // TrainingRun::Tentative: the generator reseeded, the weights drawn again.
    const auto tentative = [&](int t) {
        Voie& v = voies[static_cast<std::size_t>(t)];
        ClsPerceptronMC& r = *v.reseau;
        ++r.etat_.iTentative;
        r.etat_.lIteration = 0;
        r.etat_.lIterationObjectif = 0;
        r.etat_.rTauxResultat = 0.0F;
        r.etat_.rTauxErreur = 0.0F;
        r.alea_.Reinitialiser();
        r.InitialiserPoids();
        const TCouche& c1 = r.arCouches_[1];
        const TCouche& c2 = r.arCouches_[2];
        for (int h = 0; h < H; ++h) {
            for (int k = 0; k < K; ++k) {
                const std::size_t i = c1.Indice(h, k);
                p1[i1(k, h, t)] = c1.arPoids[i];
                d1[i1(k, h, t)] = c1.arDeltaPoids[i];
                s1[i1(k, h, t)] = c1.arPoidsSauves[i];
            }
            const std::size_t i = c2.Indice(0, h);
            p2[i2(h, t)] = c2.arPoids[i];
            d2[i2(h, t)] = c2.arDeltaPoids[i];
            s2[i2(h, t)] = c2.arPoidsSauves[i];
        }
        v.iteration = 0;
        v.fin = false;
        v.meilleure = 1.0F;
        v.precedente = 0.0F;
        v.taux_resultat = 0.0F;
        debut_passage(v);
    };
    // true copies the current weights into the saved ones; false restores the saved ones. Delta
    // weights are left alone.
    const auto copie_voie = [&](int t, bool vers_sauves) {
        for (int h = 0; h < H; ++h) {
            for (int k = 0; k < K; ++k) {
                float& p = p1[i1(k, h, t)];
                float& s = s1[i1(k, h, t)];
                if (vers_sauves) {
                    s = p;
                } else {
                    p = s;
                }
            }
            if (vers_sauves) {
                s2[i2(h, t)] = p2[i2(h, t)];
            } else {
                p2[i2(h, t)] = s2[i2(h, t)];
            }
        }
    };
    // The lane's weights back into its network.
    const auto rend_poids = [&](int t) {
        ClsPerceptronMC& r = *voies[static_cast<std::size_t>(t)].reseau;
        TCouche& c1 = r.arCouches_[1];
        TCouche& c2 = r.arCouches_[2];
        for (int h = 0; h < H; ++h) {
            for (int k = 0; k < K; ++k) {
                const std::size_t i = c1.Indice(h, k);
                c1.arPoids[i] = p1[i1(k, h, t)];
                c1.arDeltaPoids[i] = d1[i1(k, h, t)];
                c1.arPoidsSauves[i] = s1[i1(k, h, t)];
            }
            const std::size_t i = c2.Indice(0, h);
            c2.arPoids[i] = p2[i2(h, t)];
            c2.arDeltaPoids[i] = d2[i2(h, t)];
            c2.arPoidsSauves[i] = s2[i2(h, t)];
        }
    };

    // Puts a network into lane t. It returns false, leaving the lane empty, if the network is
    // refused or does not match the group.
    const auto prend = [&](int t, ClsPerceptronMC& r) {
        if (!Accepte(r)) return false;
        const TCouche& c1 = r.arCouches_[1];
        const TPrmPerceptron& prm = r.prm_;
        // The arrays are assigned only here, once. Because they are never resized afterwards, the
        // data() pointers held in vue stay valid.
        if (!forme) {
            forme = true;
            K = r.etat_.iNbEntrees;
            H = c1.iNbNeurones;
            g = prm.rGainSignal;
            eta = prm.rCoeffSignalXErr;
            alpha = prm.rCoeffAjustPoid;
            const auto n1 = static_cast<std::size_t>(K * H * L);
            const auto n2 = static_cast<std::size_t>(H * L);
            for (auto* v : {&p1, &d1, &s1}) v->assign(n1, 0.0F);
            for (auto* v : {&p2, &d2, &s2, &caches, &erreurs}) v->assign(n2, 0.0F);
            x.assign(static_cast<std::size_t>(K * L), 0.0F);
            for (auto* v : {&cible, &sortie, &erreur}) v->assign(static_cast<std::size_t>(L), 0.0F);
            vue = VueGroupe{K, H, p1.data(), d1.data(), p2.data(), d2.data(), caches.data(), erreurs.data()};
        }
        // Bit for bit the same floats: the same sizes and step settings.
        if (r.etat_.iNbEntrees != K || c1.iNbNeurones != H || prm.rGainSignal != g || prm.rCoeffSignalXErr != eta ||
            prm.rCoeffAjustPoid != alpha) {
            return false;
        }
        Voie& v = voies[static_cast<std::size_t>(t)];
        v.reseau = &r;
        v.lignes = r.etat_.iNbLignesAppr;
        v.donnees.assign(static_cast<std::size_t>(v.lignes) * static_cast<std::size_t>(K + 1), 0.0F);
        // Missing values read as 0, as the step reads short arrays.
        for (std::int32_t j = 0; j < v.lignes; ++j) {
            const TLigneApprentissage& ligne = r.arLignes_[static_cast<std::size_t>(j)];
            float* d = v.donnees.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(K + 1);
            for (int k = 0; k < K && static_cast<std::size_t>(k) < ligne.arEntree.size(); ++k) {
                d[k] = ligne.arEntree[static_cast<std::size_t>(k)];
            }
            if (!ligne.arCible.empty()) d[K] = ligne.arCible[0];
        }
        // Clears the counts before the first attempt, which raises iTentative to 1.
        r.etat_.iTentative = 0;
        r.etat_.iNbTentativesReussies = 0;
        r.etat_.CumulMoyennes = TMoyennes{};
        tentative(t);
        actif[static_cast<std::size_t>(t)] = -1;
        ++occupees;
        return true;
    };
    // Keeps asking until a network is taken, `suivant` returns nullptr, or a stop is requested.
    // Each refused network goes to `fini` as NonPris right away. After the first nullptr, no more
    // networks are asked for.
    const auto remplit = [&](int t) {
        while (!plus_de_reseaux && !arret.load(std::memory_order_relaxed)) {
            ClsPerceptronMC* r = suivant();
            if (r == nullptr) {
                plus_de_reseaux = true;
                break;
            }
            if (prend(t, *r)) return;
            fini(*r, IssueGroupe::NonPris);
        }
    };
    // The lane is freed and its kernel value set to 0 before `fini` runs.
    const auto termine = [&](int t, IssueGroupe issue) {
        Voie& v = voies[static_cast<std::size_t>(t)];
        ClsPerceptronMC& r = *v.reseau;
        v.reseau = nullptr;
        actif[static_cast<std::size_t>(t)] = 0;
        --occupees;
        fini(r, issue);
    };
    // The end of a pass (TrainingRun::Iteration, RapporterIteration), then
    // of an attempt (TrainingRun::Apprendre).
    const auto fin_passage = [&](int t) {
        Voie& v = voies[static_cast<std::size_t>(t)];
        ClsPerceptronMC& r = *v.reseau;
        const TPrmPerceptron& prm = r.prm_;
        ++v.iteration;
        // v.lignes is at least 1, because Accepte requires at least one learning line.
        const float m = v.somme / static_cast<float>(v.lignes);
        switch (DeciderGardePoids(m, v.meilleure)) {
            case GardePoids::Sauvegarde:
                v.meilleure = m;
                copie_voie(t, true);
                break;
            case GardePoids::Restauration: copie_voie(t, false); break;
            case GardePoids::Neutre: break;
        }
        if (v.rapportee) {
            v.taux_resultat = v.bilan.rTauxResultat;
            // The stagnation test applies only from a third of the iterations on; for example,
            // from pass 1000 when lNbIterations is 3000.
            if (v.iteration >= static_cast<double>(prm.lNbIterations) / 3.0 && bErreurStagne(v.precedente, m)) {
                v.fin = true;
            }
            v.precedente = m;
        }
        // Passes keep running while the count is at most lNbIterations. With lNbIterations = 3,
        // passes 0 to 3 run, and pass 3 is measured.
        if (!v.fin && v.iteration <= prm.lNbIterations) {
            debut_passage(v);
            return;
        }
        r.etat_.rTauxResultat = v.taux_resultat;
        r.etat_.rTauxErreur = m;
        // The rate is a fraction while the minimum is a percentage. For example, 0.92 × 100 = 92
        // meets a minimum of 90 if the mean error is also below rTauxErreurMax.
        if (v.taux_resultat * 100.0F >= prm.rTauxResultatMin && m < prm.rTauxErreurMax) {
            ++r.etat_.iNbTentativesReussies;
            // The lane's weights must be back in the network before the weights file is written.
            rend_poids(t);
            r.EcrireFichierPoids();
            if (r.etat_.iTentative >= prm.iNbTentativesMin) {
                termine(t, IssueGroupe::Entraine);
                remplit(t);
                return;
            }
            // A success before iNbTentativesMin attempts starts another attempt.
            tentative(t);
            return;
        }
        // A missed goal retries while the network is below either the maximum or the minimum
        // attempt count.
        if (r.etat_.iTentative < prm.iNbTentativesMax || r.etat_.iTentative < prm.iNbTentativesMin) {
            tentative(t);
            return;
        }
        termine(t, IssueGroupe::Echec);
        remplit(t);
    };

    for (int t = 0; t < L; ++t) remplit(t);
    while (occupees > 0) {
        // On a stop, every busy lane ends as Interrompu and no more networks are asked for.
        if (arret.load(std::memory_order_relaxed)) {
            for (int t = 0; t < L; ++t) {
                if (voies[static_cast<std::size_t>(t)].reseau != nullptr) termine(t, IssueGroupe::Interrompu);
            }
            return;
        }
        for (int t = 0; t < L; ++t) {
            const Voie& v = voies[static_cast<std::size_t>(t)];
            if (v.reseau == nullptr) continue;
            const float* ligne = v.donnees.data() + static_cast<std::size_t>(v.j) * static_cast<std::size_t>(K + 1);
            // Gathers each busy lane's current line into the lane-interleaved input array; free
            // lanes are skipped.
            for (int k = 0; k < K; ++k) x[static_cast<std::size_t>(k * L + t)] = ligne[k];
            cible[static_cast<std::size_t>(t)] = ligne[K];
        }
        noyau.pas(vue, x.data(), cible.data(), actif.data(), g, eta, alpha, sortie.data(), erreur.data());
        for (int t = 0; t < L; ++t) {
            Voie& v = voies[static_cast<std::size_t>(t)];
            if (v.reseau == nullptr) continue;
            const float e = erreur[static_cast<std::size_t>(t)];
            // TrainingRun::Iteration and CalculerResultat for one line.
            if (v.mesuree) {
                const TPrmPerceptron& prm = v.reseau->prm_;
                const float ecart = std::fabs(sortie[static_cast<std::size_t>(t)] - cible[static_cast<std::size_t>(t)]);
                const std::int16_t succes = ecart < prm.rToleranceErr ? 1 : 0;
                // Only reported passes add to the tally.
                if (v.rapportee) v.bilan = CumulerBilan(succes, prm.iNbSortiesSignif, e, v.bilan, false, false);
            }
            v.somme += e;
            // The pass ends after its last line. That may hand the lane a new network, which joins
            // from the next step.
            if (++v.j == v.lignes) fin_passage(t);
        }
    }
}

}  // namespace kestrane::engine
