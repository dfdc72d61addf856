/*
 * Blends one colour or a block of source pixels into rectangles of 32-bit pixels, and makes tinted
 * row copies, all in truncating integer arithmetic. FillRect and BlendRect drop empty areas and
 * then choose a path: on x86 eight pixels at a time where the processor has AVX2 and AllowWide has
 * not turned it off, otherwise four; elsewhere one at a time. The four-pixel loops hand a row's
 * last pixels to the scalar loops, while the eight-pixel loops mask theirs. The paths give
 * identical results, so the choice affects only speed.
 */
#include "platform/SoftBlit.h"

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SW_SOFTBLIT_X86 1
#endif

namespace sw::softblit {

namespace {

inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xffu; }

// One pixel: the colour channels (s * a + d * (255 - a)) / 255; alpha a + dA * (255 - a) / 255.
inline uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t inv = 255 - a;
    // The sum cannot carry out of the byte, because the second term is at most inv and a + inv is
    // 255. With a = 128 over alpha 100, 100 * 127 / 255 truncates to 49 and the result is 177.
    uint32_t out = (a + Channel(d, 24) * inv / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) out |= ((Channel(s, shift) * a + Channel(d, shift) * inv) / 255) << shift;
    return out;
}

void FillRowScalar(uint32_t* row, int n, uint32_t src, uint32_t a) {
    for (int i = 0; i < n; ++i) row[i] = Blend(row[i], src, a);
}

void BlendRowScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t a = src[i] >> 24;
        // Both shortcuts give what Blend would: alpha 0 leaves the destination as it was, and
        // alpha 255 yields the source pixel itself.
        if (a == 0) continue;
        dst[i] = a == 255 ? src[i] : Blend(dst[i], src[i], a);
    }
}

#if defined(SW_SOFTBLIT_X86)
// The AVX2 functions below may run only when this is true; a processor without those instructions
// would fault on them.
bool gWide = __builtin_cpu_supports("avx2");
bool gAllowWide = true;

// --- four pixels at a time (SSE2, every x86-64 processor) ---

// x / 255 exactly for 0 <= x <= 65025 (every lane).
inline __m128i Div255(__m128i x) {
    // The sum fits an unsigned 16-bit lane: 65025 gives 65025 + 1 + 254 = 65280, and 65280 >> 8 is
    // 255. At the first step, 254 gives 255 >> 8 = 0 and 255 gives 256 >> 8 = 1.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// 16-bit lanes: (s * a + d * (255 - a)) / 255.
inline __m128i Mix(__m128i s, __m128i d, __m128i a) {
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // Keeping only the low 16 bits of each product loses nothing, as the weights add up to 255 and
    // the sum is at most 255 * 255 = 65025, the top of Div255's range.
    return Div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)));
}

void FillRow4(uint32_t* row, int n, uint32_t src, uint32_t a) {
    const __m128i zero = _mm_setzero_si128();
    // Two pixels' worth of the colour in 16-bit lanes, used for both halves of each group of four.
    // Its alpha lanes must hold 255, which FillRect ensures.
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
    const __m128i a16 = _mm_set1_epi16(short(a));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i lo = Mix(s, _mm_unpacklo_epi8(p, zero), a16), hi = Mix(s, _mm_unpackhi_epi8(p, zero), a16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    // The zero to three pixels left over. Blend takes alpha from a and ignores src's top byte, so
    // they match the vector result.
    FillRowScalar(row + i, n - i, src, a);
}

void BlendRow4(uint32_t* dst, const uint32_t* src, int n) {
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s1 = _mm_or_si128(s, alphaMask);   // the alpha lane blends 255 with the destination's
        __m128i a16 = _mm_srli_epi32(s, 24);
        // Alphas are at most 255, so the signed saturating pack leaves them unchanged.
        a16 = _mm_packs_epi32(a16, a16);           // a0 a1 a2 a3 a0 a1 a2 a3
        a16 = _mm_unpacklo_epi16(a16, a16);        // a0 a0 a1 a1 a2 a2 a3 a3
        // Four copies of each alpha, one per channel: aLo for pixels 0 and 1, aHi for 2 and 3, in
        // step with the unpacked halves below.
        __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        __m128i lo = Mix(_mm_unpacklo_epi8(s1, zero), _mm_unpacklo_epi8(d, zero), aLo);
        __m128i hi = Mix(_mm_unpackhi_epi8(s1, zero), _mm_unpackhi_epi8(d, zero), aHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    BlendRowScalar(dst + i, src + i, n - i);
}

// --- eight pixels at a time (AVX2, where the processor has it) ---

__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}
__attribute__((target("avx2"))) inline __m256i Mix8(__m256i s, __m256i d, __m256i a) {
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inv)));
}
// Lanes 0..n-1 of eight (n < 8).
__attribute__((target("avx2"))) inline __m256i FirstLanes(int n) {
    // With n = 3, lanes 0, 1 and 2 become all ones, the form the masked loads and stores test; n =
    // 0 selects nothing.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight destination pixels under one colour s (16-bit lanes, two pixels' worth) at alpha a16.
__attribute__((target("avx2"))) inline __m256i FillPixels8(__m256i p, __m256i s, __m256i a16) {
    const __m256i zero = _mm256_setzero_si256();
    // These unpacks work within each 128-bit half, so the first Mix8 gets pixels 0, 1, 4, 5 and
    // the second 2, 3, 6, 7. The pack works the same way and restores the order.
    return _mm256_packus_epi16(Mix8(s, _mm256_unpacklo_epi8(p, zero), a16), Mix8(s, _mm256_unpackhi_epi8(p, zero), a16));
}

__attribute__((target("avx2"))) void FillRect8(uint32_t* dst, int pitch, int w, int h, uint32_t src, uint32_t a) {
    const __m256i s = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(src)), _mm256_setzero_si256());
    const __m256i a16 = _mm256_set1_epi16(short(a));
    const __m256i tail = FirstLanes(w % 8);
    for (int y = 0; y < h; ++y) {
        // Widened before multiplying, so the offset into a large surface does not overflow int.
        uint32_t* row = dst + size_t(y) * size_t(pitch);
        int i = 0;
        for (; i + 8 <= w; i += 8) {
            __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), FillPixels8(p, s, a16));
        }
        // For w = 11 the loop covers pixels 0 to 7 and the mask the last 3. Unselected lanes are
        // neither read from memory nor written, so pixels beyond the width stay untouched.
        if (i < w) {
            __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(row + i), tail);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(row + i), tail, FillPixels8(p, s, a16));
        }
    }
}

// Eight source pixels over eight destination pixels.
__attribute__((target("avx2"))) inline __m256i BlendPixels8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), alphaMask = _mm256_set1_epi32(int(0xff000000u));
    // Each pixel's alpha byte copied into the four 16-bit lanes of its channels.
    const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                             3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    // Shuffle indices count within each 128-bit half: 11 and 15 are the alphas of pixels 2 and 3,
    // and of 6 and 7 in the upper half. A -1 zeroes the lane's high byte.
    const __m256i alphaHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                             11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    __m256i s1 = _mm256_or_si256(s, alphaMask);   // the alpha lane blends 255 with the destination's
    __m256i lo = Mix8(_mm256_unpacklo_epi8(s1, zero), _mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(s, alphaLo));
    __m256i hi = Mix8(_mm256_unpackhi_epi8(s1, zero), _mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(s, alphaHi));
    return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) void BlendRect8(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h) {
    const __m256i tail = FirstLanes(w % 8);
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst + size_t(y) * size_t(dstPitch);
        const uint32_t* s = src + size_t(y) * size_t(srcPitch);
        int i = 0;
        for (; i + 8 <= w; i += 8) {
            __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), BlendPixels8(sv, dv));
        }
        if (i < w) {
            __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), tail);
            // Unselected lanes load as zero, and whatever they blend to is dropped by the masked
            // store.
            __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), tail);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), tail, BlendPixels8(sv, dv));
        }
    }
}
#endif

}  // namespace

void FillRect(uint32_t* dst, int dstPitch, int w, int h, uint32_t src, uint8_t a) {
    if (w <= 0 || h <= 0) return;
    // One formula then serves all four lanes: (255 * a + alpha * (255 - a)) / 255 equals a + alpha
    // * (255 - a) / 255, because 255 * a divides evenly.
    src |= 0xff000000u;  // the alpha lane blends 255 with the destination's alpha
#if defined(SW_SOFTBLIT_X86)
    if (gWide && gAllowWide) return FillRect8(dst, dstPitch, w, h, src, a);
    for (int y = 0; y < h; ++y) FillRow4(dst + size_t(y) * size_t(dstPitch), w, src, a);
#else
    for (int y = 0; y < h; ++y) FillRowScalar(dst + size_t(y) * size_t(dstPitch), w, src, a);
#endif
}

void BlendRect(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h) {
    if (w <= 0 || h <= 0) return;
#if defined(SW_SOFTBLIT_X86)
    if (gWide && gAllowWide) return BlendRect8(dst, dstPitch, src, srcPitch, w, h);
    for (int y = 0; y < h; ++y) BlendRow4(dst + size_t(y) * size_t(dstPitch), src + size_t(y) * size_t(srcPitch), w);
#else
    for (int y = 0; y < h; ++y) BlendRowScalar(dst + size_t(y) * size_t(dstPitch), src + size_t(y) * size_t(srcPitch), w);
#endif
}

void TintRow(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i], out = 0;
        // A tint channel of 255 keeps the source value, and 128 turns 200 into 200 * 128 / 255 =
        // 100. Alpha is scaled as well, so the tint can fade the pixels.
        for (int shift = 0; shift < 32; shift += 8) out |= (Channel(s, shift) * Channel(tint, shift) / 255) << shift;
        dst[i] = out;
    }
}

void AllowWide(bool allow) {
#if defined(SW_SOFTBLIT_X86)
    // Passing true cannot force the AVX2 path on, since the callers also test gWide.
    gAllowWide = allow;
#else
    (void)allow;
#endif
}

}  // namespace sw::softblit
