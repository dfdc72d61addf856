#pragma once
// What the game core calls on the play scene's interface, level and ship pieces, which are built
// with the levels. Each implementing component registers itself in its creation hook:
//
//   void UIController::Awake() { GameLinks::ui.SetIfEmpty(this); ... }
//
// A link reads empty once its component is gone, so a link never outlives its scene.
#include <type_traits>

#include "core/Ship.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace sw {

template <class I>
class Link {
public:
    // The first registered component wins while it lives (the scenes' static-Instance rule).
    template <class C> void SetIfEmpty(C* component) {
        if (!Get()) Set(component);
    }
    // The component, or an interface pointer to one (found with a cross cast).
    template <class C> void Set(C* component) {
        if constexpr (std::is_base_of_v<Object, C>) owner_.Set(static_cast<Object*>(component));
        else owner_.Set(dynamic_cast<Object*>(component));
        SW_ASSERT(!component || owner_.GetObject(), "a link was given an interface that no live component implements");
        iface_ = component;
    }
    I* Get() const { return owner_.GetObject() ? iface_ : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { owner_.Reset(); iface_ = nullptr; }

private:
    RefBase owner_;
    I* iface_ = nullptr;
};

// The home-screen menu and the level's interface (UIController).
class IUIController {
public:
    virtual ~IUIController() = default;
    virtual void StartGame() = 0;        // the touch zone's tap: flies the menu out and starts the level
    virtual void StartGameEffect() = 0;  // flies the home-screen menu back in
    virtual void UpdateCoinGems() = 0;   // refreshes the coin and gem labels from the store
    virtual void ExitGame() = 0;         // the exit panel's confirm: quits the app
};

// The level-end panels (GameOverPanelController).
class ILevelEndPanel {
public:
    virtual ~ILevelEndPanel() = default;
    virtual void DoFadeOut() = 0;
};

// The settings panel shown inside the pause panel (StartSettingPanel).
class ISettingsPanel {
public:
    static constexpr const char* StaticTypeName = "ISettingsPanel";  // for references in content
    virtual ~ISettingsPanel() = default;
    virtual void InitForInGame() = 0;
};

// An interface rectangle in world units (the play area and the bullet area).
class IRectArea {
public:
    static constexpr const char* StaticTypeName = "IRectArea";  // for references in content
    virtual ~IRectArea() = default;
    virtual Vector3 AreaWorldPosition() const = 0;  // centre
    virtual Vector2 AreaSize() const = 0;
    virtual void SetAreaSize(Vector2 size) = 0;
};

// The loaded player ship as the controller sees it (the ship's fields are those of the player).
class IPlayerShip {
public:
    virtual ~IPlayerShip() = default;
    virtual Transform* ShipTransform() = 0;
    // Multipliers and extension of the ship's catalogue record.
    virtual float HealthMultiplier() const = 0;
    virtual float DamageMultiplier() const = 0;
    virtual float FireSpeedMultiplier() const = 0;
    virtual float CriticalRateExtension() const = 0;

    virtual float MaxHealth() const = 0;
    virtual void SetMaxHealth(float v) = 0;
    virtual float InitDamage() const = 0;
    virtual void SetInitDamage(float v) = 0;
    virtual void SetGunsInitFireSpeed(float v) = 0;  // every gun's InitFireSpeed
    // ExtraDamageRate 0, LiDonMultiplier 1, IsKetLieuActived, IsXuyenPhaActived, IsActiveStandPU false.
    virtual void ResetPowerupEffects() = 0;
    virtual void SetPlayerCriticalRate(float v) = 0;
    virtual void SetPlayerCriticalPercents(float v) = 0;
    // Health = MaxHealth, Damage = InitDamage, guns' FireSpeed = InitFireSpeed,
    // CollisionDamagePUEffect 0, CollisionDamageEnemyRatio 1.
    virtual void ResetCurrentStats() = 0;
    virtual void SetWeaponLevel(int level) = 0;
    virtual float CollisionDamagePUEffect() const = 0;
    virtual float CollisionDamageEnemyRatio() const = 0;
    virtual void StopAllTweens() = 0;
};

// A level's sub-level (SubLevelController) as the power-up choice sees it: once a card is picked
// it loads the next wave.
class ISubLevel {
public:
    virtual ~ISubLevel() = default;
    virtual void LoadWaveFromSubLevel() = 0;
};

// The ship loader (PlayerShipLoader): the ship in play and the ship trial.
class IShipLoader {
public:
    virtual ~IShipLoader() = default;
    virtual IPlayerShip* CurrentShip() = 0;
    // The hangar's ship `id` (the trial ship during a trial); null when there is none. A loader
    // without ships (a test's) keeps the default.
    virtual Transform* GetShip(int /*id*/) { return nullptr; }
    virtual bool IsTryingShip() const = 0;
    virtual void EndTrial() = 0;
};

// The music and effect channels (MusicsManager).
class IGameSounds {
public:
    virtual ~IGameSounds() = default;
    virtual void PlayOnSoundChannel(const AudioClipRef& clip) = 0;  // a one-shot over the sound channel
};

struct GameLinks {
    // The ship that is flying (see core/Ship.h): every hazard, bullet and boss hits it through this.
    static inline Link<IShip> ship;
    static inline Link<IUIController> ui;
    static inline Link<IGameSounds> sounds;
    static inline Link<ILevelEndPanel> levelEndPanel;
    static inline Link<IShipLoader> shipLoader;
};

}  // namespace sw
