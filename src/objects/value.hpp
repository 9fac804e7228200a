// objects/: the value model (Value, kinds, heap objects, failures) and the bodies of the builtin
// types (str, tuple, list, dict, set, iterators, exceptions, records). It may include numeric/,
// text/, runtime/ (memory, stack, symbols) and types/ headers, never eval/: what values need of
// the evaluator goes through value_hooks.hpp.
//
// The dynamic value of the sandboxed language: 16 bytes, a kind and a payload.
//
// Bool, int64 and double live inline, as do dates and times, builtin iterator ids and
// the names of builtins held as static text; everything else is a counted heap object. The
// `counted_` byte tells whether the payload is such an object, so copying tests one byte.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "objects/kind.hpp"
#include "objects/object.hpp"

namespace quorvane::value {

// Two texts with static storage, for the pair kinds held without a heap object
// (`ModuleFunction`, `BuiltinTypeMethod`): declare one `static constexpr` per builtin.
struct StaticNames {
    std::string_view first;
    std::string_view second;
};

class Value {
public:
    // Every constructor and maker writes the two words whole: a later whole-word read of a
    // value stored field by field would stall on store forwarding.
    Value() noexcept { set_words(0, 0); }
    Value(const Value& o) noexcept {
        std::uint64_t bits, payload;
        o.load_words(bits, payload);
        set_words(bits, payload);
        if (counted_) incref(o_);
    }
    Value(Value&& o) noexcept {
        std::uint64_t bits, payload;
        o.load_words(bits, payload);
        set_words(bits, payload);
        o.set_head(0);
    }
    // Assignment copies the two words as words (a temporary and a swap would store them as
    // halves and reload them whole, stalling store forwarding). The old payload is released
    // last, when this value already holds the new one.
    Value& operator=(const Value& o) noexcept {
        std::uint64_t bits, payload;
        o.load_words(bits, payload);
        if (o.counted_) incref(o.o_);
        Object* old = counted_ ? o_ : nullptr;
        set_words(bits, payload);
        if (old) decref(old);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        std::uint64_t bits, payload;
        o.load_words(bits, payload);
        o.set_head(0);
        Object* old = counted_ ? o_ : nullptr;
        set_words(bits, payload);
        if (old) decref(old);
        return *this;
    }
    ~Value() {
        if (counted_) decref(o_);
    }
    void swap(Value& o) noexcept {
        std::uint64_t bits, payload, other_bits, other_payload;
        load_words(bits, payload);
        o.load_words(other_bits, other_payload);
        set_words(other_bits, other_payload);
        o.set_words(bits, payload);
    }

    // Scalars.
    static Value none() { return Value(); }
    static Value not_implemented() { return inline_value(Kind::NotImplemented, 0); }
    static Value ellipsis() { return inline_value(Kind::Ellipsis, 0); }
    static Value from_bool(bool b) { return inline_value(Kind::Bool, b ? 1 : 0); }
    static Value from_int(std::int64_t i) {
        return inline_value(Kind::Int, static_cast<std::uint64_t>(i));
    }
    // A NaN is an object of its own, as each of CPython's is: `is` and the identity-first
    // equality of containers tell two NaNs apart by a tag in aux32, fresh for each one made.
    // Other floats compare by value, where identity is not seen.
    static Value from_float(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        if (d != d) [[unlikely]]
            return tagged_nan(bits);
        return inline_value(Kind::Float, bits);
    }
    // The one NaN that every read of a constant gives (math.nan), untagged.
    static Value shared_nan(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return inline_value(Kind::Float, bits);
    }
    // A heap value: `adopt` takes over one reference, `share` adds one.
    static Value adopt(Kind kind, Object* o, std::uint16_t aux16 = 0, std::uint32_t aux32 = 0) {
        return Value(head(kind, 1, aux16, aux32), reinterpret_cast<std::uintptr_t>(o));
    }
    static Value share(Kind kind, Object* o, std::uint16_t aux16 = 0) {
        incref(o);
        return adopt(kind, o, aux16);
    }
    // A name kind (`Type`, `Module`, `BuiltinName`, `ExceptionType`, `ToolName`) whose text has
    // static storage: no allocation, no count.
    // `aux16` is free for the kind's own use (a builtin's table index).
    static Value static_name(Kind kind, std::string_view text, std::uint16_t aux16 = 0) {
        return Value(head(kind, 0, aux16, static_cast<std::uint32_t>(text.size())),
                     reinterpret_cast<std::uintptr_t>(text.data()));
    }
    // A pair kind (`ModuleFunction`, `BuiltinTypeMethod`) naming static texts.
    static Value static_pair(Kind kind, const StaticNames* names) {
        return Value(head(kind, 0, 0, 0), reinterpret_cast<std::uintptr_t>(names));
    }
    // Inline payloads of the id, date and time kinds; their makers are in their own headers.
    static Value inline_value(Kind kind, std::uint64_t bits, std::uint16_t aux16 = 0,
                              std::uint32_t aux32 = 0) {
        return Value(head(kind, 0, aux16, aux32), bits);
    }

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }
    bool is_none() const { return kind_ == Kind::None; }
    // True when the payload is a counted heap object.
    bool is_object() const { return counted_ != 0; }
    Object* object() const { return o_; }
    template <typename T>
    T* as() const {
        return static_cast<T*>(o_);
    }

    bool bool_value() const { return u_ != 0; }
    std::int64_t int_value() const { return i_; }
    double float_value() const {
        double d;
        std::memcpy(&d, &u_, sizeof d);
        return d;
    }
    std::uint64_t bits() const { return u_; }
    std::uint16_t aux16() const { return aux16_; }
    std::uint32_t aux32() const { return aux32_; }
    const StaticNames* static_names() const { return static_cast<const StaticNames*>(p_); }
    const char* static_text() const { return s_; }

    // Python `is` for the payload: the same heap object, or the same inline bits.
    bool same_payload(const Value& o) const {
        return kind_ == o.kind_ && u_ == o.u_ && aux16_ == o.aux16_ && aux32_ == o.aux32_;
    }

private:
    // A NaN with the bits `bits` and the next tag: never 0, which is math.nan's. Out of line,
    // so that the float paths keep only the test.
    [[gnu::cold, gnu::noinline]] static Value tagged_nan(std::uint64_t bits);
    // The first word: the kind, the counted flag, aux16 and aux32, from the lowest byte up.
    static constexpr std::uint64_t head(Kind kind, std::uint8_t counted, std::uint16_t aux16,
                                        std::uint32_t aux32) {
        return std::uint64_t{static_cast<std::uint8_t>(kind)} | std::uint64_t{counted} << 8 |
               std::uint64_t{aux16} << 16 | std::uint64_t{aux32} << 32;
    }
    Value(std::uint64_t head_bits, std::uint64_t payload) noexcept {
        set_words(head_bits, payload);
    }
    void set_head(std::uint64_t head_bits) {
        std::memcpy(static_cast<void*>(this), &head_bits, sizeof head_bits);
    }
    std::uint64_t head_word() const {
        std::uint64_t w;
        std::memcpy(&w, static_cast<const void*>(this), sizeof w);
        return w;
    }
    // Reads the two words into general registers. The empty asm keeps the compiler from
    // merging the two loads into one 16-byte load: a value usually was just stored as two
    // 8-byte words, and a wider load cannot be forwarded from them, so it stalls.
    void load_words(std::uint64_t& head_bits, std::uint64_t& payload) const {
        head_bits = head_word();
        payload = u_;
        asm("" : "+r"(head_bits), "+r"(payload));
    }
    void set_words(std::uint64_t head_bits, std::uint64_t payload) {
        set_head(head_bits);
        u_ = payload;
    }

    Kind kind_;
    std::uint8_t counted_;
    std::uint16_t aux16_;
    std::uint32_t aux32_;
    union {
        std::int64_t i_;
        std::uint64_t u_;
        Object* o_;
        const char* s_;
        const void* p_;
    };
};

static_assert(sizeof(Value) == 16);
static_assert(std::endian::native == std::endian::little && Kind::None == Kind{0},
              "the head word of a value is laid out little-endian, kind None is 0");

// The text of a value of a name kind (`Type`, `Module`, `BuiltinName`, `ExceptionType`,
// `ToolName`, `String`), static or on the heap.
std::string_view name_text(const Value& v);

} // namespace quorvane::value

namespace quorvane {
using value::Kind;
using value::Value;
} // namespace quorvane
