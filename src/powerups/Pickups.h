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
    AssetRef<Template> coinObject;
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

}  // namespace sw
