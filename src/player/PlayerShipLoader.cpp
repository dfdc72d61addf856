/*
 * Keeps one ship of the scene active and answers questions about it. Awake gathers the ships and
 * Start loads the saved choice; TryShip, EndTryShip and ChangeShip all switch through LoadShip.
 * The trial state (isTryingShip, tryingShip) takes precedence over curShip in the getters, so it
 * is set or cleared before LoadShip runs. CanFly judges the ship those getters return.
 */
#include "player/PlayerShipLoader.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "player/Player.h"
#include "player/PlayerMoving.h"
#include "player/PlayerShooting.h"

namespace sw {

SW_REGISTER_COMPONENT(PlayerShipLoader);

void ShipInfo::Fields(FieldVisitor& v) {
    v("trans", trans);
    v("player", player);
    v("playerMoving", playerMoving);
    v("playerShooting", playerShooting);
}

void PlayerShipLoader::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ships", ships);
    v("startPos", startPos);
}

void PlayerShipLoader::Awake() {
    if (!Instance) Instance = this;
    GameLinks::shipLoader.SetIfEmpty(this);
    CollectShips();
}

void PlayerShipLoader::CollectShips() {
    // A list that already has entries is kept as it is, so a second call adds no duplicates.
    if (!ships.empty()) return;
    for (Transform* child : transform()->Children()) {
        auto* go = child->gameObject();
        auto* p = go->GetComponent<Player>();
        // Children without a Player are skipped, so ids count ships and not children: for ship,
        // light, ship the last one gets id 1.
        if (!p) continue;
        ShipInfo info;
        info.trans = child;
        info.player = p;
        info.playerMoving = go->GetComponent<PlayerMoving>();
        info.playerShooting = go->GetComponent<PlayerShooting>();
        ships.push_back(info);
    }
}

void PlayerShipLoader::Start() { LoadShip(PlayerPrefs::GetInt(PrefID::SHIP_ID, 0)); }

// Returns the index of the ship in play, or -1 when there are none. An out-of-range curShip is
// corrected in place (7 with three ships becomes 2), while tryingShip is clamped only in the
// result.
int PlayerShipLoader::ClampedCur() {
    if (ships.empty()) return -1;
    curShip = std::clamp(curShip, 0, Count() - 1);
    return isTryingShip ? std::clamp(tryingShip, 0, Count() - 1) : curShip;
}

Player* PlayerShipLoader::GetPlayer() {
    int i = ClampedCur();
    return i < 0 ? nullptr : ships[size_t(i)].player.Get();
}
PlayerMoving* PlayerShipLoader::GetPlayerMoving() {
    int i = ClampedCur();
    return i < 0 ? nullptr : ships[size_t(i)].playerMoving.Get();
}
PlayerShooting* PlayerShipLoader::GetPlayerShooting() {
    int i = ClampedCur();
    return i < 0 ? nullptr : ships[size_t(i)].playerShooting.Get();
}

// The id must be valid even during a trial, but the tried ship then takes its place: while ship 2
// is tried, GetPlayer(0) returns ship 2.
Player* PlayerShipLoader::GetPlayer(int id) {
    if (id < 0 || id >= Count()) return nullptr;
    return ships[size_t(isTryingShip ? std::clamp(tryingShip, 0, Count() - 1) : id)].player.Get();
}

Transform* PlayerShipLoader::GetShip(int id) {
    if (id < 0 || id >= Count()) return nullptr;
    return ships[size_t(isTryingShip ? std::clamp(tryingShip, 0, Count() - 1) : id)].trans.Get();
}

// Outside a trial this reads the saved choice, not curShip, so the two can differ after a direct
// LoadShip call with another id.
Transform* PlayerShipLoader::GetShip() {
    if (ships.empty()) return nullptr;
    int id = isTryingShip ? tryingShip : PlayerPrefs::GetInt(PrefID::SHIP_ID, 0);
    return ships[size_t(std::clamp(id, 0, Count() - 1))].trans.Get();
}

void PlayerShipLoader::LoadShip(int shipId) {
    if (ships.empty()) return;
    shipId = std::clamp(shipId, 0, Count() - 1);
    // The old ship is switched off before the new one is switched on; in the other order,
    // reloading the current ship would leave it inactive.
    if (curShip >= 0 && curShip < Count())
        if (auto* t = ships[size_t(curShip)].trans.Get()) t->gameObject()->SetActive(false);
    auto* t = ships[size_t(shipId)].trans.Get();
    curShip = shipId;
    if (t) {
        t->gameObject()->SetActive(true);
        t->SetPosition(startPos);
        t->SetRotation(Quaternion(1, 0, 0, 0));
    }
    // Raised last, so a listener that asks the loader already gets the new ship, active and in
    // place.
    if (auto* ev = GameEvents::Instance.Get()) ev->LoadedShip();
}

IPlayerShip* PlayerShipLoader::CurrentShip() {
    Player* p = GetPlayer();
    return p ? &p->view : nullptr;
}

void PlayerShipLoader::TryShip(int index) {
    // A bad index leaves a running trial as it was.
    if (index < 0 || index >= Count()) return;
    isTryingShip = true;
    tryingShip = index;
    LoadShip(index);
}

void PlayerShipLoader::EndTryShip() {
    isTryingShip = false;
    LoadShip(PlayerPrefs::GetInt(PrefID::SHIP_ID, 0));
}

namespace {
std::string ObjectPath(GameObject* go) {
    std::string path = go->Name();
    for (Transform* t = go->transform()->Parent(); t; t = t->Parent()) path = t->gameObject()->Name() + "/" + path;
    return path;
}
}  // namespace

bool PlayerShipLoader::CanFly() {
    Player* ship = GetPlayer();
    if (!ship) {
        if (!reportedNoShip_) Log::Error("content: PlayerShipLoader '{}': no ship to load", ObjectPath(gameObject()));
        reportedNoShip_ = true;
        return false;
    }
    std::string problem;
    float speed = ship->FireSpeedMultiplier();
    // Missing guns are reported ahead of the speed. The speed test is written as a negation so
    // that NaN is refused along with zero and negative values.
    if (!ship->playerShooting) problem = "field 'Player.playerShooting': the ship has no guns";
    else if (!(speed > 0))
        problem = fmt::format("field 'Player.fireSpeedMultiplier': the fire-speed multiplier at rank {} is {}; a ship "
                              "must fire (above 0)", ship->Level(), speed);
    if (problem.empty()) return true;
    // Only the log entry is limited to one per ship ID; the result is still false on each call.
    if (std::find(reportedShips_.begin(), reportedShips_.end(), ship->ID) == reportedShips_.end()) {
        reportedShips_.push_back(ship->ID);
        Scene* scene = ship->gameObject()->GetScene();
        std::string file = scene && !scene->path.empty() ? scene->path : std::string("(scene)");
        Log::Error("content: {}: object '{}', {}", file, ObjectPath(ship->gameObject()), problem);
    }
    return false;
}

bool PlayerShipLoader::ChangeShip(int index) {
    if (index < 0 || index >= Count()) return false;
    // Saved before loading, because GetShip() reads the saved id and may be called from the
    // ship-loaded event.
    PlayerPrefs::SetInt(PrefID::SHIP_ID, index);
    LoadShip(index);
    return true;
}

}  // namespace sw
