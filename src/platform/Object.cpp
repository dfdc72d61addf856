#include "platform/Object.h"

#include <vector>

namespace sw {
namespace {
// Slot table: generation per slot; a slot's generation moves on when its object dies.
// Main thread only, like everything that touches scene objects.
struct Slots {
    std::vector<uint32_t> gen{0};       // slot 0 is never used
    std::vector<uint8_t> alive{0};
    std::vector<uint32_t> freeList;
};
// Never destroyed: objects still alive at exit (the world is a static too, and may be torn down
// after this file's statics) must still find their slots.
Slots& S() { static Slots& s = *new Slots; return s; }
}  // namespace

Object::Object() {
    auto& s = S();
    if (!s.freeList.empty()) {
        slot_ = s.freeList.back();
        s.freeList.pop_back();
    } else {
        slot_ = uint32_t(s.gen.size());
        s.gen.push_back(0);
        s.alive.push_back(0);
    }
    gen_ = ++s.gen[slot_];
    s.alive[slot_] = 1;
}

Object::~Object() {
    auto& s = S();
    s.alive[slot_] = 0;
    ++s.gen[slot_];
    s.freeList.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t gen) {
    auto& s = S();
    return slot < s.gen.size() && s.alive[slot] && s.gen[slot] == gen;
}

}  // namespace sw
