#pragma once
// Skeletal animation drivers of the bosses: a driver maps the game's animation states to the
// skeleton's animation names, plays one animation per state on one track at the state's speed,
// goes back to idle (or on to the next animation) when a one-shot ends, and turns the skeleton's
// named events into actions bound in content, which is how a key frame of an animation becomes
// a damage moment. BaseAnimSpine is the generic driver (the drill arm, the shell's death);
// RoninAnim and ShamanAnim drive those two bosses and count an event only in its state.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Methods.h"
#include "platform/Skeleton.h"

namespace sw {

class ParticleSystem;

// Stored as these numbers in content.
enum class AnimState {
    None = 0,
    Idle = 1,
    Alert = 2,
    StartAttack = 3,
    Attack = 4,
    Attack1 = 5,
    Attack2 = 6,
    Attack22 = 7,
    Attack3 = 8,
    AttackOverlap = 9,
    AttackS1 = 10,
    AttackS2 = 11,
    AttackS3 = 12,
    EndAttackKhoanMay = 13,
    Kill = 14,
};
constexpr int ANIM_STATE_COUNT = 15;
const char* AnimStateName(AnimState s);

class BaseAnimSpine : public Behaviour {
    SW_COMPONENT(BaseAnimSpine)
public:
    // A skeleton event bound to an action; `state` is the state in which it counts on the boss
    // drivers (the generic driver fires it in any state).
    struct AnimEventAction {
        std::string animEvent;
        SceneAction action;
        AnimState state = AnimState::None;
        void Fields(FieldVisitor& v);
    };

    Ref<SkeletonAnimation> skeletonAnimation;
    std::string attackAnim;
    float animSpeedAttack = 1;
    std::string idleAnim;
    float animSpeedIdle = 1;
    std::string installAnim;        // the wind-up before the looping attack
    float animSpeedInstall = 1;
    std::string endAttackAnim;
    float animSpeedEndAttack = 1;
    std::string AttackAnim2;
    float animSpeedAttackAnim2 = 1;
    std::string KillAnim;
    float animSpeedKill = 1;
    int animLayer = 0;              // the track every call plays on
    SceneAction onStartAttack, onAttack, onEndAttack, onKill;
    std::vector<AnimEventAction> listAnimEventAction;
    // Kept for content that sets them; no operation reads them.
    bool UseParticles = false;
    std::vector<Ref<ParticleSystem>> listWeaponParticles;
    bool CanAttack = false;

    AnimState _currentState = AnimState::None;   // the last state set

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Plays the state's animation (see the tables in the .cpp); a state without one plays
    // nothing but is still stored. Nothing at all without a skeleton.
    virtual void SetState(AnimState state, bool isLoop);
    virtual void HandleEvent(TrackEntry* entry, const EventData& e);
    virtual void HandleComplete(TrackEntry* entry);

    void StartKhoanMayAttackAnim() { SetState(AnimState::StartAttack, false); }
    void EndKhoanMayAttackAnim() { SetState(AnimState::EndAttackKhoanMay, false); }
    void StartPlasmaAttackAnim() { SetState(AnimState::Attack2, false); }
    void PlayKillAnim() { SetState(AnimState::Kill, true); }
    SkeletonAnimation* GetSkelektonAnim() const { return skeletonAnimation.Get(); }
    void SetSortingLayerView(int index);
    AnimState CurrentState() const { return _currentState; }

protected:
    // Sets `name` on the driver's track with the loop flag and the entry's time scale; a state
    // left without a name in content plays nothing.
    void Play(const std::string& name, bool loop, float speed);
    AnimationState* Animation() const;
    // Fires the entries bound to the event; the boss drivers only those of the current state.
    void FireEvent(const EventData& e, bool byState);
    void SetWholeTimeScale(float scale);

private:
    bool subscribed_ = false;
};

class RoninAnim : public BaseAnimSpine {
    SW_COMPONENT(RoninAnim)
public:
    std::string attackAnimN1;
    float animSpeedAttackN1 = 1;
    std::string attackAnimN2;
    float animSpeedAttackN2 = 1;
    std::string attackAnimN3;
    float animSpeedAttackN3 = 1;
    std::string attackAnimOverlap;
    float animSpeedAttackOverlap = 1;
    std::string attackAnimS1Start;
    float animSpeedAttackS1Start = 1;
    std::string attackAnimS1End;
    float animSpeedAttackS1End = 1;
    SceneAction OnAttackS2Start, OnAttackS2End;

    void Fields(FieldVisitor& v) override;
    void SetState(AnimState state, bool isLoop) override;
    void HandleEvent(TrackEntry* entry, const EventData& e) override;
    void HandleComplete(TrackEntry* entry) override;

    void AttackN1Start() { SetState(AnimState::Attack1, true); }
    void SetIdle() { SetState(AnimState::Idle, true); }
    void AttackN2Start() { SetState(AnimState::Attack2, false); }
    void Attack3Start() { SetState(AnimState::Attack3, false); }
    void AttackOverlapStart() { SetState(AnimState::AttackOverlap, false); }
    void StartAttackS2() { SetState(AnimState::AttackS1, false); }
    void EndAttackS2() { SetState(AnimState::AttackS2, false); }
    // The whole animation's time scale (every track), as slow-motion strikes use it.
    void ScaleAnim(float endScale) { SetWholeTimeScale(endScale); }
    void ResumeAnim() { SetWholeTimeScale(1); }
    void ResumeAnim(AnimState) { SetWholeTimeScale(1); }
};

class ShamanAnim : public BaseAnimSpine {
    SW_COMPONENT(ShamanAnim)
public:
    std::string attackAnimN1;
    float animSpeedAttackN1 = 1;
    std::string attackAnimN21;      // the cast: then N22 loops until AttackN2End plays N23
    float animSpeedAttackN21 = 1;
    std::string attackAnimN22;
    float animSpeedAttackN22 = 1;
    std::string attackAnimN23;
    float animSpeedAttackN23 = 1;
    std::string attackAnimN3;
    float animSpeedAttackN3 = 1;
    std::string attackAnimOverlap;
    float animSpeedAttackOverlap = 1;
    std::string attackAnimS1;
    float animSpeedAttackS1 = 1;
    std::string attackAnimS2;
    float animSpeedAttackS2 = 1;
    SceneAction OnAttackN21End;     // kept for content; never invoked
    SceneAction OnAttackS2End;

    void Fields(FieldVisitor& v) override;
    void SetState(AnimState state, bool isLoop) override;
    void HandleEvent(TrackEntry* entry, const EventData& e) override;
    void HandleComplete(TrackEntry* entry) override;

    void AttackN1Start() { SetState(AnimState::Attack1, false); }
    void AttackN2Start() { SetState(AnimState::Attack2, false); }
    void AttackN2End() { SetState(AnimState::Attack22, false); }
    void AttackN3Start() { SetState(AnimState::Attack3, false); }
    void AttackOverlapStart() { SetState(AnimState::AttackOverlap, false); }
    void StartAttackS1() { SetState(AnimState::AttackS1, false); }
    void StartAttackS2() { SetState(AnimState::AttackS2, true); }
    void EndAttackS2() { SetState(AnimState::Idle, true); }
    void SetIdle() { SetState(AnimState::Idle, true); }
    // Nearly stops the whole animation (0.1), as a held cast does.
    void PauseAnim() { SetWholeTimeScale(0.1f); }
    // Back to the speed of `state` (1 for a state without its own speed).
    void ResumeAnim(AnimState state);
    float StateSpeed(AnimState state) const;
};

}  // namespace sw
