#pragma once

// Reading and writing one key of an INI file for the engine, with the error
// box of the run report when asked to report a failure.

#include <filesystem>
#include <string>

namespace kestrane::ui {
class MessageService;
}

namespace kestrane::engine {

// Reads the key as text (at most 255 characters). Nothing read (a missing
// file, section or key, or an empty value) gives the default. Returns true
// when something was read or bRapport is false; otherwise shows the error
// box naming the key, section, file and default, and returns false.
bool bLireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                     const std::filesystem::path& fichier, std::string& valeur, const std::string& defaut,
                     bool bRapport);
// The same, giving the leading number of the text read (or of the default):
// blanks skipped, a sign, digits, a fraction and an exponent; 0 when the
// text does not start with a number.
bool bLireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                     const std::filesystem::path& fichier, double& valeur, const std::string& defaut, bool bRapport);

// Writes the key, keeping the rest of the file. Returns true when the write
// succeeded or bRapport is false; otherwise shows the error box and returns
// false.
bool bEcrireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                       const std::filesystem::path& fichier, const std::string& valeur, bool bRapport);
// A number as the INI files hold it: number form, with a leading blank when
// it is not negative.
std::string sTexteNombreIni(double valeur);
// A number is written in number form, with a leading blank when it is not negative.
bool bEcrireFichierIni(ui::MessageService* service, const std::string& cle, const std::string& section,
                       const std::filesystem::path& fichier, double valeur, bool bRapport);

}  // namespace kestrane::engine
