/*
 * Builds each tween from a pair of lambdas, one reading the property and one writing it, and ties
 * it to the component with SetTarget. The lambdas hold a bare pointer, so the component must not
 * be null and that tie has to stay.
 */
#include "platform/ui/UiTweens.h"

namespace sw {

Tween UiTween::Fade(Graphic* g, float endAlpha, float duration) {
    return Tween::ToAlpha([g] { return g->color; }, [g](sw::Color c) { g->color = c; }, endAlpha, duration).SetTarget(g);
}

Tween UiTween::Fade(CanvasGroup* g, float endAlpha, float duration) {
    return Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration).SetTarget(g);
}

Tween UiTween::Color(Graphic* g, const sw::Color& end, float duration) {
    return Tween::To([g] { return g->color; }, [g](sw::Color c) { g->color = c; }, end, duration).SetTarget(g);
}

Tween UiTween::AnchorPos(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To([rt] { return rt->AnchoredPosition(); }, [rt](Vector2 p) { rt->SetAnchoredPosition(p); }, end, duration)
        .SetTarget(rt);
}

// Each write reads the current y again, so an AnchorPosY tween can run on the same rect without
// either undoing the other.
Tween UiTween::AnchorPosX(RectTransform* rt, float end, float duration) {
    return Tween::To([rt] { return rt->AnchoredPosition().x; },
                     [rt](float x) { rt->SetAnchoredPosition({x, rt->AnchoredPosition().y}); }, end, duration)
        .SetTarget(rt);
}

Tween UiTween::AnchorPosY(RectTransform* rt, float end, float duration) {
    return Tween::To([rt] { return rt->AnchoredPosition().y; },
                     [rt](float y) { rt->SetAnchoredPosition({rt->AnchoredPosition().x, y}); }, end, duration)
        .SetTarget(rt);
}

Tween UiTween::SizeDelta(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To([rt] { return rt->SizeDelta(); }, [rt](Vector2 s) { rt->SetSizeDelta(s); }, end, duration).SetTarget(rt);
}

// Reads the field but writes through SetFillAmount, unlike the fades, which assign their fields
// directly.
Tween UiTween::FillAmount(Image* img, float end, float duration) {
    return Tween::To([img] { return img->fillAmount; }, [img](float f) { img->SetFillAmount(f); }, end, duration)
        .SetTarget(img);
}

}  // namespace sw
