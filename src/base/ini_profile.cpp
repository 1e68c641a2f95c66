#include "base/ini_profile.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "base/text_trim.h"
#include "base/atomic_write.h"
#include "base/file_read.h"

namespace kestrane::base {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Cuts to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cut_value(std::string_view value, std::size_t limit) {
    if (value.size() <= limit) return std::string(value);
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    return std::string(value.substr(0, end));
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// One line of the file, classified; `text` has no line ending, `ending` is the
// line's own ("\r\n" or "\n"), empty for a last line without one.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string text;
    std::string ending;
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed and unquoted
};

struct ParsedFile {
    std::vector<Line> lines;
    std::string eol = "\r\n";
};

void classify(Line& line, bool first_line) {
    std::string_view view = line.text;
    if (first_line && view.starts_with(kUtf8Bom)) view.remove_prefix(kUtf8Bom.size());
    view = sans_blancs(view);
    if (view.empty() || view.front() == ';') return;
    if (view.front() == '[') {
        view.remove_prefix(1);
        const auto close = view.find(']');
        line.kind = Line::Kind::Section;
        line.name = std::string(sans_blancs(view.substr(0, close)));
        return;
    }
    const auto equals = view.find('=');
    if (equals == std::string_view::npos) return;
    line.kind = Line::Kind::Entry;
    line.name = std::string(sans_blancs(view.substr(0, equals)));
    line.value = std::string(unquote(sans_blancs(view.substr(equals + 1))));
}

ParsedFile parse(std::string content) {
    ParsedFile parsed;
    // The file's line end is its first one: a stray CR further on must not
    // turn a LF file into a CR LF one at the next write.
    const auto first_break = content.find('\n');
    if (first_break != std::string::npos && (first_break == 0 || content[first_break - 1] != '\r')) parsed.eol = "\n";
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(start, end - start);
        std::string ending;
        const bool carriage_return = !text.empty() && text.back() == '\r';
        if (carriage_return) text.pop_back();
        // A last line without line feed gets the file's ending at the next
        // write, in place of a carriage return it may end with; but when a
        // second carriage return is left, only CR LF keeps it part of the line.
        if (end < content.size()) {
            ending = carriage_return ? "\r\n" : "\n";
        } else if (carriage_return && !text.empty() && text.back() == '\r') {
            ending = "\r\n";
        }
        parsed.lines.push_back(Line{Line::Kind::Other, std::move(text), std::move(ending), {}, {}});
        start = end + 1;
    }
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) classify(parsed.lines[i], i == 0);
    return parsed;
}

// Reads the whole file; nothing when it does not exist, cannot be read or is
// above the bound of files read whole.
std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::string content;
    if (lit_fichier_entier(file, content) != LectureEntiere::Lu) return std::nullopt;
    return content;
}

// Index of the first header of the section, or lines.size().
std::size_t find_section(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Section && egal_sans_casse(lines[i].name, section)) return i;
    }
    return lines.size();
}

std::size_t section_end(const std::vector<Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Kind::Section) ++i;
    return i;
}

bool has_line_break(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> find_profile_value(std::string_view content, std::string_view section,
                                              std::string_view key) {
    const ParsedFile parsed = parse(std::string(content));
    const auto wanted_section = sans_blancs(section);
    const auto wanted_key = sans_blancs(key);
    const auto header = find_section(parsed.lines, wanted_section);
    if (header == parsed.lines.size()) return std::nullopt;
    const auto end = section_end(parsed.lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& line = parsed.lines[i];
        if (line.kind == Line::Kind::Entry && egal_sans_casse(line.name, wanted_key)) {
            return cut_value(line.value, kMaxProfileValue);
        }
    }
    return std::nullopt;
}

std::optional<std::string> find_profile_string(const std::filesystem::path& file, std::string_view section,
                                               std::string_view key) {
    auto content = read_file(file);
    if (!content) return std::nullopt;
    return find_profile_value(*content, section, key);
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::string_view default_value) {
    if (auto value = find_profile_string(file, section, key)) return std::move(*value);
    return cut_value(default_value, kMaxProfileValue);
}

std::optional<std::string> set_profile_value(std::string_view content, std::string_view section, std::string_view key,
                                             std::string_view value) {
    const auto section_name = sans_blancs(section);
    const auto key_name = sans_blancs(key);
    if (section_name.empty() || key_name.empty()) return std::nullopt;
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return std::nullopt;
    if (section_name.find(']') != std::string_view::npos) return std::nullopt;
    if (key_name.find('=') != std::string_view::npos || key_name.front() == '[' || key_name.front() == ';') {
        return std::nullopt;
    }

    ParsedFile parsed = parse(std::string(content));
    // Every line keeps its own ending, so that stray carriage returns are never
    // lost or added one write after another; new lines take the file's ending.
    const auto ended = [&parsed](std::string text, const std::string& ending) {
        return text + (ending.empty() ? parsed.eol : ending);
    };
    std::vector<std::string> out;
    out.reserve(parsed.lines.size() + 2);
    for (const Line& line : parsed.lines) out.push_back(ended(line.text, line.ending));

    std::string entry = ended(std::string(key_name) + "=" + std::string(value), {});
    const auto header = find_section(parsed.lines, section_name);
    if (header == parsed.lines.size()) {
        out.push_back(ended("[" + std::string(section_name) + "]", {}));
        out.push_back(std::move(entry));
    } else {
        const auto end = section_end(parsed.lines, header);
        std::size_t found = end;
        std::size_t last_content = header;
        for (std::size_t i = header + 1; i < end; ++i) {
            const Line& line = parsed.lines[i];
            if (line.kind == Line::Kind::Entry && egal_sans_casse(line.name, key_name)) {
                found = i;
                break;
            }
            if (!sans_blancs(line.text).empty()) last_content = i;
        }
        if (found != end) {
            out[found] = ended(std::string(key_name) + "=" + std::string(value), parsed.lines[found].ending);
        } else {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(last_content + 1), std::move(entry));
        }
    }

    std::string joined;
    for (const auto& text : out) joined += text;
    return joined;
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value) {
    std::string content;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (ec) return false;
    if (exists) {
        auto read = read_file(file);
        if (!read) return false;
        content = std::move(*read);
    }
    const auto changed = set_profile_value(content, section, key, value);
    return changed && remplace_fichier(file, *changed);
}

}  // namespace kestrane::base
