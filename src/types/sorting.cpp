// list.sort and sorted(): CPython's sort. Natural runs (a strictly descending one reversed in
// place), short runs made up to the minimum run length by binary insertion, runs merged in
// powersort order with galloping. Only `<` is asked, so equal keys keep their order and an
// unorderable pair fails naming its operands in CPython's order; the comparisons made are the
// ones CPython makes, so a failing sort leaves the items as CPython leaves them.
//
// The comparison is chosen once per sort: keys all of one builtin kind (int, float, str, or
// tuples) compare without the generic dispatch.
#include <algorithm>
#include <cstring>
#include <memory>

#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;

namespace {

constexpr std::ptrdiff_t MIN_GALLOP = 7;
// A sort of builtin keys runs no code that charges: it charges one operation per this many
// comparisons, so the operation and time limits bound it.
constexpr std::uint32_t COMPARES_PER_OPERATION = 64;

struct IntLess {
    static constexpr bool infallible = true;
    static bool lt(const Value& a, const Value& b) { return a.int_value() < b.int_value(); }
};

struct FloatLess {
    static constexpr bool infallible = true;
    static bool lt(const Value& a, const Value& b) { return a.float_value() < b.float_value(); }
};

// Text order, negative, zero or positive. UTF-8 byte order is code point order. Texts of 8
// bytes or more mostly differ in their first 8, compared as one big-endian word first.
int text_order(const Value& a, const Value& b) {
    const std::string_view x = value::str_view(a), y = value::str_view(b);
    if (x.size() >= 8 && y.size() >= 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x.data(), 8);
        std::memcpy(&v, y.data(), 8);
        if (u != v) return __builtin_bswap64(u) < __builtin_bswap64(v) ? -1 : 1;
    }
    return value::text_order(x, y);
}

struct StrLess {
    static constexpr bool infallible = true;
    static bool lt(const Value& a, const Value& b) { return text_order(a, b) < 0; }
};

struct GenericLess {
    static constexpr bool infallible = false;
    static Result<bool> lt(const Value& a, const Value& b) {
        return element_order(CompareOp::Lt, a, b);
    }
};

// Tuples compare at their first unequal items; items of the common kinds are compared
// directly, the rest (and NaNs) as container elements are.
struct TupleLess {
    static constexpr bool infallible = false;

    static Result<bool> lt(const Value& a, const Value& b) {
        const auto x = value::tuple_items(a);
        const auto y = value::tuple_items(b);
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i) {
            const Value& p = x[i];
            const Value& q = y[i];
            if (p.kind() == q.kind()) {
                switch (p.kind()) {
                case Kind::Int:
                    if (p.int_value() == q.int_value()) continue;
                    return p.int_value() < q.int_value();
                case Kind::Float: {
                    const double u = p.float_value(), v = q.float_value();
                    if (u == v) continue;
                    if (u < v) return true;
                    if (v < u) return false;
                    break;
                }
                case Kind::String: {
                    const int c = text_order(p, q);
                    if (value::long_texts(value::str_view(p).size(), value::str_view(q).size()))
                        QV_TRY(charge_work(0));
                    if (c == 0) continue;
                    return c < 0;
                }
                default: break;
                }
            }
            if (!QV_TRY(element_equal(p, q))) return element_order(CompareOp::Lt, p, q);
        }
        return x.size() < y.size();
    }
};

// Keys and the items that move with them; `values` is null when the keys are the items.
// Values are moved by their bytes: a sort only permutes them, so no count changes, and at
// every exit each value sits in exactly one place of the arrays.
struct Slice {
    Value* keys;
    Value* values;
};

Slice at(Slice s, std::ptrdiff_t n) {
    return {s.keys + n, s.values ? s.values + n : nullptr};
}

void move(Slice dst, Slice src, std::ptrdiff_t n) {
    const auto bytes = static_cast<std::size_t>(n) * sizeof(Value);
    std::memmove(static_cast<void*>(dst.keys), static_cast<const void*>(src.keys), bytes);
    if (dst.values)
        std::memmove(static_cast<void*>(dst.values), static_cast<const void*>(src.values), bytes);
}

void put(Slice dst, Slice src) {
    move(dst, src, 1);
}

void reverse_values(Value* lo, Value* hi) {
    alignas(Value) unsigned char held[sizeof(Value)];
    for (--hi; lo < hi; ++lo, --hi) {
        std::memcpy(held, static_cast<const void*>(lo), sizeof(Value));
        std::memcpy(static_cast<void*>(lo), static_cast<const void*>(hi), sizeof(Value));
        std::memcpy(static_cast<void*>(hi), held, sizeof(Value));
    }
}

void reverse_slice(Slice s, std::ptrdiff_t lo, std::ptrdiff_t hi) {
    if (hi - lo < 2) return;
    reverse_values(s.keys + lo, s.keys + hi);
    if (s.values) reverse_values(s.values + lo, s.values + hi);
}

std::ptrdiff_t compute_minrun(std::ptrdiff_t n) {
    std::ptrdiff_t r = 0;
    while (n >= 64) {
        r |= n & 1;
        n >>= 1;
    }
    return n + r;
}

// The powersort depth of the boundary between adjacent runs [s1, s1 + n1) and
// [s1 + n1, s1 + n1 + n2) of a list of n items.
int powerloop(std::ptrdiff_t s1, std::ptrdiff_t n1, std::ptrdiff_t n2, std::ptrdiff_t n) {
    int result = 0;
    std::ptrdiff_t a = 2 * s1 + n1;
    std::ptrdiff_t b = a + n1 + n2;
    for (;;) {
        ++result;
        if (a >= n) {
            a -= n;
            b -= n;
        } else if (b >= n) {
            break;
        }
        a <<= 1;
        b <<= 1;
    }
    return result;
}

template <typename Less>
class Sorter {
public:
    Sorter(Value* keys, Value* values, std::size_t n)
        : base_{keys, values}, n_(static_cast<std::ptrdiff_t>(n)) {}
    ~Sorter() {
        if (tmp_storage_) std::allocator<Value>().deallocate(tmp_storage_, tmp_size_);
    }
    Sorter(const Sorter&) = delete;
    Sorter& operator=(const Sorter&) = delete;

    // 0, or -1 with the error in `failure`.
    int sort();

    std::optional<EvalError> failure;

private:
    struct Run {
        std::ptrdiff_t base;
        std::ptrdiff_t len;
        int power;
    };

    // 1 when a < b, 0 when not, -1 when the comparison failed.
    int lt(const Value& a, const Value& b) {
        if (++compares_ == COMPARES_PER_OPERATION) [[unlikely]] {
            compares_ = 0;
            if (Result<void> charged = charge_work(1); !charged) {
                failure = std::move(charged).error();
                return -1;
            }
        }
        if constexpr (std::is_same_v<Less, StrLess>) {
            // A long text's comparison notes its work: the check point comes with it.
            const bool less = Less::lt(a, b);
            if (Result<void> charged = charge_work_in(heap_, 0); !charged) {
                failure = std::move(charged).error();
                return -1;
            }
            return less;
        } else if constexpr (Less::infallible) {
            return Less::lt(a, b);
        } else {
            Result<bool> r = Less::lt(a, b);
            if (!r) {
                failure = std::move(r).error();
                return -1;
            }
            return *r;
        }
    }

    // Room for `need` keys (and values) in the merge buffer.
    void reserve(std::ptrdiff_t need) {
        const auto arrays = static_cast<std::size_t>(base_.values ? 2 : 1);
        if (static_cast<std::size_t>(need) * arrays <= tmp_size_) return;
        if (tmp_storage_) std::allocator<Value>().deallocate(tmp_storage_, tmp_size_);
        tmp_size_ = static_cast<std::size_t>(need) * arrays;
        tmp_storage_ = std::allocator<Value>().allocate(tmp_size_);
        tmp_ = {tmp_storage_, base_.values ? tmp_storage_ + need : nullptr};
    }

    std::ptrdiff_t count_run(std::ptrdiff_t lo, std::ptrdiff_t hi, bool& descending);
    int binary_sort(std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t start);
    std::ptrdiff_t gallop_left(const Value& key, const Value* a, std::ptrdiff_t n,
                               std::ptrdiff_t hint);
    std::ptrdiff_t gallop_right(const Value& key, const Value* a, std::ptrdiff_t n,
                                std::ptrdiff_t hint);
    int merge_lo(Slice ssa, std::ptrdiff_t na, Slice ssb, std::ptrdiff_t nb);
    int merge_hi(Slice ssa, std::ptrdiff_t na, Slice ssb, std::ptrdiff_t nb);
    int merge_at(std::size_t i);
    int found_new_run(std::ptrdiff_t n2);
    int force_collapse();

    Slice base_;
    std::ptrdiff_t n_;
    std::vector<Run> runs_;
    std::ptrdiff_t min_gallop_ = MIN_GALLOP;
    std::uint32_t compares_ = 0;
    const value::Heap* heap_ = value::current_heap();
    Value* tmp_storage_ = nullptr;
    std::size_t tmp_size_ = 0;
    Slice tmp_{nullptr, nullptr};
};

// The length of the run at lo: non-descending, or strictly descending (`descending`).
template <typename Less>
std::ptrdiff_t Sorter<Less>::count_run(std::ptrdiff_t lo, std::ptrdiff_t hi, bool& descending) {
    const Value* k = base_.keys;
    descending = false;
    if (lo + 1 == hi) return 1;
    std::ptrdiff_t n = 2;
    int c = lt(k[lo + 1], k[lo]);
    if (c < 0) return -1;
    if (c) {
        descending = true;
        for (std::ptrdiff_t i = lo + 2; i < hi; ++i, ++n) {
            c = lt(k[i], k[i - 1]);
            if (c < 0) return -1;
            if (!c) break;
        }
    } else {
        for (std::ptrdiff_t i = lo + 2; i < hi; ++i, ++n) {
            c = lt(k[i], k[i - 1]);
            if (c < 0) return -1;
            if (c) break;
        }
    }
    return n;
}

// Sorts [lo, hi) whose prefix [lo, start) is sorted, inserting each later item at the
// rightmost place its key fits.
template <typename Less>
int Sorter<Less>::binary_sort(std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t start) {
    if (lo == start) ++start;
    alignas(Value) unsigned char pivot_key[sizeof(Value)] = {}, pivot_value[sizeof(Value)] = {};
    for (; start < hi; ++start) {
        std::ptrdiff_t l = lo, r = start;
        const Value& pivot = base_.keys[start];
        do {
            const std::ptrdiff_t p = l + ((r - l) >> 1);
            const int c = lt(pivot, base_.keys[p]);
            if (c < 0) return -1;
            if (c)
                r = p;
            else
                l = p + 1;
        } while (l < r);
        if (l == start) continue;
        std::memcpy(pivot_key, static_cast<const void*>(base_.keys + start), sizeof(Value));
        if (base_.values)
            std::memcpy(pivot_value, static_cast<const void*>(base_.values + start), sizeof(Value));
        move(at(base_, l + 1), at(base_, l), start - l);
        std::memcpy(static_cast<void*>(base_.keys + l), pivot_key, sizeof(Value));
        if (base_.values)
            std::memcpy(static_cast<void*>(base_.values + l), pivot_value, sizeof(Value));
    }
    return 0;
}

// The place of `key` in the sorted a[0, n): the leftmost k with key <= a[k], searched from
// a[hint] outwards by doubling steps, then by bisection.
template <typename Less>
std::ptrdiff_t Sorter<Less>::gallop_left(const Value& key, const Value* a, std::ptrdiff_t n,
                                         std::ptrdiff_t hint) {
    std::ptrdiff_t ofs = 1, lastofs = 0, k;
    a += hint;
    int c = lt(*a, key);
    if (c < 0) return -1;
    if (c) {
        const std::ptrdiff_t maxofs = n - hint;
        while (ofs < maxofs) {
            c = lt(a[ofs], key);
            if (c < 0) return -1;
            if (!c) break;
            lastofs = ofs;
            ofs = (ofs << 1) + 1;
        }
        if (ofs > maxofs) ofs = maxofs;
        lastofs += hint;
        ofs += hint;
    } else {
        const std::ptrdiff_t maxofs = hint + 1;
        while (ofs < maxofs) {
            c = lt(*(a - ofs), key);
            if (c < 0) return -1;
            if (c) break;
            lastofs = ofs;
            ofs = (ofs << 1) + 1;
        }
        if (ofs > maxofs) ofs = maxofs;
        k = lastofs;
        lastofs = hint - ofs;
        ofs = hint - k;
    }
    a -= hint;
    ++lastofs;
    while (lastofs < ofs) {
        const std::ptrdiff_t m = lastofs + ((ofs - lastofs) >> 1);
        c = lt(a[m], key);
        if (c < 0) return -1;
        if (c)
            lastofs = m + 1;
        else
            ofs = m;
    }
    return ofs;
}

// As gallop_left, but the rightmost place: the leftmost k with key < a[k].
template <typename Less>
std::ptrdiff_t Sorter<Less>::gallop_right(const Value& key, const Value* a, std::ptrdiff_t n,
                                          std::ptrdiff_t hint) {
    std::ptrdiff_t ofs = 1, lastofs = 0, k;
    a += hint;
    int c = lt(key, *a);
    if (c < 0) return -1;
    if (c) {
        const std::ptrdiff_t maxofs = hint + 1;
        while (ofs < maxofs) {
            c = lt(key, *(a - ofs));
            if (c < 0) return -1;
            if (!c) break;
            lastofs = ofs;
            ofs = (ofs << 1) + 1;
        }
        if (ofs > maxofs) ofs = maxofs;
        k = lastofs;
        lastofs = hint - ofs;
        ofs = hint - k;
    } else {
        const std::ptrdiff_t maxofs = n - hint;
        while (ofs < maxofs) {
            c = lt(key, a[ofs]);
            if (c < 0) return -1;
            if (c) break;
            lastofs = ofs;
            ofs = (ofs << 1) + 1;
        }
        if (ofs > maxofs) ofs = maxofs;
        lastofs += hint;
        ofs += hint;
    }
    a -= hint;
    ++lastofs;
    while (lastofs < ofs) {
        const std::ptrdiff_t m = lastofs + ((ofs - lastofs) >> 1);
        c = lt(key, a[m]);
        if (c < 0) return -1;
        if (c)
            ofs = m;
        else
            lastofs = m + 1;
    }
    return ofs;
}

// Merges the adjacent runs ssa[0, na) and ssb[0, nb), na <= nb, from the left, with the
// left run in the buffer. ssb[0] belongs first and ssa[na - 1] last (merge_at made sure).
template <typename Less>
int Sorter<Less>::merge_lo(Slice ssa, std::ptrdiff_t na, Slice ssb, std::ptrdiff_t nb) {
    int result = -1;
    std::ptrdiff_t k, acount, bcount, min_gallop;
    Slice dest = ssa;
    reserve(na);
    move(tmp_, ssa, na);
    ssa = tmp_;
    put(dest, ssb);
    dest = at(dest, 1);
    ssb = at(ssb, 1);
    --nb;
    if (nb == 0) goto succeed;
    if (na == 1) goto copy_b;
    min_gallop = min_gallop_;
    for (;;) {
        acount = bcount = 0;
        // One item at a time until one run wins min_gallop times in a row.
        for (;;) {
            k = lt(*ssb.keys, *ssa.keys);
            if (k < 0) goto fail;
            if (k) {
                put(dest, ssb);
                dest = at(dest, 1);
                ssb = at(ssb, 1);
                ++bcount;
                acount = 0;
                --nb;
                if (nb == 0) goto succeed;
                if (bcount >= min_gallop) break;
            } else {
                put(dest, ssa);
                dest = at(dest, 1);
                ssa = at(ssa, 1);
                ++acount;
                bcount = 0;
                --na;
                if (na == 1) goto copy_b;
                if (acount >= min_gallop) break;
            }
        }
        // Galloping, while it moves long stretches.
        ++min_gallop;
        do {
            min_gallop -= min_gallop > 1;
            min_gallop_ = min_gallop;
            k = gallop_right(*ssb.keys, ssa.keys, na, 0);
            acount = k;
            if (k) {
                if (k < 0) goto fail;
                move(dest, ssa, k);
                dest = at(dest, k);
                ssa = at(ssa, k);
                na -= k;
                if (na == 1) goto copy_b;
                // na == 0 only when the comparison is inconsistent.
                if (na == 0) goto succeed;
            }
            put(dest, ssb);
            dest = at(dest, 1);
            ssb = at(ssb, 1);
            --nb;
            if (nb == 0) goto succeed;

            k = gallop_left(*ssa.keys, ssb.keys, nb, 0);
            bcount = k;
            if (k) {
                if (k < 0) goto fail;
                move(dest, ssb, k);
                dest = at(dest, k);
                ssb = at(ssb, k);
                nb -= k;
                if (nb == 0) goto succeed;
            }
            put(dest, ssa);
            dest = at(dest, 1);
            ssa = at(ssa, 1);
            --na;
            if (na == 1) goto copy_b;
        } while (acount >= MIN_GALLOP || bcount >= MIN_GALLOP);
        ++min_gallop;
        min_gallop_ = min_gallop;
    }
succeed:
    result = 0;
fail:
    if (na) move(dest, ssa, na);
    return result;
copy_b:
    // The last item of the left run belongs at the end.
    move(dest, ssb, nb);
    put(at(dest, nb), ssa);
    return 0;
}

// Merges the adjacent runs, na >= nb, from the right, with the right run in the buffer.
template <typename Less>
int Sorter<Less>::merge_hi(Slice ssa, std::ptrdiff_t na, Slice ssb, std::ptrdiff_t nb) {
    int result = -1;
    std::ptrdiff_t k, acount, bcount, min_gallop;
    reserve(nb);
    Slice dest = at(ssb, nb - 1);
    move(tmp_, ssb, nb);
    const Slice basea = ssa;
    const Slice baseb = tmp_;
    ssb = at(tmp_, nb - 1);
    ssa = at(ssa, na - 1);
    put(dest, ssa);
    dest = at(dest, -1);
    ssa = at(ssa, -1);
    --na;
    if (na == 0) goto succeed;
    if (nb == 1) goto copy_a;
    min_gallop = min_gallop_;
    for (;;) {
        acount = bcount = 0;
        for (;;) {
            k = lt(*ssb.keys, *ssa.keys);
            if (k < 0) goto fail;
            if (k) {
                put(dest, ssa);
                dest = at(dest, -1);
                ssa = at(ssa, -1);
                ++acount;
                bcount = 0;
                --na;
                if (na == 0) goto succeed;
                if (acount >= min_gallop) break;
            } else {
                put(dest, ssb);
                dest = at(dest, -1);
                ssb = at(ssb, -1);
                ++bcount;
                acount = 0;
                --nb;
                if (nb == 1) goto copy_a;
                if (bcount >= min_gallop) break;
            }
        }
        ++min_gallop;
        do {
            min_gallop -= min_gallop > 1;
            min_gallop_ = min_gallop;
            k = gallop_right(*ssb.keys, basea.keys, na, na - 1);
            if (k < 0) goto fail;
            k = na - k;
            acount = k;
            if (k) {
                dest = at(dest, -k);
                ssa = at(ssa, -k);
                move(at(dest, 1), at(ssa, 1), k);
                na -= k;
                if (na == 0) goto succeed;
            }
            put(dest, ssb);
            dest = at(dest, -1);
            ssb = at(ssb, -1);
            --nb;
            if (nb == 1) goto copy_a;

            k = gallop_left(*ssa.keys, baseb.keys, nb, nb - 1);
            if (k < 0) goto fail;
            k = nb - k;
            bcount = k;
            if (k) {
                dest = at(dest, -k);
                ssb = at(ssb, -k);
                move(at(dest, 1), at(ssb, 1), k);
                nb -= k;
                if (nb == 1) goto copy_a;
                // nb == 0 only when the comparison is inconsistent.
                if (nb == 0) goto succeed;
            }
            put(dest, ssa);
            dest = at(dest, -1);
            ssa = at(ssa, -1);
            --na;
            if (na == 0) goto succeed;
        } while (acount >= MIN_GALLOP || bcount >= MIN_GALLOP);
        ++min_gallop;
        min_gallop_ = min_gallop;
    }
succeed:
    result = 0;
fail:
    if (nb) move(at(dest, -(nb - 1)), baseb, nb);
    return result;
copy_a:
    // The first item of the right run belongs at the front.
    dest = at(dest, -na);
    ssa = at(ssa, -na);
    move(at(dest, 1), at(ssa, 1), na);
    put(dest, ssb);
    return 0;
}

// Merges the pending runs i and i + 1.
template <typename Less>
int Sorter<Less>::merge_at(std::size_t i) {
    Slice ssa = at(base_, runs_[i].base);
    std::ptrdiff_t na = runs_[i].len;
    const Slice ssb = at(base_, runs_[i + 1].base);
    std::ptrdiff_t nb = runs_[i + 1].len;
    runs_[i].len = na + nb;
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    // Items of the left run before the right run's first item are in place already.
    const std::ptrdiff_t k = gallop_right(*ssb.keys, ssa.keys, na, 0);
    if (k < 0) return -1;
    ssa = at(ssa, k);
    na -= k;
    if (na == 0) return 0;
    // So are items of the right run after the left run's last item.
    nb = gallop_left(ssa.keys[na - 1], ssb.keys, nb, nb - 1);
    if (nb <= 0) return static_cast<int>(nb);
    return na <= nb ? merge_lo(ssa, na, ssb, nb) : merge_hi(ssa, na, ssb, nb);
}

// A run of n2 items follows the last pending one: merges the pending runs deeper in the
// powersort tree than the new boundary first.
template <typename Less>
int Sorter<Less>::found_new_run(std::ptrdiff_t n2) {
    if (runs_.empty()) return 0;
    const int power = powerloop(runs_.back().base, runs_.back().len, n2, n_);
    while (runs_.size() > 1 && runs_[runs_.size() - 2].power > power) {
        if (merge_at(runs_.size() - 2) < 0) return -1;
    }
    runs_.back().power = power;
    return 0;
}

template <typename Less>
int Sorter<Less>::force_collapse() {
    while (runs_.size() > 1) {
        std::size_t n = runs_.size() - 2;
        if (n > 0 && runs_[n - 1].len < runs_[n + 1].len) --n;
        if (merge_at(n) < 0) return -1;
    }
    return 0;
}

template <typename Less>
int Sorter<Less>::sort() {
    if (n_ < 2) return 0;
    const std::ptrdiff_t minrun = compute_minrun(n_);
    std::ptrdiff_t lo = 0, remaining = n_;
    do {
        bool descending;
        std::ptrdiff_t n = count_run(lo, lo + remaining, descending);
        if (n < 0) return -1;
        if (descending) reverse_slice(base_, lo, lo + n);
        if (n < minrun) {
            const std::ptrdiff_t force = std::min(remaining, minrun);
            if (binary_sort(lo, lo + force, lo + n) < 0) return -1;
            n = force;
        }
        if (found_new_run(n) < 0) return -1;
        runs_.push_back(Run{lo, n, 0});
        lo += n;
        remaining -= n;
    } while (remaining);
    return force_collapse();
}

template <typename Less>
Result<void> sort_with(Value* keys, Value* values, std::size_t n) {
    Sorter<Less> sorter(keys, values, n);
    if (sorter.sort() < 0) return std::unexpected(std::move(*sorter.failure));
    return {};
}

// The comparison for the keys: one kind's own when they all have it.
Result<void> sort_keys(Value* keys, Value* values, std::size_t n) {
    if (n < 2) return {};
    const Kind kind = keys[0].kind();
    bool same = true;
    for (std::size_t i = 1; i < n && same; ++i) same = keys[i].kind() == kind;
    if (same) {
        switch (kind) {
        case Kind::Int: return sort_with<IntLess>(keys, values, n);
        case Kind::Float: return sort_with<FloatLess>(keys, values, n);
        case Kind::String: return sort_with<StrLess>(keys, values, n);
        case Kind::Tuple: return sort_with<TupleLess>(keys, values, n);
        default: break;
        }
    }
    return sort_with<GenericLess>(keys, values, n);
}

} // namespace

Result<void> sort_values(std::vector<Value>& items, const Value& key, bool reverse) {
    std::vector<Value> keys;
    // The keys are held beside the items while the sort lasts: charged for that time. A key
    // function that charges nothing (a builtin) meets check points as it goes.
    value::Heap* heap = value::current_heap();
    const std::uint64_t held = key.is_none() ? 0 : items.size() * sizeof(Value);
    if (held) QV_TRY(heap->charge(held));
    struct Release {
        value::Heap* heap;
        std::uint64_t held;
        ~Release() {
            if (held) heap->credit(held);
        }
    } release{heap, held};
    if (!key.is_none()) {
        keys.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            QV_TRY(value::check_step(i));
            const Value arg[1] = {items[i]};
            keys.push_back(QV_TRY(heap->hooks->call(key, Args{arg, {}})));
        }
    }
    const std::size_t n = items.size();
    Value* k = key.is_none() ? items.data() : keys.data();
    Value* v = key.is_none() ? nullptr : items.data();
    // Reversed before and after, so equal keys keep their order.
    auto flip = [&] { reverse_slice(Slice{k, v}, 0, static_cast<std::ptrdiff_t>(n)); };
    if (reverse) flip();
    Result<void> done = sort_keys(k, v, n);
    if (reverse) flip();
    return done;
}

} // namespace quorvane::types
