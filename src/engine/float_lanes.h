#pragma once

// Four float lanes worked on at once (the compiler's vector extension, which
// maps to the machine's 128-bit registers), and the exponential the
// activation functions share, written once for a float and once for four.

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kestrane::engine::voies {

typedef float v4f __attribute__((vector_size(16)));
typedef std::int32_t v4i __attribute__((vector_size(16)));
inline constexpr int kVoies = 4;

inline v4f charger(const float* p) {
    v4f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void ranger(float* p, v4f v) { std::memcpy(p, &v, sizeof v); }
inline v4f diffuser(float x) { return v4f{x, x, x, x}; }
// Lane by lane m ? a : b, m holding all ones or all zeros in each lane.
inline v4f choisir(v4i m, v4f a, v4f b) { return (v4f)((m & (v4i)a) | (~m & (v4i)b)); }
inline v4i est_fini(v4f v) {
    const v4i bits = (v4i)v & 0x7FFFFFFF;
    return bits < 0x7F800000;
}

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

// The same, lane by lane, bit for bit.
inline v4f exp_borne(v4f a) {
    using namespace detail;
    const v4f n = (a * kLog2e + kArrondi) - kArrondi;
    const v4f r = (a - n * kLn2Haut) - n * kLn2Bas;
    const v4f z = r * r;
    v4f p = diffuser(kP[0]);
    for (int i = 1; i < 6; ++i) p = p * r + kP[i];
    const v4f y = (p * z + r) + 1.0F;
    const v4i e = (__builtin_convertvector(n, v4i) + 127) << 23;
    return y * (v4f)e;
}

}  // namespace kestrane::engine::voies
