// The settings search's files: the meta learning file and its base copy,
// the journal, the summary, and their checks.
//
// Every change rewrites the whole file through a temporary file renamed over
// it (an append too), so a stop, a kill or a full disk leaves each file as it
// was before the change or as it is after it, never cut in the middle.

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/error_box.h"
#include "engine/ini_keys.h"
#include "engine/meta_perceptron.h"
#include "engine/number_scanner.h"
#include "engine/system_error_text.h"
#include "base/atomic_write.h"
#include "base/file_read.h"
#include "base/ini_profile.h"
#include "ui/message_service.h"
#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::engine {
namespace {

// The summary's section, where FichiersEndommages looks up its counts.
const std::string kSection = "Configuration";
// Every written line ends in CR LF; FichiersEndommages splits on LF and skips the CR as a blank,
// so these lines read back as written.
const char* const kFinLigne = "\r\n";

// The whole file, or nothing when it cannot be read (absent: empty text).
std::optional<std::string> lit_tout(const std::filesystem::path& chemin) {
    // An absent file reads as empty text, so appending to it creates it; an unreadable or too
    // large one gives nothing, so no caller replaces a file it could not read with only its new
    // lines.
    std::string texte;
    switch (base::lit_fichier_entier(chemin, texte)) {
        case base::LectureEntiere::Lu: return texte;
        case base::LectureEntiere::Absent: return std::string();
        case base::LectureEntiere::Illisible: return std::nullopt;
        case base::LectureEntiere::TropGrand: return std::nullopt;
    }
    // Reached only for a value outside the four cases, treated as unreadable.
    return std::nullopt;
}

// Appends by rewriting: the old content and the new lines replace the file at once.
bool ajoute_lignes(const std::filesystem::path& chemin, const std::string& lignes, std::string& erreur) {
    const std::optional<std::string> ancien = lit_tout(chemin);
    // Cleared so that an errno left by an earlier call is not reported; when the failing step
    // leaves it at 0, EIO is reported.
    errno = 0;
    if (!ancien || !base::remplace_fichier(chemin, *ancien + lignes)) {
        erreur = description_erreur_fichier(errno == 0 ? EIO : errno, chemin.string());
        return false;
    }
    return true;
}

// A number token of a learning line: an optional "-", digits, a point and
// digits; with bExposant (a summary value) an exponent too.
bool est_nombre(std::string_view t, bool bExposant = false) {
    double v = 0;
    // Fixed form takes "12.5" and "-3" but not "1e3"; general form, for summary values, also takes
    // "2.5e3".
    const auto format = bExposant ? std::chars_format::general : std::chars_format::fixed;
    const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v, format);
    // The whole token must be used: "12.5x" stops before the x and is rejected.
    if (ec == std::errc() && fin == t.data() + t.size()) return true;
    // ".75" and "-.5", as the program writes values below 1.
    if (t.starts_with('.') || t.starts_with("-.")) {
        // ".75" is tried as "0.75" and "-.5" as "-0.5".
        const std::string complet = t.starts_with('.') ? "0" + std::string(t) : "-0" + std::string(t.substr(1));
        const auto [f2, e2] = std::from_chars(complet.data(), complet.data() + complet.size(), v, format);
        return e2 == std::errc() && f2 == complet.data() + complet.size();
    }
    return false;
}

// A value the learning-file reader takes as one number that fits a float
// (it cuts longer runs in two).
bool est_valeur_lisible(std::string_view t) {
    // Length is checked first, so a run the reader would split never counts as one value.
    if (t.size() > LecteurNombres::kLongueurMax) return false;
    float v = 0;
    // Any other result of ValeurTexte rejects the token.
    return LecteurNombres::ValeurTexte(t, v) == LecteurNombres::Resultat::Nombre;
}

}  // namespace

void ClsMetaPerceptron::EcrireListePrmVariables() {
    // A comment block, each line starting with an apostrophe, naming the variable settings in the
    // order of the meta network's inputs.
    std::string bloc = std::string(kFinLigne) + "' Entrées du méta-RN :" + kFinLigne;
    for (const std::int16_t k : arIndicesVariables_) bloc += "' " + sDecrirePrm(k) + kFinLigne;
    bloc += kFinLigne;
    std::string erreur;
    // A failed append counts as a write failure; the error is shown through the meta network's
    // message service when there is a meta network.
    if (!ajoute_lignes(Fichier(".dat"), bloc, erreur)) {
        ++lNbEchecsEcriture_;
        AfficherErreur(rnMeta_ != nullptr ? rnMeta_->ServiceMessages() : nullptr, TErreur{EIO, erreur}, "",
                       "EcrireListePrmVariables");
    }
}

void ClsMetaPerceptron::EcrireFichierResultatRN(const TMoyennes& r, const std::filesystem::path& fichier,
                                                bool bEntete) {
    std::string texte;
    if (bEntete) {
        texte += "ScoreMax            : " + std::to_string(lScoreMax_) + kFinLigne;
        texte += "ScoreMax de l'Appr. : " + std::to_string(lScoreMaxAppr_) + kFinLigne;
        texte += "ScoreMax Simulation : " + std::to_string(lScoreMaxSimul_) + kFinLigne;
        texte += "NbConfig générées   : " + std::to_string(lNbConfigGenerees_) + kFinLigne;
        // The usefulness compares the meta network's success rate with the random one: 30/100
        // against 20/100 gives 0.3/0.2 − 1 = 50.00%. All four counts must be positive, so neither
        // division is by zero.
        if (lNbSuccesMeta_ > 0 && lNbEssaisMeta_ > 0 && lNbSuccesRnd_ > 0 && lNbEssaisRnd_ > 0) {
            const double utilite = (static_cast<double>(lNbSuccesMeta_) / lNbEssaisMeta_) /
                                       (static_cast<double>(lNbSuccesRnd_) / lNbEssaisRnd_) -
                                   1.0;
            texte += "Utilité Méta-RN     : " + base::Format_avec_separateurs(utilite, "0.00%", '.', "") + kFinLigne;
        }
        if (!r.sTauxReussite.empty()) texte += r.sTauxReussite + kFinLigne;
    }
    // The configuration line is written with or without the header.
    texte += r.sLigneConfig + kFinLigne;
    std::string erreur;
    if (!ajoute_lignes(fichier, texte, erreur)) {
        ++lNbEchecsEcriture_;
        if (rnMeta_ != nullptr && rnMeta_->ServiceMessages() != nullptr) {
            rnMeta_->ServiceMessages()->affiche_boite_message(erreur, "Fonction : EcrireFichierResultatRN",
                                                              ui::IconeBoite::Erreur);
        }
        return;
    }
    // Only a line actually added to the meta learning file raises its line count; a failed write
    // returned above.
    if (fichier == Fichier(".dat")) ++lNbLignesMeta_;
}

bool ClsMetaPerceptron::IndexerEntree(int nb_lignes, int nb_entrees, const std::vector<TLigneApprentissage>& lignes) {
    std::vector<std::string> ordre;
    std::map<std::string, ClsConfig> configs;
    bool doublons = false;
    // Never reads past the lines held, whatever nb_lignes says.
    const int n = std::min<int>(nb_lignes, static_cast<int>(lignes.size()));
    for (int i = 0; i < n; ++i) {
        const TLigneApprentissage& ligne = lignes[static_cast<std::size_t>(i)];
        std::string cle;
        for (int j = 0; j < nb_entrees && j < static_cast<int>(arIndicesVariables_.size()); ++j) {
            const float v =
                j < static_cast<int>(ligne.arEntree.size()) ? ligne.arEntree[static_cast<std::size_t>(j)] : 0.0F;
            // The key is the settings' formatted values, so two lines whose values format alike
            // are the same configuration.
            cle += " " + sFormaterValeurPrm(v, arIndicesVariables_[static_cast<std::size_t>(j)]);
        }
        // The targets in the file's number form: the line's label uses the
        // screen's decimal separator, which the reader would split in two.
        std::string cibles;
        for (int k = 0; k < iNbNeuronesSortie_ && k < static_cast<int>(ligne.arCible.size()); ++k) {
            cibles += base::texte_nombre(ligne.arCible[static_cast<std::size_t>(k)]) + " ";
        }
        // The first target is the score; a line without targets scores 0.
        const float score = ligne.arCible.empty() ? 0.0F : ligne.arCible.front();
        // try_emplace leaves an existing entry as it is; ordre keeps first-seen order, since the
        // map sorts by key.
        auto [it, nouvelle] = configs.try_emplace(cle, ClsConfig{cle + " " + cibles, score});
        if (nouvelle) {
            ordre.push_back(cle);
        } else {
            doublons = true;
            // Only a strictly higher score replaces the kept line: of scores 4500, 5200 and 5200
            // for one key, the first 5200 line is kept, at the position of the 4500 line.
            if (it->second.rScore < score) it->second = ClsConfig{cle + " " + cibles, score};
        }
    }
    // Without duplicates the file is left untouched and false is returned.
    if (!doublons) return false;

    // A missing or unreadable base gives an empty start.
    const std::optional<std::string> base = lit_tout(Fichier("0.dat"));
    std::string texte = base.value_or("");
    texte += std::string(kFinLigne) + "' Entrées du méta-RN :" + kFinLigne;
    for (const std::int16_t k : arIndicesVariables_) texte += "' " + sDecrirePrm(k) + kFinLigne;
    texte += kFinLigne;
    for (const std::string& cle : ordre) texte += configs[cle].sConfig + kFinLigne;
    // A failed rewrite is counted, but true is still returned since duplicates were found.
    if (!base::remplace_fichier(Fichier(".dat"), texte)) ++lNbEchecsEcriture_;
    return true;
}

void ClsMetaPerceptron::CopierBornesMeta() {
    const TEtatPerceptron etat = rnMeta_->EtatPerceptron();
    lNbLignesMeta_ = etat.iNbLignesAppr;
    EcrireIni("NbLigneAppr", static_cast<double>(lNbLignesMeta_));
    // The k-th input's bounds go to the setting the k-th variable index names.
    for (std::size_t k = 0; k < arIndicesVariables_.size() && k < etat.arBornesEntree.size(); ++k) {
        TPrmMeta& p = arPrm_[static_cast<std::size_t>(arIndicesVariables_[k])];
        p.rMinAppr = etat.arBornesEntree[k].rMin;
        p.rMaxAppr = etat.arBornesEntree[k].rMax;
    }
    for (std::size_t k = 0; k < arBornesSortie_.size() && k < etat.arBornesSortie.size(); ++k) {
        arBornesSortie_[k] = etat.arBornesSortie[k];
    }
    // The score output's maximum, rounded; a value that is not positive or does not fit an int32
    // leaves lScoreMax_ at 0.
    const double max_score = std::nearbyint(static_cast<double>(arBornesSortie_[0].rMax));
    lScoreMax_ = max_score > 0 && max_score < 2147483647.0 ? static_cast<std::int32_t>(max_score) : 0;
}

void ClsMetaPerceptron::EvaluerApprentissageMeta() {
    // Reset so the maxima come from this evaluation only; scores and iterations of 0 or less leave
    // them at 0.
    lScoreMaxAppr_ = 0;
    lNbIterationsMaxAppr_ = 0;
    ClsPerceptronMC& meta = *rnMeta_;
    const int nb = meta.EtatPerceptron().iNbLignesAppr;
    // At least four outputs are allocated, since indices 0 and 2 are read below.
    std::vector<float> sortie(static_cast<std::size_t>(std::max<int>(meta.iNbNeuronesCouche(meta.iNbCouches()), 4)) +
                              1);
    std::int16_t succes = 0;
    for (int i = 0; i < nb && i < static_cast<int>(arLignes_.size()); ++i) {
        const TLigneApprentissage& ligne = arLignes_[static_cast<std::size_t>(i)];
        meta.rSimuler(ligne.arEntree, sortie, ligne.arCible, ligne.sLigneCible, static_cast<std::int16_t>(i), succes,
                      false, false, false, false, false);
        // Output 0 is the score and output 2 the iterations, both back in their own units.
        const double score = std::nearbyint(meta.rDeNormaliserSortie(sortie[0], 0));
        const double iterations = std::nearbyint(meta.rDeNormaliserSortie(sortie[2], 2));
        // Values that would not fit an int32 are skipped.
        if (score > lScoreMaxAppr_ && score < 2147483647.0) lScoreMaxAppr_ = static_cast<std::int32_t>(score);
        if (iterations > lNbIterationsMaxAppr_ && iterations < 2147483647.0) {
            lNbIterationsMaxAppr_ = static_cast<std::int32_t>(iterations);
        }
    }
    EcrireIni("ScoreMaxAppr", static_cast<double>(lScoreMaxAppr_));
    EcrireIni("lNbIterationsMaxAppr", static_cast<double>(lNbIterationsMaxAppr_));
}

bool ClsMetaPerceptron::bLireApprentissage() {
    ClsPerceptronMC& meta = *rnMeta_;
    if (!meta.bLireApprentissage(true)) return false;
    arLignes_ = meta.LignesApprentissage();
    // Duplicates are merged first; IndexerEntree may rewrite the learning file.
    IndexerEntree(meta.EtatPerceptron().iNbLignesLues, iNbNeuronesEntree_, arLignes_);
    // The second read picks up the file as IndexerEntree left it, so the bounds and the evaluation
    // work on the merged lines.
    if (!meta.bLireApprentissage(false)) return false;
    arLignes_ = meta.LignesApprentissage();
    CopierBornesMeta();
    EvaluerApprentissageMeta();
    return true;
}

void ClsMetaPerceptron::ReinitialiserRecherche() {
    const std::optional<std::string> base = lit_tout(Fichier("0.dat"));
    // The learning file returns to the base comments, or to empty text when the base cannot be
    // read.
    if (!base::remplace_fichier(Fichier(".dat"), base.value_or(""))) ++lNbEchecsEcriture_;
    std::error_code ec;
    // Errors go to ec, so a file already absent stops nothing.
    for (const char* suffixe : {".ini", ".log", ".pds"}) std::filesystem::remove(Fichier(suffixe), ec);
    lNbLignesMeta_ = 0;
    lScoreMax_ = 0;
    lScoreMaxAppr_ = 0;
    EcrireIni("ScoreMax", 0.0);
    EcrireIni("MeilleureConfig", "---");
    EcrireIni("NbLigneAppr", 0.0);
    EcrireIni("ScoreMaxAppr", 0.0);
    // Appended after the rewrite above, so the list follows the base comments.
    EcrireListePrmVariables();
}

// The learning file must hold only comments and lines of as many numbers as
// the meta network has inputs and outputs, each one its reader can take; the summary must be text whose
// numbers read as whole non-negative counts.
std::vector<TDommageMeta> ClsMetaPerceptron::FichiersEndommages() const {
    std::vector<TDommageMeta> dommages;
    const std::filesystem::path dat = Fichier(".dat");
    const std::optional<std::string> texte = lit_tout(dat);
    if (!texte) {
        dommages.push_back({dat, "illisible"});
    } else if (texte->find('\0') != std::string::npos) {
        dommages.push_back({dat, "octets nuls"});
    } else {
        std::istringstream lignes(*texte);
        std::string ligne;
        int numero = 0;
        // A line of numbers needs one token per input and per output: with 10 inputs and 4
        // outputs, 14 tokens.
        const std::size_t attendus = static_cast<std::size_t>(iNbNeuronesEntree_ + iNbNeuronesSortie_);
        while (std::getline(lignes, ligne)) {
            ++numero;
            // Everything from the first apostrophe is comment; a comment line or a blank line
            // yields no tokens and passes.
            const std::string donnees = ligne.substr(0, ligne.find('\''));
            std::vector<std::string_view> jetons;
            std::size_t i = 0;
            bool valide = true;
            while (i < donnees.size()) {
                const char c = donnees[i];
                if (c == ' ' || c == '\t' || c == '\r') {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < donnees.size() && donnees[j] != ' ' && donnees[j] != '\t' && donnees[j] != '\r') ++j;
                const std::string_view jeton(donnees.data() + i, j - i);
                // A token must be written as a number and also be one the reader takes whole.
                if (!est_nombre(jeton) || !est_valeur_lisible(jeton)) valide = false;
                jetons.push_back(jeton);
                i = j;
            }
            // The first bad line is reported by its number and the check stops there.
            if (!valide || (!jetons.empty() && jetons.size() != attendus)) {
                dommages.push_back({dat, "ligne " + std::to_string(numero)});
                break;
            }
        }
    }

    const std::filesystem::path ini = Fichier(".ini");
    const std::optional<std::string> resume = lit_tout(ini);
    if (!resume) {
        dommages.push_back({ini, "illisible"});
    } else if (resume->find('\0') != std::string::npos) {
        dommages.push_back({ini, "octets nuls"});
    } else if (!resume->empty()) {
        for (const char* cle : {"ScoreMax", "NbLigneAppr", "ScoreMaxAppr", "lNbIterationsMaxAppr"}) {
            const std::optional<std::string> valeur = base::find_profile_string(ini, kSection, cle);
            // A key not present is not a fault.
            if (!valeur) continue;
            std::string v = *valeur;
            while (!v.empty() && v.front() == ' ') v.erase(v.begin());
            while (!v.empty() && v.back() == ' ') v.pop_back();
            const double nombre = base::valeur_nombre(v);
            // A value must be a number, an exponent allowed, from 0 to 2147483647; "-5" or "12abc"
            // is reported with its text as found.
            if (!est_nombre(v, true) || nombre < 0 || nombre > 2147483647.0) {
                dommages.push_back({ini, std::string(cle) + " = " + *valeur});
                // At most one fault is reported for the summary.
                break;
            }
        }
    }
    return dommages;
}

}  // namespace kestrane::engine
