/*
 * Maps the two scene enumerations to text through plain switches that share no state.
 */
#include "client/framework/scenes/SceneType.h"

namespace GameFramework {

std::string ToString(SceneType type) {
    switch (type) {
        case SceneType::Login:
            return "Login";
        case SceneType::MainCity:
            return "MainCity";
        case SceneType::OuterCity:
            return "OuterCity";
        case SceneType::Battle:
            return "Battle";
        case SceneType::Character:
            return "Character";
        case SceneType::UnLockLord:
            return "UnLockLord";
        case SceneType::TheTenLuck:
            return "TheTenLuck";
        case SceneType::SceneEnd:
            return "SceneEnd";
    }
    // Reached only by a value without an enumerator, such as SceneType 3, which gives "3". The
    // switch has no default label, so a compiler can still warn when a new enumerator lacks a
    // case.
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(LoadSceneMode mode) {
    switch (mode) {
        case LoadSceneMode::Single:
            return "Single";
        case LoadSceneMode::Additive:
            return "Additive";
        case LoadSceneMode::AdditiveThenLeave:
            return "AdditiveThenLeave";
    }
    return std::to_string(static_cast<std::int32_t>(mode));
}

}  // namespace GameFramework
