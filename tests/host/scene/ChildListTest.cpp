// The child list against a plain double-ended queue: the same puts first and
// last, erasures anywhere and emptying keep the same siblings in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "host/scene/ChildList.h"

namespace {

using host::ChildList;
using host::ObjectId;

std::vector<uint32_t> Indices(const ChildList& list) {
    std::vector<uint32_t> out;
    for (ObjectId id : list) out.push_back(id.index);
    return out;
}

std::vector<uint32_t> Indices(const std::deque<ObjectId>& model) {
    std::vector<uint32_t> out;
    for (ObjectId id : model) out.push_back(id.index);
    return out;
}

}  // namespace

TEST(ChildList, KeepsTheOrderOfAQueueThroughPutsFirstLastAndErasures) {
    std::mt19937 rng(7);
    ChildList list;
    std::deque<ObjectId> model;
    uint32_t next = 1;
    for (int step = 0; step < 20000; ++step) {
        const int op = static_cast<int>(rng() % 10);
        if (op < 3) {
            list.push_front({next, 1});
            model.push_front({next, 1});
            ++next;
        } else if (op < 6) {
            list.push_back({next, 1});
            model.push_back({next, 1});
            ++next;
        } else if (op < 9 && !model.empty()) {
            // One sibling anywhere, as a child that moves or is freed.
            const size_t at = rng() % model.size();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (!model.empty()) {
            // The flush's compaction: every freed sibling at once.
            const uint32_t parity = rng() % 2;
            auto freed = [parity](ObjectId id) { return id.index % 2 == parity; };
            list.erase(std::remove_if(list.begin(), list.end(), freed), list.end());
            model.erase(std::remove_if(model.begin(), model.end(), freed), model.end());
        }
        ASSERT_EQ(list.size(), model.size()) << "after step " << step;
        if (step % 97 == 0) {
            ASSERT_EQ(Indices(list), Indices(model)) << "after step " << step;
        }
    }
    EXPECT_EQ(Indices(list), Indices(model));
}

TEST(ChildList, AnEmptiedListTakesChildrenFirstAndLastAgain) {
    ChildList list;
    for (uint32_t i = 1; i <= 5; ++i) list.push_front({i, 1});
    list.erase(list.begin(), list.end());
    EXPECT_TRUE(list.empty());
    list.push_front({7, 1});
    list.push_back({8, 1});
    list.push_front({6, 1});
    EXPECT_EQ(Indices(list), (std::vector<uint32_t>{6, 7, 8}));
    EXPECT_EQ(list[0].index, 6u);
    EXPECT_EQ(list[2].index, 8u);
    // Searched from the back, as a sibling just made is found.
    auto it = std::find_if(list.rbegin(), list.rend(), [](ObjectId id) { return id.index == 7; });
    ASSERT_NE(it, list.rend());
    list.erase(std::next(it).base());
    EXPECT_EQ(Indices(list), (std::vector<uint32_t>{6, 8}));
}
