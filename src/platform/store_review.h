#pragma once

namespace Engine {

// The platform's in-app store rating dialog. Phones show their own sheet; the desktop
// build has no store, so a request is logged ("Store review requested") and opens nothing.
class StoreReview {
public:
    static void RequestReview();
    // Requests made since start (the desktop build's only trace of them).
    static int requestCount() { return requestCount_; }

private:
    static inline int requestCount_ = 0;
};

}  // namespace Engine
