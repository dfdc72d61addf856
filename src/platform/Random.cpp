/*
 * Draws half-open integers and closed-range floats from a 64-bit Mersenne Twister, and keeps two
 * static generators that InitState reseeds together from one seed.
 */
#include "platform/Random.h"

namespace sw {

int Rng::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes its upper bound, so hi - 1 keeps hi out: Range(0, 3) gives 0, 1 or
    // 2.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen_);
}

float Rng::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Inclusive of both ends: scale a 24-bit integer draw.
    uint64_t r = gen_() >> 40;  // 24 bits
    return lo + (hi - lo) * (float(r) / float((1u << 24) - 1));
}

float Rng::Value() { return Range(0.0f, 1.0f); }

Rng& Random::Engine() { static Rng rng(0x5eed); return rng; }
Rng& Random::Cosmetic() { static Rng rng(0x5eed ^ 0x9e3779b97f4a7c15ull); return rng; }
void Random::InitState(uint64_t seed) {
    Engine().Seed(seed);
    Cosmetic().Seed(seed ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace sw
