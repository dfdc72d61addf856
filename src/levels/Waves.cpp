/*
 * Runs the different kinds of wave and reports each one's end to the sub-level that started it. A
 * group wave wakes its children and polls until only indestructible blocks remain, a random wave
 * puts one prepared group in its own place, a power-up wave passes the handback to the choice
 * panel, and a boss wave polls its boss. Each wave finds its sub-level through its direct parent,
 * so a wave has to sit right under it. StartWave can run before the wave's Start, so code reached
 * from it cannot count on that link being set.
 */
#include "levels/Waves.h"

#include "bosses/BaseShell.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "enemies/Enemy.h"
#include "combat/KillableObject.h"
#include "levels/Difficulty.h"
#include "projectiles/Effects.h"
#include "levels/Levels.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "powerups/PowerupController.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseWave);
SW_REGISTER_COMPONENT(WaveController);
SW_REGISTER_COMPONENT(RandomWave);
SW_REGISTER_COMPONENT(DoGroupPath);
SW_REGISTER_COMPONENT(PowerupWave);
SW_REGISTER_COMPONENT(BossWave);

void BaseWave::Awake() {
    if (!Instance) Instance = this;
}

void BaseWave::SetupSubLevelController() {
    Transform* parent = transform()->Parent();
    subLevelController = parent ? parent->gameObject()->GetComponent<SubLevelController>() : nullptr;
}

// --- group wave ---

void WaveController::Fields(FieldVisitor& v) { BaseWave::Fields(v); }

void WaveController::Start() {
    SetupSubLevelController();
    GetUndestroyableChildCount();
}

void WaveController::StartWave() {
    // Iterates over a copy, as an activated child may change the hierarchy.
    for (Transform* child : std::vector<Transform*>(transform()->Children())) {
        for (auto& c : child->gameObject()->Components()) {
            if (auto* a = dynamic_cast<IActiveable*>(c.get()); a && !c->IsDestroying()) {
                a->ActiveObject();
                // One activation per child: the first live component that can be activated is used
                // and later ones are ignored.
                break;
            }
        }
    }
}

int WaveController::GetUndestroyableChildCount() {
    // Indestructible blocks come with the obstacles; they mark themselves with this tag.
    int n = 0;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        for (Transform* c : t->Children()) {
            auto* go = c->gameObject();
            // Skips the whole subtree, since whatever hangs below a dying object goes with it.
            if (go->IsDestroying()) continue;
            if (go->ActiveInHierarchy() && go->CompareTag("UndestroyableBlock")) ++n;
            walk(c);
        }
    };
    walk(transform());
    undestroyableCount = n;
    return n;
}

void WaveController::FixedUpdate() {
    // Recounted at every physics step, because blocks can be tagged, deactivated or destroyed
    // while the wave runs.
    GetUndestroyableChildCount();
    if (isFinishWave) return;
    int children = 0;
    for (Transform* c : transform()->Children())
        if (!c->gameObject()->IsDestroying()) ++children;
    // Five children of which two are blocks keep the wave going until two are left. A group with
    // no children at all is over at its first step.
    if (children > undestroyableCount) return;
    // Set before handing back, so the sub-level is called once per wave although this check runs
    // at every step.
    isFinishWave = true;
    if (auto* sub = subLevelController.Get()) sub->LoadWaveFromSubLevel();
}

void WaveController::SetupDifficulty(float difficulty) {
    // Works on the current health and damage, so it is meant to run once per group: a second call
    // would scale values that are already scaled.
    for (auto* k : gameObject()->GetComponentsInChildren<KillableObject>()) k->SetHealth(DifficultyHealth(k->Health(), difficulty));
    for (auto* e : gameObject()->GetComponentsInChildren<BaseEnemy>()) e->Damage = DifficultyDamage(e->Damage, difficulty);
}

// --- random wave ---

void RandomWave::Fields(FieldVisitor& v) {
    BaseWave::Fields(v);
    v("waves", waves);
    v("Difficulty", Difficulty);
}

void RandomWave::StartWave() {
    if (waves.empty()) return;
    int index = Random::Range(0, int(waves.size()));
    GameObject* group = waves[size_t(index)].Get();
    if (!group) return;
    Transform* t = group->transform();
    // The group becomes a sibling of this wave. That keeps it alive when this object is destroyed
    // below, and lets SetupSubLevelController find the sub-level as its direct parent.
    t->SetParent(transform()->Parent(), false);
    t->SetLocalPosition(Vector3(0, 0, 0));
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    t->SetSiblingIndex(transform()->GetSiblingIndex());
    group->SetActive(true);
    if (auto* wc = group->GetComponent<WaveController>()) {
        // Order matters: health and damage are scaled before any enemy is activated, and the
        // sub-level is looked up only after the move to the new parent.
        wc->SetupDifficulty(Difficulty);
        wc->SetupSubLevelController();
        wc->StartWave();
    }
    // From here on the chosen group stands in for this wave and does the handing back.
    Destroy(gameObject());
}

// --- moving sub-group ---

// The members ride the group's path as its children; they start to fight once it has arrived
// (at once when the group has no path).
void DoGroupPath::ActiveObject() {
    // The path may end after the group has been destroyed; the Ref lets the callback notice that.
    Ref<DoGroupPath> self = this;
    if (!PlayPath(gameObject(), "", [self] {
            if (self) self->MembersArrived();
        }))
        MembersArrived();
}

void DoGroupPath::MembersArrived() {
    for (auto* e : gameObject()->GetComponentsInChildren<BaseEnemy>())
        if (!e->isDestroyed) e->OnDoPathComplete();
}

// An emptied group removes itself. Until it does, it counts as a living child of the wave around
// it and keeps that wave from ending.
void DoGroupPath::FixedUpdate() {
    for (Transform* c : transform()->Children())
        if (!c->gameObject()->IsDestroying()) return;
    Destroy(gameObject());
}

// --- power-up wave ---

void PowerupWave::Fields(FieldVisitor& v) {
    BaseWave::Fields(v);
    v("customData", customData);
    v("IsShowFullSelection", IsShowFullSelection);
}

void PowerupWave::StartWave() {
    auto* gc = GameController::Instance.Get();
    auto* ev = GameEvents::Instance.Get();
    if (!gc) return;
    // The choice cannot open while the game is not in play, so the wave starts over after the
    // revive. subscribed_ keeps a repeated StartWave from adding the handler twice.
    if (gc->State != GameState::PLAYING) {
        if (ev && !subscribed_) {
            ev->OnResumeAfterReset.Add(this, &PowerupWave::HandleRespawnShip);
            subscribed_ = true;
        }
        return;
    }
    Player* p = nullptr;
    if (auto* loader = PlayerShipLoader::Instance.Get()) p = loader->GetPlayer();
    if (p) {
        p->DisablePlayer(true, false, false, false);
        p->MoveToInitPos();
    }
    // Switched off before OpenChoice, which turns play on again itself when there is no panel.
    gc->SetIsPlaying(false);
    OpenChoice();
}

void PowerupWave::OpenChoice() {
    // The sub-level starts a wave in the frame it activates it, before the wave's first frame.
    if (!subLevelController) SetupSubLevelController();
    SubLevelController* sub = subLevelController.Get();
    auto* pc = PowerupController::Instance.Get();
    if (!pc) {
        // A scene without the power-up panel: the wave hands straight back.
        Log::Warning("no power-up panel in this scene; the wave hands back at once");
        if (auto* gc = GameController::Instance.Get()) gc->SetIsPlaying(true);
        if (auto* loader = PlayerShipLoader::Instance.Get())
            if (auto* p = loader->GetPlayer()) p->DisablePlayer(true, true, true, true);
        // Comes last because it may start the next wave at once, which should find play and the
        // player switched on again.
        if (sub) sub->LoadWaveFromSubLevel();
        return;
    }
    auto* gc = GameController::Instance.Get();
    // Only the tutorial hands this wave's own settings to the controller; in normal play
    // customData and IsShowFullSelection have no effect.
    if (gc && gc->IsShowTutorial()) {
        pc->IsShowFullSelection = IsShowFullSelection;
        pc->TutoPUData = customData;
        pc->UpdatePUData();
        pc->BackupTutoLevels();
        pc->ResetPowerUp();
        pc->RecoveryBackupLevels();
        pc->Setup();
    }
    pc->ShowPowerupPanel(sub);
}

void PowerupWave::HandleRespawnShip() {
    // Unsubscribed and cleared before StartWave, so that StartWave can subscribe afresh if the
    // game is still not in play.
    if (auto* ev = GameEvents::Instance.Get()) ev->OnResumeAfterReset.Remove(this, &PowerupWave::HandleRespawnShip);
    subscribed_ = false;
    StartWave();
    StartRoutine(DisableAgain());
}

// Repeats the DisablePlayer call of StartWave half a second later, with the same flags.
Routine PowerupWave::DisableAgain() {
    co_await Wait(0.5f);
    if (auto* loader = PlayerShipLoader::Instance.Get())
        if (auto* p = loader->GetPlayer()) p->DisablePlayer(true, false, false, false);
}

void PowerupWave::OnDestroy() {
    if (!subscribed_) return;
    if (auto* ev = GameEvents::Instance.Get()) ev->OnResumeAfterReset.Remove(this, &PowerupWave::HandleRespawnShip);
}

// --- boss wave ---

void BossWave::Fields(FieldVisitor& v) {
    BaseWave::Fields(v);
    v("boss", boss);
}

void BossWave::StartWave() { StartRoutine(Intro()); }

Routine BossWave::Intro() {
    if (auto* b = boss.Get())
        if (auto* ev = GameEvents::Instance.Get()) ev->ShowBossName(b->BossName);
    co_await Wait(1.5f);
    // Fetched again after the wait, since the boss may have gone or been cleared by FixedUpdate in
    // the meantime.
    if (auto* b = boss.Get()) b->ActiveObject();
}

void BossWave::FixedUpdate() {
    BaseShell* b = boss.Get();
    if (!b || !b->IsInDestroyState()) return;
    FinishWave();
    // Clearing the reference makes the next steps return early, so FinishWave runs only once for a
    // boss.
    boss.Reset();
}

void BossWave::FinishWave() {
    Log::Info("FINISH BOSS WAVE");
    auto* ev = GameEvents::Instance.Get();
    if (!ev) return;
    // The callback captures the sub-level and not this wave, so it does not depend on the wave
    // still existing when it is called.
    Ref<SubLevelController> sub = subLevelController;
    ev->BossFinish([sub] {
        if (auto* s = sub.Get()) s->LoadWaveFromSubLevel();
    });
}

}  // namespace sw
