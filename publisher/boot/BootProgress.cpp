/*
 * Names the boot states for display and works out the current one, combining the state last set
 * with the outcome of the scene load.
 */
#include "publisher/boot/BootProgress.h"

namespace QL {

const char* toString(BootSwitchState s) {
    switch (s) {
        case BootSwitchState::NotStarted:
            return "not started";
        case BootSwitchState::Filling:
            return "filling";
        case BootSwitchState::WaitingForTerms:
            return "waiting for the terms";
        case BootSwitchState::Loading:
            return "loading the game scene";
        case BootSwitchState::Switched:
            return "switched";
        case BootSwitchState::Failed:
            return "failed";
    }
    return "?";
}

BootSwitchState BootProgress::state() const {
    // Only Loading is refined. The stored state is left unchanged, so the result is derived again
    // on each call; without a load object it stays Loading.
    if (state_ == BootSwitchState::Loading && gameSceneLoad && gameSceneLoad->isDone)
        return gameSceneLoad->succeeded() ? BootSwitchState::Switched : BootSwitchState::Failed;
    return state_;
}

}  // namespace QL
