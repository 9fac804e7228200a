// Up to N values of T built in a buffer on the stack: only the ones pushed are made and
// destroyed, so a small call, display or unpacking needs no heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace quorvane::eval {

template <typename T, std::size_t N>
class InPlace {
public:
    InPlace() = default;
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;
    ~InPlace() { std::destroy_n(data(), count_); }

    bool full() const { return count_ == N; }
    std::size_t size() const { return count_; }
    void push(T v) { new (data() + count_++) T(std::move(v)); }
    T* data() { return reinterpret_cast<T*>(raw_); }
    const T* data() const { return reinterpret_cast<const T*>(raw_); }
    std::span<const T> view() const { return {data(), count_}; }
    // The values, for a maker that moves them out.
    std::span<T> moving() { return {data(), count_}; }

private:
    alignas(T) unsigned char raw_[N * sizeof(T)];
    std::size_t count_ = 0;
};

} // namespace quorvane::eval
