#pragma once

#include <algorithm>
#include <cctype>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "ui/message_service.h"

namespace kestrane::cli {

// Messages go to the error stream as their two lines. Questions are asked on
// the terminal unless the command was given a preset answer (a --yes or --no
// flag); at the end of the input the answer is "Non".
class ConsoleMessageService : public ui::MessageService {
public:
    ConsoleMessageService(std::ostream& err, std::istream& in, std::optional<bool> preset_answer = std::nullopt)
        : err_(err), in_(in), preset_answer_(preset_answer) {}

    void affiche_message(const std::string& ligne1, const std::string& ligne2) override {
        err_ << ligne1 << '\n' << ligne2 << '\n';
        err_.flush();
    }

    bool demande_confirmation(const std::string& ligne1, const std::string& ligne2) override {
        err_ << ligne1 << '\n' << ligne2 << '\n';
        if (preset_answer_) {
            err_ << (*preset_answer_ ? "Oui" : "Non") << '\n';
            err_.flush();
            return *preset_answer_;
        }
        for (;;) {
            err_ << "(o/n) ? ";
            err_.flush();
            std::string answer;
            if (!std::getline(in_, answer)) {
                err_ << '\n';
                return false;
            }
            std::transform(answer.begin(), answer.end(), answer.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (answer == "o" || answer == "oui" || answer == "y" || answer == "yes") return true;
            if (answer == "n" || answer == "non" || answer == "no") return false;
        }
    }

    // The title on one line, then the text (which may hold line breaks).
    void message_box(const std::string& text, const std::string& title, ui::BoxIcon) override {
        err_ << title << '\n' << text << '\n';
        err_.flush();
    }

private:
    std::ostream& err_;
    std::istream& in_;
    std::optional<bool> preset_answer_;
};

}  // namespace kestrane::cli
