#pragma once

#include <string>
#include <utility>

#include "engine/objects/runtime.h"
#include "engine/time/task.h"

namespace Engine {

// How a call to an online service ended: done, or failed with a reason for the log (never
// a token or a save text).
struct ServiceResult {
    bool ok = true;
    std::string error;

    static ServiceResult Done() { return {}; }
    static ServiceResult Failed(std::string why) { return {false, std::move(why)}; }
};

// A task that completes with value at the next drain of the main-thread queue, as a
// service's answer arrives on the main thread; at once when no runtime runs (tools, tests
// without a scene).
template <class T>
Task<T> CompleteOnMainThread(T value) {
    TaskSource<T> source;
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) {
        source.SetResult(std::move(value));
    } else {
        runtime->mainThread()->Post(
            [source, value = std::move(value)]() mutable { source.SetResult(std::move(value)); });
    }
    return source.task();
}

}  // namespace Engine
