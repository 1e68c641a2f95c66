/*
 * Tests the byte scrambler used on stock files. crypte_octets writes a fixed-size header with a
 * marker and the sum of the key's character codes, then shifts each byte by the key character at
 * its position. crypte_fichier and decrypte_fichier apply this to files and report a
 * ResultatCryptage. Unscrambling checks the stored sum against the key before writing anything.
 * Further tests check the shape of the data key and the window's two maintenance buttons, which
 * scramble and unscramble the named stock's weights file.
 */
#include "forecast/scrambler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "forecast/text_lines.h"
#include "forecast/data_key.h"
#include "forecast/maintenance_buttons.h"
#include "support/recording.h"
#include "support/temp_folder.h"

namespace kestrane::forecast {
namespace {

// Every byte value from 0 to 255, repeated, so a round trip covers all values, including zero and
// the line-break bytes.
std::string tous_les_octets(int tours) {
    std::string texte;
    for (int t = 0; t < tours; ++t) {
        for (int b = 0; b < 256; ++b) texte.push_back(static_cast<char>(b));
    }
    return texte;
}

void ecrit(const std::filesystem::path& p, const std::string& contenu) {
    // Written in binary mode, so no line-ending translation touches the bytes.
    std::ofstream(p, std::ios::binary) << contenu;
}

std::string lit(const std::filesystem::path& p) {
    std::string contenu;
    EXPECT_TRUE(lit_fichier(p, contenu));
    return contenu;
}

TEST(Scrambler, DataKeyIsThreeCapitalsThenThreeDigits) {
    ASSERT_EQ(kCleDonnees.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(kCleDonnees[i] >= 'A' && kCleDonnees[i] <= 'Z');
    for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(kCleDonnees[i] >= '0' && kCleDonnees[i] <= '9');
}

TEST(Scrambler, HeaderCarriesMarkerAndPaddedKeySum) {
    // Empty input gives only the header: the marker, then the key sum padded with spaces to
    // kTailleEntete.
    const std::string sortie = crypte_octets("", "ABC123");
    // 65 + 66 + 67 + 49 + 50 + 51 = 348
    EXPECT_EQ(sortie, std::string("69VLMFILE348       "));
    EXPECT_EQ(sortie.size(), kTailleEntete);
}

TEST(Scrambler, EachByteUsesTheKeyCharacterOfItsPosition) {
    const std::string cle = "ABC123";
    const std::string clair(13, '\x10');
    const std::string sortie = crypte_octets(clair, cle);
    for (std::size_t j = 0; j < clair.size(); ++j) {
        // Each output byte is (b + 255 − key[j mod 6]) mod 256; for 0x10 under 'A' (65) that is 16
        // + 255 − 65 = 206. The 13 bytes wrap past the 6-character key twice.
        const unsigned attendu = (0x10u + 255u - static_cast<unsigned char>(cle[j % 6])) % 256u;
        EXPECT_EQ(static_cast<unsigned char>(sortie[kTailleEntete + j]), attendu) << "byte " << j;
    }
    // A key character of code 255 leaves its bytes unchanged.
    const std::string avec_ff = crypte_octets("xyz", std::string("\xff", 1));
    EXPECT_EQ(avec_ff.substr(kTailleEntete), "xyz");
}

TEST(Scrambler, FileRoundTripRestoresEveryByteValue) {
    testing::TempFolder dossier;
    const auto clair = dossier.path() / "13000.nr1";
    const auto crypte = dossier.path() / "13000.nro";
    const auto restaure = dossier.path() / "13000.dec";
    // The target is first filled with longer text, to prove decryption replaces it entirely; the
    // scrambled size is always the header plus the content.
    for (const std::string& contenu : {std::string(), tous_les_octets(3) + "abc"}) {
        ecrit(clair, contenu);
        ASSERT_EQ(crypte_fichier(clair, crypte, kCleDonnees), ResultatCryptage::Ok);
        EXPECT_EQ(std::filesystem::file_size(crypte), kTailleEntete + contenu.size());
        ecrit(restaure, "older and longer content that must not survive");
        ASSERT_EQ(decrypte_fichier(crypte, restaure, kCleDonnees), ResultatCryptage::Ok);
        EXPECT_EQ(lit(restaure), contenu);
    }
}

TEST(Scrambler, WrongKeyIsRefusedAndWritesNothing) {
    testing::TempFolder dossier;
    const auto clair = dossier.path() / "a.app";
    const auto crypte = dossier.path() / "a.cry";
    const auto restaure = dossier.path() / "a.dec";
    ecrit(clair, tous_les_octets(1));
    ASSERT_EQ(crypte_fichier(clair, crypte, "ABC123"), ResultatCryptage::Ok);

    // Changing one character changes the sum, so the file is refused and no target is created.
    // Swapping B and C keeps the sum at 348, so the check passes but the bytes come out different.
    EXPECT_EQ(decrypte_fichier(crypte, restaure, "ABD123"), ResultatCryptage::FormatNonReconnu);
    EXPECT_FALSE(std::filesystem::exists(restaure));

    // Another key with the same character sum passes the check (only the sum is
    // stored) and yields other bytes.
    ASSERT_EQ(decrypte_fichier(crypte, restaure, "ACB123"), ResultatCryptage::Ok);
    EXPECT_NE(lit(restaure), tous_les_octets(1));
}

TEST(Scrambler, NotAScrambledFileOrNoSourceIsAnError) {
    testing::TempFolder dossier;
    const auto court = dossier.path() / "short";
    const auto texte = dossier.path() / "text";
    const auto cible = dossier.path() / "out";
    ecrit(court, "69VLMFILE");
    ecrit(texte, "12.5\r\n13\r\n14.25\r\n15\r\n16\r\n");
    // A marker alone is too short, and plain text has no header; both are unrecognised. A missing
    // source is a file error and an empty key is its own error, and none of these cases creates
    // the target.
    EXPECT_EQ(decrypte_fichier(court, cible, kCleDonnees), ResultatCryptage::FormatNonReconnu);
    EXPECT_EQ(decrypte_fichier(texte, cible, kCleDonnees), ResultatCryptage::FormatNonReconnu);
    EXPECT_EQ(decrypte_fichier(dossier.path() / "missing", cible, kCleDonnees), ResultatCryptage::ErreurFichier);
    EXPECT_EQ(crypte_fichier(dossier.path() / "missing", cible, kCleDonnees), ResultatCryptage::ErreurFichier);
    EXPECT_EQ(crypte_fichier(texte, cible, ""), ResultatCryptage::CleVide);
    EXPECT_FALSE(std::filesystem::exists(cible));
}

TEST(Scrambler, MaintenanceButtonsScrambleTheWeightsFileOfTheNamedStock) {
    testing::TempFolder dossier;
    std::filesystem::create_directories(dossier.path() / "ia");
    testing::RecordingMessageService messages;
    ContexteFiche contexte;
    contexte.dossier_application = dossier.path();
    contexte.messages = &messages;
    Fiche_IA fiche(contexte);
    fiche.lblCodeSico.set_texte("13000");
    ecrit(dossier.path() / "ia" / "13000.app", tous_les_octets(2));
    // Command7 scrambles ia/13000.app and Command8 unscrambles the result into 13000.dec, which
    // must match the original bytes.
    ASSERT_EQ(Command7_Click(fiche), ResultatCryptage::Ok);
    ASSERT_EQ(Command8_Click(fiche), ResultatCryptage::Ok);
    EXPECT_EQ(lit(dossier.path() / "ia" / "13000.dec"), tous_les_octets(2));

    // A header whose sum is 1 does not match the data key. The button refuses it and shows exactly
    // one message box.
    ecrit(dossier.path() / "ia" / "13000.cry", "69VLMFILE1         xyz");
    EXPECT_EQ(Command8_Click(fiche), ResultatCryptage::FormatNonReconnu);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Format non reconnu !");

    fiche.lblCodeSico.set_texte("../13000");
    // A code that climbs out of the folder with "../" gives a file error.
    EXPECT_EQ(Command7_Click(fiche), ResultatCryptage::ErreurFichier);
}

}  // namespace
}  // namespace kestrane::forecast
