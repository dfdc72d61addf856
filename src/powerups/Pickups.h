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

private:
    Routine Fly(Ref<GameObject> coin, bool tutorial);
    int spawned_ = 0;
};

class CoinObject : public Behaviour {
    SW_COMPONENT(CoinObject)
};

class RepairItem : public Behaviour {
    SW_COMPONENT(RepairItem)
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnContact(GameObject* other);
};

}  // namespace sw
