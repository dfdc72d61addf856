/*
 * Builds on the play scene fixture so that a test can act as a player on the home screen and then
 * read what the game did. SetUp puts the scripted ads in place before the scene comes up, then
 * attaches the analytics recorder and the toast listener to the running scene. Tests tap widgets
 * by their position on screen, answer ads by hand, and check saved amounts, recorded events and
 * toasts. TearDown undoes the static hooks once the scene fixture has finished.
 */
#pragma once
// The real play scene with the progression panels in their slots, a scripted ad client, a
// recording analytics server and the toasts collected: taps go in through Input as a finger's.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"
#include "ScriptedAds.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "platform/ui/Ui.h"
#include "services/MaxAdsClient.h"
#include "services/UserLogServer.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw::test {

// Keeps every analytics event the game sends.
class RecordingLog : public IUserLog {
public:
    struct Entry {
        std::string name;
        std::vector<LogParameter> parameters;
        // Takes the first parameter with this name; a type other than String is given as the
        // decimal text of LongValue. An empty result can mean an absent parameter or an empty
        // string value.
        std::string Param(const std::string& p) const {
            for (auto& lp : parameters)
                if (lp.ParameterName == p)
                    return lp.Type == LogParameter::LogType::String ? lp.StringValue : std::to_string(lp.LongValue);
            return "";
        }
    };
    std::vector<Entry> events;
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : events) n += e.name == name;
        return n;
    }
    // The empty overrides here and below drop their calls, so Count sees nothing of user
    // properties, scenes or selected content.
    void InitComplete(bool) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogEvent(const std::string& key) override { events.push_back({key, {}}); }
    void LogEvent(const std::string& name, const std::vector<LogParameter>& p) override { events.push_back({name, p}); }
    void LogEvent(const std::string& name, const std::string& p, int64_t v) override { events.push_back({name, {LogParameter(p, v)}}); }
    void LogEvent(const std::string& name, const std::string& p, const std::string& v) override {
        events.push_back({name, {LogParameter(p, v)}});
    }
    void LogEvent(const std::string& name, const std::string& p1, const std::string& v1, const std::string& p2,
                  const std::string& v2) override {
        events.push_back({name, {LogParameter(p1, v1), LogParameter(p2, v2)}});
    }
    void LogSelectContent(const std::string&, const std::string&, const std::string&) override {}
    void LogSelectContent(const std::string&) override {}
    void LogScene(const std::string&) override {}
    void Log(const std::string&) override {}
};

struct ShownToast {
    std::string text;
    Color color;
};

class HomeFixture : public PlaySceneFixture {
protected:
    ScriptedAds ads;
    std::shared_ptr<RecordingLog> analytics = std::make_shared<RecordingLog>();
    std::vector<ShownToast> toasts;
    GameController* gc = nullptr;
    UIController* ui = nullptr;

    void SetUp() override {
        UIController::adsOverride = &ads;
        UserLogServer::Reset();
        PlaySceneFixture::SetUp();
        // Attached after the scene is up, so events sent while it loads are not in the counts.
        UserLogServer::Use(analytics);
        gc = GameController::Instance.Get();
        ui = UIController::Instance.Get();
        ASSERT_TRUE(gc && ui);
        GameEvents::Instance->OnShowToast.Add([this](std::string s, Color c) { toasts.push_back({s, c}); });
        // A player past the tutorial, 5 s after the launch (level writes count from then on).
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        Seconds(0.5f);
    }
    void TearDown() override {
        PlaySceneFixture::TearDown();
        // The override points at a member of this fixture, so it must be cleared before the
        // fixture is destroyed, or the static pointer would dangle.
        UIController::adsOverride = nullptr;
        UserLogServer::Reset();
    }
    // Needs an object whose transform is a RectTransform. A rect at x 100 with width 40 gives 120.
    static Vector2 CentreOf(GameObject* go) {
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        Rect r = rt->WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger's tap on a widget; false when the widget is not on screen.
    bool TapOn(GameObject* go) {
        // True says only that the tap was sent: a visible button that is not interactable still
        // gets it.
        if (!go || !go->ActiveInHierarchy()) return false;
        Tap(CentreOf(go));
        return true;
    }
    static bool Shown(GameObject* go) { return go && go->ActiveInHierarchy(); }
    static bool Enabled(GameObject* go) {
        auto* b = FindButton(go);
        return Shown(go) && b && b->interactable;
    }
    // Searches every toast since SetUp, so an earlier identical one also matches; the colour must
    // be equal too.
    bool Toasted(const std::string& text, Color c) const {
        for (auto& t : toasts)
            if (t.text == text && t.color == c) return true;
        return false;
    }
    // A result of -1 means nothing is saved, as distinct from a saved 0.
    static int Coins() { return PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, -1); }
    static int Gems() { return PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, -1); }
    static void SetCoins(int c) { PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, c); }
    // Writes only the store; with the hangar already open, HangarTest calls SetupUI afterwards.
    static void SetGems(int g) { PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID, g); }
    static void SetNow(DateTime local) { Device::SetLocalClock(local); }
};

}  // namespace sw::test
