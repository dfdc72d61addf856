#pragma once
// The desktop backends and the frame loop around World::Step.
//
//   window    a resizable portrait SDL window; real-time clock; software renderer unless gpu
//   headless  no window and no display: a software renderer on an offscreen surface, a fixed
//             1/60 s frame step; the same drawing code, so screenshots need no display
//
// The logical screen (Screen::width/height, the Painter's target) is the largest rectangle in the
// window whose aspect lies between MAX_TALL_ASPECT (9:21) and MAX_WIDE_ASPECT (9:16); the rest is
// black bars. Input positions are converted into it (bottom-left origin).
//
// Both backends read SDL's event queue each frame, so a test can push the very events a phone
// sends (fingers, the app's background and foreground, low memory) and see them go the same way.
// Touch follows a phone's habits: the first finger down is the pointer until it lifts (a finger
// that lands while another is down never steers nor taps); a finger lifted anywhere, outside the
// window too, ends its drag; mouse events made from touches never count twice.
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Screen.h"

namespace sw {

class Painter;

struct AppOptions {
    bool headless = false;
    int frames = 0;               // stop after this many frames; 0 runs until the window closes
    std::string screenshot;       // PNG written after the last frame (needs frames > 0)
    bool gpu = false;             // accelerated renderer instead of the software one
    int width = 540, height = 960;  // window (or offscreen surface) size, pixels
    std::string title = "Starwarden";
    int targetFrameRate = 60;     // window only; 0 or less = as fast as possible
    // Headless only: false rasterizes nothing except the frame a screenshot is taken of; the
    // frame loop, fixed steps, physics, routines, tweens and interface logic all run the same.
    bool drawFrames = true;
    // Edges of the window a notch, cut-out, rounded corners or gesture bar cover, in window
    // points (as width and height); the part that falls on the letterbox bars is already clear.
    ScreenInsets safeInsets;
    // Darkens the covered edges as the hardware would (desktop: to see what a phone hides).
    bool shadeInsets = false;
    // A file to write each frame's time to ("frame,ms,drawn" lines: the frame's number from 0, its
    // wall time from its events to its present in milliseconds, 1 when it drew its picture), at
    // the end of the run; empty writes none.
    std::string frameTimes;
};

struct ScreenLayout {
    static constexpr float MAX_WIDE_ASPECT = 9.0f / 16.0f;
    static constexpr float MAX_TALL_ASPECT = 9.0f / 21.0f;
    // The letterboxed logical screen inside a target of the given size (top-left origin).
    static Rect Fit(int targetWidth, int targetHeight);
    // The target's insets (target pixels) as insets of the logical screen inside it: what the
    // bars already keep clear is taken off.
    static ScreenInsets LogicalInsets(const Rect& logical, int targetWidth, int targetHeight, ScreenInsets target);
    // A target pixel (top-left origin) as a logical-screen position with a bottom-left origin.
    static Vector2 ToScreen(const Rect& logical, Vector2 targetPixel) {
        return {targetPixel.x - logical.x, logical.height - (targetPixel.y - logical.y)};
    }
};

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window or the offscreen target and makes its painter current. False (with an
    // error in the log) when that fails.
    bool Init();
    // Runs frames until the count is reached or the window is closed; writes the screenshot if
    // asked. Returns the process exit code.
    int Run();
    // One frame: events, World::Step, present. captureTo: also write this PNG of the frame.
    void Frame(const std::string& captureTo = {});
    // The frames recorded so far when AppOptions::frameTimes is set (oldest first).
    struct FrameTime { double ms; bool drawn; };
    const std::vector<FrameTime>& FrameTimes() const { return frameTimes_; }
    // Writes the record to AppOptions::frameTimes (Run does so when it ends). False when it cannot.
    bool WriteFrameTimes() const;

    bool SaveScreenshot(const std::string& pngPath);
    // Carries out the drawing queued so far (the renderer batches commands until then).
    void Flush();
    // Colour of a pixel of the last drawn frame, target pixels, top-left origin (tests).
    Color ReadPixel(int x, int y);
    // New target size (the window's, or the offscreen surface's when headless).
    void Resize(int width, int height);
    // The system reported other insets (a phone rotated, a cut-out mode changed).
    void SetSafeInsets(ScreenInsets insets);
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    int FrameCount() const { return frame_; }
    Rect LogicalRect() const;           // the logical screen inside the target
    Painter* GetPainter() const;
    const AppOptions& Options() const { return options_; }
    // Sprites currently rasterized and cached (tests).
    size_t SpriteCacheSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    AppOptions options_;
    bool quit_ = false;
    int frame_ = 0;
    std::vector<FrameTime> frameTimes_;
};

}  // namespace sw
