#pragma once
// Screen-space UI: canvases, canvas groups, rect masks, and the world service that lays out,
// draws and ray casts them.
//
// A root canvas covers the screen. With ScaleWithScreenSize its unit is chosen so that the
// reference resolution (1080x1920) fits the screen by a match between width (0) and height (1),
// blended logarithmically; its world space is screen pixels, bottom-left origin, y up.
// Canvases draw at Phase::Render after the world's sprites, in ascending sortingOrder, each
// in hierarchy order (parents before children, siblings in order).
#include <vector>

#include "platform/GameObject.h"
#include "platform/Painter.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace sw {

class Graphic;
class Canvas;

// Makes sure an object has a RectTransform (replacing its plain Transform) and returns it.
RectTransform* EnsureRectTransform(GameObject* go);

class Canvas : public Behaviour {
    SW_COMPONENT(Canvas)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1;            // ConstantPixelSize only
    int sortingOrder = 0;
    bool overrideSorting = false;     // a nested canvas drawn in its own sortingOrder

    RectTransform* rectTransform() const { return static_cast<RectTransform*>(transform()); }
    // Pixels per canvas unit now (root canvases; nested ones report their root's).
    float ScaleFactor() const;
    // The scale a screen of this size gives (what ScaleFactor becomes for a root canvas).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Drawn (and ray cast) separately in its own sortingOrder: roots and overrideSorting canvases.
    bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting; }
    int EffectiveSortingOrder() const;
    // Fits a root canvas to the screen now (the UI service does it every frame).
    void UpdateRoot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    float appliedScale_ = 1;
};

// Fades and switches off interaction for a subtree. Groups multiply down the hierarchy up to
// one with ignoreParentGroups.
class CanvasGroup : public Behaviour {
    SW_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;    // false: selectables below ignore the pointer
    bool blocksRaycasts = true;  // false: graphics below are invisible to ray casts (touches pass)
    bool ignoreParentGroups = false;
    void Fields(FieldVisitor& v) override;
};

// Clips the drawing and ray casts of everything below it to its rect.
class RectMask2D : public Behaviour {
    SW_COMPONENT(RectMask2D)
public:
    void Fields(FieldVisitor& v) override { Behaviour::Fields(v); }
};

// A component that fades everything below it (a disabled button shows at 40 %).
class SubtreeFade {
public:
    virtual ~SubtreeFade() = default;
    virtual float SubtreeAlpha() const = 0;
};

// What a group chain allows at an object (alpha product, interaction, ray casts).
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateAt(const GameObject* go);

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int depth = 0;               // draw position within its canvas; higher is nearer
    Vector2 screenPosition{0, 0};
};

// Drawing state handed to graphics.
struct UiPaintContext {
    Painter* painter = nullptr;
    Canvas* canvas = nullptr;
    float scale = 1;             // canvas pixels per unit
    float alpha = 1;             // product of canvas groups and disabled selectables above
    bool clipped = false;
    Rect clip;                   // painter coordinates (top-left origin)
};

class PointerInput;

// The world service of the UI. Made on first use; lives as long as the world.
class UiSystem : public WorldService {
public:
    UiSystem();
    ~UiSystem() override;
    static UiSystem& Get() { return World::Get().Service<UiSystem>(); }

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    // Sorting roots in drawing order (back to front).
    std::vector<Canvas*> DrawOrder() const;

    void UpdateCanvases();
    void Paint(Painter& painter);
    // While a new scene's first picture is prepared: makes the textures of the interface that is
    // not shown yet (closed panels, the level's HUD, the end panels) at the size it has now, so
    // they are ready when it shows: glyphs of every label (and the digits of each text size, for
    // counters) and every image's sprite. True when nothing was left to make.
    bool PrepareHidden(Painter& painter);
    // Every ray-cast target under a screen point (bottom-left pixels), topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    PointerInput& Pointers() { return *pointers_; }

    int paintedGraphics = 0;     // last frame (diagnostics, tests)

private:
    std::vector<Ref<Canvas>> canvases_;
    std::unique_ptr<PointerInput> pointers_;
    uint64_t registrations_ = 0;
};

}  // namespace sw
