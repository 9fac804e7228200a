// The JSON of the state snapshot: a compact writer and a pull reader over the blob's bytes.
// The reader keeps a nesting budget (at most 127 arrays and objects open at once) so a hostile
// blob cannot exhaust the native stack, and reads every record in its object form (fields by
// name, in any order) or its array form (fields by position).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::snapshot {

inline constexpr std::uint32_t MAX_JSON_DEPTH = 127;

// ---- writing ----

void write_json_string(std::string& out, std::string_view text);
void write_json_u64(std::string& out, std::uint64_t n);
void write_json_i64(std::string& out, std::int64_t n);
// A signed integer of up to 128 bits, in plain decimal (wider than any JSON reader's i64).
void write_json_i128(std::string& out, __int128 n);
// The shortest text that reads back as `d`; the strings "nan", "-nan", "inf" and "-inf" for
// the values no JSON number holds.
void write_json_float(std::string& out, double d);
// The float one of those strings stands for.
Result<double> named_float(std::string_view text);

// The most arrays and objects open at once in `json` (the nesting the reader's budget counts).
std::uint32_t json_depth(std::string_view json);

// ---- reading ----

// A reading failure: a RuntimeError whose message the import wraps.
std::unexpected<EvalError> read_error(std::string message);

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    enum class Next : std::uint8_t { Object, Array, String, Number, True, False, Null, End, Other };
    // The kind of the next token, after whitespace.
    Next peek();
    // Consumes `c` (after whitespace), or fails naming what was expected.
    Result<void> expect(char c);
    // Consumes `c` when it comes next.
    bool accept(char c);
    // Opens an object or an array, taking one level of the nesting budget.
    Result<void> open(char c);
    void close() { --depth_; }

    Result<std::string> string();
    Result<bool> boolean();
    Result<std::int64_t> i64();
    // A signed integer of up to 128 bits.
    Result<__int128> i128();
    Result<std::uint64_t> u64();
    Result<std::uint32_t> u32();
    Result<double> number();
    // A number, or one of the strings write_json_float writes for a NaN or an infinity.
    Result<double> float_number();
    // Reads null; false when something else comes (nothing consumed).
    bool null();
    // Reads and drops one value of any form.
    Result<void> skip();
    // Only whitespace remains.
    bool at_end();

    // A record of named fields: `read_field(i)` reads field i. Object form: fields by name, in
    // any order, unknown keys skipped, a repeated one refused; then the first missing field
    // marked in `required` is refused. Array form: fields in order, at least `array_min` and
    // at most all of them. `seen` tells which were read.
    Result<void> record(std::string_view record_name, std::span<const std::string_view> fields,
                        std::span<const bool> required, std::size_t array_min,
                        const std::function<Result<void>(std::size_t)>& read_field,
                        std::span<bool> seen);
    // A JSON array read element by element.
    Result<void> array(const std::function<Result<void>()>& read_element);
    // A JSON object read member by member.
    Result<void> object(const std::function<Result<void>(std::string key)>& read_member);

private:
    void skip_ws();
    Result<std::string_view> number_text();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint32_t depth_ = 0;
};

} // namespace quorvane::snapshot
