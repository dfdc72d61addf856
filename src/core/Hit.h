#pragma once
// One hit, as every target takes it (the ship, enemies, obstacles, boss parts): how much health it
// takes, whether it was a critical shot, whether the projectile passes the target, what dealt it
// and where it landed. A target's damage rule reads the record; nothing else decides what a hit
// means, so a hit is the same whichever path brought it.
#include <optional>

#include "platform/Math.h"

namespace sw {

class GameObject;

enum class HitSource {
    Contact,  // a body touching the target: ramming, a block's edge, a boss's body
    Bullet,   // a projectile
    Blast,    // a bomb's blast ring
    Beam,     // a laser along a line: the hunter's, a fence's, a boss core's
    Poison,   // the ticks of the poison
};

struct Hit {
    float amount = 0;          // health taken, before the target's own factors (the ship's LiDon)
    bool critical = false;     // a critical shot: the target shows it and may add its extras
    bool piercing = false;     // this shot passes the target (XuyenPha)
    bool piercingAll = false;  // this kind always passes, blocks too (XuyenPhaAll)
    HitSource source = HitSource::Contact;
    GameObject* from = nullptr;  // what dealt it, when known; valid only during the call
    std::optional<Vector3> at;   // where the hit effect shows; the target's position when unset

    static Hit Of(float amount, HitSource source = HitSource::Contact) {
        Hit h;
        h.amount = amount;
        h.source = source;
        return h;
    }
    Hit& At(Vector3 position) {
        at = position;
        return *this;
    }
    Hit& From(GameObject* dealer) {
        from = dealer;
        return *this;
    }
};

}  // namespace sw
