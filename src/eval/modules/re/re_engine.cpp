// PCRE2 in its 8-bit library: UTF-8 text in UTF mode, bytes without it. Programs past the
// library's 64 KiB bound (long patterns, wide repeats of groups, long alternations) are
// compiled by the 32-bit library instead, and their texts are widened to one unit a character
// for each match walk.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "eval/modules/re/re_engine.hpp"

#include <pcre2.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "objects/exception_value.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/thread_spares.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "tools/dispatch.hpp"

namespace quorvane::value {

CompiledPattern::~CompiledPattern() {
    pcre2_code_free(code);
    pcre2_code_free(anchored[0]);
    pcre2_code_free(anchored[1]);
    pcre2_code_free_32(wide);
}

} // namespace quorvane::value

namespace quorvane::eval::modules::re {

namespace {

// Deeper nesting than this is refused by the engine ("parentheses are too deeply nested");
// compiling it takes about a kilobyte of native stack a level.
constexpr std::uint32_t PARENS_LIMIT = 1100;
constexpr std::size_t COMPILE_STACK = 2 * 1024 * 1024;

// The engine's refusal of a translated pattern, with the position mapped back; `byte` is the
// offset in the translated pattern.
EvalError engine_error(std::string_view pattern, const Translated& t, int code, std::size_t byte) {
    if (code == PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH)
        return re_error("look-behind requires fixed-width pattern");
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(code, message, sizeof message);
    const std::uint32_t pos = t.origin.empty()         ? 0
                              : byte < t.origin.size() ? t.origin[byte]
                                                       : t.origin.back() + 1;
    return re_error_at(reinterpret_cast<char*>(message), pattern, pos);
}

// The units of a text for the 32-bit library: its code points, or its bytes; `offsets` gets the
// byte offset of each unit of a UTF-8 text, and one past the end.
std::vector<std::uint32_t> widen(std::string_view text, bool bytes,
                                 std::vector<std::size_t>* offsets) {
    std::vector<std::uint32_t> units;
    units.reserve(text.size());
    if (bytes) {
        for (const char c : text) units.push_back(static_cast<unsigned char>(c));
        return units;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (offsets) offsets->push_back(pos);
        units.push_back(unicode::decode(text, pos));
    }
    if (offsets) offsets->push_back(pos);
    return units;
}

// What the engine allocates while it compiles (its working memory and the program) is held
// against the memory limit until the compile ends, so a long pattern is refused as its memory
// grows; the program kept is charged to the pattern values that hold it. Each block records its
// size and the compile that charged it, so a block freed meanwhile by anything else (a pattern
// the collector frees) is not credited.
struct CompileMemory {
    value::Heap* heap = value::current_heap();
    std::uint64_t held = 0;
    std::optional<EvalError> refusal;
    bool in_scratch = false; // the next block goes to the thread's HighScratch (measure_above)
    // The size of the program's machine code above 4 GiB, measured when it lies below.
    std::optional<std::size_t> machine_code_above;
    CompileMemory* outer;

    CompileMemory() : outer(std::exchange(compiling, this)) {}
    ~CompileMemory() {
        compiling = outer;
        if (heap) heap->credit(held);
    }
    CompileMemory(const CompileMemory&) = delete;
    CompileMemory& operator=(const CompileMemory&) = delete;

    static thread_local CompileMemory* compiling;
};
thread_local CompileMemory* CompileMemory::compiling = nullptr;

// A compile refused its stack segment fails as one refused its memory: no program, and the
// refusal kept for the compile's caller.
constexpr auto refuse_compile = [](std::uint64_t used) {
    CompileMemory* m = CompileMemory::compiling;
    if (m && !m->refusal) m->refusal = segment_refusal(used);
    return nullptr;
};

struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
    CompileMemory* charged_by;
    bool scratch; // in the thread's HighScratch, which keeps it
};
static_assert(sizeof(BlockHeader) % alignof(std::max_align_t) == 0);

// The machine code of a program addresses the program's own tables, with shorter instructions
// where the program lies below 4 GiB: so its size would depend on where the allocator put the
// program (the heap of a host that is not position-independent lies there). A pattern is
// charged the size its machine code has above, where every block of a position-independent
// host lies: for a program below, that of a copy in a mapping above, which each thread keeps
// for these measurements (its HighScratch).
constexpr std::uintptr_t LOW_ADDRESSES = std::uintptr_t{1} << 32;

class HighScratch {
public:
    HighScratch() = default;
    HighScratch(const HighScratch&) = delete;
    HighScratch& operator=(const HighScratch&) = delete;
    ~HighScratch() {
        if (base_) munmap(base_, bytes_);
    }
    // Room for `bytes` above 4 GiB; null when no mapping can be made.
    void* take(std::size_t bytes) {
        if (bytes <= bytes_) return base_;
        if (base_) munmap(std::exchange(base_, nullptr), std::exchange(bytes_, 0));
        const std::size_t wanted = std::max<std::size_t>(bytes, MIN_BYTES);
        void* p = mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED || reinterpret_cast<std::uintptr_t>(p) < LOW_ADDRESSES) {
            if (p != MAP_FAILED) munmap(p, wanted);
            return nullptr;
        }
        base_ = p;
        bytes_ = wanted;
        return base_;
    }

private:
    static constexpr std::size_t MIN_BYTES = 64 * 1024;
    void* base_ = nullptr;
    std::size_t bytes_ = 0;
};

// Room for `bytes` in the calling thread's HighScratch (kept with its match buffers, below);
// null when there is none.
void* high_room(std::size_t bytes);

void* charged_malloc(PCRE2_SIZE size, void*) {
    CompileMemory* m = CompileMemory::compiling;
    if (m && m->heap) {
        if (auto charged = m->heap->charge(size); !charged) {
            if (!m->refusal) m->refusal = std::move(charged).error();
            return nullptr;
        }
        m->held += size;
    }
    const bool scratch = m && m->in_scratch;
    void* room =
        scratch ? high_room(sizeof(BlockHeader) + size) : std::malloc(sizeof(BlockHeader) + size);
    if (!room) return nullptr;
    auto* block = static_cast<BlockHeader*>(room);
    *block = {size, m && m->heap ? m : nullptr, scratch};
    return block + 1;
}
void charged_free(void* p, void*) {
    if (!p) return;
    BlockHeader* block = static_cast<BlockHeader*>(p) - 1;
    if (CompileMemory* m = block->charged_by; m && m == CompileMemory::compiling) {
        m->heap->credit(block->size);
        m->held -= block->size;
    }
    if (!block->scratch) std::free(block);
}

// The size of the machine code of `made`, a program below 4 GiB, as it is for a copy above;
// kept in the compile's CompileMemory. The copy is one block, in the thread's HighScratch.
template <typename Code, Code* (*Copy)(const Code*), void (*Free)(Code*),
          int (*Jit)(Code*, std::uint32_t), int (*Info)(const Code*, std::uint32_t, void*)>
void measure_above(Code* made) {
    CompileMemory* m = CompileMemory::compiling;
    if (!made || !m || reinterpret_cast<std::uintptr_t>(made) >= LOW_ADDRESSES) return;
    const bool refused = m->refusal.has_value();
    m->in_scratch = true;
    Code* copy = Copy(made);
    m->in_scratch = false;
    if (!copy) {
        // No room for the copy: the program's own size stands.
        if (!refused) m->refusal.reset();
        return;
    }
    std::size_t size = 0;
    if (Jit(copy, PCRE2_JIT_COMPLETE) == 0 && Info(copy, PCRE2_INFO_JITSIZE, &size) == 0)
        m->machine_code_above = size;
    Free(copy);
}

// The machine code of a program is several times its size: it is made only while the memory
// limit has room for that, and the program is otherwise interpreted.
constexpr std::uint64_t MACHINE_CODE_FACTOR = 16;
bool room_for_machine_code(std::size_t program) {
    return bool(check_room(MACHINE_CODE_FACTOR * program));
}

// The 32-bit program of a translated pattern too large for the 8-bit library.
Result<pcre2_code_32*> compile_wide(const Translated& t, std::string_view pattern, bool bytes,
                                    std::uint32_t options) {
    QV_TRY(check_room(t.source.size() * (sizeof(std::uint32_t) + sizeof(std::size_t))));
    std::vector<std::size_t> offsets;
    const std::vector<std::uint32_t> units = widen(t.source, bytes, &offsets);
    pcre2_general_context_32* memory =
        pcre2_general_context_create_32(charged_malloc, charged_free, nullptr);
    pcre2_compile_context_32* context = pcre2_compile_context_create_32(memory);
    pcre2_set_parens_nest_limit_32(context, PARENS_LIMIT);
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_32* wide = grow_stack_or(
        [&] {
            pcre2_code_32* made =
                pcre2_compile_32(units.data(), units.size(), options, &code, &offset, context);
            std::size_t size = 0;
            if (made) pcre2_pattern_info_32(made, PCRE2_INFO_SIZE, &size);
            if (made && room_for_machine_code(size)) {
                measure_above<pcre2_code_32, pcre2_code_copy_32, pcre2_code_free_32,
                              pcre2_jit_compile_32, pcre2_pattern_info_32>(made);
                pcre2_jit_compile_32(made, PCRE2_JIT_COMPLETE);
            }
            return made;
        },
        refuse_compile, COMPILE_STACK);
    pcre2_compile_context_free_32(context);
    pcre2_general_context_free_32(memory);
    if (CompileMemory::compiling->refusal) {
        pcre2_code_free_32(wide);
        return fail(std::move(*CompileMemory::compiling->refusal));
    }
    if (!wide)
        return fail(engine_error(pattern, t, code,
                                 bytes || offset >= offsets.size() ? offset : offsets[offset]));
    return wide;
}

// Charges one operation, which also reads the deadline and the cancellation flag now and
// then; `now` reads the deadline at once, and ends the run's time when it has passed or would
// pass during the `next_ns` of work about to start.
Result<void> charge_match(std::uint64_t operations, bool now, std::uint64_t next_ns = 0) {
    state::InterpreterState* s = state::current_or_null();
    if (!s) return {};
    if (now && s->past_deadline(next_ns)) {
        s->ops_exhausted = true;
        s->ops_check_at = 0;
    }
    return s->charge_ops(operations);
}

// An 8-bit program of `source`, machine code included where it compiles and fits; null with
// the error's code and offset. Both steps run with room on the native stack for deep nesting,
// inside a CompileMemory.
pcre2_code* compile_narrow(std::string_view source, std::uint32_t options, int& code,
                           PCRE2_SIZE& offset) {
    pcre2_general_context* memory =
        pcre2_general_context_create(charged_malloc, charged_free, nullptr);
    pcre2_compile_context* context = pcre2_compile_context_create(memory);
    pcre2_set_parens_nest_limit(context, PARENS_LIMIT);
    pcre2_code* compiled = grow_stack_or(
        [&] {
            pcre2_code* made = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()),
                                             source.size(), options, &code, &offset, context);
            std::size_t size = 0;
            if (made) pcre2_pattern_info(made, PCRE2_INFO_SIZE, &size);
            if (made && room_for_machine_code(size)) {
                measure_above<pcre2_code, pcre2_code_copy, pcre2_code_free, pcre2_jit_compile,
                              pcre2_pattern_info>(made);
                pcre2_jit_compile(made, PCRE2_JIT_COMPLETE);
            }
            return made;
        },
        refuse_compile, COMPILE_STACK);
    pcre2_compile_context_free(context);
    pcre2_general_context_free(memory);
    return compiled;
}

// The program for an anchored search, compiled once per pattern; the plain program (anchored
// at match time) if that fails.
pcre2_code* anchored_program(value::CompiledPattern& c, Anchor anchor) {
    pcre2_code*& slot = c.anchored[anchor == Anchor::Full ? 1 : 0];
    if (!slot) {
        std::uint32_t options = c.options | PCRE2_ANCHORED;
        if (anchor == Anchor::Full) options |= PCRE2_ENDANCHORED;
        int code = 0;
        PCRE2_SIZE offset = 0;
        const CompileMemory memory;
        slot = compile_narrow(c.source, options, code, offset);
        if (!slot) return c.code;
    }
    return slot;
}

constexpr std::uint64_t MAX_LIMIT = 1ULL << 31;
constexpr std::uint32_t HEAP_LIMIT_KIB = 8 * 1024;
constexpr std::uint64_t MAX_HEAP_KIB = 1ULL << 22;
constexpr std::size_t JIT_STACK_MAX = 64 * 1024 * 1024;

} // namespace

bool makes_program(const value::CompiledPattern& c, Anchor anchor) {
    return anchor != Anchor::None && !c.wide && !c.anchored[anchor == Anchor::Full ? 1 : 0];
}

Result<void> check_room(std::uint64_t bytes) {
    value::Heap* h = value::current_heap();
    if (!h) return {};
    QV_TRY(h->charge(bytes));
    h->credit(bytes);
    return {};
}

// Sources shorter than this compile in well under a millisecond and are not clocked; past it,
// each byte is counted the time the slowest shapes (long alternations) take to compile, the
// plain and the wide attempt together.
constexpr std::size_t CLOCKED_SOURCE = 16 * 1024;
constexpr std::uint64_t COMPILE_NS_PER_BYTE = 1500;

// A run the host may cancel sees its cancellation only once a compile has ended: there a
// compile is refused when it would take longer than this, so a cancelled run is let go in
// about that time. Sources of that estimate take CPython over a second to compile.
constexpr std::uint64_t CANCELLABLE_COMPILE_NS = 200'000'000;

Result<void> charge_compile(std::size_t source_bytes) {
    if (source_bytes < CLOCKED_SOURCE) return {};
    state::InterpreterState* s = state::current_or_null();
    if (!s) return {};
    const std::uint64_t estimate = source_bytes * COMPILE_NS_PER_BYTE;
    // One operation, whose check reads the clock and the cancellation at once: a compile the
    // time left cannot hold meets the time limit, in a run that can be cancelled as in any.
    s->ops_check_at = std::min(s->ops_check_at, s->ops + 1);
    QV_TRY(charge_match(1, true, estimate));
    if (s->tool_run && s->tool_run->cancelled && !s->tool_run->blocking_caller &&
        estimate > CANCELLABLE_COMPILE_NS)
        return fail(error::ErrorKind::LimitExceeded,
                    fill("pattern of {} bytes is too long to compile in a run that can be "
                         "cancelled",
                         source_bytes));
    return {};
}

Result<std::shared_ptr<value::CompiledPattern>> compile(Translated t, std::string_view pattern,
                                                        bool bytes) {
    QV_TRY(charge_compile(t.source.size()));
    std::uint32_t options = bytes ? 0 : PCRE2_UTF | PCRE2_NO_UTF_CHECK;
    if (!bytes && !(t.flags & ASCII)) options |= PCRE2_UCP;
    if (t.flags & IGNORECASE) options |= PCRE2_CASELESS;
    if (t.flags & MULTILINE) options |= PCRE2_MULTILINE;
    if (t.flags & DOTALL) options |= PCRE2_DOTALL;
    auto c = std::make_shared<value::CompiledPattern>();
    int code = 0;
    PCRE2_SIZE offset = 0;
    std::optional<std::size_t> jit_above;
    {
        CompileMemory memory;
        c->code = compile_narrow(t.source, options, code, offset);
        if (memory.refusal) return fail(std::move(*memory.refusal));
        if (!c->code && code == PCRE2_ERROR_PATTERN_TOO_LARGE) {
            c->wide = QV_TRY(compile_wide(t, pattern, bytes, options));
        } else if (!c->code) {
            return fail(engine_error(pattern, t, code, offset));
        }
        jit_above = memory.machine_code_above;
    }
    // The program's size, its machine code's included (as it is above 4 GiB), is what the
    // pattern is charged.
    std::size_t jit = 0;
    if (c->wide) {
        pcre2_pattern_info_32(c->wide, PCRE2_INFO_SIZE, &c->size);
        pcre2_pattern_info_32(c->wide, PCRE2_INFO_JITSIZE, &jit);
    } else {
        pcre2_pattern_info(c->code, PCRE2_INFO_SIZE, &c->size);
        pcre2_pattern_info(c->code, PCRE2_INFO_JITSIZE, &jit);
    }
    if (jit != 0 && jit_above) jit = *jit_above;
    c->size += jit;
    QV_TRY(check_room(c->size));
    c->source = std::move(t.source);
    c->options = options;
    c->groups = t.groups;
    c->named = std::make_shared<const value::GroupNames>(std::move(t.named));
    c->parents = std::move(t.parents);
    c->bytes = bytes;
    return c;
}

Positions::Positions(std::string_view text, bool one_byte_each)
    : text_(text), ascii_(one_byte_each || unicode::is_ascii(text)) {}

std::size_t Positions::operator()(std::size_t byte) {
    if (ascii_) return byte;
    if (byte >= byte_) {
        cp_ += unicode::code_point_count(text_.substr(byte_, byte - byte_));
    } else {
        cp_ -= unicode::code_point_count(text_.substr(byte, byte_ - byte));
    }
    byte_ = byte;
    return cp_;
}

std::size_t Positions::byte_of(std::size_t code_point) const {
    if (ascii_) return std::min(code_point, text_.size());
    std::size_t pos = 0;
    for (std::size_t i = 0; i < code_point && pos < text_.size(); ++i) unicode::decode(text_, pos);
    return pos;
}

namespace {

// The match data and match context of finished 8-bit matchers, kept per thread for the next
// ones: most programs make one matcher per search. Only buffers that ran machine code alone
// are kept, as the interpreter leaves its (possibly large) frames in the match data. The
// thread's HighScratch lives here too.
class KeptBuffers {
public:
    HighScratch high;

    KeptBuffers() = default;
    KeptBuffers(const KeptBuffers&) = delete;
    KeptBuffers& operator=(const KeptBuffers&) = delete;
    ~KeptBuffers() {
        for (std::size_t i = 0; i < count_; ++i) {
            pcre2_match_data_free(kept_[i].md);
            pcre2_match_context_free(kept_[i].mc);
        }
    }
    // Buffers whose match data holds the groups of `code`; false when none is kept.
    bool take(const pcre2_code* code, pcre2_match_data*& md, pcre2_match_context*& mc) {
        std::uint32_t captures = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
        for (std::size_t i = count_; i-- > 0;) {
            if (pcre2_get_ovector_count(kept_[i].md) > captures) {
                md = kept_[i].md;
                mc = kept_[i].mc;
                kept_[i] = kept_[--count_];
                return true;
            }
        }
        return false;
    }
    // Keeps the buffers, or frees them when enough are kept.
    void give(pcre2_match_data* md, pcre2_match_context* mc) {
        if (count_ < KEPT) {
            kept_[count_++] = {md, mc};
            return;
        }
        pcre2_match_data_free(md);
        pcre2_match_context_free(mc);
    }

private:
    static constexpr std::size_t KEPT = 4;
    struct Buffers {
        pcre2_match_data* md;
        pcre2_match_context* mc;
    };
    Buffers kept_[KEPT] = {};
    std::size_t count_ = 0;
};

// Out of line, as the block cache's shelves are: the calling thread's buffers, held apart from
// its thread-locals (whose room the loader keeps small); null while the thread ends.
[[gnu::noinline]] KeptBuffers* kept_buffers() {
    return value::ThreadSpares<KeptBuffers>::get();
}

void* high_room(std::size_t bytes) {
    KeptBuffers* kept = kept_buffers();
    return kept ? kept->high.take(bytes) : nullptr;
}

// Whether `code` runs as machine code when no anchoring is asked at match time.
bool has_machine_code(const pcre2_code* code) {
    std::size_t size = 0;
    pcre2_pattern_info(code, PCRE2_INFO_JITSIZE, &size);
    return size != 0;
}

} // namespace

// The engine's state for one text, in the library the program was compiled by.
struct Matcher::Engine {
    pcre2_code* code = nullptr;
    pcre2_match_data* md = nullptr;
    pcre2_match_context* mc = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    pcre2_code_32* wide = nullptr;
    pcre2_match_data_32* md32 = nullptr;
    pcre2_match_context_32* mc32 = nullptr;
    pcre2_jit_stack_32* jit_stack32 = nullptr;
    bool widened = false;             // `units` holds the text, widened at the first search
    std::vector<std::uint32_t> units; // the text widened, for `wide`
    std::vector<std::size_t> offsets; // the byte offset of each unit of a wide str, and the end
    std::uint32_t anchor_options = 0; // anchoring asked of the engine at match time
    std::uint32_t count = 0;          // groups set by the last match
    std::uint64_t limit = 1'000'000;  // the engine's step and depth budget
    std::uint64_t heap_kib = HEAP_LIMIT_KIB;
    bool interpreted = false; // a search may have run the interpreter, which fills `md`

    ~Engine() {
        if (KeptBuffers* kept = kept_buffers(); md && !interpreted && !jit_stack && kept) {
            kept->give(md, mc);
        } else {
            pcre2_match_data_free(md);
            pcre2_match_context_free(mc);
        }
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_data_free_32(md32);
        pcre2_match_context_free_32(mc32);
        pcre2_jit_stack_free_32(jit_stack32);
    }

    void set_limits() {
        const auto l = static_cast<std::uint32_t>(limit);
        const auto h = static_cast<std::uint32_t>(heap_kib);
        if (wide) {
            pcre2_set_match_limit_32(mc32, l);
            pcre2_set_depth_limit_32(mc32, l);
            pcre2_set_heap_limit_32(mc32, h);
        } else {
            pcre2_set_match_limit(mc, l);
            pcre2_set_depth_limit(mc, l);
            pcre2_set_heap_limit(mc, h);
        }
    }

    std::size_t unit_of(std::size_t byte, bool bytes) const {
        if (bytes) return byte;
        return static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), byte) -
                                        offsets.begin());
    }

    int run(std::string_view text, std::size_t start, std::size_t end, std::uint32_t options,
            bool bytes) {
        if (wide)
            return pcre2_match_32(wide, units.data(), unit_of(end, bytes), unit_of(start, bytes),
                                  options | PCRE2_NO_UTF_CHECK, md32, mc32);
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), end, start,
                           options | PCRE2_NO_UTF_CHECK, md, mc);
    }

    // A larger machine stack for the compiled matcher, while the memory limit allows it.
    bool grow_jit_stack() {
        if (!check_room(JIT_STACK_MAX)) return false;
        if (wide) {
            if (jit_stack32) return false;
            jit_stack32 = pcre2_jit_stack_create_32(32 * 1024, JIT_STACK_MAX, nullptr);
            if (jit_stack32) pcre2_jit_stack_assign_32(mc32, nullptr, jit_stack32);
            return jit_stack32 != nullptr;
        }
        if (jit_stack) return false;
        jit_stack = pcre2_jit_stack_create(32 * 1024, JIT_STACK_MAX, nullptr);
        if (jit_stack) pcre2_jit_stack_assign(mc, nullptr, jit_stack);
        return jit_stack != nullptr;
    }
};

void Matcher::GiveEngine::operator()(Engine* e) const {
    e->~Engine();
    value::give_block(e, sizeof(Engine));
}

Matcher::Matcher(value::CompiledPattern& program, std::string_view text, Anchor anchor, bool ascii)
    : positions(text, program.bytes || ascii),
      engine_(new (value::take_block(sizeof(Engine))) Engine), text_(text), bytes_(program.bytes),
      phrases_(program.phrases != 0) {
    Engine& e = *engine_;
    if (program.wide) {
        e.wide = program.wide;
        e.md32 = pcre2_match_data_create_from_pattern_32(e.wide, nullptr);
        e.mc32 = pcre2_match_context_create_32(nullptr);
    } else {
        e.code = anchor == Anchor::None ? program.code : anchored_program(program, anchor);
        if (KeptBuffers* kept = kept_buffers(); !kept || !kept->take(e.code, e.md, e.mc)) {
            e.md = pcre2_match_data_create_from_pattern(e.code, nullptr);
            e.mc = pcre2_match_context_create(nullptr);
        }
    }
    if (anchor != Anchor::None && (program.wide || e.code == program.code)) {
        e.anchor_options = PCRE2_ANCHORED;
        if (anchor == Anchor::Full) e.anchor_options |= PCRE2_ENDANCHORED;
    }
    // Anchoring asked at match time is the interpreter's.
    e.interpreted = e.anchor_options != 0 || (e.code && !has_machine_code(e.code));
    e.set_limits();
}

Matcher::~Matcher() = default;

Result<bool> Matcher::find(std::size_t start, std::size_t end, bool not_empty_at_start) {
    Engine& e = *engine_;
    QV_TRY(charge_match(1, false));
    if (e.wide && !e.widened) {
        QV_TRY(check_room(text_.size() * (bytes_ ? 4 : 12)));
        e.units = widen(text_, bytes_, &e.offsets);
        e.widened = true;
    }
    std::uint32_t options = e.anchor_options | (not_empty_at_start ? PCRE2_NOTEMPTY_ATSTART : 0);
    // The first attempt reads no clock: most end well within their limit. One that reaches
    // its step limit runs again timed, as every later attempt is, since the next limit is
    // granted by the time the last attempt took.
    bool timed = false;
    for (;;) {
        const auto started = timed ? state::Clock::now() : state::Clock::time_point();
        const int rc = e.run(text_, start, end, options, bytes_);
        // The scan for a place to start a match is no step of the engine's limit: the text it
        // passed over is charged as a native walk charges it.
        if (rc > 0) {
            e.count = static_cast<std::uint32_t>(rc);
            const std::size_t at = span(0) ? span(0)->first : start;
            QV_TRY(charge_match((at > start ? at - start : 0) / value::WORK_CHUNK, false));
            return true;
        }
        if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) {
            QV_TRY(charge_match((end > start ? end - start : 0) / value::WORK_CHUNK, false));
            return false;
        }
        if (rc == PCRE2_ERROR_HEAPLIMIT) {
            // The engine's working memory is the run's: more is granted while the memory limit
            // allows.
            QV_TRY(check_room(e.heap_kib * 2 * 1024));
            if (e.heap_kib >= MAX_HEAP_KIB) QV_TRY(check_room(UINT64_MAX / 2));
            e.heap_kib *= 2;
            e.set_limits();
            continue;
        }
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            // A larger machine stack first; past it, the interpreter, whose memory is the run's.
            if (!e.grow_jit_stack()) {
                options |= PCRE2_NO_JIT;
                e.interpreted = true;
            }
            continue;
        }
        if (rc != PCRE2_ERROR_MATCHLIMIT && rc != PCRE2_ERROR_DEPTHLIMIT)
            return value::raise_error(Exc::RuntimeError, "regular expression could not be matched");
        if (!timed) {
            timed = true;
            continue;
        }
        // The next attempt, at twice the limit, takes about twice as long as this one: it is
        // refused when the time left cannot hold it, as the engine reads no clock inside.
        const auto took =
            std::chrono::duration_cast<std::chrono::nanoseconds>(state::Clock::now() - started);
        QV_TRY(charge_match(e.limit / 16, true, 2 * static_cast<std::uint64_t>(took.count())));
        if (e.limit >= MAX_LIMIT) QV_TRY(charge_match(UINT32_MAX, true));
        e.limit = std::min<std::uint64_t>(e.limit * 2, MAX_LIMIT);
        e.set_limits();
    }
}

std::uint32_t Matcher::mark() const {
    const Engine& e = *engine_;
    std::uint32_t n = 0;
    if (e.wide) {
        for (PCRE2_SPTR32 c = pcre2_get_mark_32(e.md32); c && *c; ++c) n = n * 10 + (*c - '0');
        return n;
    }
    for (PCRE2_SPTR c = pcre2_get_mark(e.md); c && *c; ++c) n = n * 10 + (*c - '0');
    return n;
}

std::optional<std::pair<std::size_t, std::size_t>> Matcher::span(std::uint32_t i) const {
    // A re.Scanner's phrase k is group k + 1 of the whole, the groups of each phrase keeping
    // their own numbers (they are the engine's), as CPython's combined pattern has them.
    if (phrases_ && i && i == mark() + 1) i = 0;
    const Engine& e = *engine_;
    if (i >= e.count) return std::nullopt;
    if (e.wide) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer_32(e.md32);
        if (ov[2 * i] == PCRE2_UNSET) return std::nullopt;
        if (bytes_) return std::pair<std::size_t, std::size_t>{ov[2 * i], ov[2 * i + 1]};
        return std::pair{e.offsets[ov[2 * i]], e.offsets[ov[2 * i + 1]]};
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(e.md);
    if (ov[2 * i] == PCRE2_UNSET) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{ov[2 * i], ov[2 * i + 1]};
}

} // namespace quorvane::eval::modules::re
