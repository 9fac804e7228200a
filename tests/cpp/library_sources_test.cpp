// The names seeded into the shared symbol table for the library sources are exactly those a
// tokenize of each source interns, so a library copy keeps every id of its source.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "eval/modules/library/library_sources.hpp"
#include "parser/tokenizer.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"

namespace {

using quorvane::Symbol;
using quorvane::SymbolTable;

std::set<std::string> names_past_base(const SymbolTable& symbols) {
    std::set<std::string> out;
    for (std::uint32_t id = symbols.base_size(); id < symbols.size(); ++id)
        out.emplace(symbols.text(Symbol{id}));
    return out;
}

TEST(LibrarySources, SeededNamesAreThoseTheTokenizerInterns) {
    const auto sources = quorvane::eval::modules::library::library_sources();
    ASSERT_GT(sources.size(), 20u);
    SymbolTable tokenized;
    std::vector<quorvane::parser::Token> tokens;
    for (std::string_view source : sources) {
        quorvane::parser::TokenizeError error;
        tokens.clear();
        ASSERT_TRUE(quorvane::parser::tokenize(source, 0, tokenized, tokens, error))
            << error.message;
    }
    const std::vector<std::string> seeded =
        quorvane::eval::modules::library::library_source_names();
    EXPECT_EQ(std::set<std::string>(seeded.begin(), seeded.end()), names_past_base(tokenized));
    EXPECT_EQ(seeded.size(), names_past_base(tokenized).size());
}

// The scan's own shapes: comments, strings of every prefix and quoting, escapes, numbers with
// letters, keywords and names that look like prefixes.
TEST(LibrarySources, ScanSkipsWhatTheTokenizerDoesNotIntern) {
    const std::string_view source = "a = 'b' + \"c\" # d\n"
                                    "e = rb'f' + f\"{g}\" + u'h' + Rf'''i ''' + \"\"\"j\\\"\"\"\"\n"
                                    "k = 'l\\'m' if 0x1f else 1e5 + 2j + 1.5e-3\n"
                                    "def fr(rb, bu): return rb + \\\n  bu\n"
                                    "class o: pass\n";
    SymbolTable scanned;
    quorvane::parser::intern_names(source, scanned);
    SymbolTable tokenized;
    std::vector<quorvane::parser::Token> tokens;
    quorvane::parser::TokenizeError error;
    ASSERT_TRUE(quorvane::parser::tokenize(source, 0, tokenized, tokens, error)) << error.message;
    EXPECT_EQ(names_past_base(scanned), names_past_base(tokenized));
    EXPECT_EQ(names_past_base(scanned),
              (std::set<std::string>{"a", "e", "k", "fr", "rb", "bu", "o"}));
}

} // namespace
