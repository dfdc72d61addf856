#pragma once
// Kamikaze enemies and bombs. TNT arms when something on its trigger layers comes close, counts
// down and blasts everything of the listed tags in a radius through its blast ring (BoomContour);
// EnemyTuSatCollision dives at the ship and rams it; EnemyTuSatTNT dives and blasts.
#include <string>
#include <vector>

#include "enemies/EnemyKit.h"
#include "core/IActiveable.h"
#include "combat/KillableObject.h"
#include "platform/Renderers.h"
#include "platform/ui/Text.h"

namespace sw {

class LineRenderer;
class CircleCollider2D;

// The growing blast ring: drawn as a circle of the line renderer, it deals Damage once to every
// object of the listed tags within the radius when the blast begins.
class BoomContour : public Behaviour {
    SW_COMPONENT(BoomContour)
public:
    Ref<LineRenderer> line;
    float lineRadius = 3;
    float lineWidth = 0.06f;
    float Damage = 100;
    Ref<CircleCollider2D> collider;
    std::vector<std::string> attackList{"Player", "Block", "Enemy", "DonotKillEnemy"};

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void Attack(float duration, float attackRadius);
    void SetVisible(bool isVisible);
    bool IsVisible() const;
    void SetColor(Color color);
    void SetRadius(float radius) { lineRadius = radius; Redraw(); }
    // Every object within radius of centre whose tag is listed and that can take damage, once each.
    static std::vector<KillableObject*> Targets(Vector3 centre, float radius, const std::vector<std::string>& tags,
                                                const GameObject* self);

private:
    void Redraw();
    Routine Grow(float duration, float radius);
};

class BaseBoom : public KillableObject, public IActiveable {
    SW_COMPONENT(BaseBoom)
public:
    Ref<LineRenderer> line;
    Ref<CircleCollider2D> circleCollider;
    std::vector<Ref<GameObject>> countdownImages;
    float explodedDuration = 1;
    float speed = -0.3f;
    float delay = 0;
    Ref<BoomContour> attackContour;
    float attackRadius = 3;
    bool isExploded = false;
    kit::Drift drift;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void ActiveObject() override;
    void KillObject() override { Blast(); }
    // The blast itself: the ring grows, the area takes its damage, the bomb goes.
    void Blast();

protected:
    Routine StartLater();
    bool blasted_ = false;
};

class TNT : public BaseBoom {
    SW_COMPONENT(TNT)
public:
    float tntDamage = 50;
    std::vector<std::string> listTag{"Player", "Enemy", "Meteorite", "Block", "EnemyHunter", "EnemySniper", "TNT"};
    std::vector<std::string> idleAnim;       // sprite frames while waiting
    std::vector<std::string> countdownAnim;  // sprite frames of the countdown
    float frameTime = 0.12f;
    float countdownTime = 1;
    float detectRadius = 1.5f;
    Ref<BoomContour> vungKichNo;             // the trigger ring
    std::vector<std::string> mask{"Player", "Enemy"};
    Ref<GameObject> assignBlock;
    bool isLinkToBlock = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnContact(GameObject* other) override;
    void KillObject() override;  // arms: the countdown, then the blast
    float TNTDamage() const;
    void SetAnim(const std::vector<std::string>& frames);
    void CountDown();
    bool IsArmed() const { return armed_; }

protected:
    Routine Countdown();
    bool armed_ = false;
    std::vector<std::string> frames_;
    float frameClock_ = 0;
    size_t frame_ = 0;
};

// What both divers share: aim from a random start point, dive with growing speed, turn back.
struct DiveAttack {
    float deltaX = 2, minY = 3, maxY = 4;
    float aimTime = 2;
    float giaToc = 4;              // speed added per 0.1 s of the dive
    float turnbackPosY = 7;
    float turnbackDelaytime = 2;
    int percentToSpawnDiamond = 5, percentToSpawnRepair = 5;
    Ref<Text> shotCountText;
    int shotCount = 0;
    Ref<GameObject> image;
    Ref<TrailRenderer> trail;
    bool isAttacking = false;
    bool isRotate = true;
    float offset = 2;
    Vector3 startAttackPosition{0, 0, 0};

    void Fields(FieldVisitor& v);
    // True when p lies more than offset beyond the ship's movement rectangle on any side.
    static bool IsBeyond(Vector3 p, const ShipBorders& b, float offset);
};

class EnemyTuSatCollision : public KillableObject, public IActiveable {
    SW_COMPONENT(EnemyTuSatCollision)
public:
    DiveAttack dive;
    float damage = 100;
    float delay = 0;
    Ref<DirectMoving> moving;
    bool isExploded = false;
    bool isXuyenPha = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnContact(GameObject* other) override;
    void TakeHit(const Hit& hit) override;
    void KillObject() override;
    void ActiveObject() override;

private:
    Routine Begin();
    RoutineHandle attack_;
    bool started_ = false;
};

class EnemyTuSatTNT : public TNT {
    SW_COMPONENT(EnemyTuSatTNT)
public:
    DiveAttack dive;
    std::string pathName;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnContact(GameObject* other) override;
    void TakeHit(const Hit& hit) override;
    void KillObject() override;  // the diving bomb blasts at once
    void ActiveObject() override;

private:
    Routine Begin();
    RoutineHandle attack_;
    bool started_ = false;
};

}  // namespace sw
