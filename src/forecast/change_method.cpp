#include "forecast/change_method.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/atomic_write.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text_trim.h"
#include "engine/perceptron.h"
#include "forecast/fiche_ia.h"
#include "forecast/learning_data_builder.h"
#include "forecast/parameter_file.h"
#include "forecast/reliability_run.h"
#include "forecast/scratch_folder.h"
#include "forecast/text_lines.h"
#include "quotes/file_probe.h"

namespace kestrane::forecast {

namespace {

// Fewer learning windows than this leave nothing to learn from once some are
// kept aside.
constexpr std::size_t kFenetresMin = 10;

// The bound of the network's range in mean absolute deviations of the changes.
constexpr double kEcartsParBorne = 5.0;
// The largest change stays inside the range, not on its edge, where the
// network's output cannot quite reach.
constexpr double kMargeBorne = 1.5;

// One-sided 95 % quantile of the normal law: the held-out gain's threshold.
constexpr double kSeuilGain = 1.6448536269514722;

// The two bounding lines at the head of the changes' learning file.
constexpr std::size_t kLignesBornes = 2;

std::int16_t en_16_bits(std::size_t v) { return static_cast<std::int16_t>(std::min<std::size_t>(v, 32767)); }

// The network's change for the window of changes `fenetre` (oldest first).
double variation_prevue(engine::ClsPerceptronMC& reseau, std::span<const double> fenetre) {
    static const std::string aucune_cible;
    std::vector<float> entree(fenetre.size() + 1, 0.0F);
    for (std::size_t j = 0; j < fenetre.size(); ++j) {
        entree[j] = reseau.rNormaliserEntree(static_cast<float>(fenetre[j]), 0);
    }
    std::vector<float> sortie(2, 0.0F);
    const std::vector<float> cible(2, 0.0F);
    std::int16_t succes = 0;
    reseau.rSimuler(entree, sortie, cible, aucune_cible, 0, succes, true, false, false, false, false);
    return static_cast<double>(reseau.rDeNormaliserSortie(sortie[0], 0));
}

// The network's changes for the `jours` days after the window of real
// changes `fenetre`, day after day: each forecast is the newest input of the next.
std::vector<double> prevoit_suite(engine::ClsPerceptronMC& reseau, std::span<const double> fenetre, std::size_t jours) {
    std::vector<double> entrees(fenetre.begin(), fenetre.end());
    std::vector<double> suite;
    for (std::size_t h = 0; h < jours; ++h) {
        const double v = variation_prevue(reseau, entrees);
        suite.push_back(v);
        entrees.erase(entrees.begin());
        entrees.push_back(v);
    }
    return suite;
}

// Restores the window's working files once the changes' training is done.
class FichiersRemis {
public:
    FichiersRemis(Fiche_IA& fiche, std::optional<FichiersAction> avant) : fiche_(fiche), avant_(std::move(avant)) {}
    ~FichiersRemis() { fiche_.travaille_sur(avant_); }
    FichiersRemis(const FichiersRemis&) = delete;
    FichiersRemis& operator=(const FichiersRemis&) = delete;

private:
    Fiche_IA& fiche_;
    std::optional<FichiersAction> avant_;
};

void message(Fiche_IA& fiche, const std::string& ligne1, const std::string& ligne2) {
    if (auto* messages = fiche.contexte().messages) messages->affiche_message(ligne1, ligne2);
}

}  // namespace

std::vector<double> variations_de_clotures(std::span<const double> clotures) {
    std::vector<double> variations;
    for (std::size_t i = 1; i < clotures.size(); ++i) {
        variations.push_back(base::Arrondi_deux_decimales(clotures[i] - clotures[i - 1]));
    }
    return variations;
}

double borne_variations(std::span<const double> variations) {
    if (variations.empty()) return 1.0;
    double moyenne = 0.0;
    double plus_grande = 0.0;
    for (const double v : variations) {
        moyenne += v;
        plus_grande = std::max(plus_grande, std::abs(v));
    }
    moyenne /= static_cast<double>(variations.size());
    double ecart = 0.0;
    for (const double v : variations) ecart += std::abs(v - moyenne);
    ecart /= static_cast<double>(variations.size());
    const double borne = base::Arrondi_deux_decimales(std::max(kMargeBorne * plus_grande, kEcartsParBorne * ecart));
    return borne > 0.0 ? borne : 1.0;
}

std::size_t fenetres_reservees(std::size_t fenetres) {
    if (fenetres <= kFenetresMin) return 0;
    const std::size_t quart = fenetres / 4;
    return std::min(std::max(quart, kFenetresMin), fenetres - kFenetresMin);
}

Amortissement amortissement_variations(std::span<const double> prevues, std::span<const double> reelles, int jours) {
    const std::size_t n = std::min(prevues.size(), reelles.size());
    double meilleur = 0.0;
    double erreur_min = 0.0;
    // From 0 outwards, so that of equal errors the smaller factor wins.
    for (int pas = 0; pas <= 40; ++pas) {
        const double c = (pas % 2 == 0 ? 1.0 : -1.0) * ((pas + 1) / 2) / 20.0;
        double erreur = 0.0;
        for (std::size_t j = 0; j < n; ++j) erreur += std::abs(reelles[j] - c * prevues[j]);
        if (pas == 0 || erreur < erreur_min) {
            erreur_min = erreur;
            meilleur = c;
        }
    }
    Amortissement a;
    a.sens = meilleur < 0.0 ? -1 : 1;
    if (meilleur == 0.0 || n < 2) return a;
    // The gain over "no change" must stand out of its own day-to-day noise
    // (one-sided, 95 %): a gain that chance alone would often give is no skill.
    double somme = 0.0;
    double carres = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double gain = std::abs(reelles[j]) - std::abs(reelles[j] - meilleur * prevues[j]);
        somme += gain;
        carres += gain * gain;
    }
    const double nn = static_cast<double>(n);
    const double moyenne = somme / nn;
    const double variance = std::max(0.0, (carres - nn * moyenne * moyenne) / (nn - 1.0));
    // Sums over `jours` days that overlap are worth about n / jours separate ones.
    const double independants = std::max(1.0, nn / std::max(jours, 1));
    if (moyenne > kSeuilGain * std::sqrt(variance / independants)) a.facteur = meilleur;
    return a;
}

std::vector<double> cumule_variations(double dernier, std::span<const double> variations,
                                      std::span<const Amortissement> amortissements) {
    std::vector<double> clotures;
    const double depart = base::Arrondi_deux_decimales(dernier);
    double somme = 0.0;
    for (std::size_t h = 0; h < variations.size(); ++h) {
        somme += variations[h];
        const Amortissement a = h < amortissements.size() ? amortissements[h] : Amortissement{};
        double cloture = base::Arrondi_deux_decimales(depart + a.facteur * somme);
        if (cloture == depart && somme != 0.0) {
            const bool hausse = (somme > 0.0) == (a.sens > 0);
            cloture = base::Arrondi_deux_decimales(depart + (hausse ? 0.01 : -0.01));
        }
        clotures.push_back(cloture);
    }
    return clotures;
}

namespace {

// The changes of a period, written as the network's learning file, and how
// its windows split between learnt and held out.
struct FichierVariations {
    std::vector<double> variations;
    std::size_t entrees = 0;
    std::size_t reservees = 0;
    std::size_t apprises = 0;
    // The bounding lines, then the windows learnt: the held-out changes are
    // not even read.
    std::int16_t lignes() const { return en_16_bits(kLignesBornes + entrees + apprises + 1); }
};

std::optional<FichierVariations> ecrit_variations(const Fiche_IA& fiche, std::span<const double> clotures,
                                                  const std::filesystem::path& chemin_variations, std::string& echec) {
    FichierVariations f;
    f.variations = variations_de_clotures(clotures);
    const long k = base::valeur_entiere(fiche.txtNbrNeuronesEntree.texte());
    if (k < 1 || k > kNbNeuronesEntreeMax) {
        echec = "nombre d'entrées incorrect : " + fiche.txtNbrNeuronesEntree.texte();
        return std::nullopt;
    }
    f.entrees = static_cast<std::size_t>(k);
    if (f.variations.size() < f.entrees + kFenetresMin + 1) {
        echec = "trop peu de jours pour apprendre les variations (" + std::to_string(clotures.size()) + ")";
        return std::nullopt;
    }
    const std::size_t fenetres = f.variations.size() - f.entrees;
    f.reservees = fenetres_reservees(fenetres);
    f.apprises = fenetres - f.reservees;

    // The network's range is set by two bounding lines first, -B and +B:
    // typical changes sit in the middle of it, as closes do in theirs, and the
    // training's fixed error goal stays within reach of changes that are
    // mostly noise.
    const double borne = borne_variations(std::span<const double>(f.variations).first(f.entrees + f.apprises));
    std::string texte = base::texte_nombre(-borne) + "\r\n" + base::texte_nombre(borne) + "\r\n";
    for (const double v : f.variations) texte += base::texte_nombre(v) + "\r\n";
    if (!base::remplace_fichier(chemin_variations, texte)) {
        echec = "impossible d'écrire le fichier " + chemin_variations.string();
        return std::nullopt;
    }
    return f;
}

// Runs `action` with the window working on the changes' learning file in
// place of the closes' (the weights stay the stock's), then gives the window
// its files back. False, with the reason, when the stock's files have no name.
template <class Action>
bool sur_variations(Fiche_IA& fiche, const std::filesystem::path& chemin_variations, std::string& echec,
                    Action&& action) {
    const auto fichiers = fiche.fichiers();
    if (!fichiers) {
        echec = "code d'action refusé";
        return false;
    }
    FichiersAction sur = *fichiers;
    sur.apprentissage = chemin_variations;
    const FichiersRemis remis(fiche, fichiers);
    fiche.travaille_sur(sur);
    return action();
}

}  // namespace

bool prepare_reseau_variations(Fiche_IA& fiche, std::span<const double> clotures,
                               const std::filesystem::path& chemin_variations, std::string& echec) {
    const auto f = ecrit_variations(fiche, clotures, chemin_variations, echec);
    if (!f) return false;
    return sur_variations(fiche, chemin_variations, echec, [&] {
        return Configure_reseau(fiche, static_cast<std::int16_t>(f->entrees), f->lignes(), 1) &&
               fiche.perceptron().bLireApprentissage(false);
    });
}

std::optional<PrevisionVariations> prevoit_variations(Fiche_IA& fiche, std::span<const double> clotures, int horizon,
                                                      const std::filesystem::path& chemin_variations,
                                                      std::string& echec, bool& stoppe) {
    stoppe = false;
    const auto f = ecrit_variations(fiche, clotures, chemin_variations, echec);
    if (!f) return std::nullopt;
    const std::vector<double>& variations = f->variations;
    const std::size_t reservees = f->reservees;
    bool lance = false;
    const bool nommes = sur_variations(fiche, chemin_variations, echec, [&] {
        lance = Apprentissage(fiche, static_cast<std::int16_t>(f->entrees), f->lignes(), 1);
        return true;
    });
    if (!nommes) return std::nullopt;
    const auto fichiers = fiche.fichiers();
    if (fiche.a_un_perceptron() && fiche.perceptron().bStop()) {
        stoppe = true;
        echec = "interrompu";
        return std::nullopt;
    }
    if (!lance) {
        echec = "le réseau n'a pas pu être dimensionné";
        return std::nullopt;
    }
    if (!fichiers || !quotes::Fichier_present(fichiers->poids)) {
        echec = "La phase d'apprentissage a échoué";
        return std::nullopt;
    }
    engine::ClsPerceptronMC& reseau = fiche.perceptron();
    // A stored network may have another width than the box (it wins, as it
    // does for the levels).
    const auto largeur = static_cast<std::size_t>(std::max<std::int16_t>(reseau.EtatPerceptron().iNbEntrees, 0));
    if (largeur < 1 || largeur > variations.size() - reservees) {
        echec = "le réseau enregistré ne convient pas à ces données";
        return std::nullopt;
    }

    PrevisionVariations p;
    p.fenetres_reservees = reservees;
    // Each held-out day is forecast as the days ahead will be, from the real
    // changes before it: day after day up to the horizon, each forecast
    // change the newest input of the next. Day h of the horizon gets its own
    // damping, from the sums of h forecast changes against the real sums.
    const auto jours = static_cast<std::size_t>(std::max(horizon, 0));
    std::vector<std::vector<double>> prevues(jours);
    std::vector<std::vector<double>> reelles(jours);
    const std::span<const double> toutes(variations);
    for (std::size_t w = variations.size() - reservees; w < variations.size(); ++w) {
        const auto suite =
            prevoit_suite(reseau, toutes.subspan(w - largeur, largeur), std::min(jours, variations.size() - w));
        double prevue = 0.0;
        double reelle = 0.0;
        for (std::size_t h = 0; h < suite.size(); ++h) {
            prevue += suite[h];
            reelle += variations[w + h];
            prevues[h].push_back(prevue);
            reelles[h].push_back(reelle);
        }
    }
    for (std::size_t h = 0; h < jours; ++h) {
        p.amortissements.push_back(amortissement_variations(prevues[h], reelles[h], static_cast<int>(h + 1)));
    }
    p.variations = prevoit_suite(reseau, toutes.last(largeur), jours);
    p.clotures = cumule_variations(clotures.back(), p.variations, p.amortissements);
    return p;
}

void lance_essai_variations(Fiche_IA& fiche, std::span<const double> clotures, int horizon,
                            const std::filesystem::path& dossier, const std::atomic<bool>& arret,
                            const std::string& dernier_message, EssaiFiabilite& essai) {
    std::string echec;
    bool stoppe = false;
    const auto p = prevoit_variations(fiche, clotures, horizon, dossier / "variations.dat", echec, stoppe);
    if (arret.load() || stoppe) {
        essai.echec = "interrompu";
        return;
    }
    if (!p) {
        essai.echec = dernier_message.empty() ? echec : echec + " : " + dernier_message;
        return;
    }
    essai.previsions_jours = p->clotures;
    essai.prevision = p->clotures.back();
}

IssuePrevision prevision_variations(Fiche_IA& fiche, const FichiersAction& fichiers, long n, long horizon) {
    if (horizon < 1) return IssuePrevision::Reussie;
    const auto lignes = lit_lignes_existantes(fichiers.apprentissage, fiche.contexte().messages);
    if (!lignes || lignes->size() < static_cast<std::size_t>(n)) {
        if (auto* messages = fiche.contexte().messages) {
            messages->affiche_boite_message("Impossible de lire le fichier " + fichiers.apprentissage.string(),
                                            "Fonction : Command1_Click", ui::IconeBoite::Erreur);
        }
        return IssuePrevision::EchecFichier;
    }
    std::vector<double> clotures;
    for (long i = 0; i < n; ++i) clotures.push_back(base::valeur_nombre((*lignes)[static_cast<std::size_t>(i)]));

    fiche.set_Gauge1(1);
    Affiche_dernier_cour(fiche);
    // The changes' learning file is derived data: it lives in a private
    // scratch folder, never among the stock's files.
    const DossierTravail brouillon;
    if (!brouillon.pret()) {
        if (auto* messages = fiche.contexte().messages) {
            messages->affiche_boite_message("Impossible de créer un dossier de travail dans le dossier temporaire",
                                            "Fonction : Command1_Click", ui::IconeBoite::Erreur);
        }
        return IssuePrevision::EchecFichier;
    }
    std::string echec;
    bool stoppe = false;
    const auto p = prevoit_variations(fiche, clotures, static_cast<int>(horizon),
                                      brouillon.chemin() / "ia" / "variations.dat", echec, stoppe);
    fiche.set_Gauge1(800);
    if (stoppe || fiche.arret_demande()) return IssuePrevision::Interrompue;
    if (!p) {
        fiche.pnon.set_visible(true);
        fiche.poui.set_visible(false);
        message(fiche, "La phase d'apprentissage a échoué", "Changez vos paramêtres");
        return IssuePrevision::EchecApprentissage;
    }
    if (!Enregistre_parametre(fiche)) {
        fiche.pnon.set_visible(true);
        fiche.poui.set_visible(false);
        message(fiche, "La phase d'apprentissage a échoué", "Changez vos paramêtres");
        return IssuePrevision::EchecApprentissage;
    }
    for (const double cloture : p->clotures) {
        fiche.set_txtCoursPrev(base::texte_nombre(cloture));
        if (!Rajoute_cours_dans_fichier_dat(fiche)) return IssuePrevision::EchecFichier;
    }
    // The network's own rise or fall figure is about the changes: the
    // window shows the one of the forecast closes.
    const double depart = clotures.back();
    const double arrivee = p->clotures.back();
    if (depart != 0.0) {
        const double taux = (arrivee / depart - 1.0) * 100.0;
        fiche.set_txtTauxpredit(base::Tronque_texte(base::texte_nombre(taux)));
        fiche.set_ImVariation2(fiche.contexte().dossier_application / "mod" / (taux >= 0.0 ? "haut.bmp" : "bas.bmp"));
    }
    return IssuePrevision::Reussie;
}

}  // namespace kestrane::forecast
