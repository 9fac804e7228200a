// Compiled regular expressions and their matches.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "objects/value.hpp"
#include "runtime/block_cache.hpp"

namespace quorvane::value {

struct MatchGroup {
    std::string text;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// A pattern's group names and numbers in order, shared by its program and its matches.
using GroupNames = std::vector<std::pair<std::string, std::uint32_t>>;

struct ReMatchObject : Object {
    // Group 0 (the whole match) first, in a block of the thread's cache: a match is made per
    // call.
    std::vector<std::optional<MatchGroup>, BlockAllocator<std::optional<MatchGroup>>> groups;
    std::shared_ptr<const GroupNames> named; // never null once the match is made
    Value string;                            // the searched string
    Value pattern;                           // the RePattern
    std::uint64_t pos = 0;
    std::uint64_t endpos = 0;
    bool bytes = false; // the groups are bytes: the pattern is
    // The group that closed last when the pattern knows it (a re.Scanner's phrase), else 0.
    std::uint32_t last_group = 0;
    ReMatchObject() : Object(ObjType::ReMatch) {}
};

// Defined by the regular-expression module: the compiled program.
struct CompiledPattern;

struct RePatternObject : Object {
    Value pattern; // the source: a String or Bytes
    std::uint32_t flags = 0;
    std::shared_ptr<CompiledPattern> compiled;
    RePatternObject() : Object(ObjType::RePattern) {}
};

} // namespace quorvane::value
