/*
 * Checks a linked stack that grows and shrinks at both ends, and a list kept in ascending priority
 * order. The stack tests push and pop, compare the contents read through the iterators and have
 * ExpectWellLinked walk the links, so a broken back link shows even when the values look right.
 * The priority tests read positions, priorities and node addresses to pin down ordering, ties and
 * the reuse of nodes through nodePooler. On empty input the two differ: popping the stack throws,
 * while the list returns a result without a value.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assist/direction_stack.h"
#include "assist/priority_list.h"

using Brannoc::Assist::DirectionStack;
using Brannoc::Assist::PriorityList;

namespace {

template <class T>
std::vector<T> Values(const DirectionStack<T>& stack) {
    return std::vector<T>(stack.begin(), stack.end());
}

// Walks the links both ways and checks them against length.
template <class T>
void ExpectWellLinked(const DirectionStack<T>& stack) {
    ASSERT_EQ(stack.Count() == 0, stack.GetFirstItem() == nullptr);
    ASSERT_EQ(stack.Count() == 0, stack.GetLastItem() == nullptr);
    if (stack.Count() == 0) return;
    EXPECT_EQ(stack.GetFirstItem()->GetPrevItem(), nullptr);
    EXPECT_EQ(stack.GetLastItem()->GetNextItem(), nullptr);
    // Starts at 1 because the loop stops on reaching the last item without counting it: three
    // items take two steps and give 3.
    int forward = 1;
    for (auto* item = stack.GetFirstItem(); item != stack.GetLastItem(); item = stack.GetNextItem(item)) {
        // A chain that ends before the last item yields null, and stopping here keeps it from
        // being followed.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(stack.GetPrevItem(stack.GetNextItem(item)), item);
        ++forward;
    }
    EXPECT_EQ(forward, stack.Count());
}

TEST(DirectionStackTest, GrowsAtBothEndsAndIndexesFromOne) {
    DirectionStack<int> stack;
    stack.PushBack(1);
    stack.PushBack(2);
    stack.PushFront(0);
    EXPECT_EQ(Values(stack), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.GetContentByIndex(1), 0);
    EXPECT_EQ(stack.GetContentByIndex(2), 1);
    EXPECT_EQ(stack.GetContentByIndex(3), 2);
    EXPECT_EQ(stack.GetContentByIndex(0), 0);  // 1 or less is the front
    ExpectWellLinked(stack);
}

TEST(DirectionStackTest, PopsFromBothEndsUntilEmptyAndStartsAgain) {
    DirectionStack<std::string> stack;
    for (const char* v : {"b", "c"}) stack.PushBack(v);
    stack.PushFront("a");
    EXPECT_EQ(stack.PopBack(), "c");
    ExpectWellLinked(stack);
    EXPECT_EQ(stack.PopFront(), "a");
    ExpectWellLinked(stack);
    EXPECT_EQ(stack.PopFront(), "b");
    EXPECT_EQ(stack.Count(), 0);
    ExpectWellLinked(stack);

    // Emptying must have reset both ends, or this push would link to a node already popped.
    stack.PushBack("x");
    EXPECT_EQ(stack.GetFirstItem(), stack.GetLastItem());
    EXPECT_EQ(stack.GetFirstItem()->GetMyValue(), "x");
    EXPECT_EQ(stack.PopBack(), "x");
    stack.PushFront("y");
    EXPECT_EQ(stack.GetFirstItem(), stack.GetLastItem());
    ExpectWellLinked(stack);
}

TEST(DirectionStackTest, PoppingAnEmptyStackIsAnErrorAndChangesNothing) {
    DirectionStack<int> stack;
    for (auto pop : {&DirectionStack<int>::PopFront, &DirectionStack<int>::PopBack}) {
        try {
            (stack.*pop)();
            // Non-fatal, so the count and links are still checked when nothing was thrown.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "The structure is already empty");
        }
        EXPECT_EQ(stack.Count(), 0);
        ExpectWellLinked(stack);
    }
}

TEST(DirectionStackTest, RotatesRowsFromOneEndToTheOther) {
    // What the recycling list does while scrolling: the row leaving one end joins the other.
    DirectionStack<int> rows;
    for (int i = 0; i < 5; ++i) rows.PushBack(i);
    // Seven moves over five rows equal two, since five bring the order back: 0 1 2 3 4 becomes 2 3
    // 4 0 1. The three moves the other way then bring 1, 0 and 4 to the front in turn.
    for (int i = 0; i < 7; ++i) rows.PushBack(rows.PopFront());
    EXPECT_EQ(Values(rows), (std::vector<int>{2, 3, 4, 0, 1}));
    for (int i = 0; i < 3; ++i) rows.PushFront(rows.PopBack());
    EXPECT_EQ(Values(rows), (std::vector<int>{4, 0, 1, 2, 3}));
    ExpectWellLinked(rows);
}

TEST(PriorityListTest, KeepsAscendingOrderStableAmongEquals) {
    PriorityList<char> list;
    list.Enqueue(2, 'a');
    list.Enqueue(1, 'b');
    list.Enqueue(2, 'c');
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], 'b');
    EXPECT_EQ(list[1], 'a');
    EXPECT_EQ(list[2], 'c');
    EXPECT_EQ(list.PeekFirst(), 'b');
    EXPECT_EQ(list.PeekLast(), 'c');
    EXPECT_EQ(list.Dequeue(), 'b');
    EXPECT_EQ(list.PeekFirst(), 'a');
    EXPECT_EQ(list.Count(), 2);
}

TEST(PriorityListTest, InsertionPositionIsAfterEveryEqualPriority) {
    PriorityList<int> list;
    const double priorities[] = {5, 1, 3, 3, 3, -2, 5, 0.5, 3};
    for (int i = 0; i < 9; ++i) list.Enqueue(priorities[i], i);
    struct Case {
        double priority;
        int index;
    };
    // The index is the number of entries whose priority is not above the one asked for. For 3 that
    // is -2, 0.5, 1 and four 3s, so 7; for 2 it is the first three, so 3.
    for (const Case c :
         {Case{-3, 0}, Case{-2, 1}, Case{0.5, 2}, Case{1, 3}, Case{2, 3}, Case{3, 7}, Case{5, 9}, Case{9, 9}}) {
        EXPECT_EQ(list.GetPriorityIndex(c.priority), c.index) << c.priority;
    }
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) order.push_back(list[i]);
    // Values are enqueue positions, so the run 2, 3, 4, 8 shows the four entries of priority 3 in
    // order of arrival, and 0, 6 the two of priority 5.
    EXPECT_EQ(order, (std::vector<int>{5, 7, 1, 2, 3, 4, 8, 0, 6}));
}

TEST(PriorityListTest, ReusesTheOldestDequeuedNode) {
    PriorityList<int> list;
    list.Enqueue(1, 10);
    list.Enqueue(2, 20);
    // Addresses identify the nodes; dequeued ones stay in the pool, so they can be compared again
    // later.
    const auto* first = &list.GetTargetNode(0);
    const auto* second = &list.GetTargetNode(1);
    EXPECT_EQ(list.Dequeue(), 10);
    EXPECT_EQ(list.Dequeue(), 20);
    list.Enqueue(7, 70);
    EXPECT_EQ(&list.GetTargetNode(0), first);
    EXPECT_EQ(list.GetTargetNode(0).GetPriority(), 7);
    EXPECT_EQ(list.GetTargetNode(0).GetTargetValue(), 70);
    // Priority 0 goes ahead of 7, so the second reused node is found at index 0.
    list.Enqueue(0, 0);
    EXPECT_EQ(&list.GetTargetNode(0), second);
    EXPECT_TRUE(list.nodePooler.empty());
}

TEST(PriorityListTest, RemoveValueTakesTheFirstMatchOnlyAndClearEmpties) {
    PriorityList<std::string> list;
    list.Enqueue(1, "x");
    list.Enqueue(2, "y");
    list.Enqueue(3, "x");
    list.RemoveValue("absent");
    EXPECT_EQ(list.Count(), 3);
    list.RemoveValue("x");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "y");
    // Priority 3 shows that the surviving x is the later one.
    EXPECT_EQ(list.GetTargetNode(1).GetPriority(), 3);
    EXPECT_TRUE(list.nodePooler.empty());  // removed nodes are not recycled

    list.GetTargetNode(0).UpdatePriority(10);  // no re-sort
    EXPECT_EQ(list[0], "y");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Dequeue().has_value());
    EXPECT_FALSE(list.PeekFirst().has_value());
    EXPECT_FALSE(list.PeekLast().has_value());
    EXPECT_TRUE(list.nodePooler.empty());
}

}  // namespace
