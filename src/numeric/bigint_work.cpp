#include "numeric/bigint_work.hpp"

#include <algorithm>
#include <cmath>

#include "numeric/bigint.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"

namespace quorvane::value {

namespace {

// A balanced product of two `bits` operands: GMP's FFT range grows as about bits^1.15.
double balanced_mul_ns(double bits) {
    return 0.39 * std::pow(std::max(bits, 64.0), 1.15);
}

std::uint64_t saturate(double ns) {
    return ns >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(ns);
}

} // namespace

std::uint64_t mul_work_ns(std::uint64_t a_bits, std::uint64_t b_bits) {
    const double small = static_cast<double>(std::max<std::uint64_t>(std::min(a_bits, b_bits), 64));
    const double large = static_cast<double>(std::max(a_bits, b_bits));
    // An unbalanced product runs as large/small balanced ones.
    return saturate(std::max(large / small, 1.0) * balanced_mul_ns(small));
}

std::uint64_t div_work_ns(std::uint64_t num_bits, std::uint64_t den_bits) {
    if (num_bits <= den_bits) return 0;
    return saturate(3.0 * static_cast<double>(mul_work_ns(num_bits - den_bits, den_bits)));
}

std::uint64_t decimal_text_work_ns(std::uint64_t bits) {
    return saturate(1.5 * std::pow(static_cast<double>(bits), 1.23));
}

Result<void> charge_work_time(std::uint64_t ns) {
    if (ns < WORK_FLOOR_NS) return {};
    const Heap* h = current_heap();
    if (h && h->charge_time) return h->charge_time(ns);
    return {};
}

void note_work_time(std::uint64_t ns) {
    if (ns >= WORK_FLOOR_NS) note_work(ns / state::InterpreterState::NS_PER_OPERATION);
}

Result<void> charge_bigint_text(const Value& v, int base) {
    if (base == 10) QV_TRY(check_decimal_digits(v));
    const std::uint64_t bits = bigint_bit_length(v);
    if (const Heap* h = current_heap()) {
        // log10(2) < 0.30103 bounds the decimal digits; the text exists three times at most.
        const std::uint64_t digits = base == 10   ? bits * 30103 / 100000 + 2
                                     : base == 16 ? bits / 4 + 2
                                     : base == 8  ? bits / 3 + 2
                                                  : bits + 2;
        const std::uint64_t text = 3 * digits;
        if (h->accounted() > h->limit() || text > h->limit() - h->accounted())
            QV_TRY(check_room(text));
    }
    // Other bases are a linear pass over the bits, charged as a walk over their digits.
    if (base != 10) return charge_work((bits / (base == 16 ? 4 : base == 8 ? 3 : 1)) / WORK_CHUNK);
    return charge_work_time(decimal_text_work_ns(bits));
}

} // namespace quorvane::value
