#pragma once
// The boss's fight cycle: stand (before the entry move and after death) → move → attack → move
// ... and the final destroy state the boss wave watches for. States are plain objects owned by
// the shell; the machine only holds the current one.
#include <memory>
#include <string>

namespace sw {

class BaseShell;
class StateMachine;

class State {
public:
    State(BaseShell* boss, StateMachine* machine) : boss(boss), stateMachine(machine) {}
    virtual ~State() = default;
    virtual const char* Name() const = 0;
    virtual void Enter() {}
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Exit() {}

    BaseShell* boss;
    StateMachine* stateMachine;
};

class StandState : public State {
public:
    using State::State;
    const char* Name() const override { return "StandState"; }
    void StartMove();
};

class MoveState : public State {
public:
    using State::State;
    const char* Name() const override { return "MoveState"; }
    void Enter() override;
};

class AttackState : public State {
public:
    using State::State;
    const char* Name() const override { return "AttackState"; }
    void Enter() override;
    void Exit() override;
};

// Terminal: the machine refuses to leave it.
class DestroyState : public State {
public:
    using State::State;
    const char* Name() const override { return "DestroyState"; }
};

class StateMachine {
public:
    State* CurrentState = nullptr;

    void Initialize(State* starting);
    // Exit the current state, enter `next`; refused (with a log line) from the destroy state.
    void ChangeState(State* next);
    // Takes ownership of a destroy state made at the point of use and changes to it.
    void ChangeToDestroy(std::unique_ptr<DestroyState> state);
    bool InDestroyState() const;

private:
    std::unique_ptr<DestroyState> destroy_;
};

}  // namespace sw
