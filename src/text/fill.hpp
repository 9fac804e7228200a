// Message templates: `fill("name '{}' is not defined", name)` replaces each `{}` in order.
// `{{` and `}}` stand for literal braces. Arguments are text or integers; floats have no
// single text form in this system, so they are rendered by the caller first.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace quorvane {

namespace detail {

inline void append_arg(std::string& out, std::string_view text) {
    out.append(text);
}
inline void append_arg(std::string& out, const std::string& text) {
    out.append(text);
}
inline void append_arg(std::string& out, const char* text) {
    out.append(text);
}
inline void append_arg(std::string& out, char c) {
    out.push_back(c);
}

template <std::integral I>
requires(!std::same_as<I, char> && !std::same_as<I, bool>) void append_arg(std::string& out,
                                                                           I number) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, end);
}

// Appends the template text up to the next `{}` and returns the rest after it.
std::string_view append_until_field(std::string& out, std::string_view tmpl);

} // namespace detail

template <typename... Args>
std::string fill(std::string_view tmpl, const Args&... args) {
    std::string out;
    out.reserve(tmpl.size() + 16 * sizeof...(Args));
    ((tmpl = detail::append_until_field(out, tmpl), detail::append_arg(out, args)), ...);
    detail::append_until_field(out, tmpl);
    return out;
}

} // namespace quorvane
