/*
 * Holds shared scene helpers: object pools filled up front, canvas fades, toasts, group hiding,
 * circle drawing and screen fitting. The pools are filled in Start, and a getter then only
 * searches for an inactive copy. Fades and toasts work through a CanvasGroup's alpha and finish
 * later, in a tween callback or a routine. The fitting components set sizes from the screen or the
 * camera view, and the canvas one repeats this when the screen size changes.
 */
#include "core/Utilities.h"

#include "core/CameraView.h"
#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/RectArea.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "platform/Screen.h"

namespace sw {

SW_REGISTER_COMPONENT(BulletPool);
SW_REGISTER_COMPONENT(ObjectPool);
SW_REGISTER_COMPONENT(FadeEffects);
SW_REGISTER_COMPONENT(ToastMessage);
SW_REGISTER_COMPONENT(HideObjects);
SW_REGISTER_COMPONENT(canvasScale);
SW_REGISTER_COMPONENT(InitWarningWidth);

// --- ObjectPool ----------------------------------------------------------------------

void ObjectPool::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("UICanvasForPool", UICanvasForPool);
    v("hitFxToPool", hitFxToPool);
    v("damagePopup", damagePopup);
    v("bulletSuperXuyenPha", bulletSuperXuyenPha);
    v("bulletSentinel", bulletSentinel);
    v("bulletObjs", bulletObjs);
    v("players", players);
    v("amountToPool", amountToPool);
}

void ObjectPool::Awake() { Instance = this; }  // the newest pool serves (it alone is always set)

void ObjectPool::Fill(const AssetRef<Template>& t, Transform* parent, std::vector<Ref<GameObject>>& into) {
    if (!t.Get()) return;
    for (int i = 0; i < amountToPool; ++i) {
        GameObject* copy = Instantiate(t, parent);
        // A failed copy ends the filling; the copies made so far stay usable.
        if (!copy) return;
        copy->SetActive(false);
        into.push_back(copy);
    }
}

void ObjectPool::Start() {
    Fill(hitFxToPool, transform(), hitPooledObjects);
    // The popups go under the UI canvas when one is set, otherwise under the pool like the other
    // copies.
    Fill(damagePopup, UICanvasForPool ? UICanvasForPool.Get() : transform(), damagePooledObjects);
    Fill(bulletSuperXuyenPha, transform(), bulletSuperXuyenPhaObjs);
    Fill(bulletSentinel, transform(), bulletSentinelObjs);
    // Bullets and ships are paired by index, so the shorter list sets how many pairs are filled: 5
    // bullets and 3 ships fill 3 pools.
    for (size_t i = 0; i < bulletObjs.size() && i < players.size(); ++i) {
        GameObject* ship = players[i].Get();
        if (!ship) continue;
        auto* pool = ship->GetComponent<BulletPool>();
        // The list lives on the ship, so a getter can find it from whichever ship is flying. The
        // bullets themselves are children of this pool object, so they do not move along with the
        // ship.
        if (!pool) pool = ship->AddComponent<BulletPool>();
        Fill(bulletObjs[i], transform(), pool->objects);
    }
}

// This never grows the list: null means that every copy is in use. The object found is not marked
// as taken, so the caller must activate it before asking again.
GameObject* ObjectPool::FirstFree(const std::vector<Ref<GameObject>>& list) {
    for (auto& ref : list)
        if (GameObject* go = ref.Get(); go && !go->ActiveInHierarchy()) return go;
    return nullptr;
}

GameObject* ObjectPool::GetBulletPooledObject() const {
    // The flying ship comes first, as it may differ from the saved one. The saved id is used only
    // when there is no loader, no ship or no BulletPool on it; a pool whose bullets are all in use
    // returns null without trying the saved ship.
    if (auto* loader = GameLinks::shipLoader.Get())
        if (auto* ship = loader->CurrentShip())
            if (auto* pool = ship->ShipTransform()->gameObject()->GetComponent<BulletPool>()) return FirstFree(pool->objects);
    return GetBulletPooledObject(PlayerPrefs::GetInt(PrefID::SHIP_ID, SavedDefaults::SHIP));
}

GameObject* ObjectPool::GetBulletPooledObject(int id) const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (id < 0 || size_t(id) >= players.size() || !players[size_t(id)]) return nullptr;
    auto* pool = players[size_t(id)]->GetComponent<BulletPool>();
    return pool ? FirstFree(pool->objects) : nullptr;
}

// --- FadeEffects ---------------------------------------------------------------------

void FadeEffects::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("_canvasGroup", _canvasGroup);
    v("fadeDuration", fadeDuration);
}

void FadeEffects::Awake() {
    if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
}

void FadeEffects::Fade(float to, bool interactiveAfter) {
    // The earlier fade is stopped first, or two tweens would write the same alpha. The new one
    // starts from the current alpha, so changing direction midway does not jump.
    if (fadeTween) fadeTween.Kill();
    CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    // The callbacks run in later frames, when the group may be gone, so they hold a Ref and test
    // it instead of keeping the raw pointer.
    Ref<CanvasGroup> ref = group;
    fadeTween = Tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                          [ref](float a) { if (ref) ref->alpha = a; }, to, fadeDuration)
                    .SetTarget(group)
                    .OnComplete([ref, interactiveAfter] {
                        if (!ref) return;
                        // Input switches only when the fade ends; until then the group keeps its
                        // earlier settings.
                        ref->interactable = interactiveAfter;
                        ref->blocksRaycasts = interactiveAfter;
                    });
}

void FadeEffects::FadeIn() { Fade(1, true); }
void FadeEffects::MakeFadeOut() { Fade(0, false); }

Routine FadeEffects::MakeFadeIn() {
    co_await Wait(0.5f);
    FadeIn();
    // FadeIn only starts the tween, so this waits out its length before reporting. With a
    // fadeDuration of 1, FadeComplete comes about 1.5 s after the start.
    co_await Wait(fadeDuration);
    if (auto* ev = Events()) ev->FadeComplete();
}

// --- ToastMessage --------------------------------------------------------------------

void ToastMessage::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("toastText", toastText);
    v("canvasGroup", canvasGroup);
}

void ToastMessage::Awake() {
    if (!Instance) Instance = this;
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    if (!toastText) toastText = GetComponentInChildren<Text>(true);
}

void ToastMessage::Start() {
    // The toast is hidden by alpha alone, so its object stays active and can run the routine that
    // hides it again.
    if (canvasGroup) canvasGroup->alpha = 0;
    if (auto* ev = Events()) ev->OnShowToast.Add(this, &ToastMessage::Show);
}

void ToastMessage::Show(std::string msg, Color color) {
    if (canvasGroup) canvasGroup->alpha = 1;
    if (toastText) {
        toastText->text = std::move(msg);
        toastText->color = color;
    }
    _isShowing = true;
    StartRoutine(HideLater(this));
}

Routine ToastMessage::HideLater(ToastMessage* self) {
    co_await Wait(SHOW_SECONDS);
    if (self->canvasGroup) self->canvasGroup->alpha = 0;
    self->_isShowing = false;
}

// --- HideObjects ---------------------------------------------------------------------

void HideObjects::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("sprites", sprites);
    v("colliders", colliders);
    v("gameObjects", gameObjects);
    v("skeletons", skeletons);
}

// Sprites and colliders are switched off as components, leaving their objects running, while the
// entries of gameObjects are deactivated whole. Empty entries are skipped.
void HideObjects::SetVisible(bool isShow) {
    for (auto& s : sprites)
        if (s) s->SetEnabled(isShow);
    for (auto& c : colliders)
        if (c) c->SetEnabled(isShow);
    for (auto& g : gameObjects)
        if (g) g->SetActive(isShow);
    for (auto& k : skeletons)
        if (k) k->visible = isShow;
}

// --- GameObjectEx --------------------------------------------------------------------

void GameObjectEx::DrawCircle(GameObject*, LineRenderer* line, float radius, float lineWidth) {
    if (!line) return;
    // Points are relative to the line's own object, so the circle is centred on it and follows it.
    line->useWorldSpace = false;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    line->SetPositionCount(CIRCLE_POINTS);
    for (int k = 0; k < CIRCLE_POINTS; ++k) {
        // Each point is one degree after the last: point 0 is at (radius, 0) and point 90 at (0,
        // radius).
        float a = float(k) * Deg2Rad;
        line->SetPosition(k, {radius * std::cos(a), radius * std::sin(a), 0});
    }
}

// --- screen fitting ------------------------------------------------------------------

void canvasScale::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("canvas", canvas);
}

void canvasScale::Start() {
    Canvas* c = canvas ? canvas.Get() : GetComponent<Canvas>();
    if (!c || Screen::width <= 0) return;
    // Height only where the screen is as wide as the reference or wider: on a screen between
    // 16:9 and 2:1 a height match would make the interface wider than the screen (the rows of
    // home buttons and the HUD are laid out for the reference width).
    float reference = c->referenceResolution.x > 0 ? c->referenceResolution.y / c->referenceResolution.x : 16.0f / 9.0f;
    // Both ratios are height over width. Against a 1080x1920 reference (1.78), a 1536x2048 screen
    // gives 1.33 and matches height, while 1080x2160 gives 2.0 and matches width. The small margin
    // makes a screen equal to the reference match height despite rounding.
    c->matchWidthOrHeight = float(Screen::height) / float(Screen::width) < reference + 1e-4f ? 1.0f : 0.0f;
    fittedWidth_ = Screen::width;
    fittedHeight_ = Screen::height;
}

void canvasScale::Update() {
    // Start records the size only once it has fitted a canvas, so the same size is not fitted
    // again every frame.
    if (Screen::width != fittedWidth_ || Screen::height != fittedHeight_) Start();
}

void InitWarningWidth::Start() {
    Vector2 tr = CameraView::TopRightWorld();
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Vector3 centre;
    Vector2 size;
    RectArea::Measure(*rt, centre, size);
    // Twice the right edge is the full width of a view centred on x = 0: an edge at 2.8 gives 5.6.
    // The measured height is passed back so that only the width changes.
    RectArea::Resize(*rt, {2 * tr.x, size.y});
}

}  // namespace sw
