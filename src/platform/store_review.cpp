/*
 * Counts each review request and logs it, opening no dialog.
 */
#include "platform/store_review.h"

#include "base/log.h"

namespace Engine {

void StoreReview::RequestReview() {
    ++requestCount_;
    Log::Info("Store review requested");
}

}  // namespace Engine
