#pragma once

// The commands of kestrane-cli. Each command lives in its own cmd_<name>.cpp
// and registers itself with a static CommandRegistration, so adding a command
// never touches main.cpp.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace kestrane::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What every command receives besides its own arguments.
struct CommandContext {
    std::filesystem::path dossier_application;
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    // The tool's own folder, where the build leaves the delivered files.
    std::filesystem::path dossier_programme;
};

struct Command {
    std::string name;
    // One line for the command list.
    std::string summary;
    // The argument synopsis printed after "kestrane-cli <name> ".
    std::string usage;
    // Receives the arguments after the command name; returns the exit status.
    std::function<int(const std::vector<std::string>& args, CommandContext& context)> run;
};

class CommandRegistry {
public:
    static CommandRegistry& instance() {
        static CommandRegistry registry;
        return registry;
    }

    // Refuses a second command of the same name.
    bool add(Command command) {
        if (command.name.empty() || !command.run) return false;
        auto name = command.name;
        return commands_.emplace(std::move(name), std::move(command)).second;
    }

    const Command* find(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }

    // Sorted by name.
    std::vector<const Command*> all() const {
        std::vector<const Command*> list;
        for (const auto& [name, command] : commands_) list.push_back(&command);
        return list;
    }

private:
    std::map<std::string, Command> commands_;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command) { CommandRegistry::instance().add(std::move(command)); }
};

inline std::string usage_line(const Command& command) {
    return "usage: kestrane-cli [--app-dir DIR] " + command.name +
           (command.usage.empty() ? std::string() : " " + command.usage);
}

// Prints the problem and the command's usage to the error stream; returns the
// usage exit status so that a command can write `return usage_error(...)`.
inline int usage_error(CommandContext& context, const Command& command, const std::string& problem) {
    if (!problem.empty()) context.err << "kestrane-cli " << command.name << ": " << problem << '\n';
    context.err << usage_line(command) << '\n';
    return kExitUsage;
}

}  // namespace kestrane::cli
