#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "ui/message_service.h"

namespace kestrane::cli {

// Messages go to the error stream as their two lines. Questions are asked on
// the terminal unless the command was given a preset answer (a --yes or --no
// flag); at the end of the input the answer is "Non".
class ConsoleMessageService : public ui::MessageService {
public:
    ConsoleMessageService(std::ostream& err, std::istream& in, std::optional<bool> preset_answer = std::nullopt);

    void affiche_message(const std::string& ligne1, const std::string& ligne2) override;
    bool demande_confirmation(const std::string& ligne1, const std::string& ligne2) override;
    // The title on one line, then the text (which may hold line breaks).
    void affiche_boite_message(const std::string& text, const std::string& title, ui::IconeBoite) override;

private:
    std::ostream& err_;
    std::istream& in_;
    std::optional<bool> preset_answer_;
};

}  // namespace kestrane::cli
