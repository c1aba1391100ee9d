#include "services/cloud/google_play_login_module.h"

#include "base/log.h"

using namespace Engine;

void GooglePlayLoginModule::InitLogin() {
    // The client configuration (saved games on, an ID token asked for) is made by the
    // Android build's services; this build has none to configure.
    isInit = true;
}

void GooglePlayLoginModule::Login() {
    if (!isInit) InitLogin();
    Log::Info("Google Play Games is not part of this build: no sign-in started");
}

void GooglePlayLoginModule::OnGoogleLogin(bool success) {
    isLogined = success;
    if (!success) {
        Log::Info("Unsuccessful login");
        return;
    }
    // The authentication service's sign-in with the ID token belongs to the Android
    // build; the flag stays set whatever it answers.
}
