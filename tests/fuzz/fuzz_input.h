#pragma once

// Splits a fuzzer's input into small choices taken from its front and the
// bytes of the file that follow.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kestrane::fuzzing {

class Entree {
public:
    Entree(const std::uint8_t* data, std::size_t size) : octets_(data, size) {}

    // The next byte, 0 once the input is used up.
    std::uint8_t octet() {
        if (octets_.empty()) return 0;
        const std::uint8_t o = octets_.front();
        octets_ = octets_.subspan(1);
        return o;
    }
    std::int16_t entier16() { return static_cast<std::int16_t>(octet() | (octet() << 8)); }

    // The next part up to a NUL byte (or the end), NUL left out.
    std::string_view partie() {
        const std::string_view reste = texte();
        const auto fin = reste.find('\0');
        const std::string_view p = reste.substr(0, fin);
        octets_ = octets_.subspan(fin == std::string_view::npos ? octets_.size() : fin + 1);
        return p;
    }

    // Whatever is left.
    std::string_view texte() const { return {reinterpret_cast<const char*>(octets_.data()), octets_.size()}; }
    std::span<const unsigned char> reste() const { return octets_; }

private:
    std::span<const std::uint8_t> octets_;
};

// Stops the run as a finding when a property of the reader does not hold.
inline void exige(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace kestrane::fuzzing
