// The eight resource limits of one interpreter, as plain data. The host binding's `Config`
// holds one; the interpreter core reads it where each resource is spent.
#pragma once

#include <cstdint>
#include <optional>

namespace quorvane {

// A wall-clock span: whole seconds plus nanoseconds below 1,000,000,000.
struct Duration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};

struct Limits {
    std::uint64_t max_operations = 10'000'000;
    std::uint64_t max_while_iterations = 100'000;
    std::uint64_t max_memory_bytes = 134'217'728;
    std::uint64_t max_stdout_bytes = 65'536;
    std::uint32_t max_concurrent_tools = 10;
    std::optional<Duration> max_execution_time; // none: no wall-clock limit
    std::uint32_t max_recursion_depth = 1000;
    std::uint64_t max_int_bits = 1'048'576;
};

} // namespace quorvane
