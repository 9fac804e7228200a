// The slow path of binding: keywords, and the error of every kind of mismatch, worded as the
// CPython parser the signature names words it.
#include "eval/api/signature.hpp"

#include <string>

#include "eval/api/arguments.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::detail {

namespace {

using value::raise_error;

// Zero takes the plural too: "(0 given)" goes with "arguments".
const char* plural(std::size_t n) {
    return n == 1 ? "" : "s";
}

std::unexpected<EvalError> type_error(std::string message) {
    return raise_error(Exc::TypeError, std::move(message));
}

// The parameter a keyword names among those from `first` on, or `sig.count`.
std::size_t parameter_of(const Signature& sig, std::string_view name, std::size_t first) {
    // Callers start at `positional_only`, so a keyword spelled like a positional-only parameter
    // counts as unknown: for "a, /, b" the name 'a' is sought from index 1 and gives 2, the count.
    std::size_t i = first;
    while (i < sig.count && sig.name(i) != name) ++i;
    return i;
}

// The count-only wordings call this first, so a keyword is reported ahead of a wrong count.
Result<void> no_keywords(const Signature& sig, const Args& args) {
    if (args.keywords.empty()) return {};
    return type_error(fill("{}() takes no keyword arguments", sig.qualname));
}

// METH_NOARGS and METH_O.
Result<void> exact(const Signature& sig, const Args& args) {
    // No path here returns success, so a call must come here only once it is known not to fit; the
    // same holds for `expected`, `takes` and `slot`.
    QV_TRY(no_keywords(sig, args));
    const std::size_t n = args.positional.size();
    if (sig.count == 0)
        return type_error(fill("{}() takes no arguments ({} given)", sig.qualname, n));
    return type_error(fill("{}() takes exactly one argument ({} given)", sig.qualname, n));
}

// _PyArg_CheckPositional, with the bare name (empty for some slots, which CPython words
// " expected at least 1 argument, got 0").
Result<void> expected(const Signature& sig, const Args& args) {
    QV_TRY(no_keywords(sig, args));
    const std::size_t n = args.positional.size();
    const std::size_t min = sig.required, max = sig.positional;
    // With varargs there is no exact count even when `min` equals `max`: one required parameter
    // and varargs, called with nothing, reads "expected at least 1 argument, got 0".
    const bool exactly = min == max && !sig.varargs;
    if (n < min)
        return type_error(fill("{} expected {}{} argument{}, got {}", sig.bare(),
                               exactly ? "" : "at least ", min, plural(min), n));
    // `n` is not below `min` here, so the upper bound is the one to quote.
    return type_error(fill("{} expected {}{} argument{}, got {}", sig.bare(),
                           exactly ? "" : "at most ", max, plural(max), n));
}

// The tuple parser of older methods (str.find and its kin); one given no name says "function
// takes exactly 1 argument (0 given)".
Result<void> takes(const Signature& sig, const Args& args) {
    QV_TRY(no_keywords(sig, args));
    const std::size_t n = args.positional.size();
    const std::size_t min = sig.required, max = sig.positional;
    // The bound that was broken is quoted: with 1 to 3 allowed, no arguments gives "at least 1
    // argument (0 given)" and four give "at most 3 arguments (4 given)".
    const std::size_t limit = n < min ? min : max;
    const std::string_view name = sig.bare();
    return type_error(fill("{}{} takes {} {} argument{} ({} given)",
                           name.empty() ? "function" : name, name.empty() ? "" : "()",
                           min == max ? "exactly"
                           : n < min  ? "at least"
                                      : "at most",
                           limit, plural(limit), n));
}

// A slot wrapper refuses keywords itself, then its function counts the arguments.
Result<void> slot(const Signature& sig, const Args& args) {
    if (!args.keywords.empty())
        return type_error(fill("wrapper {}() takes no keyword arguments", sig.qualname));
    return type_error(fill("expected {} argument{}, got {}", sig.positional, plural(sig.positional),
                           args.positional.size()));
}

// _PyArg_UnpackKeywords, in its order of checks.
Result<void> keywords(const Signature& sig, const Args& args, const Value** out) {
    // A parser given no function name says "function" (`datetime(...)` and its kin), or "this
    // function" of a keyword it does not know. Made only for an error.
    const auto name = [&] {
        return sig.bare().empty() ? std::string("function") : fill("{}()", sig.bare());
    };
    const std::size_t n = args.positional.size();
    const std::size_t given = n + args.keywords.size();
    // Keywords count towards this total before their names are looked at: one positional and two
    // keywords against two parameters fail as "(3 given)", even if a keyword is also unknown.
    if (!sig.varargs && given > sig.count)
        return type_error(fill("{} takes at most {} {}argument{} ({} given)", name(), sig.count,
                               n == 0 ? "keyword " : "", plural(sig.count), given));
    // Past the total check, this catches only signatures with keyword-only parameters, where
    // `positional` is less than `count`.
    if (!sig.varargs && n > sig.positional) {
        if (sig.positional == 0)
            return type_error(fill("{} takes no positional arguments", name()));
        return type_error(fill("{} takes {} {} positional argument{} ({} given)", name(),
                               sig.required < sig.positional ? "at most" : "exactly",
                               sig.positional, plural(sig.positional), n));
    }
    // Required parameters that may also be named are not demanded by position. For "a, b, /, c"
    // this is min(2, 3) = 2, so a single argument fails here, while a missing `c` is left to the
    // loop below.
    const std::size_t min_positional = std::min(sig.positional_only, sig.required);
    if (n < min_positional)
        return type_error(
            fill("{} takes {} {} positional argument{} ({} given)", name(),
                 sig.varargs || sig.positional_only < sig.positional ? "at least" : "exactly",
                 min_positional, plural(min_positional), n));
    // With varargs `n` may exceed `positional`; the surplus gets no slot.
    const std::size_t bound = std::min<std::size_t>(n, sig.positional);
    // Slots point at the caller's values instead of holding copies, so they last only as long as
    // the storage behind `args`. That is why bind_method_slow repoints those that fall in its
    // temporary vector.
    for (std::size_t i = 0; i < bound; ++i) out[i] = &args.positional[i];
    std::size_t used = 0;
    // Only parameters not filled by position are looked up, so a keyword that repeats one of those
    // stays out of `used` and is diagnosed below.
    for (std::size_t i = bound; i < sig.count; ++i) {
        if (i >= sig.positional_only) {
            for (const Kwarg& kw : args.keywords) {
                if (keyword_text(kw.name) != sig.name(i)) continue;
                out[i] = &kw.value;
                ++used;
                break;
            }
        }
        // Checked inside the loop, so the first gap in parameter order is reported, and ahead of
        // any unknown keyword. The position in the message counts from 1.
        if (i < sig.required && !out[i])
            return type_error(
                fill("{} missing required argument '{}' (pos {})", name(), sig.name(i), i + 1));
    }
    // When each keyword filled a slot, the names need no second look.
    if (used == args.keywords.size()) return {};
    // A separate pass from the one for unknown names, so a clash wins even when an unknown keyword
    // comes before it. An unknown name gives `sig.count`, which is never below `bound`. For
    // "sep=None, maxsplit=-1" with one positional argument and `sep` named, `bound` is 1 and the
    // index 0, hence position (1).
    for (const Kwarg& kw : args.keywords) {
        const std::size_t i = parameter_of(sig, keyword_text(kw.name), sig.positional_only);
        if (i < bound)
            return type_error(fill("argument for {} given by name ('{}') and position ({})", name(),
                                   sig.name(i), i + 1));
    }
    for (const Kwarg& kw : args.keywords) {
        const std::string_view text = keyword_text(kw.name);
        if (parameter_of(sig, text, sig.positional_only) == sig.count)
            return type_error(fill("'{}' is an invalid keyword argument for {}", text,
                                   sig.bare().empty() ? std::string("this function") : name()));
    }
    return {};
}

// The binding of a Python function's arguments.
Result<void> python(const Signature& sig, const Args& args, const Value** out) {
    // The qualified name, unlike the other parsers' `bare()`: "Fraction.limit_denominator()".
    const std::string_view name = sig.qualname;
    const std::size_t n = args.positional.size();
    const std::size_t bound = std::min<std::size_t>(n, sig.positional);
    for (std::size_t i = 0; i < bound; ++i) out[i] = &args.positional[i];
    // Keywords are settled before the positional count is judged, the reverse of `keywords`: a
    // call with both an unexpected keyword and too many positional arguments reports the keyword.
    for (const Kwarg& kw : args.keywords) {
        const std::string_view text = keyword_text(kw.name);
        const std::size_t i = parameter_of(sig, text, sig.positional_only);
        if (i == sig.count)
            return type_error(fill("{}() got an unexpected keyword argument '{}'", name, text));
        if (i < bound)
            return type_error(fill("{}() got multiple values for argument '{}'", name, text));
        out[i] = &kw.value;
    }
    if (!sig.varargs && n > sig.positional) {
        const std::string takes = sig.required < sig.positional
                                      ? fill("from {} to {}", sig.required, sig.positional)
                                      : fill("{}", sig.positional);
        // A range is always plural, while a single number agrees with itself and the verb with
        // `n`: "takes 0 positional arguments but 1 was given".
        return type_error(fill("{}() takes {} positional argument{} but {} {} given", name, takes,
                               sig.required < sig.positional ? "s" : plural(sig.positional), n,
                               n == 1 ? "was" : "were"));
    }
    // Keyword-only parameters are refused at parsing unless optional, so whatever is missing here
    // can rightly be called positional.
    std::size_t missing[MAX_PARAMETERS];
    std::size_t count = 0;
    for (std::size_t i = 0; i < sig.required; ++i) {
        if (!out[i]) missing[count++] = i;
    }
    if (count == 0) return {};
    // 'a', 'a' and 'b', 'a', 'b', and 'c'.
    std::string list;
    for (std::size_t k = 0; k < count; ++k) {
        // With three names, k = 1 adds ", " since 2 < 3, and k = 2 adds ", and "; with two, k = 1
        // goes straight to " and ".
        if (k > 0) list += k + 1 < count ? ", " : count > 2 ? ", and " : " and ";
        list += fill("'{}'", sig.name(missing[k]));
    }
    return type_error(fill("{}() missing {} required positional argument{}: {}", name, count,
                           plural(count), list));
}

} // namespace

Result<void> bind_slow(const Signature& sig, const Args& args, std::span<const Value*> out) {
    // Every parameter has a slot here, whatever the caller keeps.
    const Value* slots[MAX_PARAMETERS] = {};
    // The count-only wordings return their error at once. Only `Keywords` and `Python` can succeed
    // and reach the copy below, so `out` is left untouched on failure.
    switch (sig.wording) {
    case Wording::Exact: return exact(sig, args);
    case Wording::Expected: return expected(sig, args);
    case Wording::Takes: return takes(sig, args);
    case Wording::Slot: return slot(sig, args);
    case Wording::Keywords: QV_TRY(keywords(sig, args, slots)); break;
    case Wording::Python: QV_TRY(python(sig, args, slots)); break;
    }
    // `out` may be shorter than the parameter list, even empty when `check` calls, and the checks
    // above still cover every parameter. It must not be longer than MAX_PARAMETERS, the size of
    // `slots`.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = slots[i];
    return {};
}

} // namespace quorvane::eval::detail
