#pragma once
// Small rewards and combat feedback: scattered coins that fly to the counter, repair items and
// floating damage numbers.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sw {

class CoinSpawner : public Behaviour {
    SW_COMPONENT(CoinSpawner)
public:
    std::string coinObject;  // coin template
    Ref<Transform> endPos;   // the coin counter
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void HandleSpawnCoin(Vector3 position, int amount);
    int SpawnedCount() const { return spawned_; }
    // Where the coins end: the coin counter as drawn now, else endPos.
    Vector3 Target(Vector3 fallback) const;

private:
    Routine Fly(Ref<GameObject> coin, bool tutorial);
    int spawned_ = 0;
};

class CoinObject : public Behaviour {
    SW_COMPONENT(CoinObject)
};

// Marks the coin counter of the level's interface (its coin icon): scattered coins fly to where
// it is drawn, on whatever screen shape. Without one the spawner's endPos is used.
class CoinCounterTarget : public Behaviour {
    SW_COMPONENT(CoinCounterTarget)
public:
    static inline Ref<CoinCounterTarget> Instance;
    void Awake() override;
    void OnDestroy() override;
    // The world point under the centre of the marked element (its position for a world object).
    Vector3 WorldPoint() const;
};

class RepairItem : public Behaviour {
    SW_COMPONENT(RepairItem)
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnContact(GameObject* other);
};

class DamageTextController : public Behaviour {
    SW_COMPONENT(DamageTextController)
};

class DamageTextPopup : public Behaviour {
    SW_COMPONENT(DamageTextPopup)
public:
    static constexpr int CRETICAL_COLOR_INDEX = 1;
    Ref<Component> text;         // label
    Ref<Component> canvasGroup;  // faded group
    std::vector<Color> damageColors{Color(1, 1, 1, 1), Color::FromHex(0xffd23f)};
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Setup(Vector3 position, float damage, bool isCritical);
    float endScale = 1;  // of the running popup

private:
    Routine Popup(bool isCritical);
    Vector3 worldPos_{0, 0, 0};  // where the number belongs in the world
};

}  // namespace sw
