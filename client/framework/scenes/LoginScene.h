#pragma once

#include "client/framework/scenes/SceneBase.h"

namespace GameFramework {

/// The login screen. Entering it from another scene ends the game session, and with it the Lua state, so it never
/// waits for the scripts to enter.
class LoginScene : public SceneBase {
public:
    void InitController() override { luaEnter = true; }
    void SetLoadingDetailType(int detail) override;

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;
};

}  // namespace GameFramework
