#pragma once
// The wave kinds. A wave is started by its sub-level, notices on its own when it is over and
// hands back through LoadWaveFromSubLevel.
#include <string>
#include <vector>

#include "core/IActiveable.h"
#include "platform/Engine.h"

namespace sw {

class SubLevelController;
class BaseShell;
class BaseEnemy;

class BaseWave : public Behaviour {
    SW_COMPONENT(BaseWave)
public:
    static inline Ref<BaseWave> Instance;
    Ref<SubLevelController> subLevelController;

    void Awake() override;
    void Start() override { SetupSubLevelController(); }
    virtual void StartWave() {}
    void SetupSubLevelController();
};

class WaveController : public BaseWave {
    SW_COMPONENT(WaveController)
public:
    bool isFinishWave = false;
    int undestroyableCount = 0;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void StartWave() override;
    void SetupDifficulty(float difficulty);
    int GetUndestroyableChildCount();
};

class RandomWave : public BaseWave {
    SW_COMPONENT(RandomWave)
public:
    std::vector<Ref<GameObject>> waves;  // prepared groups (inactive), one is started
    float Difficulty = 1;

    void Fields(FieldVisitor& v) override;
    void StartWave() override;
};

// A moving sub-group inside a group: its members ride along a path as its children.
class DoGroupPath : public Behaviour, public IActiveable {
    SW_COMPONENT(DoGroupPath)
public:
    void ActiveObject() override;
    void FixedUpdate() override;
    // The group has arrived: every member still alive is move-complete and fights.
    void MembersArrived();
};

// Opens the power-up choice; the choice itself belongs to the power-up controller.
class PowerupWave : public BaseWave {
    SW_COMPONENT(PowerupWave)
public:
    std::string customData;  // the tutorial's power-up list (a PUData asset path)
    bool IsShowFullSelection = false;
    void Fields(FieldVisitor& v) override;
    void StartWave() override;
    void OnDestroy() override;

private:
    void OpenChoice();
    void HandleRespawnShip();
    Routine DisableAgain();
    bool subscribed_ = false;
};

class BossWave : public BaseWave {
    SW_COMPONENT(BossWave)
public:
    Ref<BaseShell> boss;  // cleared once the boss is over

    void Fields(FieldVisitor& v) override;
    void StartWave() override;
    void FixedUpdate() override;
    void FinishWave();

private:
    Routine Intro();
};

}  // namespace sw
