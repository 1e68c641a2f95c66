/*
 * Implements the terminal message service. Messages and boxes are written to the error stream and
 * flushed at once. A confirmation either echoes its preset answer after the question, or asks on
 * the input line by line until it reads a yes or no word.
 */
#include "cli/console_message_service.h"

#include <istream>
#include <ostream>

#include "base/ascii_case.h"

namespace kestrane::cli {

ConsoleMessageService::ConsoleMessageService(std::ostream& err, std::istream& in, std::optional<bool> preset_answer)
    : err_(err), in_(in), preset_answer_(preset_answer) {}

void ConsoleMessageService::affiche_message(const std::string& ligne1, const std::string& ligne2) {
    err_ << ligne1 << '\n' << ligne2 << '\n';
    err_.flush();
}

bool ConsoleMessageService::demande_confirmation(const std::string& ligne1, const std::string& ligne2) {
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
        // End of input or a failed read counts as a refusal. The newline first closes the pending
        // "(o/n) ? " prompt line.
        if (!std::getline(in_, answer)) {
            err_ << '\n';
            return false;
        }
        // Answers are compared after lowering ASCII case, so "OUI" or "Yes" match. Any other
        // reply, including an empty line, asks again.
        answer = base::minuscules_ascii(answer);
        if (answer == "o" || answer == "oui" || answer == "y" || answer == "yes") return true;
        if (answer == "n" || answer == "non" || answer == "no") return false;
    }
}

void ConsoleMessageService::affiche_boite_message(const std::string& text, const std::string& title, ui::IconeBoite) {
    err_ << title << '\n' << text << '\n';
    err_.flush();
}

}  // namespace kestrane::cli
