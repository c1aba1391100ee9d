#pragma once

#include <utility>

namespace Brannoc::Assist {

// One entry of a PriorityList: a value and its priority.
template <class T>
class PriorityNode {
public:
    PriorityNode(double priority, T targetValue) : targetValue(std::move(targetValue)), priority(priority) {}

    void InitNode(double _priority, T _targetValue) {
        priority = _priority;
        targetValue = std::move(_targetValue);
    }
    double GetPriority() const { return priority; }
    // Sets the field only: a list holding the node is not re-sorted.
    void UpdatePriority(double _priority) { priority = _priority; }
    T& GetTargetValue() { return targetValue; }
    const T& GetTargetValue() const { return targetValue; }

    T targetValue;
    double priority;
};

}  // namespace Brannoc::Assist
