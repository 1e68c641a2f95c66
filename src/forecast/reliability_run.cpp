#include "forecast/reliability_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <system_error>
#include <tuple>

#include "base/text_trim.h"
#include "engine/group_training.h"
#include "engine/perceptron.h"
#include "forecast/text_lines.h"
#include "base/atomic_write.h"
#include "forecast/change_method.h"
#include "forecast/fiche_ia.h"
#include "forecast/forecast_run.h"
#include "forecast/learning_data_builder.h"
#include "forecast/scratch_folder.h"
#include "forecast/stock_files.h"
#include "forecast/worker_pool.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "quotes/stock_lock.h"
#include "base/date_text.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/rounding.h"

namespace kestrane::forecast {

namespace {

// A learning file needs more than 10 lines; a test day learns from at least
// this many, or half the period when that is more.
constexpr std::size_t kJoursAppris = 20;

// The messages of one test day's window, kept to say why it failed.
class MessagesEssai : public ui::MessageService {
public:
    void affiche_message(const std::string& ligne1, const std::string& ligne2) override {
        dernier = ligne2.empty() ? ligne1 : ligne1 + " " + ligne2;
    }
    bool demande_confirmation(const std::string&, const std::string&) override { return false; }
    void affiche_boite_message(const std::string& text, const std::string& title, ui::IconeBoite) override {
        dernier = title + " : " + text;
    }
    std::string dernier;
};

// A training yields at each report line: the worker's chance to see a stop.
class PompeEssai : public ui::EventPump {
public:
    explicit PompeEssai(const std::atomic<bool>& arret) : arret_(arret) {}
    void surveille(Fiche_IA& fiche) { fiche_ = &fiche; }
    void yield() override {
        if (fiche_ && arret_.load(std::memory_order_relaxed) && fiche_->a_un_perceptron()) {
            fiche_->perceptron().bStop(true);
        }
    }

private:
    const std::atomic<bool>& arret_;
    Fiche_IA* fiche_ = nullptr;
};

std::string date_jma(std::int32_t amj) { return base::DateAMJ_vers_JMA(amj); }

int signe(double v) { return (v > 0.0) - (v < 0.0); }

// The closes of the stock up to the end of the period, converted as the
// learning data builder converts them, rounded as its learning file holds them.
struct Historique {
    std::vector<double> dates;  // 1..n, index 0 unused
    std::vector<double> clotures;
    std::size_t jours_periode = 0;  // trading days from the start to the end of the period
};

// The learning file of a test day: the closes of the days it learns, one
// per line, oldest first, and their dates. The forecasts come back as lines
// appended to it (previsions_du_fichier).
struct FichierEssai {
    std::string apprentissage;
    std::string dates;
};

FichierEssai fichier_essai(const Historique& h, std::size_t jour, std::size_t jours_appris) {
    FichierEssai f;
    for (std::size_t p = jour + 1 - jours_appris; p <= jour; ++p) {
        f.apprentissage += base::texte_nombre(h.clotures[p]) + "\r\n";
        f.dates += base::texte_nombre(static_cast<std::int32_t>(h.dates[p])) + "\r\n";
    }
    return f;
}

// The forecast of each day ahead: the lines the steps appended to the
// learning file.
bool previsions_du_fichier(const FichiersAction& fichiers, int horizon, EssaiFiabilite& essai) {
    const auto lignes = lit_lignes(fichiers.apprentissage);
    if (lignes.size() != essai.jours_appris + static_cast<std::size_t>(horizon)) return false;
    essai.previsions_jours.clear();
    for (std::size_t i = essai.jours_appris; i < lignes.size(); ++i) {
        essai.previsions_jours.push_back(base::valeur_nombre(lignes[i]));
    }
    essai.prevision = essai.previsions_jours.back();
    return true;
}

// One test day in a scratch folder, in two halves: `prepare` writes its
// learning file and sets up its window and network for the first step's
// training; `termine` runs the forecast run's steps as "Prévision" runs
// them. In between, the first step's training may be done side by side with
// other test days' (EntrainementGroupe); the step then finds its weights.
class EssaiEnCours {
public:
    EssaiEnCours(const ReglagesFiabilite& r, const DossierTravail& dossier, const std::atomic<bool>& arret,
                 EssaiFiabilite& essai)
        : r_(r), dossier_(dossier), arret_(arret), essai_(essai), pompe_(arret) {}

    // True when the first step's network is ready to be trained side by
    // side. Otherwise `termine` runs every step (a failure to set up then
    // fails again and says why), unless the day already failed.
    bool prepare(const Historique& h, std::size_t jour) {
        fichiers_ = fichiers_action(dossier_.chemin(), r_.code);
        if (!fichiers_) {
            essai_.echec = "code d'action refusé";
            return false;
        }
        for (const auto* chemin :
             {&fichiers_->apprentissage, &fichiers_->dates, &fichiers_->parametres, &fichiers_->poids}) {
            std::error_code ignore;
            std::filesystem::remove(*chemin, ignore);
        }
        const FichierEssai fichier = fichier_essai(h, jour, essai_.jours_appris);
        if (!base::remplace_fichier(fichiers_->apprentissage, fichier.apprentissage) ||
            !base::remplace_fichier(fichiers_->dates, fichier.dates)) {
            essai_.echec = "impossible d'écrire dans " + dossier_.chemin().string();
            return false;
        }

        ContexteFiche contexte;
        contexte.dossier_application = dossier_.chemin();
        contexte.messages = &messages_;
        contexte.pompe = &pompe_;
        contexte.lNbIterations = r_.iterations;
        contexte.graine_aleatoire = static_cast<std::uint64_t>(essai_.date);
        fiche_ = std::make_unique<Fiche_IA>(contexte);
        pompe_.surveille(*fiche_);
        fiche_->txtCodeSicovam.set_texte(r_.code);
        fiche_->txtNbrNeurones.set_texte(r_.neurones);
        fiche_->txtTauxresultatMin.set_texte(r_.taux_resultat_min);
        fiche_->txtToleranceErr.set_texte(r_.tolerance);
        fiche_->txtNbrNeuronesEntree.set_texte(r_.neurones_entree);
        fiche_->txtNbrNeuronesEntree_LostFocus();
        if (r_.methode == MethodePrevision::Variations) {
            // The changes method forecasts on its own once its one network is trained.
            variations_ =
                std::span<const double>(h.clotures).subspan(jour + 1 - essai_.jours_appris, essai_.jours_appris);
            pret_ = true;
            // A day not set up trains alone in `termine`, which then gives the reason.
            std::string echec;
            return prepare_reseau_variations(*fiche_, *variations_, chemin_variations(), echec) &&
                   engine::EntrainementGroupe::Accepte(fiche_->perceptron());
        }
        k_ = static_cast<std::int16_t>(
            std::clamp<long>(base::valeur_entiere(fiche_->txtNbrNeuronesEntree.texte()), 0, 32767));
        n_ = static_cast<std::int16_t>(essai_.jours_appris);
        pret_ = true;
        return Configure_reseau(*fiche_, k_, n_, 1) && fiche_->perceptron().bLireApprentissage(false) &&
               engine::EntrainementGroupe::Accepte(fiche_->perceptron());
    }

    engine::ClsPerceptronMC& reseau() { return fiche_->perceptron(); }

    // The steps, once the first one's training ended as `issue` says
    // (NonPris: not trained yet, the first step trains it).
    void termine(engine::IssueGroupe issue) {
        if (!pret_) return;
        if (issue == engine::IssueGroupe::Interrompu || arret_.load()) {
            essai_.echec = "interrompu";
            return;
        }
        if (variations_) {
            // Trained: the weights file is found. Otherwise (not taken, or
            // failed) it trains alone and says why, as it would have.
            lance_essai_variations(*fiche_, *variations_, r_.horizon, dossier_.chemin() / "ia", arret_,
                                   messages_.dernier, essai_);
            return;
        }
        if (issue == engine::IssueGroupe::Echec) {
            essai_.echec = "La phase d'apprentissage a échoué";
            return;
        }
        for (int i = 1; i <= r_.horizon; ++i) {
            const bool lance = Apprentissage(*fiche_, k_, n_, static_cast<std::int16_t>(i));
            if (arret_.load()) {
                essai_.echec = "interrompu";
                return;
            }
            if (!lance) {
                essai_.echec = messages_.dernier.empty() ? "le réseau n'a pas pu être dimensionné" : messages_.dernier;
                return;
            }
            if (!quotes::Fichier_present(fichiers_->poids)) {
                essai_.echec = "La phase d'apprentissage a échoué";
                return;
            }
            if (!Rajoute_cours_dans_fichier_dat(*fiche_)) {
                essai_.echec = messages_.dernier.empty() ? "pas de prévision" : messages_.dernier;
                return;
            }
        }
        if (!previsions_du_fichier(*fichiers_, r_.horizon, essai_)) essai_.echec = "fichier d'apprentissage incomplet";
    }

private:
    std::filesystem::path chemin_variations() const { return dossier_.chemin() / "ia" / "variations.dat"; }

    const ReglagesFiabilite& r_;
    const DossierTravail& dossier_;
    const std::atomic<bool>& arret_;
    EssaiFiabilite& essai_;
    MessagesEssai messages_;
    PompeEssai pompe_;
    std::optional<FichiersAction> fichiers_;
    std::unique_ptr<Fiche_IA> fiche_;
    std::int16_t k_ = 0;
    std::int16_t n_ = 0;
    std::optional<std::span<const double>> variations_;  // the closes learnt, by the changes method
    bool pret_ = false;                                  // the window is set up
};

std::string refus(const ReglagesFiabilite& r) {
    if (!quotes::code_action_valide(r.code)) return "\"" + r.code + "\" n'est pas un code d'action";
    if (!horizon_teste(r.horizon)) {
        return "l'horizon est de 1, 5, 15 ou 30 jours";
    }
    if (r.essais < 1) return "il faut au moins un essai";
    if (r.debut_amj <= 0 || r.fin_amj <= r.debut_amj) return "période incorrecte";
    return {};
}

}  // namespace

int essais_de_taille(TailleFiabilite taille) { return taille == TailleFiabilite::Rapide ? 20 : kTousLesJours; }

bool horizon_teste(int horizon) { return horizon == 1 || horizon == 5 || horizon == 15 || horizon == 30; }

ReglagesFiabilite reglages_de_fiche(const Fiche_IA& fiche) {
    ReglagesFiabilite r;
    r.dossier_application = fiche.contexte().dossier_application;
    r.code = base::sans_blancs(fiche.txtCodeSicovam.texte());
    r.debut_amj = static_cast<std::int32_t>(
        base::valeur_entiere(base::DateJMA_vers_AMJ(base::sans_blancs(fiche.txtdate1.texte()))));
    r.fin_amj = static_cast<std::int32_t>(
        base::valeur_entiere(base::DateJMA_vers_AMJ(base::sans_blancs(fiche.txtDate2.texte()))));
    r.neurones_entree = fiche.txtNbrNeuronesEntree.texte();
    r.neurones = fiche.txtNbrNeurones.texte();
    r.taux_resultat_min = fiche.txtTauxresultatMin.texte();
    r.tolerance = fiche.txtToleranceErr.texte();
    const long jours = base::valeur_entiere(fiche.txtNbrejourPeriode.texte());
    r.horizon = 1;
    for (int h : {5, 15, 30})
        if (jours >= h) r.horizon = h;
    r.methode = fiche.methode();
    r.iterations = fiche.contexte().lNbIterations;
    return r;
}

std::pair<double, double> intervalle_wilson(std::size_t k, std::size_t n) {
    if (n == 0) return {0.0, 1.0};
    constexpr double z = 1.959963984540054;
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(k) / nn;
    const double z2 = z * z;
    const double centre = (p + z2 / (2.0 * nn)) / (1.0 + z2 / nn);
    const double demi = z * std::sqrt(p * (1.0 - p) / nn + z2 / (4.0 * nn * nn)) / (1.0 + z2 / nn);
    return {std::max(0.0, centre - demi), std::min(1.0, centre + demi)};
}

bool sens_juste(const EssaiFiabilite& e) { return signe(e.prevision - e.dernier) == signe(e.reel - e.dernier); }

BilanFiabilite bilan_fiabilite(std::span<const EssaiFiabilite> essais) {
    BilanFiabilite b;
    double somme_programme = 0.0;
    double somme_naive = 0.0;
    double somme_ecarts = 0.0;
    for (const EssaiFiabilite& e : essais) {
        if (!e.reussi()) continue;
        ++b.n;
        somme_programme += std::abs(e.prevision - e.reel);
        somme_naive += std::abs(e.dernier - e.reel);
        somme_ecarts += e.prevision - e.reel;
        if (sens_juste(e)) ++b.sens_justes;
    }
    if (b.n > 0) {
        const auto n = static_cast<double>(b.n);
        b.erreur_programme = somme_programme / n;
        b.erreur_naive = somme_naive / n;
        b.biais = somme_ecarts / n;
        if (b.erreur_naive > 0.0) b.rapport = b.erreur_programme / b.erreur_naive;
    }
    std::tie(b.sens_bas, b.sens_haut) = intervalle_wilson(b.sens_justes, b.n);
    return b;
}

std::vector<std::size_t> jours_essai(std::span<const double> dates, std::size_t jours_periode, int horizon,
                                     int essais) {
    std::vector<std::size_t> jours;
    if (dates.size() < 2 || horizon < 1 || essais < 1) return jours;
    const std::size_t dernier = dates.size() - 1;
    if (dernier <= static_cast<std::size_t>(horizon)) return jours;
    // The last year: days after the same date a year before the end.
    const double il_y_a_un_an = dates[dernier] - 10000.0;
    std::size_t premier = 1;
    while (premier < dernier && dates[premier] <= il_y_a_un_an) ++premier;
    premier = std::max({premier, kJoursAppris, (jours_periode + 1) / 2});
    const std::size_t fin = dernier - static_cast<std::size_t>(horizon);
    if (premier > fin) return jours;
    const std::size_t candidats = fin - premier + 1;
    const std::size_t k = std::min(candidats, static_cast<std::size_t>(essais));
    if (k == 1) return {fin};
    for (std::size_t j = 0; j < k; ++j) {
        // Evenly spread, the last test day as late as the period allows.
        const double position =
            static_cast<double>(j) * static_cast<double>(candidats - 1) / static_cast<double>(k - 1);
        jours.push_back(premier + static_cast<std::size_t>(std::llround(position)));
    }
    return jours;
}

ResultatFiabilite lance_fiabilite(const ReglagesFiabilite& r, SuiviFiabilite* suivi) {
    ResultatFiabilite resultat;
    if (const std::string pourquoi = refus(r); !pourquoi.empty()) {
        resultat.message = pourquoi;
        return resultat;
    }
    // The quotes are read whole, under the stock's lock: no writer is halfway.
    auto lues = [&]() -> quotes::Resultat<std::vector<quotes::Cotation>> {
        auto verrou = quotes::VerrouAction::prend(r.dossier_application, r.code);
        if (!verrou) return verrou.erreur();
        return quotes::lit_cotations_periode(r.dossier_application, r.code, 0, r.fin_amj, quotes::Ordre::Decroissant);
    }();
    if (!lues) {
        resultat.message =
            lues.erreur().nature == quotes::ErreurBase::Nature::Verrouille
                ? std::string(quotes::message_action_occupee_1) + " " + std::string(quotes::message_action_occupee_2)
                : lues.erreur().texte;
        return resultat;
    }
    SeriesJours series;
    remplit_series_jours(lues.valeur(), series);
    Historique h;
    h.dates = std::move(series.Serie_dates);
    h.clotures = std::move(series.Serie_dernier);
    for (std::size_t p = 1; p < h.clotures.size(); ++p) h.clotures[p] = base::Arrondi_deux_decimales(h.clotures[p]);
    for (std::size_t p = 1; p < h.dates.size(); ++p) h.jours_periode += h.dates[p] >= r.debut_amj;
    h.jours_periode = std::min(h.jours_periode, SeriesJours::kCapacite);

    const auto jours = jours_essai(h.dates, h.jours_periode, r.horizon, r.essais);
    if (jours.empty()) {
        resultat.issue = IssueFiabilite::SansDonnees;
        resultat.message = "Pas assez de cours jusqu'au " + date_jma(r.fin_amj) + " pour tester la fiabilité";
        return resultat;
    }
    resultat.essais.resize(jours.size());
    for (std::size_t j = 0; j < jours.size(); ++j) {
        EssaiFiabilite& e = resultat.essais[j];
        const std::size_t p = jours[j];
        e.date = static_cast<std::int32_t>(h.dates[p]);
        e.date_cible = static_cast<std::int32_t>(h.dates[p + static_cast<std::size_t>(r.horizon)]);
        e.jours_appris = std::min(h.jours_periode, p);
        e.dernier = h.clotures[p];
        e.reel = h.clotures[p + static_cast<std::size_t>(r.horizon)];
        for (std::size_t i = 1; i <= static_cast<std::size_t>(r.horizon); ++i)
            e.reels_jours.push_back(h.clotures[p + i]);
    }

    SuiviFiabilite suivi_local;
    SuiviFiabilite& s = suivi ? *suivi : suivi_local;
    s.total = static_cast<int>(jours.size());
    // Folders of runs that were killed go first; each test day in progress
    // then has a scratch folder of its own.
    supprime_dossiers_travail_abandonnes();
    const unsigned travailleurs = nombre_de_fils(r.travailleurs, jours.size());
    std::atomic<std::size_t> prochain{0};
    std::vector<char> commences(jours.size(), 0);
    // Each worker trains its test days side by side, taking the next one as
    // soon as one of its lanes is free: every day's figures are its own,
    // whatever the days beside it and the number of workers.
    resultat.travailleurs = repartit_taches(travailleurs, travailleurs, [&](std::size_t, unsigned) {
        const base::SansSynchronisation brouillon;
        struct EnCours {
            std::unique_ptr<DossierTravail> dossier;
            std::unique_ptr<EssaiEnCours> essai;
            EssaiFiabilite* resultat = nullptr;
        };
        std::vector<std::unique_ptr<DossierTravail>> libres;
        std::map<const engine::ClsPerceptronMC*, EnCours> en_cours;
        // A day that throws fails alone; its folder, in an unknown state, is dropped.
        const auto termine = [&](EnCours& c, engine::IssueGroupe issue) {
            try {
                c.essai->termine(issue);
                libres.push_back(std::move(c.dossier));
            } catch (const std::exception& ex) {
                c.resultat->echec = ex.what();
            }
            c.essai.reset();
            ++s.faits;
        };
        const auto suivant = [&]() -> engine::ClsPerceptronMC* {
            while (!s.arret.load()) {
                const std::size_t j = prochain.fetch_add(1);
                if (j >= jours.size()) return nullptr;
                commences[j] = 1;
                EnCours c;
                c.resultat = &resultat.essais[j];
                if (libres.empty()) {
                    c.dossier = std::make_unique<DossierTravail>();
                } else {
                    c.dossier = std::move(libres.back());
                    libres.pop_back();
                }
                if (!c.dossier->pret()) {
                    c.resultat->echec = "impossible de créer un dossier de travail dans le dossier temporaire";
                    ++s.faits;
                    continue;
                }
                c.essai = std::make_unique<EssaiEnCours>(r, *c.dossier, s.arret, *c.resultat);
                bool groupe = false;
                try {
                    groupe = c.essai->prepare(h, jours[j]);
                } catch (const std::exception& ex) {
                    c.resultat->echec = ex.what();
                    ++s.faits;
                    continue;
                }
                if (!groupe) {
                    termine(c, engine::IssueGroupe::NonPris);
                    continue;
                }
                engine::ClsPerceptronMC* reseau = &c.essai->reseau();
                en_cours.emplace(reseau, std::move(c));
                return reseau;
            }
            return nullptr;
        };
        const auto fini = [&](engine::ClsPerceptronMC& reseau, engine::IssueGroupe issue) {
            const auto it = en_cours.find(&reseau);
            if (it == en_cours.end()) return;
            termine(it->second, issue);
            en_cours.erase(it);
        };
        // Memory running out beside the lanes fails the days in them; the
        // others go on.
        for (bool encore = true; encore;) {
            encore = false;
            try {
                engine::EntrainementGroupe().Executer(suivant, fini, s.arret);
            } catch (const std::exception& ex) {
                encore = !en_cours.empty();
                for (auto& [reseau, c] : en_cours) {
                    c.resultat->echec = ex.what();
                    ++s.faits;
                }
                en_cours.clear();
            }
        }
    });
    for (std::size_t j = 0; j < jours.size(); ++j) {
        if (!commences[j]) resultat.essais[j].echec = "interrompu";
    }

    resultat.bilan = bilan_fiabilite(resultat.essais);
    if (s.arret.load()) {
        resultat.issue = IssueFiabilite::Interrompue;
        resultat.message = "Test de fiabilité interrompu";
        return resultat;
    }
    const auto echoue = std::find_if(resultat.essais.begin(), resultat.essais.end(),
                                     [](const EssaiFiabilite& e) { return !e.reussi(); });
    if (echoue == resultat.essais.end()) {
        resultat.issue = IssueFiabilite::Reussie;
        return resultat;
    }
    const auto echecs = std::count_if(resultat.essais.begin(), resultat.essais.end(),
                                      [](const EssaiFiabilite& e) { return !e.reussi(); });
    resultat.issue = IssueFiabilite::Incomplete;
    resultat.message = std::to_string(echecs) + " essai(s) sur " + std::to_string(resultat.essais.size()) +
                       " sans prévision, dont celui du " + date_jma(echoue->date) + " : " + echoue->echec;
    return resultat;
}

std::string prevision_naive(int horizon) {
    return horizon <= 1 ? "« demain = aujourd'hui »" : "« dans " + std::to_string(horizon) + " jours = aujourd'hui »";
}

std::string phrase_fiabilite(const BilanFiabilite& b, int horizon) {
    const std::string naive = prevision_naive(horizon);
    if (b.n == 0) return "Aucun essai n'a donné de prévision.";
    std::string phrase = "Sur " + std::to_string(b.n) + (b.n > 1 ? " essais" : " essai") + ", ";
    if (b.rapport) {
        phrase += "l'erreur moyenne est " + base::Format(*b.rapport, "0.0") + " fois celle de la prévision " + naive;
    } else {
        phrase += "l'erreur moyenne est " + base::Format(b.erreur_programme, "0.00") + " quand la prévision " + naive +
                  " ne se trompe jamais";
    }
    phrase += " ; sens juste " + std::to_string(b.sens_justes) + " fois sur " + std::to_string(b.n) + ".";
    return phrase;
}

std::string csv_fiabilite(std::span<const EssaiFiabilite> essais) {
    std::string csv = "date,date_prevue,jours_appris,dernier,prevision,reel,erreur,erreur_naive,sens_juste,echec\r\n";
    for (const EssaiFiabilite& e : essais) {
        csv += date_jma(e.date) + "," + date_jma(e.date_cible) + "," + std::to_string(e.jours_appris) + "," +
               base::texte_nombre(e.dernier) + ",";
        if (e.reussi()) {
            csv += base::texte_nombre(e.prevision) + "," + base::texte_nombre(e.reel) + "," +
                   base::texte_nombre(base::Arrondi_deux_decimales(e.prevision - e.reel)) + "," +
                   base::texte_nombre(base::Arrondi_deux_decimales(e.dernier - e.reel)) + "," +
                   (sens_juste(e) ? "1" : "0") + ",";
        } else {
            std::string echec = e.echec;
            std::replace(echec.begin(), echec.end(), '"', '\'');
            csv += "," + base::texte_nombre(e.reel) + ",,,,\"" + echec + "\"";
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace kestrane::forecast
