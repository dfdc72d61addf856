/*
 * Turns a stored level number into a running level and steps it forward until it is won. The
 * loader spawns a level template as its child and calls LoadSubLevel, which either runs the next
 * sub-level or finishes the level. A running sub-level starts one wave per LoadWaveFromSubLevel
 * call; the wave calls back when it is over, and after the last wave the call passes up to
 * LoadSubLevel again. Progress lives in two counters, currentSubLv and waveCount, which only go
 * up, so a level is played again by spawning a fresh copy. The game controller's State decides
 * whether an emptied level counts as won or has to wait for a revive.
 */
#include "levels/Levels.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "levels/Waves.h"
#include "platform/Resources.h"
#include "services/Analytics.h"

namespace sw {

SW_REGISTER_COMPONENT(LevelLoader);
SW_REGISTER_COMPONENT(LevelController);
SW_REGISTER_COMPONENT(SubLevelController);

const std::string& LevelData::GetLevel(int id) const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    if (Levels.empty()) return none;
    // With three levels, id 2 gives index 1, id 0 gives index 0 and id 7 gives index 2, the last
    // level.
    return Levels[size_t(std::clamp(id - 1, 0, Count() - 1))];
}

// --- loader ---

void LevelLoader::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("data", data);
    v("dataPath", dataPath);
}

void LevelLoader::Awake() {
    // The first loader to wake keeps the role; OnDestroy frees it only if this loader holds it.
    if (!Instance) Instance = this;
    // Read in Awake so that Start counts the levels of the asset and not those stored in the
    // scene.
    if (!dataPath.empty())
        Resources::ReadRecord(dataPath, &data, [](void* r, FieldVisitor& v) { static_cast<LevelData*>(r)->Fields(v); });
}

void LevelLoader::Start() {
    maxLevelCount = data.Count();
    if (auto* ev = GameEvents::Instance.Get()) ev->OnDestroyAllTarget.Add(this, &LevelLoader::HandleDestroyAllTarget);
}

void LevelLoader::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void LevelLoader::HandleDestroyAllTarget() {
    // Loops over a copy of the child list, so destroying children cannot disturb the iteration.
    for (Transform* child : std::vector<Transform*>(transform()->Children())) Destroy(child->gameObject());
}

GameObject* LevelLoader::CurrentLevel() const {
    // A destroyed level can still be listed as a child for a while, so those on their way out are
    // passed over.
    for (Transform* child : transform()->Children())
        if (!child->gameObject()->IsDestroying()) return child->gameObject();
    return nullptr;
}

void LevelLoader::Spawn(const std::string& templatePath) {
    GameObject* level = SpawnTemplate(templatePath, Vector3(0, 0, 0), 0, transform());
    if (!level) return;
    if (auto* lc = level->GetComponent<LevelController>()) lc->LoadSubLevel();
}

void LevelLoader::LoadLevel() {
    auto* gc = GameController::Instance.Get();
    // The tutorial takes precedence over the stored level number and leaves that number as it is.
    if (gc && gc->IsShowTutorial()) {
        Spawn(data.GetTutoLevel());
        return;
    }
    int id = gc ? gc->GameLevel() : 1;
    if (id > maxLevelCount) {
        if (gc) gc->SetGameLevel(1);
        Log::Error("Reach max lv and turn to 1");
    }
    Spawn(data.GetLevel(id));
}

// Spawns the given path directly, without the level list or the tutorial check, and holds back the
// first sub-level for half a second. The path is taken by value so that the routine owns its
// string.
Routine LevelLoader::LoadLevelAsync(std::string path) {
    if (auto* ev = GameEvents::Instance.Get()) ev->ResetProgress();
    GameObject* level = SpawnTemplate(path, Vector3(0, 0, 0), 0, transform());
    co_await Wait(0.5f);
    if (level)
        if (auto* lc = level->GetComponent<LevelController>()) lc->LoadSubLevel();
}

void LevelLoader::NextLv() {
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    int lv = gc->GameLevel();
    // Wraps at the end: with ten levels, 9 leads to 10 and 10 leads to 1. PrevLv mirrors this,
    // from 1 to 10. Neither spawns anything; the new number counts at the next LoadLevel.
    gc->SetGameLevel(lv >= maxLevelCount ? 1 : lv + 1);
}

void LevelLoader::PrevLv() {
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    int lv = gc->GameLevel();
    gc->SetGameLevel(lv <= 1 ? maxLevelCount : lv - 1);
}

// --- level ---

void LevelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("subLevels", subLevels);
    v("levelIndex", levelIndex);
}

void LevelController::EnsureSubLevels() {
    // A list filled in the template wins over the hierarchy. The check also makes repeated calls
    // harmless: Awake and LoadSubLevel both come here, and a second gathering would add each
    // sub-level twice.
    if (!subLevels.empty()) return;
    for (Transform* child : transform()->Children())
        if (auto* s = child->gameObject()->GetComponent<SubLevelController>()) subLevels.push_back(s);
}

void LevelController::Awake() { EnsureSubLevels(); }

void LevelController::Start() {
    subLevelCount = int(subLevels.size());
    if (auto* ev = GameEvents::Instance.Get()) ev->OnGameOver.Add(this, &LevelController::HandleGameOver);
}

void LevelController::OnDestroy() {
    if (auto* ev = GameEvents::Instance.Get()) {
        ev->OnGameOver.Remove(this, &LevelController::HandleGameOver);
        // awaitingRevive_ is true exactly while the revive handler is subscribed, so it tells
        // whether there is one to remove.
        if (awaitingRevive_) ev->OnResumeAfterReset.Remove(this, &LevelController::HandleReviveAfterFinish);
    }
}

void LevelController::HandleGameOver() {
    auto* gc = GameController::Instance.Get();
    // LoadSubLevel raises the same event for a win, with State already set to VICTORY; only other
    // endings are logged as a loss.
    if (gc && gc->State != GameState::VICTORY)
        Analytics::LogLevelLose(levelIndex + 1, Time::realtimeSinceStartup - lvStartTime);
}

void LevelController::LoadSubLevel() {
    // Called straight after spawning, before the first frame: the count comes from the list.
    EnsureSubLevels();
    subLevelCount = int(subLevels.size());
    // LoadSubLevel runs again after every sub-level, but the start time and the start event belong
    // to the first call only.
    if (!isStartLv) {
        isStartLv = true;
        lvStartTime = Time::realtimeSinceStartup;
        Analytics::LogLevelStart(levelIndex + 1);
    }
    // With two sub-levels the calls see currentSubLv 0, 1 and 2; the third one finishes the level.
    // A level without sub-levels has 0 == 0 and finishes at once.
    if (currentSubLv != subLevelCount) {
        Log::Info("Start Loading in level {}", levelIndex);
        StartRoutine(SubLevelRoutine());
        return;
    }
    auto* gc = GameController::Instance.Get();
    if (gc && gc->State == GameState::GAMEOVER) {
        // The ship went down in the same moment (it rammed the last enemy): its game over stands,
        // raised once by the ship. A revive brings it back to a cleared level, which is then won.
        if (!awaitingRevive_)
            if (auto* ev = GameEvents::Instance.Get()) {
                awaitingRevive_ = true;
                ev->OnResumeAfterReset.Add(this, &LevelController::HandleReviveAfterFinish);
            }
        return;
    }
    Log::Info("FINISH LEVEL {}", levelIndex);
    // Set before GameOver is raised, so that listeners reading State can tell a win from a loss.
    if (gc) gc->State = GameState::VICTORY;
    // Unsubscribe first: this level is won, its own game-over handler must not report a loss.
    if (auto* ev = GameEvents::Instance.Get()) {
        ev->OnGameOver.Remove(this, &LevelController::HandleGameOver);
        ev->GameOver();
    }
    if (gc) gc->SetGameLevel(levelIndex + 1);
    Analytics::LogLevelWin(levelIndex + 1, Time::realtimeSinceStartup - lvStartTime);
    Destroy(gameObject());
}

void LevelController::HandleReviveAfterFinish() {
    if (auto* ev = GameEvents::Instance.Get()) ev->OnResumeAfterReset.Remove(this, &LevelController::HandleReviveAfterFinish);
    // Cleared so that a ship lost again during the entry wait can subscribe anew. The later
    // LoadSubLevel still finds currentSubLv equal to the count and goes straight to the ending
    // checks.
    awaitingRevive_ = false;
    StartRoutine(FinishAfterRevive());
}

Routine LevelController::FinishAfterRevive() {
    co_await Wait(REVIVE_ENTRY_TIME);  // the ship flies back in first
    LoadSubLevel();
}

Routine LevelController::SubLevelRoutine() {
    // The first sub-level has nothing cleared before it, so it skips both the text and the one
    // second pause.
    if (currentSubLv > 0) {
        if (auto* ev = GameEvents::Instance.Get()) ev->ShowClearSubLevelText("AREA CLEAR");
        co_await Wait(1.0f);
    }
    if (auto* ev = GameEvents::Instance.Get()) ev->UpdateLevelLabel(currentSubLv + 1);
    // Advanced before the sub-level starts: one without waves calls LoadSubLevel from inside the
    // call below, which must already see the next index.
    int index = currentSubLv++;
    if (index < int(subLevels.size()))
        if (auto* sub = subLevels[size_t(index)].Get()) sub->LoadWaveFromSubLevel();
}

// --- sub-level ---

void SubLevelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("waves", waves);
    v("levelController", levelController);
}

void SubLevelController::Awake() {
    if (!Instance) Instance = this;
    if (waves.empty()) SetupWavesList();
    numOfWavesInSubLevel = int(waves.size());
    if (!levelController) levelController = GetComponentInParent<LevelController>();
}

void SubLevelController::Start() { numOfWavesInSubLevel = int(waves.size()); }

void SubLevelController::SetupWavesList() {
    waves.clear();
    // Only direct children are searched, but a child carrying several wave components adds all of
    // them.
    for (Transform* child : transform()->Children())
        for (auto* w : child->gameObject()->GetComponents<BaseWave>()) waves.push_back(w);
}

void SubLevelController::LoadWaveFromSubLevel() {
    // Reached when the last wave hands back, or on the first call if there are no waves.
    if (waveCount == numOfWavesInSubLevel) {
        if (auto* lc = levelController.Get()) lc->LoadSubLevel();
        return;
    }
    Ref<BaseWave> wave = waves[size_t(waveCount)];
    // Counted before StartWave, because a wave may hand back from within it (a power-up wave
    // without a panel does). Otherwise that nested call would start the same wave again.
    ++waveCount;
    Log::Info("|__ Load wave {}", wave ? wave->gameObject()->Name() : std::string("(none)"));
    if (!wave) return;
    wave->gameObject()->SetActive(true);
    Log::Info("LOAD WAVE |{}", Time::time);
    wave->StartWave();
}

}  // namespace sw
