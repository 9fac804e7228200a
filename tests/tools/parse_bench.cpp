// Times our parser on a corpus: parses every source N times and prints the throughput.
//
// Usage: parse_bench CORPUS N
//   CORPUS holds records "<byte length>\n<UTF-8 source>"; the whole corpus is read first and
//   only parsing (with freeing each tree) is timed. Prints "<seconds> <bytes per pass>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parser/parser.hpp"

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
    std::size_t failures = 0;
    auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < passes; ++pass) {
        for (std::string_view source : sources) {
            quorvane::SymbolTable symbols;
            auto tree = quorvane::parser::parse_syntax(source, symbols);
            if (!tree) ++failures;
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %zu %zu\n", seconds / passes, total, failures / (passes ? passes : 1));
    return 0;
}
