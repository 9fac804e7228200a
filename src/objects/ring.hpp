// A double-ended queue in one ring of places (a power of two of them), as a deque's items: pushes
// and pops at either end take no block of their own, and a rotation moves items across the free
// places without taking or freeing any. The ring doubles when full and halves when a quarter
// full, so the places held stay within four times the items (and at least MIN_ROOM).
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace quorvane::value {

// Keeps its items in raw memory where only the places in use hold constructed objects. Item i
// lives at place (head_ + i) & (room_ - 1), so every access, push, pop and iterator works on
// logical indexes and the wrap stays hidden. Pushes go through regrow when no place is free, and
// removals finish with shrink_if_sparse; both may move the items, which ends pointers and
// references to them. Nothing checks for an empty ring, so callers test empty() before front, back
// or a pop.
template <typename T>
class Ring {
    // An iterator is the ring and a logical index, not an address. It therefore survives a regrow,
    // but it names a position: after a push_front the same iterator reads the item before.
    template <bool Const>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;
        using Owner = std::conditional_t<Const, const Ring, Ring>;

        Iter() = default;
        Iter(Owner* ring, std::size_t i) : ring_(ring), i_(i) {}
        operator Iter<true>() const { return Iter<true>(ring_, i_); }

        reference operator*() const { return (*ring_)[i_]; }
        pointer operator->() const { return &(*ring_)[i_]; }
        reference operator[](difference_type n) const {
            // A negative n wraps in the cast and the unsigned sum wraps back: index 5 with n = -2
            // gives 3.
            return (*ring_)[i_ + static_cast<std::size_t>(n)];
        }
        Iter& operator++() { return ++i_, *this; }
        Iter& operator--() { return --i_, *this; }
        Iter operator++(int) { return Iter(ring_, i_++); }
        Iter operator--(int) { return Iter(ring_, i_--); }
        Iter& operator+=(difference_type n) { return i_ += static_cast<std::size_t>(n), *this; }
        Iter& operator-=(difference_type n) { return i_ -= static_cast<std::size_t>(n), *this; }
        friend Iter operator+(Iter a, difference_type n) { return a += n; }
        friend Iter operator+(difference_type n, Iter a) { return a += n; }
        friend Iter operator-(Iter a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) {
            // Both indexes become signed before the subtraction, so 2 - 5 gives -3 and not a huge
            // unsigned number.
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        // Only indexes are compared, so the two iterators must belong to the same ring.
        friend bool operator==(const Iter& a, const Iter& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a.i_ <=> b.i_; }
        std::size_t index() const { return i_; }

    private:
        Owner* ring_ = nullptr;
        std::size_t i_ = 0;
    };

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    static constexpr std::size_t MIN_ROOM = 8;

    Ring() = default;
    Ring(const Ring& o) {
        reserve(o.size_);
        for (const T& v : o) push_back(v);
    }
    // The source is left with no places and size 0, a state in which it can be pushed to again.
    Ring(Ring&& o) noexcept
        : places_(std::exchange(o.places_, nullptr)), room_(std::exchange(o.room_, 0)),
          head_(std::exchange(o.head_, 0)), size_(std::exchange(o.size_, 0)) {}
    // Taking `o` by value makes the copy or move before this ring changes, so self-assignment
    // works; the old items die with `o`.
    Ring& operator=(Ring o) noexcept {
        swap(o);
        return *this;
    }
    ~Ring() {
        destroy_items();
        release(places_, room_);
    }
    void swap(Ring& o) noexcept {
        std::swap(places_, o.places_);
        std::swap(room_, o.room_);
        std::swap(head_, o.head_);
        std::swap(size_, o.size_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The mask acts as a modulo because room_ is a power of two: with room 8 and head 6, item 3 is
    // at 9 & 7 = 1.
    T& operator[](std::size_t i) { return places_[(head_ + i) & (room_ - 1)]; }
    const T& operator[](std::size_t i) const { return places_[(head_ + i) & (room_ - 1)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size_); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

    template <typename... A>
    T& emplace_back(A&&... a) {
        if (size_ == room_) regrow(room_ ? 2 * room_ : MIN_ROOM);
        T* p = std::construct_at(&places_[(head_ + size_) & (room_ - 1)], std::forward<A>(a)...);
        ++size_;
        return *p;
    }
    template <typename... A>
    T& emplace_front(A&&... a) {
        if (size_ == room_) regrow(room_ ? 2 * room_ : MIN_ROOM);
        // The unsigned subtraction wraps and the mask brings it back into range: from head 0 in a
        // room of 8 the new head is 7.
        head_ = (head_ - 1) & (room_ - 1);
        T* p = std::construct_at(&places_[head_], std::forward<A>(a)...);
        ++size_;
        return *p;
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    void push_front(const T& v) { emplace_front(v); }
    void push_front(T&& v) { emplace_front(std::move(v)); }
    void pop_back() {
        std::destroy_at(&back());
        --size_;
        shrink_if_sparse();
    }
    void pop_front() {
        std::destroy_at(&front());
        head_ = (head_ + 1) & (room_ - 1);
        --size_;
        shrink_if_sparse();
    }

    // Inserts `v` before `at`, moving the items on the shorter side of it by one place.
    iterator insert(const_iterator at, T v) {
        const std::size_t i = at.index();
        // The new item enters at the nearer end and is swapped inward to index i. With 6 items and
        // i = 2 it goes in at the front and two swaps bring it to index 2.
        if (i < size_ / 2) {
            emplace_front(std::move(v));
            for (std::size_t j = 0; j < i; ++j) std::swap((*this)[j], (*this)[j + 1]);
        } else {
            emplace_back(std::move(v));
            for (std::size_t j = size_ - 1; j > i; --j) std::swap((*this)[j], (*this)[j - 1]);
        }
        return iterator(this, i);
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    // Removes [from, to), moving the items on the shorter side over the gap.
    iterator erase(const_iterator from, const_iterator to) {
        const std::size_t a = from.index(), b = to.index(), n = b - a;
        if (n == 0) return iterator(this, a);
        // Erasing [1, 3) of 8 items leaves 1 before the gap and 5 after, so item 0 moves to index
        // 2, places 0 and 1 are destroyed and the head advances by 2. Index 1 then holds the old
        // item 3.
        if (a < size_ - b) {
            for (std::size_t j = a; j-- > 0;) (*this)[j + n] = std::move((*this)[j]);
            for (std::size_t j = 0; j < n; ++j) std::destroy_at(&(*this)[j]);
            head_ = (head_ + n) & (room_ - 1);
        } else {
            for (std::size_t j = b; j < size_; ++j) (*this)[j - n] = std::move((*this)[j]);
            for (std::size_t j = size_ - n; j < size_; ++j) std::destroy_at(&(*this)[j]);
        }
        size_ -= n;
        shrink_if_sparse();
        return iterator(this, a);
    }
    void clear() {
        destroy_items();
        shrink_if_sparse();
    }
    template <typename It>
    void assign(It from, It to) {
        // The old items go before the range is read, so it must not point into this ring. It is
        // also walked twice, once to count and once to copy, which a single-pass iterator cannot
        // do.
        clear();
        reserve(static_cast<std::size_t>(std::distance(from, to)));
        for (; from != to; ++from) emplace_back(*from);
    }
    void resize(std::size_t n) {
        while (size_ > n) pop_back();
        while (size_ < n) emplace_back();
    }
    // Room for `n` items without a growth.
    void reserve(std::size_t n) {
        if (n <= room_) return;
        std::size_t room = room_ ? room_ : MIN_ROOM;
        while (room < n) room *= 2;
        regrow(room);
    }
    // Moves the last item to the front (step_right) or the first to the back, no place taken.
    void step_right() {
        const std::size_t mask = room_ - 1, last = (head_ + size_ - 1) & mask;
        head_ = (head_ - 1) & mask;
        // In a full ring the place before the head already holds the last item, so moving the head
        // is the whole step. An empty ring also gets here with both equal, and nothing is moved.
        if (last != head_) {
            std::construct_at(&places_[head_], std::move(places_[last]));
            std::destroy_at(&places_[last]);
        }
    }
    void step_left() {
        const std::size_t mask = room_ - 1, end = (head_ + size_) & mask;
        // The place after the last item is the head itself when the ring is full or empty; then
        // only the head advances.
        if (end != head_) {
            std::construct_at(&places_[end], std::move(places_[head_]));
            std::destroy_at(&places_[head_]);
        }
        head_ = (head_ + 1) & mask;
    }

private:
    void destroy_items() {
        for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&(*this)[i]);
        head_ = size_ = 0;
    }
    static T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    static void release(T* p, std::size_t n) {
        if (p) std::allocator<T>().deallocate(p, n);
    }
    void regrow(std::size_t room) {
        // Allocating first leaves the ring as it was if memory runs out. `room` must be a power of
        // two no smaller than size_.
        T* places = allocate(room);
        for (std::size_t i = 0; i < size_; ++i) {
            std::construct_at(&places[i], std::move((*this)[i]));
            std::destroy_at(&(*this)[i]);
        }
        // The old block is freed with the count it was allocated with, so this comes before room_
        // changes.
        release(places_, room_);
        places_ = places;
        room_ = room;
        head_ = 0;
    }
    // Halved until the items fill at least a quarter of it: an erase of many at once, or a
    // clear, shrinks the ring as far as pops of each would.
    void shrink_if_sparse() {
        if (room_ <= MIN_ROOM || size_ * 4 >= room_) [[likely]]
            return;
        // With 3 items in a room of 64, the halving goes 32, 16, 8 and stops at MIN_ROOM.
        // Shrinking only below a quarter leaves free places afterwards, so alternating pushes and
        // pops don't reallocate each time.
        std::size_t room = room_ / 2;
        while (room > MIN_ROOM && size_ * 4 < room) room /= 2;
        regrow(room);
    }

    T* places_ = nullptr;
    std::size_t room_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace quorvane::value
