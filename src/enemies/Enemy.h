#pragma once
// Wave enemies. BaseEnemy adds what they all share (move-complete state, finishing blow, hit
// recoil, shot-count label, gem drop); Enemy is the basic enemy that sways sideways and fires now
// and then; EnemyCrown toggles a crown marker.
#include <string>

#include "core/GameLinks.h"
#include "core/IActiveable.h"
#include "combat/KillableObject.h"
#include "platform/Audio.h"
#include "platform/ui/Text.h"

namespace sw {


class BaseEnemy : public KillableObject, public IActiveable {
    SW_COMPONENT(BaseEnemy)
public:
    float FireSpeed = 1;
    bool IsNeedProtect = true;
    int percentToSpawnDiamond = 0;
    int percentToSpawnRepair = 10;
    float Damage = 20;               // damage of its bullets
    Ref<Transform> sprite;           // the sprite child (recoil moves it)
    Ref<Text> shotCountText;         // optional
    int shotCount = 0;
    AudioClipRef explosionSFX;
    Color hitColor = Color::White();
    std::string pathName;            // the path tween played on ActiveObject (empty: none)

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnContact(GameObject* other) override;
    // The finishing blow of the flying ship, health, the damage-taken label, the damage number,
    // then death or the hit effect.
    void TakeHit(const Hit& hit) override;
    void KillObject() override;

    void ActiveObject() override;
    virtual bool IsMoveComplete() const { return isMoveComplete; }
    virtual void SetIsMoveComplete(bool value) { isMoveComplete = value; }
    virtual bool CheckState() const;
    void AwakeEnemy() { SetIsMoveComplete(true); }
    void OnDoPathComplete() { SetIsMoveComplete(true); }

protected:
    bool isMoveComplete = false;
    void Recoil(bool critical);
    void ShowShotCount();
};

class Enemy : public BaseEnemy {
    SW_COMPONENT(Enemy)
public:
    AssetRef<Template> bulletObject;  // bullet template
    float nextBulletFire = 0;
    float minTime = 5, maxTime = 10;
    int moveDirection = 1;
    int maxCount = 200;
    int count = 50;
    float speed = 0.5f;
    float baseSpeed = -1;
    float minSpeedRatio = 0.5f, maxSpeedRatio = 1.2f;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void SetIsMoveComplete(bool value) override;
    void MakeAShot();
};

class EnemyCrown : public Behaviour {
    SW_COMPONENT(EnemyCrown)
public:
    Ref<GameObject> crown;
    void Fields(FieldVisitor& v) override { Behaviour::Fields(v); v("crown", crown); }
    void ShowCrown(bool isShow) { if (crown) crown->SetActive(isShow); }
};

}  // namespace sw
