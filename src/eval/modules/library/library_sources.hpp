// The registry of the library's sources written in the sandboxed language: every such source
// is a constant of the program, listed once as the program loads, so that the names it uses
// can be the shared symbol table's and mean the same ids in every interpreter.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::eval::modules::library {

// A library source. Only constants at namespace scope are made, all before main.
class LibrarySource {
public:
    template <std::size_t N>
    LibrarySource(const char (&text)[N]) : LibrarySource(std::string_view(text, N - 1)) {}
    explicit LibrarySource(std::string_view text);
    operator std::string_view() const { return text_; }

private:
    std::string_view text_;
};

// The sources listed so far.
std::span<const std::string_view> library_sources();

// Whether `text` is one of the listed sources itself (the same bytes, not a copy).
bool is_listed_source(std::string_view text);

// The names the listed sources intern when parsed, beyond the predefined symbols: made from
// the sources the program has at the first call, each once.
std::vector<std::string> library_source_names();

} // namespace quorvane::eval::modules::library
