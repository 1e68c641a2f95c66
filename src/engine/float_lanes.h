#pragma once

// The exponential the activation functions share. The step's vector builds
// (step_kernels.inc) compute the same polynomial lane by lane, so both give
// the same floats bit for bit.

#include <bit>
#include <cstdint>

namespace kestrane::engine::voies {

namespace detail {
inline constexpr float kLog2e = 1.44269504088896341F;
inline constexpr float kLn2Haut = 0.693359375F;
inline constexpr float kLn2Bas = -2.12194440e-4F;
inline constexpr float kArrondi = 12582912.0F;  // 1.5 * 2^23: adding it rounds to an integer
inline constexpr float kP[6] = {1.9875691500E-4F, 1.3981999507E-3F, 8.3334519073E-3F,
                                4.1665795894E-2F, 1.6666665459E-1F, 5.0000001201E-1F};
}  // namespace detail

// e^a for -50 <= a <= 50, within about one unit in the last place.
inline float exp_borne(float a) {
    using namespace detail;
    const float n = (a * kLog2e + kArrondi) - kArrondi;
    const float r = (a - n * kLn2Haut) - n * kLn2Bas;
    const float z = r * r;
    float p = kP[0];
    for (int i = 1; i < 6; ++i) p = p * r + kP[i];
    const float y = (p * z + r) + 1.0F;
    return y * std::bit_cast<float>((static_cast<std::int32_t>(n) + 127) << 23);
}

}  // namespace kestrane::engine::voies
