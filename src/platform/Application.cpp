#include "platform/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RenderSystem.h"
#include "platform/Screen.h"
#include "platform/SdlPainter.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"

namespace sw {

Rect ScreenLayout::Fit(int tw, int th) {
    float w = float(std::max(tw, 1)), h = float(std::max(th, 1));
    float aspect = w / h;
    if (aspect > MAX_WIDE_ASPECT) {
        float lw = std::floor(h * MAX_WIDE_ASPECT + 0.5f);
        return {std::floor((w - lw) * 0.5f), 0, lw, h};
    }
    if (aspect < MAX_TALL_ASPECT) {
        float lh = std::floor(w / MAX_TALL_ASPECT + 0.5f);
        return {0, std::floor((h - lh) * 0.5f), w, lh};
    }
    return {0, 0, w, h};
}

ScreenInsets ScreenLayout::LogicalInsets(const Rect& logical, int tw, int th, ScreenInsets t) {
    ScreenInsets out;
    out.top = std::max(0.0f, t.top - logical.y);
    out.bottom = std::max(0.0f, t.bottom - (float(th) - logical.yMax()));
    out.left = std::max(0.0f, t.left - logical.x);
    out.right = std::max(0.0f, t.right - (float(tw) - logical.xMax()));
    return out;
}

namespace {

// Some systems follow a tap with a mouse click of their own that is not marked as made from
// touch; a click this soon after a finger was seen is that echo, not a second tap.
constexpr Uint32 TOUCH_ECHO_MS = 500;

KeyCode MapKey(SDL_Keycode k, SDL_Scancode sc) {
    if (sc == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;  // the Android back key
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_p: return KeyCode::P;
        case SDLK_r: return KeyCode::R;
        case SDLK_n: return KeyCode::N;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        default: return KeyCode::None;
    }
}

}  // namespace

struct Application::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    std::unique_ptr<SdlPainter> painter;
    bool videoInit = false;
    bool vsync = false;
    Rect logical;
    uint64_t lastCounter = 0;
    bool eventsInit = false;         // headless: SDL's event queue without video
    ScreenInsets safeInsets;         // window points, as the system (or the flag) gives them
    // The pointer: the mouse button, or the one finger that steers.
    bool mouseDown = false;
    bool fingerActive = false;
    SDL_TouchID fingerTouch = 0;
    SDL_FingerID finger = 0;
    bool fingerSeen = false;
    Uint32 lastFingerTicks = 0;      // event time of the last finger event of any finger
    bool inBackground = false;       // the desktop window is minimized (the phone's background)
    bool resetClock = false;         // the next frame's step ignores the time spent away

    ~Impl() { Close(); }

    void Close() {
        if (painter && Painter::Current() == painter.get()) Painter::SetCurrent(nullptr);
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit = false;
        if (eventsInit) SDL_QuitSubSystem(SDL_INIT_EVENTS);
        eventsInit = false;
    }

    bool OpenHeadless(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            Log::Error("offscreen surface {}x{} not created: {}", w, h, SDL_GetError());
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            Log::Error("software renderer not created: {}", SDL_GetError());
            return false;
        }
        return true;
    }

    void MakePainter() {
        painter = std::make_unique<SdlPainter>(renderer);
        Painter::SetCurrent(painter.get());
    }

    void OutputSize(int& w, int& h) const {
        w = h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    }

    // The surface a software renderer draws into: ours when headless, the window's otherwise
    // (the software renderer draws straight into the window surface); null when accelerated.
    SDL_Surface* SoftwareSurface() const {
        if (surface) return surface;
        if (!window || vsync) return nullptr;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
        SDL_Surface* s = SDL_GetWindowSurface(window);
        int ow, oh;
        OutputSize(ow, oh);
        return s && s->w == ow && s->h == oh ? s : nullptr;
    }

    void UpdateLayout() {
        int ow, oh;
        OutputSize(ow, oh);
        logical = ScreenLayout::Fit(ow, oh);
        Screen::width = int(logical.width);
        Screen::height = int(logical.height);
        float sx, sy;
        PixelsPerPoint(sx, sy);
        ScreenInsets px{safeInsets.top * sy, safeInsets.right * sx, safeInsets.bottom * sy, safeInsets.left * sx};
        Screen::safeInsets = ScreenLayout::LogicalInsets(logical, ow, oh, px);
        painter->SetTargetSize(Screen::width, Screen::height);
    }

    // The covered edges as the phone's hardware shows them: nearly black.
    void ShadeInsets() {
        const ScreenInsets& in = Screen::safeInsets;
        float w = float(Screen::width), h = float(Screen::height);
        Color c(0, 0, 0, 0.92f);
        if (in.top > 0) painter->FillRect({0, 0, w, in.top}, c);
        if (in.bottom > 0) painter->FillRect({0, h - in.bottom, w, in.bottom}, c);
        if (in.left > 0) painter->FillRect({0, in.top, in.left, h - in.top - in.bottom}, c);
        if (in.right > 0) painter->FillRect({w - in.right, in.top, in.right, h - in.top - in.bottom}, c);
    }

    // Output pixels per window point (2 on a doubled high-density window, 1 headless).
    void PixelsPerPoint(float& sx, float& sy) const {
        sx = sy = 1;
        if (!window) return;
        int ww = 1, wh = 1, ow, oh;
        SDL_GetWindowSize(window, &ww, &wh);
        OutputSize(ow, oh);
        if (ww > 0 && ow > 0) sx = float(ow) / float(ww);
        if (wh > 0 && oh > 0) sy = float(oh) / float(wh);
    }

    void SetViewport(bool logicalOnly) {
        if (!logicalOnly) {
            SDL_RenderSetViewport(renderer, nullptr);
            return;
        }
        SDL_Rect r{int(logical.x), int(logical.y), int(logical.width), int(logical.height)};
        SDL_RenderSetViewport(renderer, &r);
    }

    // Window coordinates (points) to logical-screen pixels with a bottom-left origin.
    Vector2 WindowToScreen(float x, float y) const {
        float sx, sy;
        PixelsPerPoint(sx, sy);
        return OutputToScreen(x * sx, y * sy);
    }
    Vector2 OutputToScreen(float px, float py) const { return ScreenLayout::ToScreen(logical, {px, py}); }

    // The app left for the background (true) or came back; the desktop window's minimize
    // stands in for it.
    void Background(bool away) {
        if (away == inBackground) return;
        inBackground = away;
        if (away && (mouseDown || fingerActive)) {
            Input::CancelPointer();
            mouseDown = fingerActive = false;
        }
        if (!away) resetClock = true;  // the time away is not a frame's worth of play
        Device::NotifyApplicationPause(away);
    }

    void Finger(const SDL_TouchFingerEvent& f, Uint32 type) {
        // A touch SDL made from the mouse: the mouse itself is the pointer already.
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        fingerSeen = true;
        lastFingerTicks = f.timestamp;
        if (type == SDL_FINGERDOWN && !fingerActive && !mouseDown) {
            fingerActive = true;
            fingerTouch = f.touchId;
            finger = f.fingerId;
        }
        // Any other finger (one that landed while the pointer's was down) is not the pointer.
        if (!fingerActive || f.fingerId != finger || f.touchId != fingerTouch) return;
        int ow, oh;
        OutputSize(ow, oh);
        // Positions are fractions of the window; a finger outside it gives fractions outside
        // 0..1, and lifting it there still ends the drag.
        Vector2 p = OutputToScreen(f.x * float(ow), f.y * float(oh));
        bool down = type != SDL_FINGERUP;
        if (!down) fingerActive = false;
        Input::SetPointer(down, p);
    }

    // True for a mouse event that is a touch's echo rather than the mouse.
    bool TouchEcho(Uint32 which, Uint32 timestamp) const {
        if (which == SDL_TOUCH_MOUSEID || fingerActive) return true;
        return fingerSeen && timestamp - lastFingerTicks < TOUCH_ECHO_MS;
    }

    void PumpEvents(bool& quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_APP_TERMINATING: Device::Quit(); break;
                case SDL_APP_LOWMEMORY: Device::NotifyLowMemory(); break;
                case SDL_APP_WILLENTERBACKGROUND: Background(true); break;
                case SDL_APP_DIDENTERFOREGROUND: Background(false); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown || fingerActive)) {
                        Input::CancelPointer();
                        mouseDown = fingerActive = false;
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        Background(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        Background(false);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    // A release is taken for the press that was taken, whatever came between.
                    if (down ? TouchEcho(e.button.which, e.button.timestamp) : !mouseDown) break;
                    mouseDown = down;
                    Input::SetPointer(mouseDown, WindowToScreen(float(e.button.x), float(e.button.y)));
                    break;
                }
                case SDL_MOUSEMOTION: {
                    if (!mouseDown && TouchEcho(e.motion.which, e.motion.timestamp)) break;
                    if (fingerActive || e.motion.which == SDL_TOUCH_MOUSEID) break;
                    // The button came up where no release reached the window: the press ends here.
                    if (mouseDown && !(e.motion.state & SDL_BUTTON_LMASK)) mouseDown = false;
                    Input::SetPointer(mouseDown, WindowToScreen(float(e.motion.x), float(e.motion.y)));
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: Finger(e.tfinger, e.type); break;
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    EventSystem::Scroll(WindowToScreen(float(mx), float(my)),
                                        {float(e.wheel.x) * flip, float(e.wheel.y) * flip});
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    KeyCode k = MapKey(e.key.keysym.sym, e.key.keysym.scancode);
                    if (k != KeyCode::None) Input::SetKey(k, e.type == SDL_KEYDOWN);
                    break;
                }
                default: break;
            }
        }
    }
};

Application::Application(AppOptions options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {}

Application::~Application() = default;

bool Application::Init() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // No mouse events made from touches nor touches made from the mouse, where SDL heeds it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto& d = *impl_;
    d.safeInsets = options_.safeInsets;
    if (options_.headless) {
        if (!d.OpenHeadless(options_.width, options_.height)) return false;
        // The event queue alone (no display): what tests push arrives as a phone's would.
        // Interrupting a headless run still ends it at once, as before.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) d.eventsInit = true;
        else Log::Warning("no event queue ({}): a headless run reads no events", SDL_GetError());
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("no display for a window ({}); run with --headless", SDL_GetError());
            return false;
        }
        d.videoInit = true;
        d.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options_.width, options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d.window) {
            Log::Error("window not created: {}", SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(d.window, 180, 320);
        if (options_.gpu) {
            d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!d.renderer) Log::Warning("no accelerated renderer ({}); using the software one", SDL_GetError());
            else d.vsync = true;
        }
        if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
        if (!d.renderer) {
            Log::Error("renderer not created: {}", SDL_GetError());
            return false;
        }
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d.renderer, &info) == 0)
        Log::Info("renderer: {}{}", info.name, options_.headless ? " (headless)" : "");
    d.MakePainter();
    d.UpdateLayout();
    d.lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void Application::Frame(const std::string& captureTo) {
    auto& d = *impl_;
    if (!d.renderer) return;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    if (d.window || d.eventsInit) d.PumpEvents(quit_);
    // Hooks of the current world (a fresh one after World::Reset gets them too).
    Input::InstallFrameHook();
    RenderSystem::Get();

    d.UpdateLayout();
    d.painter->SetSoftwareSurface(d.SoftwareSurface());
    // A headless frame nobody looks at is not rasterized (its logic runs all the same).
    bool drawn = d.window || options_.drawFrames || !captureTo.empty();
    Painter::StartFrame(!captureTo.empty());
    if (drawn && !Painter::Preparing()) {
        d.painter->BeginFrame();
        SDL_RenderSetClipRect(d.renderer, nullptr);
        // Black bars around the logical screen; without bars the world's drawing covers it all.
        int ow, oh;
        d.OutputSize(ow, oh);
        if (d.logical.x > 0 || d.logical.y > 0 || d.logical.width < float(ow) || d.logical.height < float(oh)) {
            d.SetViewport(false);
            SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
            SDL_RenderClear(d.renderer);
        }
        d.SetViewport(true);
    }

    float dt = 1.0f / 60.0f;
    uint64_t now = SDL_GetPerformanceCounter();
    if (!options_.headless && frame_ > 0 && !d.resetClock)
        dt = float(double(now - d.lastCounter) / double(SDL_GetPerformanceFrequency()));
    d.resetClock = false;
    d.lastCounter = now;
    Painter::SetFrameDrawn(drawn);
    World::Get().Step(dt);
    if (options_.shadeInsets && drawn && !Painter::Preparing()) d.ShadeInsets();
    // A frame that drew nothing (a new scene's first picture still being made) leaves the last
    // picture where it is: nothing to flush or present.
    drawn = Painter::EndFrame();
    Painter::SetFrameDrawn(true);
    if (drawn) SDL_RenderSetClipRect(d.renderer, nullptr);

    if (!captureTo.empty()) SaveScreenshot(captureTo);
    if (!d.window && drawn) Flush();  // nothing presents the offscreen target, so run its queue here
    if (d.window && drawn) SDL_RenderPresent(d.renderer);
    if (!options_.frameTimes.empty()) {
        // Kept in memory and written when the run ends: no file work inside the frames timed.
        double ms = double(SDL_GetPerformanceCounter() - frameStart) * 1000.0 / double(SDL_GetPerformanceFrequency());
        frameTimes_.push_back({ms, drawn});
    }
    if (d.window) {
        // The game may ask for a frame rate of its own (Device); the option is the default.
        int fps = Device::TargetFrameRate() > 0 ? Device::TargetFrameRate() : options_.targetFrameRate;
        if (!d.vsync && fps > 0) {
            double budget = 1.0 / fps;
            double spent = double(SDL_GetPerformanceCounter() - now) / double(SDL_GetPerformanceFrequency());
            if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
        }
    }
    ++frame_;
}

int Application::Run() {
    if (!impl_->renderer) {
        Log::Error("Application::Run without a successful Init");
        return 1;
    }
    if (!options_.screenshot.empty() && options_.frames <= 0)
        Log::Warning("--screenshot needs --frames N; no screenshot will be written");
    bool ok = true;
    while (!quit_ && !Device::QuitRequested() && (options_.frames <= 0 || frame_ < options_.frames)) {
        // Screen sleep follows the game's wish (the desktop screensaver stands in for it).
        if (Device::SleepTimeout() == Device::SLEEP_NEVER) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
        bool last = options_.frames > 0 && frame_ + 1 == options_.frames;
        std::string shot = last ? options_.screenshot : std::string();
        Frame(shot);
        if (!shot.empty() && !std::ifstream(shot)) ok = false;
    }
    if (!options_.frameTimes.empty() && !WriteFrameTimes()) ok = false;
    return ok ? 0 : 1;
}

bool Application::WriteFrameTimes() const {
    std::ofstream out(options_.frameTimes, std::ios::trunc);
    if (!out) {
        Log::Error("frame times: cannot write '{}'", options_.frameTimes);
        return false;
    }
    out << "frame,ms,drawn\n";
    char line[64];
    for (size_t i = 0; i < frameTimes_.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu,%.3f,%d\n", i, frameTimes_[i].ms, frameTimes_[i].drawn ? 1 : 0);
        out << line;
    }
    out.flush();
    if (!out) {
        Log::Error("frame times: writing '{}' failed", options_.frameTimes);
        return false;
    }
    Log::Info("frame times: {} frames written to {}", frameTimes_.size(), options_.frameTimes);
    return true;
}

bool Application::SaveScreenshot(const std::string& path) {
    auto& d = *impl_;
    if (!d.renderer) return false;
    int w = int(d.logical.width), h = int(d.logical.height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (ok) Log::Info("screenshot written: {} ({}x{})", path, w, h);
    else Log::Error("screenshot {} not written: {}", path, SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

Color Application::ReadPixel(int x, int y) {
    auto& d = *impl_;
    uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    if (!d.renderer || SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return Color::Clear();
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

void Application::Resize(int width, int height) {
    auto& d = *impl_;
    options_.width = width;
    options_.height = height;
    if (d.window) {
        SDL_SetWindowSize(d.window, width, height);
    } else if (d.renderer) {
        // A software renderer is bound to its surface: make both anew. Every texture goes with
        // them; holders of old handles see them as dead and ask again.
        d.Close();
        if (!d.OpenHeadless(width, height)) return;
        d.MakePainter();
    }
    if (d.renderer) d.UpdateLayout();
}

void Application::Flush() {
    if (impl_->renderer) SDL_RenderFlush(impl_->renderer);
}

void Application::SetSafeInsets(ScreenInsets insets) {
    options_.safeInsets = insets;
    impl_->safeInsets = insets;
    if (impl_->renderer) impl_->UpdateLayout();
}

Rect Application::LogicalRect() const { return impl_->logical; }
Painter* Application::GetPainter() const { return impl_->painter.get(); }
size_t Application::SpriteCacheSize() const { return impl_->painter ? impl_->painter->SpriteCacheSize() : 0; }

}  // namespace sw
