#pragma once
// Tweens of UI properties (fades of images, labels and canvas groups, anchored positions, sizes,
// fills) on the tween engine. Each is bound to its component: it ends quietly when that goes.
//
//   UiTween::AnchorPosY(panel, 0, 0.5f).SetEase(Ease::OutBack);
//   UiTween::Fade(group, 0, 0.25f).SetIgnoreTimeScale().OnComplete([this] { Hide(); });
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace sw {

class UiTween {
public:
    static Tween Fade(Graphic* g, float endAlpha, float duration);
    static Tween Fade(CanvasGroup* g, float endAlpha, float duration);
    static Tween Color(Graphic* g, const sw::Color& end, float duration);
    static Tween AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform* rt, float end, float duration);
    static Tween AnchorPosY(RectTransform* rt, float end, float duration);
    static Tween SizeDelta(RectTransform* rt, Vector2 end, float duration);
    static Tween FillAmount(Image* img, float end, float duration);
};

}  // namespace sw
