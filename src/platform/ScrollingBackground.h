#pragma once
// The deep-space backdrop: a vertical gradient over the whole view and two parallax star layers
// drifting down (the far layer slower, smaller and dimmer). It follows the camera, so it always
// fills the screen; draw it on the "Background" layer below everything.
#include "platform/Renderers.h"

namespace sw {

class ScrollingBackground : public Renderer2D {
    SW_COMPONENT(ScrollingBackground)
public:
    ScrollingBackground() { sortingLayer = "Background"; sortingOrder = -1000; }

    Color topColor = Color::FromHex(0x0b1026);
    Color bottomColor = Color::FromHex(0x1b1140);
    float speed = 0.6f;              // world units per second of the near layer
    float farSpeedFactor = 0.35f;    // far layer speed as a share of the near one
    int nearStarCount = 28;          // per screen
    int farStarCount = 70;
    float nearStarSize = 0.09f;      // world units
    float farStarSize = 0.05f;
    Color starColor = Color(0.85f, 0.9f, 1.0f, 1.0f);
    int seed = 7;
    bool useUnscaledTime = false;

    float ScrollOffset() const { return offset_; }  // world units the near layer has moved
    void Fields(FieldVisitor& v) override;
    void Update() override;
    Rect Bounds() const override;
    void OnDestroy() override;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;
    bool CoversView() const override { return topColor.a >= 1 && bottomColor.a >= 1; }

private:
    void DrawLayer(const RenderContext& ctx, int count, float size, float scroll, float alpha, uint64_t layerSeed);
    void DropGradient();
    float offset_ = 0;
    // The gradient, rasterized once at the target's size and colours, blitted every frame.
    TextureHandle gradient_;
    Painter* gradientPainter_ = nullptr;
    Color gradientTop_, gradientBottom_;
    std::vector<PaintVertex> verts_;
    std::vector<int> idx_;
};

}  // namespace sw
