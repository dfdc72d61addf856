#pragma once
// Particles, trails, tweens and interface fades as gameplay code asks for them. Each helper is
// safe to call with a null target (or one of another kind) and then does nothing.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/ParticleSystem.h"

namespace sw {

// Particles and trails.
ParticleSystem* FindParticle(GameObject* go);
void PlayParticle(Component* particle);
void StopParticle(Component* particle);
void ClearTrail(Component* trail);
void SetEmitting(Component* trail, bool on);

// Tweens (default out-quad ease unless linear). Durations in scaled seconds.
void TweenMove(Transform* t, Vector3 target, float duration, bool linear = false);
void TweenLocalY(Transform* t, float y, float duration, bool linear = false);
void TweenRotateZ(Transform* t, float z, float duration);
void TweenScale(Transform* t, Vector3 scale, float duration, bool outBack = false);
void KillTweens(Transform* t);
// Plays the path animation of the object (named, or its first); false when it has none.
bool PlayPath(GameObject* go, const std::string& name, std::function<void()> onComplete);
// Hit recoil of a sprite child: up 0.5 and back in 0.1 s each.
void RecoilSprite(Transform* sprite);
// Scale up to `to` and back to 1 in `half` seconds each.
void PunchScale(Transform* t, float to, float half);

// Interface fills and fades.
void TweenFill(Component* image, float from, float to, float duration);
void SetGroupAlpha(Component* group, float alpha);
void TweenGroupAlpha(Component* group, float alpha, float duration);

}  // namespace sw
