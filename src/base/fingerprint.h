#pragma once

#include <string>
#include <string_view>

namespace kestrane::base {

// 64-bit FNV-1a of the bytes as 16 lower-case hexadecimal digits: enough to
// tell a file changed, not meant against a forger.
std::string empreinte(std::string_view octets);

}  // namespace kestrane::base
