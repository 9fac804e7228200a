// Short makers of values for the value-model tests; each test runs with a heap installed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value.hpp"
#include "runtime/memory.hpp"
#include "text/value_text.hpp"

namespace qvtest {

using quorvane::Value;
namespace value = quorvane::value;

// Unwraps a Result for the makers below, which lets tests nest calls such as T({I(1), S("a")})
// without checking each step. A failure is recorded against the running test and a default T is
// returned, so the test carries on. Results that are meant to fail must therefore be examined
// directly and not passed through here.
template <typename T>
T ok(quorvane::Result<T> r) {
    EXPECT_TRUE(r.has_value());
    if (!r) return T();
    return std::move(*r);
}

inline Value None_() {
    return Value::none();
}
inline Value B(bool b) {
    return Value::from_bool(b);
}
inline Value I(std::int64_t i) {
    return Value::from_int(i);
}
inline Value F(double d) {
    return Value::from_float(d);
}
inline Value S(std::string_view s) {
    return ok(value::make_str(s));
}
inline Value Bytes(std::string_view s) {
    // The view carries its length, so a std::string built with an explicit size keeps zero bytes
    // that a plain literal would lose.
    return ok(value::make_bytes(s));
}
// Takes the digits as text because the integers wanted here do not fit the int64_t that I()
// accepts.
inline Value Big(const char* digits) {
    return ok(value::int_from_decimal_text(digits));
}
inline Value C(double re, double im) {
    return ok(value::make_complex(re, im));
}
inline Value T(std::initializer_list<Value> items) {
    return ok(value::make_tuple(items));
}
inline Value L(std::vector<Value> items) {
    return ok(value::make_list(std::move(items)));
}
inline Value FS(std::initializer_list<Value> items) {
    // The braces pass the pointer and length of the list's own storage, which lasts until the call
    // is over.
    return ok(value::make_set_from(quorvane::Kind::Frozenset, {items.begin(), items.size()}));
}
inline Value SetOf(std::vector<Value> items) {
    return ok(value::make_set_from(quorvane::Kind::Set, items));
}
inline Value R(std::int64_t a, std::int64_t b, std::int64_t s) {
    return ok(value::make_range(a, b, s));
}
inline Value Frac(std::int64_t n, std::int64_t d) {
    return ok(value::make_fraction(I(n), I(d)));
}
inline Value Dec(std::int64_t coefficient, std::int64_t scale,
                 value::DecimalKind kind = value::DecimalKind::Normal) {
    // The value is coefficient * 10^-scale: (15, 1) is 1.5 and (1, -3) is 1000. Special kinds such
    // as Nan are made with coefficient 0.
    return ok(value::make_decimal(I(coefficient), scale, kind));
}
inline Value D(std::initializer_list<std::pair<Value, Value>> entries,
               quorvane::Kind kind = quorvane::Kind::Dict) {
    Value d = ok(value::make_dict(kind));
    // Entries are set in the order written, and a failed insert is reported without stopping the
    // rest.
    for (const auto& [k, v] : entries) EXPECT_TRUE(value::dict_set(*value::dict_body(d), k, v));
    return d;
}

inline std::string repr_of(const Value& v) {
    return ok(value::repr(v));
}
inline std::string str_of(const Value& v) {
    return ok(value::str(v));
}

// Every test gets a fresh heap, so charges and ids are per test.
class ValueTest : public ::testing::Test {
protected:
    // Must stay above `scope`: members are built in this order and destroyed in reverse, so the
    // scope ends while the heap it refers to still exists.
    value::Heap heap;
    value::HeapScope scope{heap};
};

} // namespace qvtest
