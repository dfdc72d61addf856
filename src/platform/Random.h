#pragma once
// Seeded randomness. One engine generator (Random::) plus per-object generators (Rng) seeded
// from it, so a run is reproducible from its seed. Integer ranges are half-open [min, max),
// float ranges inclusive [min, max].
#include <cstdint>
#include <random>

namespace sw {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x5eed) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);        // returns min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value();                                        // [0, 1]
    uint64_t NextU64() { return gen_(); }
private:
    std::mt19937_64 gen_;
};

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive) { return Engine().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Engine().Range(minInclusive, maxInclusive); }
    static float Value() { return Engine().Value(); }
    // A fresh generator for one object, seeded from the engine generator.
    static Rng Fork() { return Rng(Engine().NextU64()); }
    static Rng& Engine();
    // Seeds for effects that change nothing in the game (particles): drawn here, never from the
    // engine generator, and in the order the effects start, so a run's effects depend on its
    // seed and its play only, not on how many objects were made or freed before (loading).
    static uint64_t CosmeticSeed() { return Cosmetic().NextU64(); }
    static Rng& Cosmetic();
};

}  // namespace sw
