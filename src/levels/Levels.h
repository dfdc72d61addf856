#pragma once
// Level sequencing: the loader spawns the level of the stored number, the level runs its
// sub-levels in order, each sub-level starts its waves one at a time.
#include <string>
#include <vector>

#include "core/GameLinks.h"
#include "levels/LevelData.h"
#include "platform/Engine.h"

namespace sw {

class SubLevelController;
class BaseWave;

class LevelLoader : public Behaviour {
    SW_COMPONENT(LevelLoader)
public:
    static inline Ref<LevelLoader> Instance;
    LevelData data;
    std::string dataPath;     // optional: the level list as its own JSON asset
    int maxLevelCount = 1;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadLevel();
    Routine LoadLevelAsync(std::string path);
    void NextLv();
    void PrevLv();
    int GetMaxLevelCount() const { return maxLevelCount; }
    // The spawned level object, if one is running.
    GameObject* CurrentLevel() const;

private:
    void HandleDestroyAllTarget();
    void Spawn(const std::string& templatePath);
};

class LevelController : public Behaviour {
    SW_COMPONENT(LevelController)
public:
    static constexpr float REVIVE_ENTRY_TIME = 0.5f;  // s: a revived ship flies back in

    std::vector<Ref<SubLevelController>> subLevels;
    int subLevelCount = 1;
    int levelIndex = 1;
    int currentSubLv = 0;
    bool isStartLv = false;
    float lvStartTime = 0;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LoadSubLevel();
    // The last wave emptied while the ship was down: the level ends once the ship is revived.
    bool IsFinishedAwaitingRevive() const { return awaitingRevive_; }

private:
    Routine SubLevelRoutine();
    Routine FinishAfterRevive();
    void HandleGameOver();
    void HandleReviveAfterFinish();
    void EnsureSubLevels();
    bool awaitingRevive_ = false;
};

class SubLevelController : public Behaviour, public ISubLevel {
    SW_COMPONENT(SubLevelController)
public:
    static inline Ref<SubLevelController> Instance;
    std::vector<Ref<BaseWave>> waves;
    int numOfWavesInSubLevel = 2;
    int waveCount = 0;
    Ref<LevelController> levelController;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    // Gathers the wave components among the children, in hierarchy order.
    void SetupWavesList();
    void LoadWaveFromSubLevel() override;
};

}  // namespace sw
