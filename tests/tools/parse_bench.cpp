// Times our parser on a corpus: parses every source N times and prints the throughput.
//
// Usage: parse_bench CORPUS N
//   CORPUS holds records "<byte length>\n<UTF-8 source>"; the whole corpus is read first and
//   only parsing (with freeing each tree) is timed. Prints the seconds per pass of
//   parse_syntax (what `ast.parse` does), then of `parse` (with the compile-time rules and the
//   private-name rewriting), then the corpus size in bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parser/front_end.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: parse_bench CORPUS N\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string data = buffer.str();
    std::vector<std::string_view> sources;
    std::size_t at = 0, total = 0;
    while (at < data.size()) {
        std::size_t newline = data.find('\n', at);
        std::size_t length = std::strtoull(data.c_str() + at, nullptr, 10);
        sources.emplace_back(data.data() + newline + 1, length);
        total += length;
        at = newline + 1 + length;
    }
    int passes = std::atoi(argv[2]);
    auto time = [&](auto parse) {
        auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < passes; ++pass) {
            for (std::string_view source : sources) {
                quorvane::SymbolTable symbols;
                auto tree = parse(source, symbols);
                if (!tree) std::fprintf(stderr, "parse failed: %s\n", tree.error().message.c_str());
            }
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               passes;
    };
    double syntax = time(quorvane::parser::parse_syntax);
    double full = time(quorvane::parser::parse);
    std::printf("%.6f %.6f %zu\n", syntax, full, total);
    return 0;
}
