#include "platform/Application.h"

#include "platform/Device.h"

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

namespace {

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
    bool mouseDown = false;
    bool fingerActive = false;
    SDL_FingerID finger = 0;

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
        painter->SetTargetSize(Screen::width, Screen::height);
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
        int ww = 1, wh = 1, ow, oh;
        SDL_GetWindowSize(window, &ww, &wh);
        OutputSize(ow, oh);
        float sx = ww > 0 ? float(ow) / float(ww) : 1.0f, sy = wh > 0 ? float(oh) / float(wh) : 1.0f;
        return OutputToScreen(x * sx, y * sy);
    }
    Vector2 OutputToScreen(float px, float py) const { return ScreenLayout::ToScreen(logical, {px, py}); }

    void PumpEvents(bool& quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_APP_LOWMEMORY: Device::NotifyLowMemory(); break;
                case SDL_APP_WILLENTERBACKGROUND: Device::NotifyApplicationPause(true); break;
                case SDL_APP_DIDENTERFOREGROUND: Device::NotifyApplicationPause(false); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown || fingerActive)) {
                        Input::CancelPointer();
                        mouseDown = fingerActive = false;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive) break;
                    mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
                    Input::SetPointer(mouseDown, WindowToScreen(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive) break;
                    Input::SetPointer(mouseDown, WindowToScreen(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // The first finger down is the pointer until it lifts; others are ignored.
                    if (e.type == SDL_FINGERDOWN && !fingerActive && !mouseDown) {
                        fingerActive = true;
                        finger = e.tfinger.fingerId;
                    }
                    if (!fingerActive || e.tfinger.fingerId != finger) break;
                    int ow, oh;
                    OutputSize(ow, oh);
                    Vector2 p = OutputToScreen(e.tfinger.x * float(ow), e.tfinger.y * float(oh));
                    bool down = e.type != SDL_FINGERUP;
                    if (!down) fingerActive = false;
                    Input::SetPointer(down, p);
                    break;
                }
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
    auto& d = *impl_;
    if (options_.headless) {
        if (!d.OpenHeadless(options_.width, options_.height)) return false;
    } else {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
    if (d.window) d.PumpEvents(quit_);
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
    if (!options_.headless && frame_ > 0)
        dt = float(double(now - d.lastCounter) / double(SDL_GetPerformanceFrequency()));
    d.lastCounter = now;
    Painter::SetFrameDrawn(drawn);
    World::Get().Step(dt);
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

Rect Application::LogicalRect() const { return impl_->logical; }
Painter* Application::GetPainter() const { return impl_->painter.get(); }
size_t Application::SpriteCacheSize() const { return impl_->painter ? impl_->painter->SpriteCacheSize() : 0; }

}  // namespace sw
