#pragma once

#include "services/cloud/i_platform_login_module.h"

// The Game Center sign-in. Nothing signs it in, so on Apple platforms every cloud
// operation answers "not signed in".
class GameCenterLoginModule : public IPlatformLoginModule {
public:
    bool isLoginned = false;

    void InitLogin() override {}
    void Login() override {}
    bool IsLoginned() override { return isLoginned; }
};
