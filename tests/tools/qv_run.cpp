// Runs a script file in the interpreter and prints what it printed, then, when the run
// failed, a line "!! " followed by the error's text.
//
// Usage: qv_run FILE [--max-operations N] [--max-while-iterations N]
//                    [--max-recursion-depth N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/interpreter.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_run FILE [--max-operations N] [--max-while-iterations N] "
                             "[--max-recursion-depth N]\n");
        return 2;
    }
    quorvane::Limits limits;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--max-operations") == 0)
            limits.max_operations = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--max-while-iterations") == 0)
            limits.max_while_iterations = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--max-recursion-depth") == 0)
            limits.max_recursion_depth =
                static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    quorvane::interpreter::Interpreter interp(limits);
    auto response = interp.execute(text.str());
    std::fwrite(response.stdout_text.data(), 1, response.stdout_text.size(), stdout);
    if (response.error) {
        std::printf("!! %s\n", response.error->display().c_str());
        return 1;
    }
    return 0;
}
