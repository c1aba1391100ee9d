/*
 * Implements the calls on a tween handle. Each one gets the manager, looks the handle up with Find
 * and changes the slot it finds; without a manager or a matching live tween it does nothing.
 */
#include "engine/tweens/tween.h"

#include <algorithm>

#include "engine/tweens/tween_manager.h"

namespace Engine {

namespace {

// Handles may outlive the runtime (a member of a component being torn down): then they do nothing.
TweenManager* Manager() { return TweenManager::IfAny(); }

}  // namespace

Tween Tween::SetEase(Ease ease) const {
    if (TweenManager* m = Manager()) {
        if (auto* h = m->Find(*this)) h->ease = ease;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenManager* m = Manager()) {
        if (auto* h = m->Find(*this)) {
            h->delayLeft = std::max(seconds, 0.0f);
            h->elapsed = 0.0;
            if (h->delayLeft > 0.0f) {
                // Without kStarted, Update hands the tween to AdvanceEdge, which counts the delay
                // down, reads the start values again and sets the flag.
                h->flags = static_cast<std::uint8_t>(h->flags & ~TweenManager::kStarted);
            } else {
                h->flags |= TweenManager::kStarted;
            }
        }
    }
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (TweenManager* m = Manager()) {
        if (auto* h = m->Find(*this)) {
            if (unscaledTime) {
                h->flags |= TweenManager::kUnscaled;
            } else {
                h->flags = static_cast<std::uint8_t>(h->flags & ~TweenManager::kUnscaled);
            }
        }
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenManager* m = Manager()) {
        if (auto* h = m->Find(*this)) {
            h->loopType = type;
            // Any negative count becomes -1, which means forever, and 0 becomes 1, so a tween
            // plays at least once.
            m->cold(index_).loops = loops < 0 ? -1 : std::max(loops, 1);
        }
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenManager* m = Manager()) {
        if (m->Find(*this) != nullptr) m->cold(index_).onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenManager* m = Manager()) {
        // Find must come first: index_ alone could name a slot that now belongs to another tween.
        if (m->Find(*this) != nullptr) m->Kill(index_, complete);
    }
}

bool Tween::IsActive() const {
    TweenManager* m = Manager();
    return m != nullptr && m->Find(*this) != nullptr;
}

}  // namespace Engine
