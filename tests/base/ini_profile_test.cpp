/*
 * Checks the INI profile functions against files written byte for byte: find_profile_string
 * returns a key's value in a section or nothing, read_profile_string falls back to a default and
 * cuts values to 255 bytes, and write_profile_string changes one line in place or adds keys and
 * sections while keeping every other byte, line endings included. Section and key names match
 * without regard to case or surrounding blanks, the first match wins, and a refused write leaves
 * the file untouched. Each case rewrites the same file through put and reads it back through
 * content.
 */
#include "base/ini_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace kestrane::base {
namespace {

namespace fs = std::filesystem;

class IniProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temporary_.path();
        file_ = folder_ / "ParamGen.ini";
    }
    // Writes in binary with truncation so each case starts from exactly the given bytes, CR LF or
    // lone LF alike.
    void put(const std::string& content) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::string content() const {
        std::ifstream in(file_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testing::TempFolder temporary_;
    fs::path folder_;
    fs::path file_;
};

TEST_F(IniProfileTest, FindsKeysAsTheProfileFunctionsDo) {
    struct Case {
        const char* what;
        std::string content;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    // Quotes are stripped only when a value starts and ends with the same kind; a header missing
    // its closing bracket still names its section, while a key before any header belongs to no
    // section.
    const Case cases[] = {
        {"plain", "[General]\r\nWindows=1\r\n", "General", "Windows", "1"},
        {"names ignore case", "[GENERAL]\r\nwindows=0\r\n", "general", "WINDOWS", "0"},
        {"blanks around names and value", "  [ General ]  \r\n  Noir  =  1  \r\n", "General", "Noir", "1"},
        {"double quotes removed", "[a]\r\nk=\"  x y \"\r\n", "a", "k", "  x y "},
        {"single quotes removed", "[a]\r\nk='v'\r\n", "a", "k", "v"},
        {"unmatched quote kept", "[a]\r\nk=\"v\r\n", "a", "k", "\"v"},
        {"first key wins", "[a]\r\nk=1\r\nk=2\r\n", "a", "k", "1"},
        {"first section wins", "[a]\r\nk=1\r\n[a]\r\nk=2\r\n", "a", "k", "1"},
        {"key of another section", "[a]\r\n[b]\r\nk=1\r\n", "a", "k", std::nullopt},
        {"key before any section", "k=1\r\n[a]\r\n", "a", "k", std::nullopt},
        {"empty value", "[a]\r\nk=\r\n", "a", "k", ""},
        {"value keeps later equals signs", "[a]\r\nk=x=y\r\n", "a", "k", "x=y"},
        {"comment line skipped", "[a]\r\n;k=1\r\nk=2\r\n", "a", "k", "2"},
        {"line without equals is no key", "[a]\r\nk\r\n", "a", "k", std::nullopt},
        {"LF line endings", "[a]\nk=1\n", "a", "k", "1"},
        {"no final line ending", "[a]\r\nk=1", "a", "k", "1"},
        {"byte order mark", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "1"},
        {"missing section", "[a]\r\nk=1\r\n", "b", "k", std::nullopt},
        {"empty file", "", "a", "k", std::nullopt},
        {"header without closing bracket", "[a\r\nk=1\r\n", "a", "k", "1"},
    };
    for (const auto& c : cases) {
        put(c.content);
        EXPECT_EQ(find_profile_string(file_, c.section, c.key), c.expected) << c.what;
    }
}

TEST_F(IniProfileTest, MissingFileOrKeyGivesTheDefault) {
    // An absent file is no error: lookup gives nothing and reading gives the default.
    EXPECT_EQ(find_profile_string(folder_ / "absent.ini", "a", "k"), std::nullopt);
    EXPECT_EQ(read_profile_string(folder_ / "absent.ini", "a", "k", "dflt"), "dflt");
    EXPECT_EQ(find_profile_string(folder_, "a", "k"), std::nullopt) << "a folder is not an INI file";
    put("[a]\r\nk=\r\n");
    EXPECT_EQ(read_profile_string(file_, "a", "k", "dflt"), "") << "an empty value is still a value";
    EXPECT_EQ(read_profile_string(file_, "a", "other", "dflt"), "dflt");
}

TEST_F(IniProfileTest, ValuesAreCutTo255BytesOnACharacterBoundary) {
    // The first value is 300 bytes; the second is 254 ASCII bytes plus a two-byte UTF-8 character,
    // 256 bytes, so a cut at 255 would split the character and the result stops at 254; the
    // 256-byte default is cut to 255 too.
    put("[a]\r\nlong=" + std::string(300, 'x') + "\r\naccent=" + std::string(254, 'a') + "\xC3\xA9\r\n");
    EXPECT_EQ(read_profile_string(file_, "a", "long", ""), std::string(255, 'x'));
    EXPECT_EQ(read_profile_string(file_, "a", "accent", ""), std::string(254, 'a'));
    EXPECT_EQ(read_profile_string(file_, "a", "none", std::string(256, 'd')), std::string(255, 'd'));
}

TEST_F(IniProfileTest, WriteChangesOneLineAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A replaced line loses its blanks and takes the key as spelled in the call, NOIR; a new key
    // follows the section's last entry, before blank lines; a new section goes at the end, after a
    // line ending is added to an unterminated last line.
    const Case cases[] = {
        {"replace in place, other lines kept byte for byte",
         "; family settings\r\n[General]\r\nWindows=1\r\n  Noir = 0 \r\n\r\n[Autre]\r\nWindows=7\r\n", "general",
         "NOIR", "1", "; family settings\r\n[General]\r\nWindows=1\r\nNOIR=1\r\n\r\n[Autre]\r\nWindows=7\r\n"},
        {"new key goes after the last entry of its section, before blank lines",
         "[General]\r\nWindows=1\r\n\r\n[Autre]\r\nx=1\r\n", "General", "Noir", "0",
         "[General]\r\nWindows=1\r\nNoir=0\r\n\r\n[Autre]\r\nx=1\r\n"},
        {"new key in an empty section", "[General]\r\n[Autre]\r\n", "General", "k", "v",
         "[General]\r\nk=v\r\n[Autre]\r\n"},
        {"new section at the end", "[Autre]\r\nx=1", "General", "Windows", "1",
         "[Autre]\r\nx=1\r\n[General]\r\nWindows=1\r\n"},
        {"LF file stays LF", "[a]\nk=1\n", "a", "k", "2", "[a]\nk=2\n"},
        {"a CR LF further on is kept and new lines follow the first line's end", "[a]\nk=1\nz=\r\n", "a", "j", "2",
         "[a]\nk=1\nz=\r\nj=2\n"},
        {"a replaced line keeps its own end", "[a]\nk=1\r\n", "a", "k", "2", "[a]\nk=2\r\n"},
        {"a carriage return ends a last line without line feed", "[a]\nk=1\n[z\r", "z", "k", "2",
         "[a]\nk=1\n[z\nk=2\n"},
        {"stray carriage returns are kept", "[a]\nz=1\r\r\nk=1\n", "a", "k", "2", "[a]\nz=1\r\r\nk=2\n"},
        // Given a LF, the header would lose its carriage return and become "[z".
        {"a last line keeps a carriage return before its last one", "[a]\n[z\r\r", "z", "k", "2",
         "[a]\n[z\r\r\n[z]\nk=2\n"},
        {"empty value", "[a]\r\nk=1\r\n", "a", "k", "", "[a]\r\nk=\r\n"},
    };
    // Added lines take the ending of the file's first line, so an LF file stays LF even when a
    // later line ends in CR LF, while a replaced line keeps its own ending.
    for (const auto& c : cases) {
        put(c.before);
        EXPECT_TRUE(write_profile_string(file_, c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(content(), c.after) << c.what;
    }
}

TEST_F(IniProfileTest, WritingTheSameValueTwiceChangesNothing) {
    // Each write used to take one stray carriage return off a line.
    const std::string befores[] = {"[a]\nz=1\r\r\n", "[a]\r\nz=1\r\r\r\n\r", "x\r\n[a]\nk=1\r", "\n[a\r\r"};
    // Each sample mixes stray carriage returns, lone CR endings or a header without a bracket; a
    // second identical write must leave the bytes of the first unchanged and the key readable as
    // 2.
    for (const auto& before : befores) {
        put(before);
        ASSERT_TRUE(write_profile_string(file_, "a", "k", "2"));
        const std::string once = content();
        ASSERT_TRUE(write_profile_string(file_, "a", "k", "2"));
        EXPECT_EQ(content(), once);
        EXPECT_EQ(read_profile_string(file_, "a", "k", ""), "2");
    }
}

TEST_F(IniProfileTest, WriteCreatesTheFileAndReadsBack) {
    // A missing file is created with CR LF endings; the value " 1" is stored as given but read
    // back as "1" because blanks around values are trimmed on reading.
    ASSERT_TRUE(write_profile_string(file_, "General", "Windows", " 1"));
    ASSERT_TRUE(write_profile_string(file_, "General", "Noir", "0"));
    EXPECT_EQ(content(), "[General]\r\nWindows= 1\r\nNoir=0\r\n");
    EXPECT_EQ(read_profile_string(file_, "GENERAL", "windows", ""), "1");
    // Only the file itself is left in the folder: the temporary file was renamed over it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(IniProfileTest, RefusedWritesLeaveTheFileAsItWas) {
    const std::string before = "[a]\r\nk=1\r\n";
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        std::string value;
    };
    // A line break or NUL in the value, an equals sign, leading bracket or semicolon in the key,
    // or a bracket in the section would make the written line read back as something else; a blank
    // key or empty section names no line at all.
    const Case cases[] = {
        {"line break in value would add a key", "a", "k", "1\r\n[b]\r\nx=2"},
        {"line feed in value", "a", "k", "1\nx=2"},
        {"NUL in value", "a", "k", std::string("1\0x", 3)},
        {"empty key", "a", "  ", "1"},
        {"empty section", "", "k", "1"},
        {"equals sign in key", "a", "k=x", "1"},
        {"key read as a section", "a", "[k", "1"},
        {"key read as a comment", "a", ";k", "1"},
        {"bracket in section", "a]b", "k", "1"},
    };
    for (const auto& c : cases) {
        put(before);
        EXPECT_FALSE(write_profile_string(file_, c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(content(), before) << c.what;
    }
    // With a missing parent folder the write fails and does not create the folder.
    EXPECT_FALSE(write_profile_string(folder_ / "no_such_folder" / "x.ini", "a", "k", "1"));
    EXPECT_FALSE(fs::exists(folder_ / "no_such_folder"));
}

}  // namespace
}  // namespace kestrane::base
