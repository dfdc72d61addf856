#pragma once
// World drawing: every enabled renderer of the world, drawn each frame at Phase::Render in order
// of sorting layer, then sorting order, then texture (so equal-order sprites batch), through the
// current Painter and the main camera. The UI draws after it (RenderOrder::UI).
#include <vector>

#include "platform/Painter.h"
#include "platform/World.h"

namespace sw {

class Renderer2D;
class Camera;

// Orders of the Render-phase systems.
struct RenderOrder {
    static constexpr int WORLD = -100;
    static constexpr int UI = 100;
};

// The view a frame is drawn with: pixel mapping of the main camera (or the default view).
struct RenderContext {
    Painter* painter = nullptr;
    Vector2 viewCenter{0, 0};      // world
    float pixelsPerUnit = 1;       // screen pixels per world unit
    Vector2 targetSize{0, 0};      // pixels
    Rect viewRect;                 // world rectangle on screen
    float time = 0;                // scaled seconds, for animated renderers

    // World point to target pixels (top-left origin, y down).
    Vector2 WorldToPixel(Vector2 w) const {
        return {(w.x - viewCenter.x) * pixelsPerUnit + targetSize.x * 0.5f,
                targetSize.y * 0.5f - (w.y - viewCenter.y) * pixelsPerUnit};
    }
    bool Visible(const Rect& worldBounds) const {
        return worldBounds.xMax() >= viewRect.xMin() && worldBounds.xMin() <= viewRect.xMax() &&
               worldBounds.yMax() >= viewRect.yMin() && worldBounds.yMin() <= viewRect.yMax();
    }
};

class RenderSystem : public WorldService {
public:
    RenderSystem();
    ~RenderSystem() override;
    static RenderSystem& Get() { return World::Get().Service<RenderSystem>(); }

    void Add(Renderer2D* r);
    void Remove(Renderer2D* r);
    size_t Count() const { return renderers_.size(); }

    // Draws the world now (the Render-phase system calls it; tests may too).
    void Draw();
    // The renderers in the order the last Draw visited them (tests).
    const std::vector<Renderer2D*>& LastOrder() const { return order_; }
    // Context of the current camera for the current painter target.
    RenderContext MakeContext() const;

    // A soft round dot (white, alpha falling off to the rim) for particles, stars and glows.
    TextureHandle SoftDot();

private:
    int systemId_ = 0;
    std::vector<Renderer2D*> renderers_;
    std::vector<Renderer2D*> order_;
    uint64_t addSeq_ = 0;
    Painter* dotPainter_ = nullptr;
    TextureHandle dot_;
};

}  // namespace sw
