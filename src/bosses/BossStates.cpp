/*
 * Runs the boss's fight cycle by calling Exit on the old state and Enter on the new one, while the
 * states pass the work on to the shell's Move, Attack and EndAttack. Initialize must come before
 * ChangeState, and once a destroy state is current each further change is refused.
 */
#include "bosses/BossStates.h"
#include <cassert>

#include "bosses/BaseShell.h"
#include "platform/Log.h"

namespace sw {

void StandState::StartMove() {
    if (boss && stateMachine) stateMachine->ChangeState(boss->moveState.get());
}

void MoveState::Enter() {
    if (boss) boss->Move();
}

void AttackState::Enter() {
    if (boss) boss->Attack();
}

void AttackState::Exit() {
    if (boss) boss->EndAttack();
}

void StateMachine::Initialize(State* starting) {
    CurrentState = starting;
    if (CurrentState) CurrentState->Enter();
}

bool StateMachine::InDestroyState() const { return dynamic_cast<DestroyState*>(CurrentState) != nullptr; }

void StateMachine::ChangeState(State* next) {
    if (InDestroyState()) {
        Log::Info("Change state from Destroy state");
        return;
    }
    assert(CurrentState && "the shell initialises its machine before anything changes it");
    // A null target leaves the current state running, without an Exit.
    if (!next) return;
    if (CurrentState) CurrentState->Exit();
    CurrentState = next;
    CurrentState->Enter();
}

void StateMachine::ChangeToDestroy(std::unique_ptr<DestroyState> state) {
    if (InDestroyState()) {
        Log::Info("Change state from Destroy state");
        return;
    }
    DestroyState* raw = state.get();
    // Stored first, so the state outlives this call while CurrentState points to it.
    destroy_ = std::move(state);
    ChangeState(raw);
}

}  // namespace sw
