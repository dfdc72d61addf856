#pragma once
// Small components of the play scene that many parts share: the object pool, fades, the toast
// line, hiding a ship's parts, the circle drawing helper and the screen-fitting of the interface.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Skeleton.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace sw {

// Plain record: a template and how many copies to keep.
struct PoolingObjects {
    AssetRef<Template> pooledPrefab;
    int count = 0;
    void Fields(FieldVisitor& v) { v("pooledPrefab", pooledPrefab); v("count", count); }
};

// The bullets a ship fires, kept on the ship itself.
class BulletPool : public Behaviour {
    SW_COMPONENT(BulletPool)
public:
    std::vector<Ref<GameObject>> objects;
};

// Inactive copies made before the first frame; a getter returns the first copy not active in the
// scene, or null when every copy is in use (the caller then skips its effect). The caller
// activates and places the copy; deactivating it gives it back.
class ObjectPool : public Behaviour {
    SW_COMPONENT(ObjectPool)
public:
    static inline Ref<ObjectPool> Instance;

    Ref<Transform> UICanvasForPool;  // parent of the damage numbers
    AssetRef<Template> hitFxToPool, damagePopup, bulletSuperXuyenPha, bulletSentinel;
    std::vector<AssetRef<Template>> bulletObjs;  // one bullet template per ship
    std::vector<Ref<GameObject>> players;        // the ships, same order
    int amountToPool = 20;

    std::vector<Ref<GameObject>> hitPooledObjects, damagePooledObjects, bulletPooledObjects;
    std::vector<Ref<GameObject>> bulletSuperXuyenPhaObjs, bulletSentinelObjs;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    GameObject* GetHitFxPooledObject() const { return FirstFree(hitPooledObjects); }
    GameObject* GetDamagePopupPooled() const { return FirstFree(damagePooledObjects); }
    GameObject* GetSuperXuyenPhaBullet() const { return FirstFree(bulletSuperXuyenPhaObjs); }
    GameObject* GetSentinelBullet() const { return FirstFree(bulletSentinelObjs); }
    // The pool of the ship in play (the stored "ship" unless the ship loader says otherwise).
    GameObject* GetBulletPooledObject() const;
    GameObject* GetBulletPooledObject(int id) const;

    static GameObject* FirstFree(const std::vector<Ref<GameObject>>& list);

private:
    void Fill(const AssetRef<Template>& t, Transform* parent, std::vector<Ref<GameObject>>& into);
};

class FadeEffects : public Behaviour {
    SW_COMPONENT(FadeEffects)
public:
    Ref<CanvasGroup> _canvasGroup;
    float fadeDuration = 0.5f;  // s
    Tween fadeTween;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    // To alpha 1, then interactive and blocking touches. A new fade stops the running one.
    void FadeIn();
    // To alpha 0, then neither.
    void MakeFadeOut();
    // Waits 0.5 s, fades in, waits fadeDuration, raises OnFadeComplete.
    Routine MakeFadeIn();
    void StartFadeIn() { StartRoutine(MakeFadeIn()); }

private:
    void Fade(float to, bool interactiveAfter);
};

// One toast line: shown at once, hidden 2 s (scaled) later. A newer toast replaces the text at
// once; the older toast's timer still hides the line at its own time.
class ToastMessage : public Behaviour {
    SW_COMPONENT(ToastMessage)
public:
    static constexpr float SHOW_SECONDS = 2.0f;
    static inline Ref<ToastMessage> Instance;

    Ref<Text> toastText;
    Ref<CanvasGroup> canvasGroup;
    bool _isShowing = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Show(std::string msg, Color color);

private:
    static Routine HideLater(ToastMessage* self);
};

// Turns a ship's pictures, colliders and parts on or off together.
class HideObjects : public Behaviour {
    SW_COMPONENT(HideObjects)
public:
    std::vector<Ref<SpriteRenderer>> sprites;
    std::vector<Ref<Collider2D>> colliders;
    std::vector<Ref<GameObject>> gameObjects;
    std::vector<Ref<SkeletonAnimation>> skeletons;   // hidden figures keep animating
    void Fields(FieldVisitor& v) override;
    void SetVisible(bool isShow);
};

struct GameObjectEx {
    static constexpr int CIRCLE_POINTS = 361;
    // A circle of 361 points (0..360 degrees) in the line's local space.
    static void DrawCircle(GameObject* container, LineRenderer* line, float radius, float lineWidth);
};

// Fits the interface scaler to the screen: match height on screens as wide as the reference
// resolution (16:9) or wider, width on taller ones, so the reference always fits; again whenever
// the screen changes shape (a resized window).
class canvasScale : public Behaviour {
    SW_COMPONENT(canvasScale)
public:
    Ref<Canvas> canvas;  // the object's own when unset
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

// The warning strip spans the screen: width = twice the world x of the screen's right edge.
class InitWarningWidth : public Behaviour {
    SW_COMPONENT(InitWarningWidth)
public:
    void Start() override;
};

}  // namespace sw
