/*
 * Keeps values in heap-allocated items linked both ways, with a pointer to each end, so that
 * pushing and popping at either end takes constant time. Pushes allocate an item and pops unlink
 * and free it, handing its value to the caller. Moving a sequence passes on the items themselves,
 * and the destructor frees whatever is left. Iterators and position lookups follow the same links
 * from the front.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "assist/stack_item.h"

namespace Brannoc::Assist {

// A doubly linked sequence that grows and shrinks at both ends. The recycling list keeps
// its visible rows in one and moves rows from one end to the other while scrolling.
// The stack owns its links; a link handed out by GetFirstItem and friends stays valid
// until its value is popped.
template <class T>
class DirectionStack {
public:
    using Item = StackItem<T>;

    DirectionStack() = default;
    DirectionStack(const DirectionStack&) = delete;
    DirectionStack& operator=(const DirectionStack&) = delete;
    // Leaves other empty, so that the two destructors never free the same items. Links taken from
    // other stay valid and now belong to this sequence.
    DirectionStack(DirectionStack&& other) noexcept
        : startStack(std::exchange(other.startStack, nullptr)),
          endStack(std::exchange(other.endStack, nullptr)),
          length(std::exchange(other.length, 0)) {}
    DirectionStack& operator=(DirectionStack&& other) noexcept {
        // Without this check a self-move would delete its own items.
        if (this != &other) {
            DeleteAll();
            startStack = std::exchange(other.startStack, nullptr);
            endStack = std::exchange(other.endStack, nullptr);
            length = std::exchange(other.length, 0);
        }
        return *this;
    }
    ~DirectionStack() { DeleteAll(); }

    void PushFront(T getValue) {
        if (startStack != nullptr) {
            // The item is allocated before a link or the length changes, so a failed allocation
            // leaves the sequence as it was.
            Item* item = new Item(std::move(getValue), nullptr, startStack);
            startStack->SetPrevItem(item);
            startStack = item;
        } else {
            startStack = new Item(std::move(getValue), nullptr, nullptr);
            if (endStack == nullptr) endStack = startStack;
        }
        ++length;
    }

    void PushBack(T getValue) {
        if (endStack != nullptr) {
            Item* item = new Item(std::move(getValue), endStack, nullptr);
            endStack->SetNextItem(item);
            endStack = item;
        } else {
            endStack = new Item(std::move(getValue), nullptr, nullptr);
            // The first item is both front and back, so a pop from either end can find it.
            if (startStack == nullptr) startStack = endStack;
        }
        ++length;
    }

    // Throws std::out_of_range("The structure is already empty") when empty, leaving it unchanged.
    T PopFront() {
        if (length <= 0) throw std::out_of_range("The structure is already empty");
        Item* taken = startStack;
        startStack = taken->GetNextItem();
        if (startStack != nullptr) {
            startStack->SetPrevItem(nullptr);
        } else {
            // The last item was taken: the back pointer must be cleared too, or the next PushBack
            // would link onto a freed item.
            endStack = nullptr;
        }
        --length;
        // The value is moved out before its item is deleted; links and iterators to that item
        // dangle from here on.
        T value = std::move(taken->myValue);
        delete taken;
        return value;
    }

    T PopBack() {
        if (length <= 0) throw std::out_of_range("The structure is already empty");
        Item* taken = endStack;
        // Mirror of PopFront: the new back is the previous item, and taking the only item clears
        // the front pointer as well.
        endStack = taken->GetPrevItem();
        if (endStack != nullptr) {
            endStack->SetNextItem(nullptr);
        } else {
            startStack = nullptr;
        }
        --length;
        T value = std::move(taken->myValue);
        delete taken;
        return value;
    }

    std::int32_t Count() const { return length; }

    Item* GetFirstItem() const { return startStack; }
    Item* GetLastItem() const { return endStack; }
    Item* GetNextItem(const Item* currentStack) const { return currentStack->GetNextItem(); }
    Item* GetPrevItem(const Item* currentStack) const { return currentStack->GetPrevItem(); }

    // The value at a 1-based position; 1 or less is the front. Callers keep index <= Count().
    T& GetContentByIndex(std::int32_t index) {
        Item* item = startStack;
        // Walks from the front, so the cost grows with index: 3 takes two steps and ends on the
        // third item, while 1 takes none. The sequence must not be empty, since even position 1
        // reads the front item.
        for (std::int32_t i = 1; i < index; ++i) item = item->GetNextItem();
        return item->myValue;
    }

    // Front to back.
    template <bool Const>
    class BasicIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        // A default iterator holds null, which is also where stepping past the back item leads, so
        // it serves as end().
        BasicIterator() = default;
        explicit BasicIterator(Item* item) : item_(item) {}
        reference operator*() const { return item_->myValue; }
        pointer operator->() const { return &item_->myValue; }
        BasicIterator& operator++() {
            // Reads the link from the current item, so a loop must not pop the item it stands on
            // before stepping.
            item_ = item_->GetNextItem();
            return *this;
        }
        BasicIterator operator++(int) {
            BasicIterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const BasicIterator& a, const BasicIterator& b) { return a.item_ == b.item_; }

    private:
        Item* item_ = nullptr;
    };
    using iterator = BasicIterator<false>;
    using const_iterator = BasicIterator<true>;

    iterator begin() { return iterator(startStack); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(startStack); }
    const_iterator end() const { return const_iterator(); }

    // Both ends are null exactly when length is 0, and both point to the same item when it is 1.
    // The pushes and pops rely on this, so code that changes one of these fields must keep all
    // three in step.
    Item* startStack = nullptr;  // the front item
    Item* endStack = nullptr;    // the back item
    std::int32_t length = 0;

private:
    void DeleteAll() {
        Item* item = startStack;
        while (item != nullptr) {
            // The next link is read first, because it is gone once the item is deleted.
            Item* next = item->GetNextItem();
            delete item;
            item = next;
        }
        startStack = endStack = nullptr;
        length = 0;
    }
};

}  // namespace Brannoc::Assist
