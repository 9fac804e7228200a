// The parts a split of str or bytes finds, as views into the text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "objects/error.hpp"
#include "runtime/memory.hpp"

namespace quorvane::eval::functions::methods {

// The parts of a split. Most splits have few: those are kept in place, so the split allocates
// nothing for them. Many parts are checked against the memory limit as they are found (each
// becomes a str in a list): past it, the split only counts on and `checked` refuses it.
class SplitParts {
public:
    void push_back(std::string_view part) {
        if (more_.empty() && count_ < FEW) [[likely]] {
            few_[count_++] = part;
            return;
        }
        push_more(part);
    }
    std::size_t size() const { return count_; }
    std::span<std::string_view> view() {
        return count_ <= FEW ? std::span<std::string_view>(few_, count_) : more_;
    }
    Result<std::span<const std::string_view>> checked() {
        if (refused_) return std::unexpected(*refused_);
        return view();
    }

private:
    [[gnu::noinline]] void push_more(std::string_view part) {
        ++count_;
        if (refused_) return;
        if (more_.empty()) more_.assign(few_, few_ + FEW);
        if ((count_ & 4095) == 0)
            if (auto room = value::check_room(count_ * (value::LIST_SLOT + value::STR_BASE));
                !room) {
                refused_ = std::move(room).error();
                more_ = {};
                return;
            }
        more_.push_back(part);
    }

    static constexpr std::size_t FEW = 8;
    std::string_view few_[FEW];
    std::size_t count_ = 0;
    std::vector<std::string_view> more_;
    std::optional<EvalError> refused_;
};

} // namespace quorvane::eval::functions::methods
