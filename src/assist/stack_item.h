#pragma once

#include <utility>

namespace Brannoc::Assist {

// One link of a DirectionStack: a value and its neighbours towards the front and the back.
template <class T>
class StackItem {
public:
    StackItem(T _myValue, StackItem* _prevItem, StackItem* _nextItem)
        : myValue(std::move(_myValue)), prevItem(_prevItem), nextItem(_nextItem) {}

    void SetPrevItem(StackItem* _prevItem) { prevItem = _prevItem; }
    void SetNextItem(StackItem* _nextItem) { nextItem = _nextItem; }
    StackItem* GetPrevItem() const { return prevItem; }
    StackItem* GetNextItem() const { return nextItem; }
    T& GetMyValue() { return myValue; }
    const T& GetMyValue() const { return myValue; }

    T myValue;
    StackItem* prevItem = nullptr;  // towards the front; none for the front item
    StackItem* nextItem = nullptr;  // towards the back; none for the back item
};

}  // namespace Brannoc::Assist
