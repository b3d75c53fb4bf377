#pragma once
// The children of one scene object, in sibling order. Most objects have no
// children and many are made and freed every frame, so an empty list owns no
// memory; a child put first goes there in constant time (amortised) thanks to
// spare room kept before the first child.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "host/scene/BlockCache.h"
#include "host/scene/ObjectId.h"

namespace host {

class ChildList {
public:
    using iterator = ObjectId*;
    using const_iterator = const ObjectId*;
    using reverse_iterator = std::reverse_iterator<iterator>;

    iterator begin() { return items_.data() + head_; }
    iterator end() { return items_.data() + items_.size(); }
    const_iterator begin() const { return items_.data() + head_; }
    const_iterator end() const { return items_.data() + items_.size(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }

    size_t size() const { return items_.size() - head_; }
    bool empty() const { return size() == 0; }
    ObjectId operator[](size_t i) const { return items_[head_ + i]; }

    void push_back(ObjectId id) { items_.push_back(id); }
    void reserve(size_t n) { items_.reserve(head_ + n); }
    void push_front(ObjectId id);
    iterator erase(iterator at) { return erase(at, at + 1); }
    iterator erase(iterator first, iterator last);

private:
    using Items = std::vector<ObjectId, BlockCache::Allocator<ObjectId>>;
    Items items_;  // [0, head_) is the spare room
    size_t head_ = 0;
};

inline void ChildList::push_front(ObjectId id) {
    if (head_ == 0) {
        // As much room again as there are children: n puts first cost O(n).
        const size_t n = size();
        const size_t room = std::max<size_t>(n, 4);
        Items grown(room + n);
        std::copy(begin(), end(), grown.begin() + static_cast<std::ptrdiff_t>(room));
        items_.swap(grown);
        head_ = room;
    }
    items_[--head_] = id;
}

inline ChildList::iterator ChildList::erase(iterator first, iterator last) {
    const auto from = static_cast<std::ptrdiff_t>(first - items_.data());
    const auto to = static_cast<std::ptrdiff_t>(last - items_.data());
    items_.erase(items_.begin() + from, items_.begin() + to);
    if (empty()) {
        // Nothing to keep room before: the next put first starts afresh.
        items_.clear();
        head_ = 0;
    }
    return items_.data() + (empty() ? 0 : from);
}

}  // namespace host
