/*
 * Follows analytics events from a log call to the place they end up: the fake vendor SDK or the
 * console log. Calls enter through a log server directly, or through the static Analytics
 * functions, which pass them to the servers held by UserLogServer. The Firebase server queues
 * calls until InitComplete(true) has been followed by a frame, while the mock server writes its
 * lines at once. Tests therefore choose serverType before they call LogServer(), and step a frame
 * after InitComplete before they expect events at the SDK.
 */
#include "ServicesSupport.h"
#include "services/Analytics.h"
#include "services/FirebaseService.h"

namespace sw {
namespace {

class LogServerTest : public test::ServicesTest {
protected:
    // Waits for the fake to go idle before reading, so an empty result means nothing was sent, not
    // that delivery is still under way.
    std::vector<std::string> SentNames() {
        analytics->WaitIdle();
        std::vector<std::string> names;
        for (auto& e : analytics->Events()) names.push_back(e.name);
        return names;
    }
};

TEST_F(LogServerTest, EventsBeforeReadinessAreSentInOrderOnceReady) {
    auto server = std::make_shared<FirebaseLogServer>();
    server->LogEvent("first");
    server->LogEvent("second", "level", int64_t(3));
    server->SetUserProperty("days_playing", "2");
    server->LogEvent("third", "a", "1", "b", "2");
    EXPECT_TRUE(SentNames().empty());
    // Four, not three: the user property waits in the same queue as the events and keeps its place
    // among them.
    EXPECT_EQ(server->QueuedCount(), 4u);
    server->InitComplete(true);
    // InitComplete alone does not empty the queue; the hand-over needs a frame on the main thread.
    Frames(1);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(analytics->UserProperties().at("days_playing"), "2");
    // With the queue drained, a call goes straight through and needs no further frame.
    server->LogEvent("after");
    EXPECT_EQ(SentNames().back(), "after");
    // Index 2 is "third" because the user property is kept apart from the events. Its parameter 1
    // is the pair "b", "2", and the value must still be a string.
    auto third = analytics->Events()[2];
    ASSERT_EQ(third.parameters.size(), 2u);
    EXPECT_EQ(std::get<std::string>(third.parameters[1].value), "2");
}

TEST_F(LogServerTest, NothingIsSentIfTheSdkNeverBecomesReady) {
    auto server = std::make_shared<FirebaseLogServer>();
    server->LogEvent("a");
    server->InitComplete(false);
    // Calls made after a failed start must stay unsent too, not just those queued before it.
    server->LogEvent("b");
    Frames(5);
    EXPECT_TRUE(SentNames().empty());
    EXPECT_FALSE(server->IsCompleted());
}

TEST_F(LogServerTest, ReadinessFromAnSdkThreadKeepsTheOrder) {
    auto server = std::make_shared<FirebaseLogServer>();
    server->LogEvent("queued");
    // Joining at once fixes the order of the calls. The point is that readiness is reported from
    // another thread, not that two threads race.
    std::thread([&] { server->InitComplete(true); }).join();
    // Ready, but the queue is handed over on the main thread: a call made now must wait its turn.
    server->LogEvent("made-meanwhile");
    Frames(1);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"queued", "made-meanwhile"}));
}

TEST_F(LogServerTest, MockServerWritesItsExactLines) {
    MockLogServer mock;
    LogCapture log;
    mock.LogEvent("level_start");
    mock.LogEvent("level_win", std::vector<LogParameter>{LogParameter("level", 3), LogParameter("time", 12.5)});
    mock.LogEvent("level_start", "level", int64_t(4));
    mock.LogEvent("pick", "card", "laser");
    mock.LogEvent("purchase_exception", "product_id", "noads", "reason", "cancel");
    mock.LogSelectContent("shop", "item", "gems");
    mock.LogSelectContent("shop");
    mock.LogScene("GamePlayScene");
    mock.SetUserProperty("level_reach", "7");
    mock.Log("hello");
    // Writes no line: the ten calls above must account for exactly the ten lines expected below.
    mock.InitComplete(true);
    std::vector<std::string> lines;
    for (auto& l : log.Lines()) lines.push_back(l.text);
    const std::string o = "<color=#00FFA3>Mock log: ", c = "</color>";
    // The formats differ by overload. A parameter list puts each entry on its own line with its
    // type, one pair reads "name value", and two pairs are bracketed and joined by a dash. A user
    // property has no separator, hence "level_reach7".
    EXPECT_EQ(lines, (std::vector<std::string>{
                         o + "level_start" + c,
                         o + "level_win\nlevel Long 3\ntime Double 12.5" + c,
                         o + "level_start param: level 4" + c,
                         o + "pick param: card laser" + c,
                         o + "purchase_exception param: (product_id-noads) , (reason-cancel)" + c,
                         o + "Select content shop - item - gems" + c,
                         o + "Select content shop" + c,
                         o + "Scene GamePlayScene" + c,
                         o + "SetProperty level_reach7" + c,
                         o + "hello" + c,
                     }));
}

TEST_F(LogServerTest, ServerFlagsPickTheServers) {
    struct Case { int flags; bool mock; bool firebase; };
    for (Case c : {Case{UserLogServer::Debug, true, false}, Case{UserLogServer::Firebase, false, true},
                   Case{UserLogServer::Debug | UserLogServer::Firebase, true, true}, Case{0, false, false}}) {
        // Reset comes first so that the list inspected below belongs to this case alone;
        // LogServer() is then called for its effect of filling serverList from the flags.
        UserLogServer::Reset();
        UserLogServer::serverType = c.flags;
        UserLogServer::LogServer();
        bool mock = false, firebase = false;
        for (auto& s : UserLogServer::serverList) {
            // The concrete type identifies a server, and the results are or-ed together, so the
            // order of the list does not matter. Flags of 0 must leave both results false.
            mock |= dynamic_cast<MockLogServer*>(s.get()) != nullptr;
            firebase |= dynamic_cast<FirebaseLogServer*>(s.get()) != nullptr;
        }
        EXPECT_EQ(mock, c.mock) << c.flags;
        EXPECT_EQ(firebase, c.firebase) << c.flags;
    }
}

TEST_F(LogServerTest, WithBothFlagsEveryEventReachesConsoleAndSdk) {
    UserLogServer::serverType = UserLogServer::Debug | UserLogServer::Firebase;
    LogCapture log;
    // The server returned here stands for the whole list, so one InitComplete reaches the Firebase
    // server behind it.
    UserLogServer::LogServer().InitComplete(true);
    Frames(1);
    Analytics::LogLevelStart(5);
    EXPECT_TRUE(log.Contains("Mock log: level_start param: level 5"));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"level_start"}));
}

TEST_F(LogServerTest, AnalyticsEventsCarryTheirParameters) {
    UserLogServer::LogServer().InitComplete(true);
    Frames(1);
    // The interstitial_show event takes its level from this stored value. It is 6 while the win
    // below is for level 5, so a mix-up of the two would show.
    PlayerPrefs::SetInt("next-level", 6);
    Analytics::LogLevelWin(5, 42.0);
    Analytics::LogMonetize(Analytics::log_show_interstitial_normal, "SelectPowerUp");
    Analytics::LogAdRevenue("max", "FakeNetwork", "inter", "USD", 0.01);
    Analytics::LogInappPerLevel("com.tarnovel.noads");
    // Four calls give five events, because LogMonetize with the interstitial key sends both its
    // monetize event and interstitial_show.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"level_win", "monetize_show_interstitial_normal", "interstitial_show",
                                                     "ad_impression_rocket", "in_app_purchase"}));
    auto events = analytics->Events();
    // std::get throws when the variant holds another type, so these lines check the type of each
    // parameter as well as its value.
    EXPECT_EQ(std::get<double>(events[0].parameters[1].value), 42.0);
    EXPECT_EQ(std::get<std::string>(events[1].parameters[0].value), "SelectPowerUp");
    EXPECT_EQ(std::get<int64_t>(events[2].parameters[0].value), 6);
    EXPECT_EQ(events[3].parameters[4].name, "value");
    EXPECT_EQ(std::get<std::string>(events[4].parameters[1].value), "com.tarnovel.noads");
}

TEST_F(LogServerTest, LevelWinIsRecordedOncePerLevel) {
    UserLogServer::LogServer().InitComplete(true);
    Frames(1);
    Analytics::SetLevelLose(3, 2);
    Analytics::SetLevelWin(3, 1);
    // A repeated win must change neither the stored count nor the number of level_up events.
    Analytics::SetLevelWin(3, 1);
    Analytics::SetLevelLose(3, 9);  // no losses are counted after the win
    EXPECT_EQ(PlayerPrefs::GetInt("level_3_win"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level_3_lose"), 2);
    auto names = SentNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_up"), 1);
    auto events = analytics->Events();
    // The level is part of the event name. Searching a local copy keeps the iterators valid, and
    // the assertion below guards the dereference that follows it.
    auto rate = std::find_if(events.begin(), events.end(), [](auto& e) { return e.name == "winrate_3"; });
    ASSERT_NE(rate, events.end());
    // One win against two losses: 1 / (1 + 2).
    EXPECT_NEAR(std::get<double>(rate->parameters[0].value), 1.0 / 3.0, 1e-9);
}

TEST_F(LogServerTest, FirebaseServiceWaitsForTheNetworkThenReportsReady) {
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    Analytics::LogLevelStart(1);
    auto* service = GameObject::Create("FirebaseService")->AddComponent<FirebaseService>();
    // 90 frames of 1/60 s give the service 1.5 s in which it must neither finish nor send the
    // event logged before it existed.
    Settle(90);
    EXPECT_FALSE(service->IsFinished());
    EXPECT_TRUE(SentNames().empty());
    Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Settle(90);
    EXPECT_TRUE(service->IsReady());
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"level_start"}));
    analytics->RotateToken("token-2");
    Settle(5);
    // Settle does not wait for the attribution fake, so the forwarded token needs its own wait
    // before it is read.
    attribution->WaitIdle();
    EXPECT_EQ(attribution->UninstallToken(), "token-2");
}

}  // namespace
}  // namespace sw
