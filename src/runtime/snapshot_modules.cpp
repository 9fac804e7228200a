/*
 * Moves the library modules' settings between an interpreter and the "modules" record of a
 * snapshot. Writing goes field by field, leaving out what still has its default; values go through
 * the snapshot's value writer. Reading checks each field and collects the results in a ModuleState
 * without touching the interpreter, and install_module_state puts them in place as a separate
 * step, so a refused record changes nothing. has_module_state repeats the writer's conditions and
 * must be kept in step with them.
 */
#include "runtime/snapshot_modules.hpp"

#include "eval/classes/abc_checks.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/modules/calendar.hpp"
#include "eval/modules/decimal/decimal_contexts.hpp"
#include "eval/modules/numbers_mod.hpp"
#include "eval/modules/random/random_twister.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_read.hpp"
#include "runtime/snapshot_write.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"

namespace quorvane::snapshot {

namespace {

using eval::modules::random::N;

// A fresh interpreter's decimal precision, before a context is made.
constexpr std::uint32_t DEFAULT_PRECISION = 28;

// The generator's words: 624, the position (at most 624), and the two words of the value gauss
// keeps when it keeps one.
bool valid_words(const std::vector<std::uint32_t>& words) {
    // The size is tested first, so words[N], the position, exists when it is read.
    return (words.size() == N + 1 || words.size() == N + 3) && words[N] <= N;
}

// Whether a program registered classes with the numbers module's abstract classes.
bool numbers_registered() {
    // A failed lookup counts as nothing registered here; write_module_state asks again and passes
    // the failure on.
    auto registrations = eval::modules::numbers_registrations();
    return registrations && *registrations;
}

// A dict from the names of abstract classes to lists of classes: of user classes only for
// collections.abc's, which registers no other.
bool valid_registrations(const Value& v, bool user_classes) {
    // An empty dict passes, as does an empty list under a name; only the kinds of what is there
    // are checked.
    if (!v.is(Kind::Dict)) return false;
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(v), pos, e)) {
        if (!e->key.is(Kind::String) || !e->value.is(Kind::List)) return false;
        for (const Value& c : value::list_body(e->value)->items)
            if (user_classes ? !c.is(Kind::Class) : !eval::functions::is_class_value(c))
                return false;
    }
    return true;
}

} // namespace

// A new field needs its condition here and in write_module_state, or a state that differs in that
// field alone would be reported as having nothing to keep.
bool has_module_state(const state::InterpreterState& s) {
    return !s.random_state.empty() || s.decimal_context.is(Kind::Instance) ||
           s.decimal_precision != DEFAULT_PRECISION || s.decimal_flags != 0 ||
           eval::modules::calendar_first_weekday() || numbers_registered() ||
           eval::classes::collections_abc_registrations();
}

Result<void> write_module_state(ValueWriter& w) {
    state::InterpreterState& s = w.s;
    std::string& out = w.out;
    out += '{';
    bool first = true;
    // The comma goes before each field but the first, so fields that are left out leave no stray
    // comma.
    auto field = [&](std::string_view name) {
        if (!first) out += ',';
        first = false;
        write_json_string(out, name);
        out += ':';
    };
    if (!s.random_state.empty()) {
        field("random");
        out += '[';
        for (std::size_t i = 0; i < s.random_state.size(); ++i) {
            if (i) out += ',';
            write_json_u64(out, s.random_state[i]);
        }
        out += ']';
    }
    // The precision and flags are written only when there is no context.
    if (s.decimal_context.is(Kind::Instance)) {
        field("decimal_context");
        QV_TRY(w.value(s.decimal_context));
    } else {
        if (s.decimal_precision != DEFAULT_PRECISION) {
            field("decimal_precision");
            write_json_u64(out, s.decimal_precision);
        }
        if (s.decimal_flags != 0) {
            field("decimal_flags");
            write_json_u64(out, s.decimal_flags);
        }
    }
    if (auto day = eval::modules::calendar_first_weekday()) {
        field("calendar_firstweekday");
        QV_TRY(w.value(*day));
    }
    if (auto registrations = eval::classes::collections_abc_registrations()) {
        field("abc_registrations");
        QV_TRY(w.value(*registrations));
    }
    if (auto registrations = QV_TRY(eval::modules::numbers_registrations())) {
        field("numbers_registrations");
        QV_TRY(w.value(*registrations));
    }
    out += '}';
    return {};
}

Result<ModuleState> read_module_state(ValueReader& r) {
    static constexpr std::string_view FIELDS[] = {
        "random",           "decimal_context",       "decimal_precision",
        "decimal_flags",    "calendar_firstweekday", "numbers_registrations",
        "abc_registrations"};
    // No field is required, and with a minimum of 0 the array form may stop after any field.
    static constexpr bool REQUIRED[7] = {};
    bool seen[7] = {};
    ModuleState m;
    JsonReader& j = r.j;
    QV_TRY(j.record(
        "struct ModuleState with 7 elements", FIELDS, REQUIRED, 0,
        [&](std::size_t i) -> Result<void> {
            // A null counts as an absent field and leaves its optional empty.
            if (j.null()) return {};
            switch (i) {
            case 0: {
                std::vector<std::uint32_t> words;
                QV_TRY(j.array([&]() -> Result<void> {
                    // Keeps a long list from growing far past the longest valid state of N + 3
                    // words; valid_words then settles the exact length.
                    if (words.size() > N + 3) return read_error("random: too many words");
                    words.push_back(QV_TRY(j.u32()));
                    return {};
                }));
                if (!valid_words(words)) return read_error("random: not a generator's state");
                m.random_words = std::move(words);
                return {};
            }
            case 1: {
                Value ctx = QV_TRY(r.value());
                if (!eval::modules::decimal::is_decimal_context(ctx))
                    return read_error("decimal_context: not a decimal.Context");
                m.decimal_context = std::move(ctx);
                return {};
            }
            case 2: {
                const std::uint32_t prec = QV_TRY(j.u32());
                // Zero is refused here, while any other 32-bit number is taken.
                if (prec == 0) return read_error("decimal_precision: not a precision");
                m.decimal_precision = prec;
                return {};
            }
            case 3: m.decimal_flags = QV_TRY(j.u32()); return {};
            case 4: m.first_weekday = QV_TRY(r.value()); return {};
            default: {
                Value registrations = QV_TRY(r.value());
                // Index 6 is abc_registrations, which takes user classes alone. For index 5,
                // numbers_registrations, any class value will do.
                if (!valid_registrations(registrations, i == 6))
                    return read_error(fill("{}: not lists of classes by name", FIELDS[i]));
                (i == 5 ? m.numbers_registrations : m.abc_registrations) = std::move(registrations);
                return {};
            }
            }
        },
        seen));
    return m;
}

// The first four are plain assignments. The weekday and the registrations go through setters,
// which can fail, so they come last.
Result<void> install_module_state(state::InterpreterState& s, ModuleState m) {
    if (m.random_words) s.random_state = std::move(*m.random_words);
    if (m.decimal_context) s.decimal_context = std::move(*m.decimal_context);
    if (m.decimal_precision) s.decimal_precision = *m.decimal_precision;
    if (m.decimal_flags) s.decimal_flags = *m.decimal_flags;
    if (m.first_weekday) QV_TRY(eval::modules::set_calendar_first_weekday(*m.first_weekday));
    if (m.abc_registrations)
        QV_TRY(eval::classes::set_collections_abc_registrations(*m.abc_registrations));
    if (m.numbers_registrations)
        QV_TRY(eval::modules::set_numbers_registrations(*m.numbers_registrations));
    return {};
}

} // namespace quorvane::snapshot
