// What asked for the text of a value whose class defines __repr__ or __str__: a call of the
// builtin repr() or str(), or a conversion inside another operation (an f-string, format(),
// print, a container's repr). When the recursion limit is reached entering the user method,
// the RecursionError names that request as CPython's innermost recursion check words it.
#pragma once

#include <string_view>

namespace quorvane::eval::protocol {

enum class TextRequest : unsigned char { Conversion, ReprCall, StrCall };

// Marks the text asked for while it lives; the first user method reached takes the mark, so
// the conversions inside that method are Conversions again.
class TextRequestScope {
public:
    explicit TextRequestScope(TextRequest request);
    ~TextRequestScope();
    TextRequestScope(const TextRequestScope&) = delete;
    TextRequestScope& operator=(const TextRequestScope&) = delete;

private:
    TextRequest saved_;
};

// The request of the text being made, which becomes Conversion.
TextRequest take_text_request();

// What follows "maximum recursion depth exceeded" when the limit is reached entering the
// __repr__ (`repr`) or __str__ method asked for by `request`.
std::string_view recursion_suffix(bool repr, TextRequest request);

} // namespace quorvane::eval::protocol
