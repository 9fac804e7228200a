// The signature of a builtin function or method: its qualified name, its parameters and the
// wording its argument errors use. A signature is a constant built at compile time from a
// Python-like parameter list, so binding a call's arguments costs a count check when they
// are all positional:
//
//     static constexpr Signature SPLIT{"str.split", "sep=None, maxsplit=-1", Wording::Keywords};
//     auto [sep, maxsplit] = QV_TRY(bind<2>(SPLIT, args));
//
// The parameter list names each parameter in order; `=default` makes it optional (a default
// holds no comma), `/` ends the positional-only ones, `*` starts the keyword-only ones and
// `*name` takes any further positional arguments (left in `args.positional` after the named
// ones). A mistake in the list fails the build.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval {

// Which of CPython's argument parsers a function's errors read like.
enum class Wording : std::uint8_t {
    // METH_NOARGS and METH_O: "list.copy() takes no arguments (1 given)", "len() takes exactly
    // one argument (2 given)".
    Exact,
    // Positional-only parameters checked by count: "pop expected at most 1 argument, got 2".
    Expected,
    // The older tuple parser: "find() takes at least 1 argument (0 given)".
    Takes,
    // Parameters that may be given by keyword: "split() takes at most 2 arguments (3 given)",
    // "'x' is an invalid keyword argument for split()", "sort() takes no positional arguments".
    Keywords,
    // A function written in Python: "copy() missing 1 required positional argument: 'x'".
    Python,
    // A slot wrapper, named by its method: "expected 1 argument, got 0", "wrapper __add__()
    // takes no keyword arguments".
    Slot,
};

inline constexpr std::size_t MAX_PARAMETERS = 16;

struct Signature {
    std::string_view qualname; // "list.pop", "math.gcd", "len"
    std::string_view params;   // "sep=None, maxsplit=-1"; empty when only counted
    Wording wording;
    std::uint8_t count = 0;           // named parameters
    std::uint8_t required = 0;        // the first `required` must be given
    std::uint8_t positional_only = 0; // the first `positional_only` cannot be keywords
    std::uint8_t positional = 0;      // the first `positional` may be given by position
    bool varargs = false;             // `*name`: any number of positional arguments more

    consteval Signature(std::string_view qualname, std::string_view params, Wording wording)
        : qualname(qualname), params(params), wording(wording) {
        parse();
    }

    // The same, for a parameter list made at run time.
    static constexpr Signature at_run_time(std::string_view qualname, std::string_view params,
                                           Wording wording) {
        Signature s(qualname, 0, 0, wording);
        s.params = params;
        s.parse();
        return s;
    }

    // A signature of positional parameters known by count only: `min` required of `max`
    // (`max` of -1: any number), for wordings that never name a parameter.
    constexpr Signature(std::string_view qualname, int min, int max, Wording wording)
        : qualname(qualname), wording(wording) {
        varargs = max < 0;
        count = positional = positional_only = static_cast<std::uint8_t>(varargs ? min : max);
        required = static_cast<std::uint8_t>(min);
    }

    // Any number of positional arguments and no keywords ("{}() takes no keyword arguments"),
    // for functions that check their count in words of their own.
    static constexpr Signature any_positional(std::string_view qualname) {
        return Signature(qualname, 0, -1, Wording::Expected);
    }

    // The name CPython's messages use: the part after the last dot.
    constexpr std::string_view bare() const {
        const std::size_t dot = qualname.rfind('.');
        return dot == std::string_view::npos ? qualname : qualname.substr(dot + 1);
    }

    // The same signature under another name, for methods whose messages name the receiver's
    // own type ("bytes.count" or "bytearray.count"); `qualname` must outlive the copy.
    constexpr Signature renamed(std::string_view qualname) const {
        Signature s = *this;
        s.qualname = qualname;
        return s;
    }

    // The name of parameter `i` (without its default); empty when the signature only counts.
    constexpr std::string_view name(std::size_t i) const {
        for (std::size_t at = 0; at < params.size();) {
            std::string_view item = next_item(params, at);
            if (item == "/" || item.front() == '*') continue;
            if (i-- > 0) continue;
            item = item.substr(0, item.find('='));
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            return item;
        }
        return {};
    }

private:
    constexpr void parse() {
        bool keyword_only = false;
        bool optional_seen = false;
        for (std::size_t at = 0; at < params.size();) {
            const std::string_view item = next_item(params, at);
            if (item == "/") {
                positional_only = count;
                continue;
            }
            if (item.front() == '*') {
                varargs = item.size() > 1;
                keyword_only = true;
                positional = count;
                continue;
            }
            const bool optional = item.find('=') != std::string_view::npos;
            if (!optional && keyword_only) throw "keyword-only parameters are optional";
            if (!optional && optional_seen) throw "a required parameter follows an optional one";
            if (!optional) required = count + 1;
            optional_seen = optional_seen || optional;
            if (++count > MAX_PARAMETERS) throw "too many parameters";
        }
        if (!keyword_only) positional = count;
        if (wording != Wording::Keywords && wording != Wording::Python)
            positional_only = positional;
    }

    // The item of the parameter list at `at`, trimmed; moves `at` past it and its comma.
    static constexpr std::string_view next_item(std::string_view params, std::size_t& at) {
        std::size_t end = params.find(',', at);
        if (end == std::string_view::npos) end = params.size();
        std::string_view item = params.substr(at, end - at);
        at = end + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        return item;
    }
};

// The arguments bound to a signature's parameters: null for a parameter not given.
template <std::size_t N>
using Bound = std::array<const Value*, N>;

namespace detail {
Result<void> bind_slow(const Signature& sig, const Args& args, std::span<const Value*> out);
}

// Binds `args` to the parameters of `sig` (N is its number of named parameters), with
// CPython's checks and messages for its wording.
template <std::size_t N>
inline Result<Bound<N>> bind(const Signature& sig, const Args& args) {
    Bound<N> out{};
    const std::size_t n = args.positional.size();
    if (args.keywords.empty() && n >= sig.required && (n <= sig.positional || sig.varargs))
        [[likely]] {
        const std::size_t filled = n < sig.positional ? n : sig.positional;
        for (std::size_t i = 0; i < N && i < filled; ++i) out[i] = &args.positional[i];
        return out;
    }
    QV_TRY(detail::bind_slow(sig, args, out));
    return out;
}

// Checks `args` against a signature whose arguments the caller reads from `args.positional`
// (no keyword parameters, or none given).
inline Result<void> check(const Signature& sig, const Args& args) {
    const std::size_t n = args.positional.size();
    if (args.keywords.empty() && n >= sig.required && (n <= sig.positional || sig.varargs))
        [[likely]]
        return {};
    return detail::bind_slow(sig, args, {});
}

// The one argument of a signature of one parameter.
inline Result<const Value*> one(const Signature& sig, const Args& args) {
    if (args.keywords.empty() && args.positional.size() == 1) [[likely]]
        return &args.positional[0];
    const Value* out[1] = {};
    QV_TRY(detail::bind_slow(sig, args, out));
    return out[0];
}

} // namespace quorvane::eval
