/*
 * Turns a boss's abstract animation states into named skeleton animations and reacts to what the
 * skeleton reports back. SetState stores the state and starts the matching animation through Play.
 * When an animation completes, HandleComplete uses the stored state to choose the next one or to
 * invoke a configured action, and events inside an animation reach the configured list through
 * FireEvent. Awake subscribes to both signals and OnDestroy removes the handlers. The Ronin and
 * Shaman drivers have their own state tables and completion rules but share the playing, the event
 * list and the current state.
 */
#include "bosses/BossAnim.h"

#include "platform/ParticleSystem.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseAnimSpine);
SW_REGISTER_COMPONENT(RoninAnim);
SW_REGISTER_COMPONENT(ShamanAnim);

// What content (an action or an animation event) may ask a driver to play.
SW_REGISTER_METHOD(BaseAnimSpine, StartKhoanMayAttackAnim);
SW_REGISTER_METHOD(BaseAnimSpine, EndKhoanMayAttackAnim);
SW_REGISTER_METHOD(BaseAnimSpine, StartPlasmaAttackAnim);
SW_REGISTER_METHOD(BaseAnimSpine, PlayKillAnim);
SW_REGISTER_METHOD(RoninAnim, AttackN1Start);
SW_REGISTER_METHOD(RoninAnim, SetIdle);
SW_REGISTER_METHOD(RoninAnim, AttackN2Start);
SW_REGISTER_METHOD(RoninAnim, Attack3Start);
SW_REGISTER_METHOD(RoninAnim, AttackOverlapStart);
SW_REGISTER_METHOD(RoninAnim, StartAttackS2);
SW_REGISTER_METHOD(RoninAnim, EndAttackS2);
SW_REGISTER_METHOD(RoninAnim, ResumeAnim);
SW_REGISTER_METHOD(ShamanAnim, AttackN1Start);
SW_REGISTER_METHOD(ShamanAnim, AttackN2Start);
SW_REGISTER_METHOD(ShamanAnim, AttackN2End);
SW_REGISTER_METHOD(ShamanAnim, AttackN3Start);
SW_REGISTER_METHOD(ShamanAnim, AttackOverlapStart);
SW_REGISTER_METHOD(ShamanAnim, StartAttackS1);
SW_REGISTER_METHOD(ShamanAnim, StartAttackS2);
SW_REGISTER_METHOD(ShamanAnim, EndAttackS2);
SW_REGISTER_METHOD(ShamanAnim, SetIdle);
SW_REGISTER_METHOD(ShamanAnim, PauseAnim);

namespace {
constexpr float MAX_SPEED = 10;   // animation speeds beyond this are typos
}

// The table is indexed by the enum's value, so its order must follow AnimState. A state added to
// the count without a name here would yield a null pointer, while a value outside the range yields
// "?".
const char* AnimStateName(AnimState s) {
    static constexpr const char* NAMES[ANIM_STATE_COUNT] = {
        "None",          "Idle",     "Alert",     "StartAttack", "Attack",   "Attack1",           "Attack2", "Attack22",
        "Attack3",       "AttackOverlap", "AttackS1", "AttackS2", "AttackS3", "EndAttackKhoanMay", "Kill"};
    int i = int(s);
    return i >= 0 && i < ANIM_STATE_COUNT ? NAMES[i] : "?";
}

void BaseAnimSpine::AnimEventAction::Fields(FieldVisitor& v) {
    v("animEvent", animEvent);
    v("action", action);
    // The enum travels through the visitor as a bounded int and is copied back when reading, so a
    // writing pass leaves the entry untouched.
    int s = int(state);
    v("state", s, 0, ANIM_STATE_COUNT - 1);
    if (v.IsReading()) state = AnimState(s);
}

void BaseAnimSpine::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("skeletonAnimation", skeletonAnimation);
    v("attackAnim", attackAnim);
    // A speed of 2 plays a one-second animation in half a second. At 0 the animation stands still
    // and does not complete, so a state that waits for its end, such as StartAttack, would not
    // move on.
    v("animSpeedAttack", animSpeedAttack, 0.0f, MAX_SPEED);
    v("idleAnim", idleAnim);
    v("animSpeedIdle", animSpeedIdle, 0.0f, MAX_SPEED);
    v("installAnim", installAnim);
    v("animSpeedInstall", animSpeedInstall, 0.0f, MAX_SPEED);
    v("endAttackAnim", endAttackAnim);
    v("animSpeedEndAttack", animSpeedEndAttack, 0.0f, MAX_SPEED);
    v("AttackAnim2", AttackAnim2);
    v("animSpeedAttackAnim2", animSpeedAttackAnim2, 0.0f, MAX_SPEED);
    v("KillAnim", KillAnim);
    v("animSpeedKill", animSpeedKill, 0.0f, MAX_SPEED);
    // The track that Play uses for each animation of this driver; starting one replaces what runs
    // on that track.
    v("animLayer", animLayer, 0, 15);
    v("onStartAttack", onStartAttack);
    v("onAttack", onAttack);
    v("onEndAttack", onEndAttack);
    v("onKill", onKill);
    v("listAnimEventAction", listAnimEventAction);
    v("UseParticles", UseParticles);
    v("listWeaponParticles", listWeaponParticles);
    v("CanAttack", CanAttack);
}

// The skeleton is loaded first, so that State() can be used here whatever the order in which the
// components wake. Without a skeleton or a state nothing is subscribed, and subscribed_ stays
// false.
void BaseAnimSpine::Awake() {
    SkeletonAnimation* sk = skeletonAnimation.Get();
    if (!sk) return;
    sk->EnsureLoaded();
    AnimationState* st = sk->State();
    if (!st) return;
    st->Complete.Add(this, &BaseAnimSpine::HandleComplete);
    st->EventFired.Add(this, &BaseAnimSpine::HandleEvent);
    subscribed_ = true;
}

void BaseAnimSpine::OnDestroy() {
    if (!subscribed_) return;
    // The state is looked up again because the skeleton may have gone before this driver; in that
    // case there is nothing left to unsubscribe from.
    if (AnimationState* st = Animation()) {
        st->Complete.Remove(this, &BaseAnimSpine::HandleComplete);
        st->EventFired.Remove(this, &BaseAnimSpine::HandleEvent);
    }
    subscribed_ = false;
}

AnimationState* BaseAnimSpine::Animation() const {
    SkeletonAnimation* sk = skeletonAnimation.Get();
    return sk ? sk->State() : nullptr;
}

// An empty name means that no animation is configured: the track keeps what it was playing.
// SetState has stored the new state by then, so state and visible animation can differ. The speed
// is set on the new entry, so it does not carry over to the next animation.
void BaseAnimSpine::Play(const std::string& name, bool loop, float speed) {
    AnimationState* st = Animation();
    if (!st || name.empty()) return;
    if (TrackEntry* e = st->SetAnimation(animLayer, name, loop)) e->timeScale = speed;
}

// Acts on all tracks together and multiplies with each entry's own speed: an entry at 2 under a
// whole scale of 0.5 runs at normal speed.
void BaseAnimSpine::SetWholeTimeScale(float scale) {
    if (AnimationState* st = Animation()) st->timeScale = scale;
}

void BaseAnimSpine::SetSortingLayerView(int index) {
    if (SkeletonAnimation* sk = skeletonAnimation.Get()) sk->sortingOrder = index;
}

// With byState set, an entry must match the event's name and also the current state, so one event
// name can lead to different actions in different attacks.
void BaseAnimSpine::FireEvent(const EventData& e, bool byState) {
    // By index: an action may add entries; each entry present when the event came is looked at once.
    const size_t n = listAnimEventAction.size();
    // The second bound covers a list that shrinks: if the first of three actions leaves a single
    // entry, the loop ends at i = 1 instead of reading past the end. If that action appends a
    // fourth entry, n is still 3 and the new one waits for the next event.
    for (size_t i = 0; i < n && i < listAnimEventAction.size(); ++i) {
        const AnimEventAction& a = listAnimEventAction[i];
        if (a.animEvent != e.name) continue;
        // The state is read afresh for each entry, so an action that changes it also decides which
        // of the later entries match.
        if (byState && a.state != _currentState) continue;
        SceneAction action = a.action;   // the entry may go away while its action runs
        action.Invoke();
    }
}

// --- the generic driver -----------------------------------------------------------------

//  state              animation        then
//  Idle               idleAnim
//  StartAttack        installAnim      onStartAttack
//  Attack             attackAnim       onAttack
//  Attack2            AttackAnim2
//  EndAttackKhoanMay  endAttackAnim    onEndAttack
//  Kill               KillAnim
void BaseAnimSpine::SetState(AnimState state, bool isLoop) {
    // Without a skeleton the call has no effect at all: the state is not stored and the actions
    // are not invoked.
    if (!skeletonAnimation) return;
    // Stored before anything is played or invoked, so an action that calls SetState itself leaves
    // its own state in place.
    _currentState = state;
    switch (state) {
        case AnimState::Idle: Play(idleAnim, isLoop, animSpeedIdle); break;
        case AnimState::StartAttack:
            Play(installAnim, isLoop, animSpeedInstall);
            // Invoked after Play, so an animation started by the action replaces this one and not
            // the other way round.
            onStartAttack.Invoke();
            break;
        case AnimState::Attack:
            Play(attackAnim, isLoop, animSpeedAttack);
            onAttack.Invoke();
            break;
        case AnimState::Attack2: Play(AttackAnim2, isLoop, animSpeedAttackAnim2); break;
        case AnimState::EndAttackKhoanMay:
            Play(endAttackAnim, isLoop, animSpeedEndAttack);
            onEndAttack.Invoke();
            break;
        case AnimState::Kill: Play(KillAnim, isLoop, animSpeedKill); break;
        // States without a case are still stored; the animation already running goes on.
        default: break;
    }
}

// Matches by name alone: the state field of an entry has no effect in this driver.
void BaseAnimSpine::HandleEvent(TrackEntry*, const EventData& e) {
    if (!skeletonAnimation) return;
    FireEvent(e, false);
}

// The usual attack goes from StartAttack to a looping Attack once installAnim ends. Attack has no
// case here, so it lasts until another call asks for EndAttackKhoanMay, whose end leads back to
// Idle.
void BaseAnimSpine::HandleComplete(TrackEntry* entry) {
    if (!skeletonAnimation || !entry) return;
    const std::string& done = entry->AnimationName();
    switch (_currentState) {
        case AnimState::StartAttack:
            // The name is compared because a completion can come from an animation other than the
            // one this state started, for instance on another track. Without the test, that would
            // cut the current one short.
            if (done == installAnim) SetState(AnimState::Attack, true);
            break;
        case AnimState::Attack2:
            if (done == AttackAnim2) SetState(AnimState::Idle, true);
            break;
        case AnimState::EndAttackKhoanMay:
            if (done == endAttackAnim) SetState(AnimState::Idle, true);
            break;
        // No name is compared, so any completion in this state counts. A looping animation
        // completes on each pass, so with the loop that BaseShell::KillObject asks for, onKill can
        // be invoked repeatedly.
        case AnimState::Kill: onKill.Invoke(); break;
        default: break;
    }
}

// --- the Ronin's driver -----------------------------------------------------------------

void RoninAnim::Fields(FieldVisitor& v) {
    BaseAnimSpine::Fields(v);
    v("attackAnimN1", attackAnimN1);
    v("animSpeedAttackN1", animSpeedAttackN1, 0.0f, MAX_SPEED);
    v("attackAnimN2", attackAnimN2);
    v("animSpeedAttackN2", animSpeedAttackN2, 0.0f, MAX_SPEED);
    v("attackAnimN3", attackAnimN3);
    v("animSpeedAttackN3", animSpeedAttackN3, 0.0f, MAX_SPEED);
    v("attackAnimOverlap", attackAnimOverlap);
    v("animSpeedAttackOverlap", animSpeedAttackOverlap, 0.0f, MAX_SPEED);
    v("attackAnimS1Start", attackAnimS1Start);
    v("animSpeedAttackS1Start", animSpeedAttackS1Start, 0.0f, MAX_SPEED);
    v("attackAnimS1End", attackAnimS1End);
    v("animSpeedAttackS1End", animSpeedAttackS1End, 0.0f, MAX_SPEED);
    v("OnAttackS2Start", OnAttackS2Start);
    v("OnAttackS2End", OnAttackS2End);
}

// Unlike the generic driver, this one invokes no action when a state begins; they come from
// HandleComplete.
void RoninAnim::SetState(AnimState state, bool isLoop) {
    if (!skeletonAnimation) return;
    _currentState = state;
    switch (state) {
        case AnimState::Idle: Play(idleAnim, isLoop, animSpeedIdle); break;
        case AnimState::Attack1: Play(attackAnimN1, isLoop, animSpeedAttackN1); break;
        case AnimState::Attack2: Play(attackAnimN2, isLoop, animSpeedAttackN2); break;
        case AnimState::Attack3: Play(attackAnimN3, isLoop, animSpeedAttackN3); break;
        case AnimState::AttackOverlap: Play(attackAnimOverlap, isLoop, animSpeedAttackOverlap); break;
        // AttackS1 and AttackS2 play the start and end animations of one special attack, both of
        // which carry S1 in their field names.
        case AnimState::AttackS1: Play(attackAnimS1Start, isLoop, animSpeedAttackS1Start); break;
        case AnimState::AttackS2: Play(attackAnimS1End, isLoop, animSpeedAttackS1End); break;
        case AnimState::Kill: Play(KillAnim, isLoop, animSpeedKill); break;
        default: break;
    }
}

void RoninAnim::HandleEvent(TrackEntry*, const EventData& e) {
    if (!skeletonAnimation) return;
    // The state has to match as well, so an entry meant for one attack stays quiet when another
    // attack's animation sends an event of the same name.
    FireEvent(e, true);
}

void RoninAnim::HandleComplete(TrackEntry* entry) {
    if (!skeletonAnimation || !entry) return;
    const std::string& done = entry->AnimationName();
    switch (_currentState) {
        case AnimState::Attack2:
            // If the animation was asked to loop, this still ends it after the first pass, because
            // the completion already switches to Idle.
            if (done == attackAnimN2) SetState(AnimState::Idle, true);
            break;
        case AnimState::Attack3:
            if (done == attackAnimN3) SetState(AnimState::Idle, true);
            break;
        case AnimState::AttackOverlap:
            if (done == attackAnimOverlap) {
                // The action comes before Idle, so a state that the action sets is replaced at
                // once by the next line.
                onEndAttack.Invoke();
                SetState(AnimState::Idle, true);
            }
            break;
        case AnimState::AttackS1:
            // Neither half of the special attack changes the state here: what follows is left to
            // the configured action. If OnAttackS2Start does nothing, the driver stays in
            // AttackS1.
            if (done == attackAnimS1Start) OnAttackS2Start.Invoke();
            break;
        case AnimState::AttackS2:
            if (done == attackAnimS1End) OnAttackS2End.Invoke();
            break;
        case AnimState::Kill: onKill.Invoke(); break;
        default: break;   // a looping Attack1 never goes back to idle by itself
    }
}

// --- the Shaman's driver ----------------------------------------------------------------

void ShamanAnim::Fields(FieldVisitor& v) {
    BaseAnimSpine::Fields(v);
    v("attackAnimN1", attackAnimN1);
    v("animSpeedAttackN1", animSpeedAttackN1, 0.0f, MAX_SPEED);
    v("attackAnimN21", attackAnimN21);
    v("animSpeedAttackN21", animSpeedAttackN21, 0.0f, MAX_SPEED);
    v("attackAnimN22", attackAnimN22);
    v("animSpeedAttackN22", animSpeedAttackN22, 0.0f, MAX_SPEED);
    v("attackAnimN23", attackAnimN23);
    v("animSpeedAttackN23", animSpeedAttackN23, 0.0f, MAX_SPEED);
    v("attackAnimN3", attackAnimN3);
    v("animSpeedAttackN3", animSpeedAttackN3, 0.0f, MAX_SPEED);
    v("attackAnimOverlap", attackAnimOverlap);
    v("animSpeedAttackOverlap", animSpeedAttackOverlap, 0.0f, MAX_SPEED);
    v("attackAnimS1", attackAnimS1);
    v("animSpeedAttackS1", animSpeedAttackS1, 0.0f, MAX_SPEED);
    v("attackAnimS2", attackAnimS2);
    v("animSpeedAttackS2", animSpeedAttackS2, 0.0f, MAX_SPEED);
    v("OnAttackN21End", OnAttackN21End);
    v("OnAttackS2End", OnAttackS2End);
}

// The second attack has three animations but two states: Attack2 starts attackAnimN21, and
// Attack22 plays the closing attackAnimN23. The loop between them, attackAnimN22, is started from
// HandleComplete.
void ShamanAnim::SetState(AnimState state, bool isLoop) {
    if (!skeletonAnimation) return;
    _currentState = state;
    switch (state) {
        case AnimState::Idle: Play(idleAnim, isLoop, animSpeedIdle); break;
        case AnimState::Attack1: Play(attackAnimN1, isLoop, animSpeedAttackN1); break;
        case AnimState::Attack2: Play(attackAnimN21, isLoop, animSpeedAttackN21); break;
        case AnimState::Attack22: Play(attackAnimN23, isLoop, animSpeedAttackN23); break;
        case AnimState::Attack3: Play(attackAnimN3, isLoop, animSpeedAttackN3); break;
        case AnimState::AttackOverlap: Play(attackAnimOverlap, isLoop, animSpeedAttackOverlap); break;
        case AnimState::AttackS1: Play(attackAnimS1, isLoop, animSpeedAttackS1); break;
        case AnimState::AttackS2: Play(attackAnimS2, isLoop, animSpeedAttackS2); break;
        case AnimState::Kill: Play(KillAnim, isLoop, animSpeedKill); break;
        default: break;
    }
}

void ShamanAnim::HandleEvent(TrackEntry*, const EventData& e) {
    if (!skeletonAnimation) return;
    // As in the Ronin's driver, an entry needs both the event's name and the current state.
    FireEvent(e, true);
}

void ShamanAnim::HandleComplete(TrackEntry* entry) {
    if (!skeletonAnimation || !entry) return;
    const std::string& done = entry->AnimationName();
    // A full second attack runs as attackAnimN21 once, attackAnimN22 looping, then attackAnimN23
    // and Idle. Each pass of the loop completes too, but its name matches neither test under
    // Attack2, so the hold goes on.
    switch (_currentState) {
        case AnimState::Attack2:
            // The cast holds in its loop (state unchanged) until AttackN2End plays its end.
            if (done == attackAnimN21) Play(attackAnimN22, true, animSpeedAttackN22);
            else if (done == attackAnimN23) SetState(AnimState::Idle, true);
            break;
        case AnimState::Attack22:
            // AttackN2End stores Attack22 before its end animation plays: judged here too, or the
            // figure would hold the end pose of the cast until the next state.
            if (done == attackAnimN23) SetState(AnimState::Idle, true);
            break;
        case AnimState::Attack3:
            if (done == attackAnimN3) SetState(AnimState::Idle, true);
            break;
        case AnimState::AttackOverlap:
            if (done == attackAnimOverlap) {
                // Invoked while the state is still AttackOverlap; Idle follows whatever the action
                // does.
                onEndAttack.Invoke();
                SetState(AnimState::Idle, true);
            }
            break;
        case AnimState::AttackS2:
            // The state stays AttackS2 after its animation ends, so the configured action has to
            // lead out of it.
            if (done == attackAnimS2) OnAttackS2End.Invoke();
            break;
        case AnimState::Kill: onKill.Invoke(); break;
        default: break;   // AttackS1 ends where its animation leaves it
    }
}

// Gives the speed that SetState uses for the same state, so a changed speed field has to be
// switched in both places. States without a case give 1, the normal speed, and not 0, at which
// time would stand still.
float ShamanAnim::StateSpeed(AnimState state) const {
    switch (state) {
        case AnimState::Idle: return animSpeedIdle;
        case AnimState::Attack1: return animSpeedAttackN1;
        case AnimState::Attack2: return animSpeedAttackN21;
        case AnimState::Attack3: return animSpeedAttackN3;
        case AnimState::AttackOverlap: return animSpeedAttackOverlap;
        case AnimState::AttackS1: return animSpeedAttackS1;
        case AnimState::AttackS2: return animSpeedAttackS2;
        case AnimState::Kill: return animSpeedKill;
        default: return 1;
    }
}

// The caller names the state; _currentState is neither read nor changed, and no animation is
// restarted, so playback goes on from where it stood.
void ShamanAnim::ResumeAnim(AnimState state) { SetWholeTimeScale(StateSpeed(state)); }

}  // namespace sw
