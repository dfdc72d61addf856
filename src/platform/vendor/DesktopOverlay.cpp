/*
 * Keeps the list of desktop facades that can put something on the screen and ties them to the
 * frame of the current world. The first registration in a world installs two systems there: an
 * early one passes real time and a tap to the facades, a late one draws them over the game. The
 * list does not own its pointers, so a facade must unregister before it dies.
 */
#include "platform/vendor/DesktopOverlay.h"

#include <algorithm>
#include <vector>

#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace sw {

namespace {

// One of the three typed pointers is set; key holds the same facade's address for comparing.
struct Entry {
    const void* key;
    DesktopAdMediation* ads = nullptr;
    DesktopAppOpenAds* appOpen = nullptr;
    DesktopStorePurchases* store = nullptr;
};
std::vector<Entry>& Entries() { static std::vector<Entry> e; return e; }

struct OverlayHook : WorldService {
    OverlayHook() {
        auto& w = World::Get();
        // After the input frame hook (-1000): taps of this frame are known.
        w.AddSystem(Phase::Input, [] {
            Vector2 tap;
            // A click is passed on only while a modal overlay is up; otherwise the facades get
            // time alone.
            bool tapped = DesktopOverlay::IsModalOpen() && Input::GetMouseButtonDown(0);
            if (tapped) {
                Vector2 m = Input::MousePosition();   // bottom-left origin
                // Overlay rectangles count y from the top: a click at y 100 on a screen 960 high
                // becomes 860.
                tap = {m.x, float(Screen::height) - m.y};
            }
            DesktopOverlay::Frame(Time::unscaledDeltaTime, tapped ? &tap : nullptr);
        }, -900);
        w.AddSystem(Phase::Render, [] {
            if (auto* p = Painter::Current(); p && Painter::FrameDrawn()) DesktopOverlay::DrawAll(*p);
        }, 1'000'000);
    }
};

void Add(Entry e) {
    auto& es = Entries();
    for (auto& x : es) if (x.key == e.key) return;
    es.push_back(e);
    auto& w = World::Get();
    if (!w.FindService<OverlayHook>()) w.Service<OverlayHook>();
}

}  // namespace

void DesktopOverlay::Register(DesktopAdMediation* a) { Entry e{a}; e.ads = a; Add(e); }
void DesktopOverlay::Register(DesktopAppOpenAds* a) { Entry e{a}; e.appOpen = a; Add(e); }
void DesktopOverlay::Register(DesktopStorePurchases* s) { Entry e{s}; e.store = s; Add(e); }
void DesktopOverlay::KeepListAlive() { Entries(); }
void DesktopOverlay::Unregister(const void* facade) {
    auto& es = Entries();
    es.erase(std::remove_if(es.begin(), es.end(), [&](const Entry& e) { return e.key == facade; }), es.end());
}

bool DesktopOverlay::IsModalOpen() {
    for (auto& e : Entries()) {
        if (e.ads && e.ads->IsShowingFullScreen()) return true;
        if (e.appOpen && e.appOpen->IsShowing()) return true;
        if (e.store && e.store->IsPanelOpen()) return true;
    }
    return false;
}

void DesktopOverlay::Frame(float dt, const Vector2* tap) {
    auto es = Entries();  // a tap may unregister
    for (auto& e : es) {
        if (e.ads) {
            e.ads->Tick(dt);
            if (tap) e.ads->Tap(*tap);
        }
        if (e.appOpen) {
            e.appOpen->Tick(dt);
            if (tap) e.appOpen->Tap(*tap);
        }
        if (e.store && tap) e.store->Tap(*tap);
    }
}

// Facades paint in order of registration, so a later one covers an earlier one.
void DesktopOverlay::DrawAll(Painter& p) {
    for (auto& e : Entries()) {
        if (e.ads) e.ads->Draw(p);
        if (e.appOpen) e.appOpen->Draw(p);
        if (e.store) e.store->Draw(p);
    }
}

}  // namespace sw
