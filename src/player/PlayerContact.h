#pragma once
// The ship's side of core/ShipContact.h: added to the ship by Player when it wakes.
#include "core/ShipContact.h"
#include "platform/Engine.h"

namespace sw {

class PlayerContact final : public Behaviour, public IShipContact {
    SW_COMPONENT(PlayerContact)
public:
    void Awake() override;
    void OnDestroy() override;

    Transform* TargetTransform() override { return transform(); }
    GameObject* TargetObject() override { return gameObject(); }
    void TakeDamage(float damage) override;
    void SlowDown(float percents, float duration) override;
    ShipBorders Borders() const override;
    bool IsKetLieuActived() const override;
    float CurrentHealth() const override;
    float CurrentMaxHealth() const override;
    void SetPoisoned(bool poisoned) override;
};

}  // namespace sw
