#pragma once

#include "services/cloud/i_platform_login_module.h"

// The Google Play Games sign-in, followed by the player authentication service's sign-in
// with the user's ID token. Only Android builds have these services: elsewhere the module
// stays signed out and starts nothing.
class GooglePlayLoginModule : public IPlatformLoginModule {
public:
    bool isInit = false;
    bool isLogined = false;

    void InitLogin() override;
    void Login() override;
    bool IsLoginned() override { return isLogined; }

    // The platform's answer to the sign-in.
    void OnGoogleLogin(bool success);
};
