#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "assist/priority_node.h"

namespace Brannoc::Assist {

// Values kept sorted by a double priority, ascending; among equal priorities in the order
// they were added. Dequeued nodes are kept for the next Enqueue so that a list that goes
// up and down allocates nothing once warm.
template <class T>
class PriorityList {
public:
    using Node = PriorityNode<T>;

    void Enqueue(double priority, T targetValue) {
        std::unique_ptr<Node> node;
        if (!nodePooler.empty()) {
            node = std::move(nodePooler.front());
            nodePooler.pop_front();
            node->InitNode(priority, std::move(targetValue));
        } else {
            node = std::make_unique<Node>(priority, std::move(targetValue));
        }
        const std::int32_t at = GetPriorityIndex(priority);
        dataList.insert(dataList.begin() + at, std::move(node));
    }

    // The lowest-priority value, removed; none when empty.
    std::optional<T> Dequeue() {
        if (dataList.empty()) return std::nullopt;
        std::unique_ptr<Node> node = std::move(dataList.front());
        dataList.erase(dataList.begin());
        std::optional<T> value(node->GetTargetValue());
        nodePooler.push_back(std::move(node));
        return value;
    }

    std::optional<T> PeekFirst() const {
        if (dataList.empty()) return std::nullopt;
        return dataList.front()->GetTargetValue();
    }

    // The highest-priority value; among equals, the one added last.
    std::optional<T> PeekLast() const {
        if (dataList.empty()) return std::nullopt;
        return dataList.back()->GetTargetValue();
    }

    // Removes the first entry equal to targetValue; its node is not kept for reuse.
    void RemoveValue(const T& targetValue) {
        for (auto it = dataList.begin(); it != dataList.end(); ++it) {
            if ((*it)->GetTargetValue() == targetValue) {
                dataList.erase(it);
                return;
            }
        }
    }

    // 0-based; callers keep index < Count().
    Node& GetTargetNode(std::int32_t index) { return *dataList[static_cast<std::size_t>(index)]; }
    T& operator[](std::int32_t index) { return GetTargetNode(index).GetTargetValue(); }
    const T& operator[](std::int32_t index) const {
        return dataList[static_cast<std::size_t>(index)]->GetTargetValue();
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(dataList.size()); }
    // Drops every entry; the nodes are not kept for reuse.
    void Clear() { dataList.clear(); }

    // The first position whose priority is greater than priority: a new entry goes after
    // every entry of equal priority.
    std::int32_t GetPriorityIndex(double priority) const {
        std::int32_t lo = 0;
        std::int32_t hi = Count();
        while (lo < hi) {
            const std::int32_t mid = (lo + hi) / 2;
            if (dataList[static_cast<std::size_t>(mid)]->GetPriority() > priority) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }

    std::vector<std::unique_ptr<Node>> dataList;   // ascending priority
    std::deque<std::unique_ptr<Node>> nodePooler;  // spare nodes, oldest first
};

}  // namespace Brannoc::Assist
