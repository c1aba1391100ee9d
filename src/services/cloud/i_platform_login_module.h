#pragma once

#include "engine/objects/component.h"

// A platform's sign-in, as a scene component. Login() returns at once; the outcome
// arrives later and shows in IsLoginned().
class IPlatformLoginModule : public Engine::Component {
public:
    // One-time set-up of the platform sign-in.
    virtual void InitLogin() = 0;
    // Starts the sign-in.
    virtual void Login() = 0;
    virtual bool IsLoginned() = 0;
};
