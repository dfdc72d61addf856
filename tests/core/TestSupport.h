/*
 * Puts the static state that game code relies on back to a known start around each test, and
 * supplies simple components that implement the game's interfaces. Time moves only when a test
 * calls Frames or Seconds. The test ship keeps its inputs and results in public fields, and the
 * test loader registers itself in GameLinks, through which game code can reach that ship.
 */
#pragma once
// Shared fixture of the game-core tests: a fresh world, an empty in-memory store, the device's
// defaults with a settable clock, and frame stepping.
#include <gtest/gtest.h>

#include "core/CameraView.h"
#include "core/GameLinks.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

namespace sw::test {

// A fixture that overrides SetUp must call this one before it creates objects, because the world
// is reset here.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        PlayerPrefs::UseMemoryStore();
        Device::Reset();
        // A fixed local time makes code that depends on the clock repeatable. It is set after the
        // reset so that the reset cannot replace it.
        Device::SetLocalClock(DateTime::FromCivil(2026, 3, 14, 10, 0, 0, false));
        CameraView::ResetBuiltIn();
    }
    void TearDown() override {
        World::Reset();
        Device::Reset();
        CameraView::ResetBuiltIn();
    }
    // Each step has the same length whatever the real time is. Seconds rounds to the nearest whole
    // frame, so 1.05 s becomes 63 frames.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    // Steps frames until `seconds` of time have passed at 60 frames per second.
    static void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }
};

// An interface rectangle for tests: centred on its object, size set directly.
class TestRect : public Behaviour, public IRectArea {
public:
    Vector2 size{6, 10};
    Vector3 AreaWorldPosition() const override { return transform()->Position(); }
    Vector2 AreaSize() const override { return size; }
    void SetAreaSize(Vector2 s) override { size = s; }
};

// The ship as the controller sees it, recording what it was given.
class TestShip : public Behaviour, public IPlayerShip {
public:
    float healthMul = 1, damageMul = 1, fireMul = 1, critExt = 0;
    // The critical values start at -1, as weaponLevel does, so a test can tell a setter that
    // passed 0 from one that was not called.
    float maxHealth = 0, initDamage = 0, gunsInitFireSpeed = 0, critRate = -1, critPercents = -1;
    float health = 0, damage = 0, puEffect = 0, enemyRatio = 1;
    int weaponLevel = -1, powerupResets = 0, tweenStops = 0;
    // Names of the setters and resets in the order they ran, for tests that check the order.
    // StopAllTweens is only counted, not listed.
    std::vector<std::string> calls;

    Transform* ShipTransform() override { return transform(); }
    float HealthMultiplier() const override { return healthMul; }
    float DamageMultiplier() const override { return damageMul; }
    float FireSpeedMultiplier() const override { return fireMul; }
    float CriticalRateExtension() const override { return critExt; }
    float MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(float v) override { maxHealth = v; calls.push_back("MaxHealth"); }
    float InitDamage() const override { return initDamage; }
    void SetInitDamage(float v) override { initDamage = v; calls.push_back("InitDamage"); }
    void SetGunsInitFireSpeed(float v) override { gunsInitFireSpeed = v; calls.push_back("InitFireSpeed"); }
    void ResetPowerupEffects() override { ++powerupResets; calls.push_back("ResetPowerups"); }
    void SetPlayerCriticalRate(float v) override { critRate = v; calls.push_back("CriticalRate"); }
    void SetPlayerCriticalPercents(float v) override { critPercents = v; calls.push_back("CriticalPercents"); }
    // Copies the maximum health and initial damage into the current values, so those two must be
    // set before this call.
    void ResetCurrentStats() override {
        health = maxHealth; damage = initDamage; puEffect = 0; enemyRatio = 1;
        calls.push_back("ResetCurrent");
    }
    void SetWeaponLevel(int level) override { weaponLevel = level; calls.push_back("WeaponLevel"); }
    float CollisionDamagePUEffect() const override { return puEffect; }
    float CollisionDamageEnemyRatio() const override { return enemyRatio; }
    void StopAllTweens() override { ++tweenStops; }
};

class TestShipLoader : public Behaviour, public IShipLoader {
public:
    // CurrentShip returns null until a test assigns this.
    Ref<TestShip> ship;
    bool trying = false;
    int trialsEnded = 0;
    // Takes the link only while it is empty, so a loader registered earlier keeps its place.
    void Awake() override { GameLinks::shipLoader.SetIfEmpty(this); }
    IPlayerShip* CurrentShip() override { return ship.Get(); }
    bool IsTryingShip() const override { return trying; }
    void EndTrial() override { trying = false; ++trialsEnded; }
};

}  // namespace sw::test
