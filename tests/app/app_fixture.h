#pragma once

// Shared set-up of the desktop program's tests: a temporary application
// folder, the process settings put back, the end of the program recorded.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program_end.h"
#include "quotes/database.h"
#include "quotes/schema.h"
#include "setup/provisioning.h"
#include "base/process_settings.h"
#include "support/temp_folder.h"

namespace kestrane::testing {

// The one widget of that type and object name under a window: the windows
// keep their widgets private. None or two of them end the test with an
// exception that names it.
template <class W>
W* enfant(const QObject& parent, const QString& nom) {
    const QList<W*> trouves = parent.findChildren<W*>(nom);
    if (trouves.size() != 1) {
        throw std::logic_error(std::to_string(trouves.size()) + " widgets named " + nom.toStdString() + " under " +
                               parent.objectName().toStdString());
    }
    return trouves.front();
}
template <class W>
W* enfant(const QObject* parent, const QString& nom) {
    return enfant<W>(*parent, nom);
}
template <class W, class P>
W* enfant(const std::unique_ptr<P>& parent, const QString& nom) {
    return enfant<W>(*parent, nom);
}

struct MonnaieTest {
    std::string nom;
    double cours;
    std::string code;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dossier = temporaire_.path();
        base::reinitialise_reglages_processus();
        fins = 0;
        ancienne_fin_ = app::remplace_fin_programme([this] { ++fins; });
    }
    void TearDown() override {
        app::remplace_fin_programme(ancienne_fin_);
        base::reinitialise_reglages_processus();
    }

    // "\gestn\monnaie.cgd" with these rows, in this order.
    void ecrit_monnaies(const std::vector<MonnaieTest>& monnaies) {
        std::filesystem::create_directories(dossier / "gestn");
        const auto fichier = dossier / "gestn" / "monnaie.cgd";
        ASSERT_TRUE(quotes::cree_base(fichier, quotes::TypeBase::Monnaie).ok());
        auto base = quotes::BaseCgd::ouvre(fichier, quotes::ModeOuverture::LectureEcriture);
        ASSERT_TRUE(base.ok());
        for (const auto& m : monnaies) {
            const std::vector<quotes::Champ> champs{{"Nom", m.nom}, {"Cours", m.cours}, {"CodeMonnaie", m.code}};
            ASSERT_TRUE(base->ajoute("Monnaie", champs).ok());
        }
    }

    void ecrit_texte(const std::filesystem::path& relatif, const std::string& contenu) {
        std::filesystem::create_directories((dossier / relatif).parent_path());
        std::FILE* f = std::fopen((dossier / relatif).string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(contenu.data(), 1, contenu.size(), f);
        std::fclose(f);
    }

private:
    kestrane::testing::TempFolder temporaire_;

protected:
    std::filesystem::path dossier;
    int fins = 0;

private:
    std::function<void()> ancienne_fin_;
};

// The folder the build draws the program's pictures into.
inline std::filesystem::path dossier_distribution() {
    const char* d = std::getenv("KESTRANE_DIST_DIR");
    return d != nullptr ? std::filesystem::path(d) : std::filesystem::path();
}

// Lays the delivered files flat in `dossier`, as an installer does, then
// provisions it as a first start would.
inline void provisionne_depuis_livraison(const std::filesystem::path& dossier) {
    for (const auto& liste : {setup::fichiers_livres(), setup::fichiers_livres_supplementaires()}) {
        for (const auto& fichier : liste) {
            const auto source = dossier_distribution() / std::string(fichier.nom);
            if (std::filesystem::exists(source)) std::filesystem::copy_file(source, dossier / std::string(fichier.nom));
        }
    }
    setup::provisionne(dossier);
}

// Runs `action` on the next modal window as soon as it is shown.
inline void quand_modal(std::function<void(QWidget*)> action) {
    auto* minuteur = new QTimer;
    minuteur->setInterval(5);
    QObject::connect(minuteur, &QTimer::timeout, [minuteur, action] {
        QWidget* modal = QApplication::activePopupWidget();
        if (modal == nullptr) modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            minuteur->stop();
            minuteur->deleteLater();
            action(modal);
        }
    });
    minuteur->start();
}

inline void clique_bouton(QWidget* fenetre, const char* nom) {
    auto* bouton = fenetre->findChild<QPushButton*>(QString::fromLatin1(nom));
    ASSERT_NE(bouton, nullptr) << nom;
    bouton->click();
}

// Chooses an item of a combo box as a click would, raising `activated`.
inline void choisit(QComboBox* combo, const QString& texte) {
    const int index = combo->findText(texte);
    ASSERT_GE(index, 0) << texte.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// With KESTRANE_SCREENSHOT_DIR set, keeps a picture of the window for a look.
inline void garde_capture(QWidget& fenetre, const char* nom) {
    const char* d = std::getenv("KESTRANE_SCREENSHOT_DIR");
    if (d == nullptr) return;
    fenetre.grab().save(QString::fromLocal8Bit(d) + "/" + nom + ".png");
}

}  // namespace kestrane::testing
