/*
 * Gives UI tests a drawing target that can be inspected and a small world to draw.
 * RecordingPainter turns draw calls into a list of records instead of pixels, and recognises
 * sprites by the texture ids it handed out earlier. UiFixture builds a root canvas before each
 * test; its helpers add boxes, feed pointer samples and step frames. Nothing is recorded until a
 * test makes its painter current, and TearDown detaches it again.
 */
#pragma once
// Helpers for UI tests: a painter that records what is drawn, and a canvas fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/ui/Ui.h"

namespace sw::test {

class RecordingPainter : public Painter {
public:
    struct Call {
        std::string kind;     // "texture", "sprite", "geometry", "fill"
        Rect dst;
        Color color;
        std::string sprite;   // asset path for sprite textures
        size_t vertices = 0;
    };
    std::vector<Call> calls;
    // One entry per request, not per draw, so a path can repeat.
    std::vector<std::string> spritesRequested;
    // Counts sets and restores alike: one clipped fill adds 2.
    int clipChanges = 0;

    Vector2 TargetSize() const override { return {float(Screen::width), float(Screen::height)}; }
    TextureHandle CreateTexture(int w, int h, const void*, int) override { return {++nextId_, w, h}; }
    void UpdateTexture(TextureHandle, const void*, int) override {}
    void DestroyTexture(TextureHandle) override {}
    TextureHandle SpriteTexture(const std::string& path, int w, int h) override {
        spritesRequested.push_back(path);
        TextureHandle t{++nextId_, w, h};
        // A repeated path gets a new id, and the earlier ids still resolve to it.
        spriteOf_.emplace_back(t.id, path);
        return t;
    }
    void DrawTexture(TextureHandle tex, const Rect&, const Rect& dst, const Color& tint, float, Vector2, bool, bool) override {
        // Textures not made by SpriteTexture, such as text glyphs, are recorded as "texture".
        calls.push_back({SpriteFor(tex.id).empty() ? "texture" : "sprite", dst, tint, SpriteFor(tex.id), 0});
    }
    void DrawGeometry(TextureHandle tex, const std::vector<PaintVertex>& v, const std::vector<int>&) override {
        // Only the first vertex's colour is kept, and dst stays default.
        calls.push_back({"geometry", {}, v.empty() ? Color{} : v[0].color, SpriteFor(tex.id), v.size()});
    }
    void FillRect(const Rect& dst, const Color& c) override { calls.push_back({"fill", dst, c, "", 0}); }
    void DrawLine(Vector2, Vector2, const Color&) override {}
    void SetClip(const Rect*) override { ++clipChanges; }

private:
    std::string SpriteFor(uint32_t id) const {
        for (auto& [i, p] : spriteOf_)
            if (i == id) return p;
        return {};
    }
    uint32_t nextId_ = 0;
    std::vector<std::pair<uint32_t, std::string>> spriteOf_;
};

// A fresh world with a 1080x1920 screen and one root canvas.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        Screen::dpi = 160;
        canvasGo = GameObject::Create("Canvas");
        EnsureRectTransform(canvasGo);
        canvas = canvasGo->AddComponent<Canvas>();
    }
    void TearDown() override {
        Painter::SetCurrent(nullptr);
        World::Reset();
        // Screen is set separately from the world, so its size is put back by hand.
        Screen::width = 540;
        Screen::height = 960;
    }
    void Frames(int n = 1, float dt = 1.0f / 60.0f) { for (int i = 0; i < n; ++i) World::Get().Step(dt); }

    // A child object with a RectTransform: anchored at the centre, given size and position.
    RectTransform* Box(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform* rt = EnsureRectTransform(go);
        // With both anchors at the centre the size delta is the size itself; a caller that
        // stretches the anchors must set it again.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Image* ImageBox(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        return Box(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }
    // Feeds one pointer sample and steps a frame. Positions are canvas-centre relative pixels.
    void Pointer(bool down, Vector2 screen) {
        // The position is passed on unchanged, so the middle of the 1080x1920 screen is {540,
        // 960}.
        UiSystem::Get().Pointers().Feed({PointerSample{0, screen, down}});
        Frames();
    }
    void Tap(Vector2 screen) { Pointer(true, screen); Pointer(false, screen); }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace sw::test
