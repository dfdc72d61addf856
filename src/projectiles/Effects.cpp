/*
 * Helpers through which gameplay code drives particles, trails, tweens and interface fades. Most
 * take a general Component or Transform, cast it to the type they need and do nothing if it is
 * null or of another kind. Tweens are bound to the thing they change, which lets KillTweens() or a
 * new recoil stop them.
 */
#include "projectiles/Effects.h"

#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace sw {

// --- particles and trails ---

ParticleSystem* FindParticle(GameObject* go) {
    return go ? go->GetComponentInChildren<ParticleSystem>() : nullptr;
}
void PlayParticle(Component* particle) {
    if (auto* p = dynamic_cast<ParticleSystem*>(particle)) p->Play();
}
void StopParticle(Component* particle) {
    if (auto* p = dynamic_cast<ParticleSystem*>(particle)) p->Stop();
}
void ClearTrail(Component* trail) {
    if (auto* t = dynamic_cast<TrailRenderer*>(trail)) t->Clear();
}
void SetEmitting(Component* trail, bool on) {
    if (auto* t = dynamic_cast<TrailRenderer*>(trail)) {
        t->emitting = on;
        t->SetEnabled(on);
        // Wipes what was already drawn, so the streak vanishes at once instead of fading out.
        if (!on) t->Clear();
    } else if (auto* b = dynamic_cast<Behaviour*>(trail)) {
        // A behaviour that is not a trail renderer is toggled through its whole object, which
        // affects everything else on that object too.
        b->gameObject()->SetActive(on);
    }
}

// --- tweens ---

void TweenMove(Transform* t, Vector3 target, float duration, bool linear) {
    if (!t) return;
    // No time to animate: the target is applied immediately.
    if (duration <= 0) {
        t->SetPosition(target);
        return;
    }
    auto tw = Tween::Move(t, target, duration);
    if (linear) tw.SetEase(Ease::Linear);
}
void TweenLocalY(Transform* t, float y, float duration, bool linear) {
    if (!t) return;
    auto tw = Tween::LocalMoveY(t, y, duration);
    if (linear) tw.SetEase(Ease::Linear);
}
void TweenRotateZ(Transform* t, float z, float duration) {
    if (t) Tween::RotateZ(t, z, duration);
}
void TweenScale(Transform* t, Vector3 scale, float duration, bool outBack) {
    if (!t) return;
    auto tw = Tween::Scale(t, scale, duration);
    if (outBack) tw.SetEase(Ease::OutBack);
}
void KillTweens(Transform* t) {
    if (t) Tween::KillTarget(t);
}
// Returns false when there is no path to play; onComplete is then not registered, so the caller
// has to continue by itself.
bool PlayPath(GameObject* go, const std::string& name, std::function<void()> onComplete) {
    if (!go) return false;
    PathAnimation* chosen = nullptr;
    // A named path lives on a child of that name; otherwise the object's own first path.
    if (!name.empty())
        for (Transform* c : go->transform()->Children())
            if (c->gameObject()->Name() == name) chosen = c->gameObject()->GetComponent<PathAnimation>();
    // Also reached when the named child is absent or carries no path.
    if (!chosen) chosen = go->GetComponent<PathAnimation>();
    if (!chosen) return false;
    if (onComplete) chosen->onComplete.Add(std::move(onComplete), go);
    chosen->Play();
    return true;
}
void RecoilSprite(Transform* sprite) {
    if (!sprite) return;
    // Rapid fire can interrupt a recoil halfway. Rewinding, killing and resetting to the local
    // origin keeps the offsets from adding up, so the sprite's rest position has to be local zero.
    Tween::RewindTarget(sprite);
    Tween::KillTarget(sprite);
    sprite->SetLocalPosition(Vector3(0, 0, 0));
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveY(sprite, 0.5f, 0.1f)).Append(Tween::LocalMoveY(sprite, 0, 0.1f));
    // Binds the whole sequence to the sprite so that the next recoil can find and kill it.
    s.SetTarget(sprite);
}
void PunchScale(Transform* t, float to, float half) {
    if (!t) return;
    Sequence s = Sequence::Create();
    // Ends at scale 1 whatever the starting scale was, after 2 * half seconds.
    s.Append(Tween::Scale(t, to, half)).Append(Tween::Scale(t, 1.0f, half));
    s.SetTarget(t);
}

// --- interface ---

void TweenFill(Component* image, float from, float to, float duration) {
    auto* img = dynamic_cast<Image*>(image);
    if (!img) return;
    img->SetFillAmount(from);
    // The tween may outlive the image, so its callbacks go through a checked reference rather than
    // the raw pointer.
    Ref<Image> ref = img;
    Tween::To([ref] { return ref ? ref->fillAmount : 0.0f; },
              [ref](float v) { if (ref) ref->SetFillAmount(v); }, to, duration)
        .SetEase(Ease::Linear)
        .SetTarget(img);
}
void SetGroupAlpha(Component* group, float alpha) {
    if (auto* g = dynamic_cast<CanvasGroup*>(group)) g->alpha = alpha;
}
void TweenGroupAlpha(Component* group, float alpha, float duration) {
    auto* g = dynamic_cast<CanvasGroup*>(group);
    if (!g) return;
    Ref<CanvasGroup> ref = g;
    // Starts from the group's present alpha, unlike TweenFill, which first jumps to a given value.
    Tween::To([ref] { return ref ? ref->alpha : 0.0f; }, [ref](float v) { if (ref) ref->alpha = v; }, alpha, duration)
        .SetTarget(g);
}

}  // namespace sw
