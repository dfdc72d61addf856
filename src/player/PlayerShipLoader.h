#pragma once
// The play scene holds every ship at once, all but one deactivated. The loader activates the
// chosen ship (or the one being tried), places it at the start and tells the game which plays.
#include <vector>

#include "core/GameLinks.h"
#include "platform/Engine.h"

namespace sw {

class Player;
class PlayerMoving;
class PlayerShooting;

struct ShipInfo {
    Ref<Transform> trans;
    Ref<Player> player;
    Ref<PlayerMoving> playerMoving;
    Ref<PlayerShooting> playerShooting;
    void Fields(FieldVisitor& v);
};

class PlayerShipLoader : public Behaviour, public IShipLoader {
    SW_COMPONENT(PlayerShipLoader)
public:
    static inline Ref<PlayerShipLoader> Instance;

    std::vector<ShipInfo> ships;  // index = ship id
    bool isTryingShip = false;
    int tryingShip = 0;
    int curShip = 0;
    Vector3 startPos{0, -3.2f, 0};

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    int Count() const { return int(ships.size()); }
    Player* GetPlayer();
    PlayerMoving* GetPlayerMoving();
    PlayerShooting* GetPlayerShooting();
    Player* GetPlayer(int id);
    Transform* GetShip(int id) override;
    Transform* GetShip();
    void LoadShip(int shipId);
    void TryShip(int index);
    void EndTryShip();
    bool ChangeShip(int index);
    // Whether the ship that would play can fly a level: it has its guns and fires (its fire-speed
    // multiplier at its rank is above 0). Otherwise false, with a content error naming the file,
    // the ship and the field logged once per ship.
    bool CanFly();

    IPlayerShip* CurrentShip() override;
    bool IsTryingShip() const override { return isTryingShip; }
    void EndTrial() override { EndTryShip(); }

    // Fills `ships` from the children that carry a Player, in child order (when unset).
    void CollectShips();

private:
    int ClampedCur();
    std::vector<int> reportedShips_;  // ships whose content error was logged
    bool reportedNoShip_ = false;
};

}  // namespace sw
