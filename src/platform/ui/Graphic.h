#pragma once
// Drawable UI elements: the Graphic base (colour, ray-cast target, tint transitions) and Image.
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Painter.h"
#include "platform/ui/Canvas.h"

namespace sw {

class Graphic : public Behaviour {
public:
    static constexpr const char* StaticTypeName = "Graphic";
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return static_cast<RectTransform*>(transform()); }
    Canvas* GetCanvas() const { return GetComponentInParent<Canvas>(); }

    // Draws itself; ctx.alpha already holds the groups above.
    virtual void Paint(UiPaintContext& ctx) = 0;
    // Hit test against a screen point (bottom-left pixels); the rect by default.
    virtual bool HitTest(Vector2 screenPoint) const { return rectTransform()->ContainsScreenPoint(screenPoint); }

    // Selectables tint their target graphic on top of its colour; the tint fades in real time.
    void CrossFadeColor(const Color& target, float duration);
    Color CurrentTint() const;
    // color * tint, alpha times the context's alpha.
    Color PaintColor(const UiPaintContext& ctx, const Color& base) const;

    void Awake() override;
    void Fields(FieldVisitor& v) override;

private:
    Color tintFrom_ = Color::White(), tintTo_ = Color::White();
    float tintStart_ = 0, tintDuration_ = 0;
};

// Fill geometry of an image; exposed for tests and other renderers. Rect in any y-up space.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
// 2 top, 3 left; clockwise as seen on screen.
Rect LinearFillRect(const Rect& r, FillMethod method, int origin, float amount);
// Triangle fan around the centre: [centre, p0, p1, ...]; empty for amount 0.
std::vector<Vector2> RadialFillPolygon(const Rect& r, int origin, float amount, bool clockwise);

class Image : public Graphic {
    SW_COMPONENT(Image)
public:
    enum class Type { Simple = 0, Filled = 1 };

    std::string sprite;          // SVG under assets/ ("sprites/ui/coin.svg"); empty: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;        // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false; // fit the sprite's own aspect inside the rect
    // Rounded panel (no sprite): corner radius in canvas units, and an optional border drawn
    // inside the edge. Radial fills ignore the rounding.
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor{1, 1, 1, 0.25f};

    void SetFillAmount(float f) { fillAmount = mathf::Clamp01(f); }
    // Where the image draws inside its rect (preserveAspect applied), world space.
    Rect DrawRect() const;
    void Paint(UiPaintContext& ctx) override;
    void Fields(FieldVisitor& v) override;
    // The pixel size the sprite is rasterized at for a drawn size: the drawn size itself, except
    // while that changes from one paint to the next (a scale tween), when it steps as world
    // sprites do (a quarter octave at a time, drawn scaled) instead of a new raster every frame.
    std::pair<int, int> RasterFor(int drawnW, int drawnH);

private:
    int paintedW_ = 0, paintedH_ = 0;  // drawn size at the last paint
    // The texture of the last paint, and its sprite: drawn (scaled) while a raster of a new size
    // is still being made.
    TextureHandle lastTex_;
    std::string lastSprite_;
};

namespace ui {
// Aspect (width / height) of an SVG asset from its viewBox or size; 1 when unknown.
float SvgAspect(const std::string& assetPath);
// A white rounded-rectangle texture (or a ring of the given width) for 9-slicing, cached for the
// current painter. Radius and ring in pixels.
TextureHandle RoundedRectTexture(Painter& painter, int radius, int ring);
// Draws a rounded rect (9-sliced generated texture) into dst (painter coordinates).
void PaintRoundedRect(Painter& painter, const Rect& dst, float radiusPx, float ringPx, const Color& color);
}  // namespace ui

}  // namespace sw
