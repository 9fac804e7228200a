// The engine behind re: PCRE2 programs of translated patterns, and a matcher that runs one over
// a text under the run's limits. A pattern too large for the 8-bit library's 64 KiB programs
// runs in its 32-bit library, whose programs have no such bound.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "eval/modules/re/re_syntax.hpp"
#include "objects/error.hpp"
#include "objects/re_objects.hpp"

struct pcre2_real_code_8;
struct pcre2_real_code_32;

namespace quorvane::value {

// The compiled program of a pattern with what the translation learnt of its groups. Shared by
// the pattern values of one source and flags, and never changed once made.
// The anchored forms (match and fullmatch) are compiled on first use: the machine-code
// matcher serves anchoring only when it is compiled in.
struct CompiledPattern {
    pcre2_real_code_8* code = nullptr;
    pcre2_real_code_8* anchored[2] = {nullptr, nullptr}; // at the start; at both ends
    pcre2_real_code_32* wide = nullptr; // in place of `code` for a pattern too large for it
    std::string source;                 // the engine's pattern and options
    std::uint32_t options = 0;
    std::uint32_t groups = 0;
    std::shared_ptr<const GroupNames> named;
    std::vector<std::uint32_t> parents; // the group each group is written in (0: none)
    bool bytes = false; // a bytes pattern, run over bytes without the engine's UTF mode
    // For a re.Scanner's phrases compiled as one: how many; each alternative marks its index.
    std::uint32_t phrases = 0;
    std::size_t size = 0; // bytes of the program the engine built
    ~CompiledPattern();
};

} // namespace quorvane::value

namespace quorvane::eval::modules::re {

enum class Anchor : std::uint8_t { None, Start, Full };

// The program of a translated pattern (UTF-8, or for bytes one byte a character). `pattern`,
// the pattern as the translation read it, places the engine's errors.
Result<std::shared_ptr<value::CompiledPattern>> compile(re::Translated t, std::string_view pattern,
                                                        bool bytes);

// Whether a search anchored as asked first compiles a program of its own, about the size of the
// plain one (the pattern value holding it is charged that before).
bool makes_program(const value::CompiledPattern& c, Anchor anchor);

// Fails with the memory limit's error when `bytes` more would pass it.
Result<void> check_room(std::uint64_t bytes);
// The engine compiles with no check of the clock or the cancellation inside: before a long
// source compiles, both are read, and the compile is refused when the time left cannot hold it.
Result<void> charge_compile(std::size_t source_bytes);

// Code-point positions of byte offsets, counted from the last one asked: a walk over the
// matches of a text counts each character about once. Bytes count themselves.
class Positions {
public:
    // `one_byte_each`: bytes, or text known to be ASCII; else the text is looked at once.
    Positions(std::string_view text, bool one_byte_each);
    std::size_t operator()(std::size_t byte);
    // The byte offset of a code-point position (from the start).
    std::size_t byte_of(std::size_t code_point) const;

private:
    std::string_view text_;
    bool ascii_;
    std::size_t byte_ = 0, cp_ = 0;
};

// Runs the engine over one text, anchored as asked. A match that passes the engine's step
// budget is resumed with a doubled budget once the run's operations and time have been
// charged, so a pattern that backtracks without end stops at the run's limits and nowhere
// else.
class Matcher {
public:
    // `ascii`: the text is known to be ASCII (a str's flag), so positions need no counting.
    Matcher(value::CompiledPattern& program, std::string_view text, Anchor anchor = Anchor::None,
            bool ascii = false);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // One search of bytes [start, end); true when it matched. `not_empty_at_start` refuses an
    // empty match at `start`.
    Result<bool> find(std::size_t start, std::size_t end, bool not_empty_at_start = false);
    // Byte spans of group i of the last match; none when it took no part. For a re.Scanner's
    // phrases, group k + 1 is phrase k.
    std::optional<std::pair<std::size_t, std::size_t>> span(std::uint32_t i) const;
    // The text of group i of the last match, empty when it took no part.
    std::string_view group_text(std::uint32_t i) const {
        const auto s = span(i);
        return s ? text_.substr(s->first, s->second - s->first) : std::string_view();
    }
    std::string_view text() const { return text_; }
    bool bytes() const { return bytes_; }
    // The number the last match's path marked ("(*MARK:n)"), 0 when none.
    std::uint32_t mark() const;

    Positions positions;

private:
    struct Engine;
    // The engine's state lives in a block of the thread's cache: a matcher is made per call.
    struct GiveEngine {
        void operator()(Engine* e) const;
    };
    std::unique_ptr<Engine, GiveEngine> engine_;
    std::string_view text_;
    bool bytes_;
    bool phrases_;
};

} // namespace quorvane::eval::modules::re
