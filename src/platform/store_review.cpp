#include "platform/store_review.h"

#include "platform/log.h"

namespace Engine {

void StoreReview::RequestReview() {
    ++requestCount_;
    Log::Info("Store review requested");
}

}  // namespace Engine
