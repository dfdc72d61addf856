/*
 * Poisons the ship for a while: an event brings a dose, a routine turns it into regular hits, and
 * Cure ends it. Poison starts one routine and later doses only adjust its rate and end time. Cure
 * is reached from time running out, disabling, or the end or reset of a game, and does nothing
 * unless poisoned.
 */
#include "enemies/Poison.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "enemies/EnemyKit.h"

namespace sw {

SW_REGISTER_COMPONENT(EffectTrungDoc);

void EffectTrungDoc::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("duration", duration);
    v("tick", tick);
    v("maxRate", maxRate);
}

void EffectTrungDoc::Start() {
    auto* ev = GameEvents::Instance.Get();
    if (!ev) return;
    Ref<EffectTrungDoc> self = this;
    // Every ship of the hangar carries one: a ship that is not flying takes no poisoning.
    ev->OnPlayerTrungDoc.Add([self](float rate) { if (self && self->IsActiveAndEnabled()) self->Poison(rate); }, this);
    ev->OnBossFinish.Add([self](const Delegate::CallbackCustom&) { if (self) self->Cure(); }, this);
    ev->OnGameOver.Add([self] { if (self) self->Cure(); }, this);
    ev->OnResumeAfterReset.Add([self] { if (self) self->Cure(); }, this);
}

void EffectTrungDoc::OnDisable() { Cure(); }

IShip* EffectTrungDoc::Target() {
    if (auto* own = GetComponent<IShip>()) return own;
    return kit::Ship();
}

void EffectTrungDoc::Poison(float toxicHealthRate) {
    if (toxicHealthRate <= 0) return;
    // A weaker dose never lowers the rate, yet each dose restarts the duration. With maxRate 10,
    // doses of 4, 12 and 6 give 4, 10 and 10.
    rate_ = std::max(rate_, std::min(toxicHealthRate, maxRate));
    until_ = Time::time + duration;
    if (poisoned_) return;
    poisoned_ = true;
    if (auto* ship = Target()) ship->SetPoisoned(true);
    if (auto* ev = GameEvents::Instance.Get()) ev->OnPlayerToxicStart.Raise();
    run_ = StartRoutine(Run());
}

Routine EffectTrungDoc::Run() {
    while (Time::time < until_) {
        co_await Wait(std::max(tick, 0.05f));
        if (!poisoned_) co_return;
        // The rate is damage per second: 4 with a tick of 0.5 takes 2 each time.
        if (auto* ship = Target(); ship && kit::IsPlaying()) ship->TakeHit(Hit::Of(rate_ * tick, HitSource::Poison));
    }
    Cure();
}

void EffectTrungDoc::Cure() {
    if (!poisoned_) return;
    poisoned_ = false;
    rate_ = 0;
    StopRoutine(run_);
    if (auto* ship = Target()) ship->SetPoisoned(false);
    if (auto* ev = GameEvents::Instance.Get()) ev->PlayerToxicEnd();
}

}  // namespace sw
