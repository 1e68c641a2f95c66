/*
 * Prepares a per-user application folder. It creates a fixed tree of sub-folders, then moves or
 * copies each delivered file into its sub-folder, and reports created folders, placed and
 * reclaimed files, and per-path failures with an errno value. Before the first-start marker in
 * gestn/Kestrane.ini reads "1", loose files in the application folder replace copies already in
 * place, and an earlier provisioned program folder can fill empty places. After the marker is set,
 * delivered files only fill empty places. provisionne never writes the marker itself;
 * marque_provisionnement does, and premier_demarrage tells whether provisioning still has work to
 * do.
 */
#include "setup/provisioning.h"

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include "base/case_blind_path.h"
#include "base/file_read.h"
#include "quotes/app_paths.h"
#include "base/ascii_case.h"
#include "base/atomic_write.h"
#include "base/ini_profile.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

using base::chemin_sans_casse;
using base::parties_chemin;

// clang-format off
constexpr std::array<std::string_view, 32> kDossiers = {
    "arch",       "btns",         "ctns",         "gestn",      "Inters",       "mod",          "mod/1",
    "mod/1/btns", "mod/1/inters", "mod/2",        "mod/2/btns", "mod/2/inters", "mod/3",        "mod/3/btns",
    "mod/3/inters", "mod/4",      "mod/4/btns",   "mod/4/inters", "mod/5",      "mod/5/btns",   "mod/5/inters",
    "mod/6",      "mod/6/btns",   "mod/6/inters", "mod/conseils", "mod/flags",  "mod/logo",     "mod/aide",
    "recup",      "mail",         "ia",           "graph",
};
// clang-format on

// clang-format off
constexpr FichierLivre kFichiers[] = {
    // Reference databases of the family.
    {"cons1.cgd", "gestn"}, {"cons1b.cgd", "gestn"}, {"cotations.cgd", "gestn"}, {"dbacve.cgd", "gestn"},
    {"dbbas.cgd", "gestn"}, {"dbbasb.cgd", "gestn"}, {"dbclot.cgd", "gestn"}, {"dbclotb.cgd", "gestn"},
    {"dbconse.cgd", "gestn"}, {"dbconseb.cgd", "gestn"}, {"dbconseila.cgd", "gestn"},
    {"dbconseilab.cgd", "gestn"}, {"dbconseilv.cgd", "gestn"}, {"dbconseilvb.cgd", "gestn"},
    {"dbfraico.cgd", "gestn"}, {"dbhaut.cgd", "gestn"}, {"dbhautb.cgd", "gestn"}, {"dblistac.cgd", "gestn"},
    {"dblistse.cgd", "gestn"}, {"dbnomcon.cgd", "gestn"}, {"dbportac.cgd", "gestn"},
    {"listealerte.cgd", "gestn"}, {"listealertev.cgd", "gestn"}, {"monnaie.cgd", "gestn"},
    {"portefeuil.cgd", "gestn"}, {"selection.cgd", "gestn"}, {"typeM.cgd", "gestn"}, {"typeS.cgd", "gestn"},
    {"dbactu.cgd", "gestn"}, {"dbactulist.cgd", "gestn"}, {"TypeT.cgd", "gestn"}, {"param.cgd", "gestn"},
    {"dbaide.cgd", "gestn"}, {"typeC.cgd", "gestn"}, {"dbActionnaires.cgd", "gestn"},
    {"dbcomptabilite.cgd", "gestn"}, {"dbcoupons.cgd", "gestn"}, {"dbInfoAction.cgd", "gestn"},
    {"dbInfoDirige.cgd", "gestn"}, {"db1998.cgd", "gestn"}, {"db1999.cgd", "gestn"}, {"db2000.cgd", "gestn"},
    {"db2001.cgd", "gestn"}, {"db2002.cgd", "gestn"}, {"dbCode.cgd", "gestn"}, {"dbmethode.cgd", "gestn"},
    {"dblistetablo.cgd", "gestn"},
    // Window backgrounds.
    {"acceuil.cd", "inters"}, {"ecr.cd", "inters"}, {"fm0.cd", "inters"}, {"fm1.cd", "inters"},
    {"fm2.cd", "inters"}, {"interfacea.cd", "inters"}, {"interfaceb.cd", "inters"}, {"onglet.cd", "inters"},
    {"pan1.cd", "inters"}, {"pan2.cd", "inters"}, {"pan3.cd", "inters"},
    // Image buttons and the message-window background.
    {"b_ef1.bc", "btns"}, {"b_en1.bc", "btns"}, {"b_nf1.bc", "btns"}, {"b_nn1.bc", "btns"},
    {"b_qf1.bc", "btns"}, {"b_qn1.bc", "btns"}, {"b_sf1.bc", "btns"}, {"b_sn1.bc", "btns"},
    {"msg.bc", "btns"},
    {"bas.bmp", "mod"}, {"haut.bmp", "mod"}, {"main.cur", "mod"},
    {"c1.bc", "mod/conseils"}, {"c2.bc", "mod/conseils"}, {"c3.bc", "mod/conseils"}, {"c4.bc", "mod/conseils"},
    {"c5.bc", "mod/conseils"},
    {"Flggerm.ico", "mod/flags"}, {"Flguk.ico", "mod/flags"}, {"Flgbelg.ico", "mod/flags"},
    {"Flgcan.ico", "mod/flags"}, {"Flgden.ico", "mod/flags"}, {"Flgspain.ico", "mod/flags"},
    {"Flgfin.ico", "mod/flags"}, {"Flgfran.ico", "mod/flags"}, {"Flgitaly.ico", "mod/flags"},
    {"Flgnorw.ico", "mod/flags"}, {"Flgport.ico", "mod/flags"}, {"Flgswed.ico", "mod/flags"},
    {"Flgswitz.ico", "mod/flags"}, {"Flgusa.ico", "mod/flags"}, {"Flgjapan.ico", "mod/flags"},
    // The sample stocks, their logos and the quote template.
    {"12007.cgd", "ctns"}, {"12040.cgd", "ctns"}, {"12592.cgd", "ctns"}, {"13000.cgd", "ctns"},
    {"350000.cgd", "ctns"},
    {"12007.gif", "mod/logo"}, {"12040.gif", "mod/logo"}, {"12592.gif", "mod/logo"}, {"13000.gif", "mod/logo"},
    {"350000.gif", "mod/logo"},
    {"coursa.cgd", "ctns"},
    // Chart backgrounds.
    {"ecr1_c.bmp", "graph"}, {"ecr1_d.bmp", "graph"}, {"ecr1_dh.bmp", "graph"}, {"ecr1_g.bmp", "graph"},
    {"ecr1_h.bmp", "graph"}, {"ecr2_c.bmp", "graph"}, {"ecr2_cb.bmp", "graph"}, {"ecr2_db.bmp", "graph"},
    {"ecr2_dc.bmp", "graph"}, {"ecr2_dh.bmp", "graph"}, {"ecr2_g.bmp", "graph"}, {"ecr2_gb.bmp", "graph"},
    {"ecr2_h.bmp", "graph"}, {"ecr3_b.bmp", "graph"}, {"ecr3_bg.bmp", "graph"}, {"ecr3_c.bmp", "graph"},
    {"ecr3_g.bmp", "graph"}, {"ecr3_h.bmp", "graph"}, {"ecr4_c.bmp", "graph"}, {"ecr4_cb.bmp", "graph"},
    {"ecr4_db.bmp", "graph"}, {"ecr4_dc.bmp", "graph"}, {"ecr4_dh.bmp", "graph"}, {"ecr4_g.bmp", "graph"},
    {"ecr4_gb.bmp", "graph"}, {"ecr4_h.bmp", "graph"},
    {"TypeTFiltre.cgd", "gestn"}, {"TypeTMedia.cgd", "gestn"}, {"DBLISTFI.CGD", "gestn"},
    {"dblistfl.cgd", "gestn"},
    {"b-bleu.gif", "mod"}, {"b-rouge.gif", "mod"}, {"b-vert.gif", "mod"},
    {"Config.ini", "arch"}, {"test.bmp", "arch"},
};
// clang-format on

constexpr FichierLivre kFichiersSupplementaires[] = {
    {"coursB.cgd", "ctns"},
    // The learning files of the network demonstrations.
    {"xor.dat", "ia"},
    {"sin.dat", "ia"},
    {"sin2.dat", "ia"},
    {"sin3.dat", "ia"},
    {"ocr.dat", "ia"},
    {"soleil.dat", "ia"},
    {"CAC40.dat", "ia"},
    {"miniloto.dat", "ia"},
    {"miniloto2.dat", "ia"},
    {"lotornd.dat", "ia"},
    {"loto.dat", "ia"},
    {"lotoch.dat", "ia"},
};

// The marker is the key Provisionnement in section Demarrage of gestn/Kestrane.ini; only the value
// "1" counts as set.
constexpr std::string_view kFichierMarque = "Kestrane.ini";
constexpr std::string_view kSectionMarque = "Demarrage";
constexpr std::string_view kCleMarque = "Provisionnement";

}  // namespace

// These spans view static arrays, so they stay valid for the whole program.
std::span<const std::string_view> dossiers_arborescence() { return kDossiers; }

std::span<const FichierLivre> fichiers_livres() { return kFichiers; }

std::span<const FichierLivre> fichiers_livres_supplementaires() { return kFichiersSupplementaires; }

bool Ranger_fichier(const fs::path& dossier_application, std::string_view nom_fichier, std::string_view sous_dossier) {
    // The file is looked for loose at the top of the application folder. It fails when that file
    // is not a regular file or when the sub-folder is not a directory.
    const fs::path source = chemin_sans_casse(dossier_application, {nom_fichier});
    if (!base::fichier_ordinaire(source)) return false;
    const fs::path dossier = chemin_sans_casse(dossier_application, parties_chemin(sous_dossier));
    std::error_code ec;
    if (!fs::is_directory(dossier, ec)) return false;

    fs::path cible = chemin_sans_casse(dossier, {nom_fichier});
    // A target that exists, even as a symlink, and is not accepted by fichier_ordinaire is never
    // overwritten.
    if (fs::exists(fs::symlink_status(cible, ec)) && !base::fichier_ordinaire(cible)) return false;

    if (!base::remplace_par_copie(source, cible)) return false;
    // The source is removed only after a successful copy. A failed removal still returns true, so
    // the file can remain in both places.
    fs::remove(source, ec);
    return true;
}

namespace {

// Where a delivered file goes; its folder must exist.
fs::path destination(const fs::path& dossier_application, const FichierLivre& fichier) {
    // Resolves the sub-folder first, then the file name inside it.
    return chemin_sans_casse(chemin_sans_casse(dossier_application, parties_chemin(fichier.destination)),
                             {fichier.nom});
}

bool occupee(const fs::path& cible) {
    std::error_code ec;
    // Any entry counts as occupied, including a dangling symlink, since symlink_status does not
    // follow links; a status error counts as free.
    return fs::exists(fs::symlink_status(cible, ec));
}

bool provisionnement_marque(const fs::path& dossier_application) {
    const fs::path marque = chemin_sans_casse(dossier_application, {"gestn", kFichierMarque});
    // A missing file or key reads as the empty default, which is not "1".
    return base::read_profile_string(marque, kSectionMarque, kCleMarque, "") == "1";
}

// A copy that fails is noted with its cause.
bool copie(const fs::path& source, const fs::path& cible, std::vector<EchecProvisionnement>& echecs) {
    // errno is cleared first, so a failure that leaves it unset is reported as EIO.
    errno = 0;
    if (base::remplace_par_copie(source, cible)) return true;
    echecs.push_back({cible, errno == 0 ? EIO : errno});
    return false;
}

bool meme_dossier(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Returns false when either path is missing or cannot be compared.
    return fs::equivalent(a, b, ec) && !ec;
}

// Copies the files of the tree's folders of an earlier data folder where the
// application folder has none; the first-start marker is the new folder's own.
int reprend_donnees(const fs::path& ancien, const fs::path& dossier_application,
                    std::vector<EchecProvisionnement>& echecs) {
    int repris = 0;
    for (const auto relatif : kDossiers) {
        std::error_code ec;
        const fs::path source = chemin_sans_casse(ancien, parties_chemin(relatif));
        // Only real source directories are read; a symlinked folder is skipped, and so is a target
        // folder that is missing.
        if (!fs::is_directory(fs::symlink_status(source, ec))) continue;
        const fs::path cible = chemin_sans_casse(dossier_application, parties_chemin(relatif));
        if (!fs::is_directory(cible, ec)) continue;
        for (const auto& entree : fs::directory_iterator(source, ec)) {
            const std::string nom = entree.path().filename().string();
            if (!base::fichier_ordinaire(entree.path())) continue;
            // The marker file in gestn is never copied, whatever its letter case, so the new
            // folder keeps its own first-start state.
            if (base::egal_sans_casse(relatif, "gestn") && base::egal_sans_casse(nom, kFichierMarque)) continue;
            const fs::path fichier = chemin_sans_casse(cible, {nom});
            // Reclaimed files never overwrite anything already in place.
            if (occupee(fichier)) continue;
            if (copie(entree.path(), fichier, echecs)) ++repris;
        }
    }
    return repris;
}

}  // namespace

BilanProvisionnement provisionne(const fs::path& dossier_application, const fs::path& dossier_programme) {
    BilanProvisionnement bilan;
    std::error_code ec;
    // A per-user data folder does not exist before the first start.
    fs::create_directories(dossier_application, ec);
    for (const auto relatif : kDossiers) {
        const fs::path dossier = chemin_sans_casse(dossier_application, parties_chemin(relatif));
        if (fs::exists(fs::symlink_status(dossier, ec))) {
            // A file in the folder's place keeps the folder's files out.
            if (std::error_code verif; !fs::is_directory(dossier, verif)) bilan.echecs.push_back({dossier, ENOTDIR});
            continue;
        }
        if (fs::create_directory(dossier, ec) && !ec) {
            ++bilan.dossiers_crees;
        } else if (std::error_code verif; !fs::is_directory(dossier, verif)) {
            bilan.echecs.push_back({dossier, ec ? ec.value() : EIO});
        }
    }
    // Before the first start has completed, nothing here is the user's yet:
    // files an installer left in the folder replace older copies. After it,
    // a delivered file only fills a place that is empty.
    const bool premier = !provisionnement_marque(dossier_application);
    // Copying from the program folder needs a program folder that differs from the application
    // folder; meme_dossier is false when either folder is missing.
    const bool depuis_programme = !dossier_programme.empty() && !meme_dossier(dossier_programme, dossier_application);
    // Earlier data is reclaimed only on a first start, and only from a program folder whose own
    // marker is set.
    if (premier && depuis_programme && provisionnement_marque(dossier_programme)) {
        bilan.fichiers_repris = reprend_donnees(dossier_programme, dossier_application, bilan.echecs);
    }
    for (const auto liste : {fichiers_livres(), fichiers_livres_supplementaires()}) {
        for (const auto& fichier : liste) {
            const fs::path cible = destination(dossier_application, fichier);
            // A loose file is moved on a first start even over an existing copy; later, it is
            // moved only into an empty place. For example, after the marker is set, a loose
            // param.cgd with gestn/param.cgd present is not moved and stays where it is.
            if (base::fichier_ordinaire(chemin_sans_casse(dossier_application, {fichier.nom})) &&
                (premier || !occupee(cible))) {
                errno = 0;
                if (Ranger_fichier(dossier_application, fichier.nom, fichier.destination)) {
                    ++bilan.fichiers_ranges;
                } else if (fs::is_directory(cible.parent_path(), ec)) {
                    bilan.echecs.push_back({cible, errno == 0 ? EIO : errno});
                }
                continue;
            }
            // Copies from the program folder only fill empty places, and only into folders that
            // exist.
            if (!depuis_programme || occupee(cible)) continue;
            const fs::path source = chemin_sans_casse(dossier_programme, {fichier.nom});
            if (!base::fichier_ordinaire(source)) continue;
            std::error_code absent;
            if (!fs::is_directory(cible.parent_path(), absent)) continue;
            if (copie(source, cible, bilan.echecs)) ++bilan.fichiers_ranges;
        }
    }
    return bilan;
}

bool premier_demarrage(const fs::path& dossier_application) {
    // A missing marker always means a first start.
    if (!provisionnement_marque(dossier_application)) return true;
    // Files an installer left since then wait for a place that is still empty.
    for (const auto liste : {fichiers_livres(), fichiers_livres_supplementaires()}) {
        for (const auto& fichier : liste) {
            // Only a loose delivered file whose place is still free counts. One whose target is
            // occupied is left alone and does not trigger provisioning.
            if (base::fichier_ordinaire(chemin_sans_casse(dossier_application, {fichier.nom})) &&
                !occupee(destination(dossier_application, fichier))) {
                return true;
            }
        }
    }
    return false;
}

bool marque_provisionnement(const fs::path& dossier_application) {
    const fs::path marque = chemin_sans_casse(dossier_application, {"gestn", kFichierMarque});
    // Returns whatever the profile write reports.
    return base::write_profile_string(marque, kSectionMarque, kCleMarque, "1");
}

}  // namespace kestrane::setup
