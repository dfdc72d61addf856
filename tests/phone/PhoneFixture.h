#pragma once
// The real play scene run by the desktop backend headless, with SDL events pushed onto SDL's own
// queue: fingers, mouse clicks, the app's trips to the background and low memory reach the game
// exactly as a phone's do, through the backend's event handling.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/ApplicationStart.h"
#include "core/GameController.h"
#include "core/SavedKeys.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/ui/Ui.h"
#include "platform/vendor/Vendors.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "player/PlayerShooting.h"

namespace sw::test {

class PhoneFixture : public ::testing::Test {
protected:
    struct Boot {
        int width = 540, height = 960;
        ScreenInsets insets;
        bool draw = false;      // rasterize every frame (sprite caches fill)
        bool services = false;  // the launch's start-up wiring (lifecycle handlers)
        std::shared_ptr<IKeyValueStore> store;  // an in-memory one when empty
    };

    void Start(const Boot& b) {
        World::Reset();
        Storage::SetDataDirectory((std::filesystem::temp_directory_path() / "starwarden_phone_test").string());
        if (b.store) PlayerPrefs::SetStore(b.store);
        else PlayerPrefs::UseMemoryStore();
        Device::Reset();
        Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Vendors::Reset();
        Input::Reset();
        ApplicationStart::ResetForTests();
        AppOptions o;
        o.headless = true;
        o.drawFrames = b.draw;
        o.width = b.width;
        o.height = b.height;
        o.safeInsets = b.insets;
        app_ = std::make_unique<Application>(o);
        ASSERT_TRUE(app_->Init());
        ProjectSettings::EnsureLoaded();
        Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
        if (b.services) ApplicationStart::OnStartBeforeSceneLoad();
        ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
        Frames(5);  // the data loader seeds the first-run store
    }

    void TearDown() override {
        World::Reset();
        app_.reset();
        ApplicationStart::ResetForTests();
        Input::Reset();
        Vendors::Reset();
        Device::Reset();
        Time::timeScale = 1;
        Screen::safeInsets = {};
        Screen::width = 540;
        Screen::height = 960;
    }

    Application& App() { return *app_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame();
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    // --- events, as SDL delivers them -----------------------------------------------------
    // Event times: every test event is stamped from here on, in order, so the gaps are the
    // test's to choose.
    Uint32 clock = SDL_GetTicks() + 100000;
    Uint32 Later(Uint32 ms = 16) { return clock += ms; }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1); }
    static void PushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = SDL_GetTicks();
        Push(e);
    }
    // A logical-screen point (bottom-left pixels) as a point of the target (top-left).
    Vector2 ToTarget(Vector2 screen) const {
        Rect l = app_->LogicalRect();
        return {l.x + screen.x, l.y + (l.height - screen.y)};
    }
    // A finger event at a logical-screen point; fingers report fractions of the window.
    void Finger(Uint32 type, SDL_FingerID id, Vector2 screen, SDL_TouchID touch = 1) {
        Vector2 t = ToTarget(screen);
        SDL_Event e{};
        e.type = type;
        e.tfinger.timestamp = Later();
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = t.x / float(app_->Options().width);
        e.tfinger.y = t.y / float(app_->Options().height);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
        Push(e);
    }
    // A finger at fractions of the window (outside 0..1 is outside it).
    void FingerAtFraction(Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.timestamp = Later();
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        Push(e);
    }
    // A left-button mouse event (which: SDL_TOUCH_MOUSEID for one SDL made from a touch).
    void Mouse(Uint32 type, Vector2 screen, Uint32 which = 0, Uint32 gapMs = 16) {
        Vector2 t = ToTarget(screen);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.timestamp = Later(gapMs);
            e.motion.which = which;
            e.motion.state = 0;
            e.motion.x = int(t.x);
            e.motion.y = int(t.y);
        } else {
            e.button.timestamp = Later(gapMs);
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(t.x);
            e.button.y = int(t.y);
        }
        Push(e);
    }
    void FingerTap(SDL_FingerID id, Vector2 screen) {
        Finger(SDL_FINGERDOWN, id, screen);
        Frames(2);
        Finger(SDL_FINGERUP, id, screen);
        Frames(2);
    }

    // --- the scene ---------------------------------------------------------------------------
    static Vector2 ToScreen(Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Vector2 CentreOf(GameObject* go) {
        auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        if (!rt) return {-1, -1};
        return rt->WorldRect().center();
    }
    static GameController& Game() { return *GameController::Instance.Get(); }
    static Player* Ship() { return PlayerShipLoader::Instance->GetPlayer(); }
    // An object's path from its root, copies named as their templates ("Upgrade", not
    // "Upgrade(Clone)").
    static std::string PathOf(GameObject* go) {
        auto name = [](GameObject* o) {
            std::string n = o->Name();
            const std::string clone = "(Clone)";
            if (n.size() > clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
                n.resize(n.size() - clone.size());
            return n;
        };
        std::string path = name(go);
        for (Transform* t = go->transform()->Parent(); t; t = t->Parent()) path = name(t->gameObject()) + "/" + path;
        return path;
    }
    // The active object whose path ends with this one ("HUD/Pause").
    static GameObject* FindByPath(const std::string& suffix) {
        for (GameObject* go : World::Get().AllObjects()) {
            if (go->IsDestroying() || !go->ActiveInHierarchy()) continue;
            std::string path = PathOf(go);
            if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/'))
                return go;
        }
        return nullptr;
    }

    // Past the tutorial, at level 1, then a finger's tap on the touch-to-play zone; the ship has
    // flown in when it returns. holdFire: the ship's guns stay silent, so the first wave is not
    // cleared and no power-up choice stops the ship while a test steers it.
    void StartLevel(bool holdFire = false) {
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, 1);
        Seconds(5.5f);  // level writes count from 5 s after launch
        FingerTap(1, ToScreen(Vector3(0, -3.7f, 0)));
        if (holdFire)
            if (auto* guns = Ship()->GetComponent<PlayerShooting>()) guns->SetEnabled(false);
        Seconds(2);
        ASSERT_EQ(Game().State, GameState::PLAYING);
    }

private:
    std::unique_ptr<Application> app_;
};

}  // namespace sw::test
