/*
 * Wraps the interface's components in free functions that accept null: writers then do nothing,
 * and readers return an empty string or 0. Clicks go through one button lookup, and fades go
 * through one function that sets alpha and input together. Fades and pop-ins first kill the tween
 * running on their target, so two never fight over one value.
 */
#include "ui/Widgets.h"

#include "platform/Tween.h"
#include "platform/ui/Ui.h"

namespace sw {

void SetLabelText(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string LabelText(Text* label) { return label ? label->text : std::string(); }

void SetLabelColor(Graphic* label, Color color) {
    if (label) label->color = color;
}

void SetFill(Image* image, float amount) {
    if (image) image->SetFillAmount(amount);
}

float FillOf(Image* image) { return image ? image->fillAmount : 0.0f; }

void SetVisible(GameObject* go, bool on) {
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}

// A button on go itself wins over one further down.
Button* FindButton(GameObject* go) {
    if (!go) return nullptr;
    if (auto* b = go->GetComponent<Button>()) return b;
    return go->GetComponentInChildren<Button>(true);
}

bool OnClick(GameObject* go, std::function<void()> fn, Object* owner) {
    Button* b = FindButton(go);
    if (!b) return false;
    b->onClick.Add(std::move(fn), owner);
    return true;
}

bool PressButton(GameObject* go) {
    Button* b = FindButton(go);
    if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable()) return false;
    b->Press();
    return true;
}

namespace {
CanvasGroup* EnsureGroup(GameObject* go) {
    auto* g = go->GetComponent<CanvasGroup>();
    return g ? g : go->AddComponent<CanvasGroup>();
}
// Input switches at half visibility, not at the end of the fade: at exactly 0.5 the group already
// ignores taps.
void ApplyGroup(CanvasGroup* g, float alpha) {
    g->alpha = mathf::Clamp01(alpha);
    // A panel that is fading out must not catch the taps meant for what lies under it.
    g->interactable = g->blocksRaycasts = g->alpha > 0.5f;
}
}  // namespace

void SetGroupAlpha(GameObject* go, float alpha) {
    if (!go) return;
    // A fade still running would overwrite the new alpha on its next step.
    Tween::KillTarget(EnsureGroup(go));
    ApplyGroup(EnsureGroup(go), alpha);
}

void FadeGroup(GameObject* go, float alpha, float duration, std::function<void()> onDone) {
    if (!go) {
        if (onDone) onDone();
        return;
    }
    CanvasGroup* g = EnsureGroup(go);
    Tween::KillTarget(g);
    if (duration <= 0) {
        ApplyGroup(g, alpha);
        if (onDone) onDone();
        return;
    }
    // The tween can outlive the group, so its callbacks hold a Ref and test it on each call
    // instead of keeping the raw pointer.
    Ref<CanvasGroup> ref = g;
    auto t = Tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                       [ref](float a) { if (ref) ApplyGroup(ref.Get(), a); }, alpha, duration)
                 .SetTarget(g)
                 .SetEase(Ease::Linear)
                 .SetIgnoreTimeScale();
    if (onDone) t.OnComplete(std::move(onDone));
}

void PopIn(GameObject* go, float duration) {
    if (!go) return;
    Transform* t = go->transform();
    Tween::KillTarget(t);
    t->SetLocalScale(Vector3(0, 0, 0));
    Tween::Scale(t, 1.0f, duration).SetEase(Ease::OutBack).SetIgnoreTimeScale();
}

std::string Format0(const std::string& format, const std::string& value) {
    std::string out = format;
    // The search resumes behind the inserted text, so a value that itself contains "{0}" is not
    // expanded again and the loop ends.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

}  // namespace sw
