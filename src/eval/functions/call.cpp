// Calls: the call expression (callee first, then the arguments, `*` and `**` unpacked), the
// dispatch of any callable value, and the frame of a user function: its slots, its cells and
// the binding of the arguments with CPython's rules and messages.
#include "eval/functions/call.hpp"

#include <optional>
#include <unordered_map>

#include "eval/builtins/item_loop.hpp"
#include "eval/call_shape.hpp"
#include "eval/classes/attribute_cache.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/compiled/body.hpp"
#include "eval/compiled/function_body.hpp"
#include "eval/exceptions/exception_keywords.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call_arguments.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/functions/callables.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/nested_call.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/imports.hpp"
#include "eval/in_place.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/abc/abc_mixins.hpp"
#include "eval/modules/module.hpp"
#include "eval/names.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_symbol.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/name_pair.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/check_point.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/dispatch.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::functions {

using value::FunctionObject;

namespace {

EvalError type_error(std::string message) {
    return EvalError::error(error::ErrorKind::TypeError, std::move(message));
}

std::string_view text(Symbol s) {
    return state::current().symbols.text(s);
}

std::string quoted_list(const std::vector<Symbol>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
        out += fill("'{}'", text(names[i]));
    }
    return out;
}

// Which parameter each keyword of a call names and which keyword each parameter takes: found by
// a scan while the keywords or the parameters are few, through an index built for the call when
// both are many, so a call of thousands of keywords binds in linear time.
// Building the index is charged what it holds and meets a check point every CHECKED_STEPS
// entries.
class KeywordIndex {
public:
    Result<void> build(const FunctionCode& code, std::span<const Kwarg> keywords) {
        const std::size_t n = code.params.size();
        if (keywords.size() <= SCANNED || n <= SCANNED) return {};
        QV_TRY(held_.add(n * PARAMETER_BYTES + keywords.size() * sizeof(std::uint32_t)));
        std::unordered_map<std::uint32_t, std::uint32_t> slot;
        slot.reserve(n);
        for (std::uint32_t j = 0; j < n; ++j) {
            slot.emplace(code.params[j].id, j);
            QV_TRY(value::check_step(j));
        }
        parameter_.resize(keywords.size());
        keyword_.assign(n, nullptr);
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            const auto it = slot.find(keywords[k].name.id);
            parameter_[k] = it == slot.end() ? static_cast<std::uint32_t>(n) : it->second;
            if (it != slot.end() && !keyword_[it->second])
                keyword_[it->second] = &keywords[k].value;
            QV_TRY(value::check_step(k));
        }
        return {};
    }
    // The parameter keyword `k` (named `name`) names; the count of parameters for none.
    std::uint32_t parameter_of(const FunctionCode& code, std::size_t k, Symbol name) const {
        if (!parameter_.empty()) return parameter_[k];
        std::uint32_t j = 0;
        while (j < code.params.size() && code.params[j] != name) ++j;
        return j;
    }
    // The value of the keyword naming parameter `i` (named `name`), or null.
    const Value* keyword(std::span<const Kwarg> keywords, std::uint32_t i, Symbol name) const {
        if (!parameter_.empty()) return keyword_[i];
        for (const Kwarg& kw : keywords) {
            if (kw.name == name) return &kw.value;
        }
        return nullptr;
    }

private:
    static constexpr std::size_t SCANNED = 8;
    // A parameter's node and bucket in the map of slots, and its place in `keyword_`.
    static constexpr std::uint64_t PARAMETER_BYTES = 40;
    std::vector<std::uint32_t> parameter_;
    std::vector<const Value*> keyword_;
    value::HeldCharge held_;
};

// The default of the keyword-only parameter `name` in `defaults` (a dict) when a scan decides
// it: among a few keys that are all strs (what a definition makes) it is the key of the name's
// text, found without making the name a str; null when there is none. None when the dict is
// larger or holds another key, which only a search decides.
std::optional<const Value*> scanned_kw_default(const Value& defaults, Symbol name) {
    const value::DictBody& d = *value::dict_body(defaults);
    constexpr std::size_t SCANNED_DEFAULTS = 8;
    if (d.size() > SCANNED_DEFAULTS) return std::nullopt;
    const std::string_view wanted = text(name);
    const Value* found = nullptr;
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (dict_next(d, pos, e)) {
        if (!e->key.is(Kind::String)) return std::nullopt;
        if (!found && value::str_view(e->key) == wanted) found = &e->value;
    }
    return found;
}

// The default of the keyword-only parameter `name` in `defaults` (a dict), or null: scanned for,
// else searched for as a dict searches, which may run a key's __eq__.
Result<const Value*> kw_default(const Value& defaults, Symbol name) {
    if (const std::optional<const Value*> found = scanned_kw_default(defaults, name)) return *found;
    Value key = QV_TRY(value::make_str(text(name)));
    const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(defaults), key));
    return e ? &e->value : nullptr;
}

// The most keywords a call binds by a scan of the parameters for each: as many as the general
// binding finds by a scan, with nothing charged for an index of them.
constexpr std::size_t KEYWORDS_IN_PLACE = 8;

// Binds an unbound slot to `v`: the slot holds nothing to release, so the value is copied in
// without the assignment's release of the old one.
[[gnu::always_inline]] inline void fill_slot(Value& slot, const Value& v) {
    ::new (&slot) Value(v);
}

// The **kwargs dict of the keywords at the places `taken` among `keywords` (of distinct names),
// in their order: the strs of their names as keys, the dict made at its final size.
Result<Value> keywords_dict(std::span<const Kwarg> keywords, std::span<const std::uint8_t> taken) {
    InPlace<Value, KEYWORDS_IN_PLACE> keys;
    std::uint64_t cost = 0;
    for (const std::uint8_t k : taken) {
        keys.push(QV_TRY(keyword_str(keywords[k].name)));
        cost += value::dict_entry_cost(keys.view().back(), keywords[k].value);
    }
    Value out = QV_TRY(value::make_dict_sized(taken.size(), cost));
    value::DictBody& d = *value::dict_body(out);
    const std::span<Value> made = keys.moving();
    for (std::size_t e = 0; e < taken.size(); ++e) {
        const std::int64_t hash = value::str_object(made[e])->hash;
        value::dict_append_distinct(d, std::move(made[e]), hash, keywords[taken[e]].value);
    }
    return out;
}

// The binding of a call whose arguments fill the parameters without an error, for at most
// KEYWORDS_IN_PLACE keywords: the positional arguments into the first slots and the rest into
// *args, each keyword into the parameter of its name that no argument filled (positional-only
// ones excepted) or else into **kwargs, then the defaults into those left. The tuple and the
// dict are made last, at their final size. False when the call is not of that case, with some
// of the first P + K slots written: the general binding then binds it or gives its error.
Result<bool> bind_quick(const FunctionObject& fn, const FunctionCode& code, const Args& args,
                        Value* locals) {
    const std::uint32_t P = code.positional_count, K = code.kwonly_count;
    const std::uint32_t S = std::min(code.posonly_count, P);
    const std::size_t G = args.positional.size();
    const std::span<const Kwarg> keywords = args.keywords;
    if (keywords.size() > KEYWORDS_IN_PLACE || (G > P && !code.has_vararg)) return false;
    const std::size_t given = std::min<std::size_t>(G, P);
    for (std::size_t i = 0; i < given; ++i) fill_slot(locals[i], args.positional[i]);
    // The keywords that go to **kwargs, by their place among the keywords.
    std::uint8_t extra[KEYWORDS_IN_PLACE];
    std::size_t extras = 0;
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        const Symbol name = keywords[k].name;
        std::uint32_t j = S;
        while (j < P + K && code.params[j] != name) ++j;
        if (j < P + K) {
            if (!is_unbound(locals[j])) return false;
            fill_slot(locals[j], keywords[k].value);
            continue;
        }
        if (!code.has_kwarg) return false;
        for (std::size_t e = 0; e < extras; ++e) {
            if (keywords[extra[e]].name == name) return false;
        }
        extra[extras++] = static_cast<std::uint8_t>(k);
    }
    const std::size_t ndefaults = fn.defaults.size();
    for (std::size_t i = given; i < P; ++i) {
        if (!is_unbound(locals[i])) continue;
        if (i + ndefaults < P) return false;
        fill_slot(locals[i], fn.defaults[i + ndefaults - P]);
    }
    for (std::uint32_t j = P; j < P + K; ++j) {
        if (!is_unbound(locals[j])) continue;
        if (!fn.kw_defaults.is(Kind::Dict)) return false;
        const std::optional<const Value*> found =
            scanned_kw_default(fn.kw_defaults, code.params[j]);
        if (!found || !*found) return false;
        fill_slot(locals[j], **found);
    }
    std::uint32_t next = P + K;
    if (code.has_vararg) {
        const std::span<const Value> rest = args.positional.subspan(given);
        locals[next++] = QV_TRY(value::make_tuple(rest));
    }
    if (code.has_kwarg)
        locals[next] =
            QV_TRY(keywords_dict(keywords, std::span<const std::uint8_t>(extra, extras)));
    return true;
}

// Binds the arguments into the first slots of `locals` (parameters in CPython's order). The
// checks run in CPython's order, each failing at once: the keywords in the order given (one
// naming no parameter, a positional-only parameter, or a parameter a positional argument
// fills), then surplus positional arguments, missing positional parameters and missing
// keyword-only parameters.
Result<void> bind_arguments(FunctionObject& fn, const FunctionCode& code, const Args& args,
                            Value* locals) {
    const std::uint32_t P = code.positional_count, K = code.kwonly_count;
    const std::uint32_t S = std::min(code.posonly_count, P);
    const std::size_t G = args.positional.size();
    if (QV_TRY(bind_quick(fn, code, args, locals))) return {};
    std::fill_n(locals, P + K, unbound_slot());
    KeywordIndex index;
    QV_TRY(index.build(code, args.keywords));
    // The parameter a keyword fills: none for the positional-only ones.
    auto parameter_of = [&](std::size_t k) -> std::uint32_t {
        const std::uint32_t j = index.parameter_of(code, k, args.keywords[k].name);
        return j < S || j > P + K ? P + K : j;
    };
    auto keyword = [&](std::uint32_t i) { return index.keyword(args.keywords, i, code.params[i]); };
    std::size_t kwonly_given = 0;
    for (std::size_t k = 0; k < args.keywords.size(); ++k) {
        QV_TRY(value::check_step(k));
        const Kwarg& kw = args.keywords[k];
        const std::uint32_t j = parameter_of(k);
        if (j == P + K) {
            if (code.has_kwarg) continue;
            std::string names;
            for (std::uint32_t i = 0; i < S; ++i) {
                if (keyword(i))
                    names += (names.empty() ? "" : ", ") + std::string(text(code.params[i]));
            }
            if (!names.empty())
                return fail(type_error(fill(
                    "{}() got some positional-only arguments passed as keyword arguments: '{}'",
                    fn.qualname, names)));
            return fail(type_error(
                fill("{}() got an unexpected keyword argument '{}'", fn.qualname, text(kw.name))));
        }
        if (j < P && j < G)
            return fail(type_error(
                fill("{}() got multiple values for argument '{}'", fn.qualname, text(kw.name))));
        if (j >= P) ++kwonly_given;
    }
    const std::size_t ndefaults = fn.defaults.size();
    if (!code.has_vararg && G > P) {
        const std::string takes =
            ndefaults ? fill("from {} to {}", P - ndefaults, P) : fill("{}", P);
        const std::string kwonly =
            kwonly_given ? fill(" positional argument{} (and {} keyword-only argument{})",
                                G != 1 ? "s" : "", kwonly_given, kwonly_given != 1 ? "s" : "")
                         : std::string();
        return fail(type_error(fill("{}() takes {} positional argument{} but {}{} {} given",
                                    fn.qualname, takes, ndefaults || P != 1 ? "s" : "", G, kwonly,
                                    G == 1 && !kwonly_given ? "was" : "were")));
    }
    const std::size_t first_default = P > ndefaults ? P - ndefaults : 0;
    std::vector<Symbol> missing;
    for (std::uint32_t i = 0; i < P; ++i) {
        if (i < G) {
            locals[i] = args.positional[i];
        } else if (const Value* given = i >= S ? keyword(i) : nullptr) {
            locals[i] = *given;
        } else if (i >= first_default) {
            locals[i] = fn.defaults[i - first_default];
        } else {
            missing.push_back(code.params[i]);
        }
        QV_TRY(value::check_step(i));
    }
    if (!missing.empty())
        return fail(
            type_error(fill("{}() missing {} required positional argument{}: {}", fn.qualname,
                            missing.size(), missing.size() == 1 ? "" : "s", quoted_list(missing))));
    std::uint32_t next = P + K;
    if (code.has_vararg) {
        std::span<const Value> rest = G > P ? args.positional.subspan(P) : std::span<const Value>();
        locals[next++] = QV_TRY(value::make_tuple(rest));
    }
    for (std::uint32_t j = P; j < P + K; ++j) {
        QV_TRY(value::check_step(j));
        if (const Value* given = keyword(j)) {
            locals[j] = *given;
            continue;
        }
        if (fn.kw_defaults.is(Kind::Dict)) {
            if (const Value* v = QV_TRY(kw_default(fn.kw_defaults, code.params[j]))) {
                locals[j] = *v;
                continue;
            }
        }
        missing.push_back(code.params[j]);
    }
    if (!missing.empty())
        return fail(
            type_error(fill("{}() missing {} required keyword-only argument{}: {}", fn.qualname,
                            missing.size(), missing.size() == 1 ? "" : "s", quoted_list(missing))));
    // Keywords that name no parameter they may fill go to **kwargs.
    if (code.has_kwarg) {
        Value kwdict = QV_TRY(value::make_dict());
        locals[next] = kwdict;
        for (std::size_t k = 0; k < args.keywords.size(); ++k) {
            QV_TRY(value::check_step(k));
            if (parameter_of(k) < P + K) continue;
            const Kwarg& kw = args.keywords[k];
            Value key = QV_TRY(keyword_str(kw.name));
            const std::int64_t hash = value::str_object(key)->hash;
            QV_TRY(
                value::dict_set_hashed(*value::dict_body(kwdict), std::move(key), hash, kw.value));
        }
    }
    return {};
}

} // namespace

Result<void> bind_frame(FunctionObject& fn, const Args& args, Value* locals,
                        value::Ref<value::CellObject>* cells) {
    const FunctionCode& code = *fn.code;
    QV_TRY(bind_arguments(fn, code, args, locals));
    for (std::uint32_t c = 0; c < code.cell_count; ++c) {
        cells[c] = QV_TRY(value::make_cell());
        QV_TRY(value::check_step(c));
    }
    for (auto [param, cell] : code.param_cells) {
        cells[cell]->value = locals[param];
        cells[cell]->bound = true;
    }
    return {};
}

namespace {

// Runs the body of `fn` in `frame`, bound already: the compiled form of its statements.
[[gnu::always_inline]] inline Result<Value> run_body(Frame& frame, FunctionObject& fn) {
    if (fn.lambda) [[unlikely]]
        return run_compiled_lambda(frame, fn.lambda->as<ast::Lambda>());
    return run_compiled_body(frame, fn.def->as<ast::FunctionDef>());
}

inline Frame frame_of(state::InterpreterState& s, FunctionObject& fn, Value* locals,
                      value::Ref<value::CellObject>* cells) {
    Frame frame;
    frame.state = &s;
    frame.locals = locals;
    frame.cells = cells;
    frame.function = &fn;
    frame.code = fn.code;
    frame.tree = &fn.tree;
    frame.globals = fn.globals;
    return frame;
}

// Runs the body of `fn` in its bound frame, for the run of state `s`.
Result<Value> run_bound_body(state::InterpreterState& s, FunctionObject& fn, Value* locals,
                             value::Ref<value::CellObject>* cells,
                             value::GeneratorFrame* generator) {
    Frame frame = frame_of(s, fn, locals, cells);
    frame.generator = generator;
    return run_body(frame, fn);
}

// Binds `keywords`, then the defaults, into the slots of a call of `fn` (a function of plain
// positional parameters) after the first `given`, which the positional arguments filled; the
// others are unbound. Each keyword fills the parameter of its name (positional-only ones
// excepted) that nothing filled, and the defaults fill those left. False when one does not:
// the general binding then gives the error.
bool bind_keywords_in_place(const FunctionObject& fn, std::size_t given,
                            std::span<const Kwarg> keywords, Value* locals) {
    const FunctionCode& code = *fn.code;
    const std::uint32_t P = code.positional_count, S = std::min(code.posonly_count, P);
    const std::size_t ndefaults = fn.defaults.size();
    for (const Kwarg& kw : keywords) {
        std::uint32_t j = S;
        while (j < P && code.params[j] != kw.name) ++j;
        if (j == P || j < given || !is_unbound(locals[j])) return false;
        fill_slot(locals[j], kw.value);
    }
    for (std::size_t i = given; i < P; ++i) {
        if (!is_unbound(locals[i])) continue;
        if (i + ndefaults < P) return false;
        fill_slot(locals[i], fn.defaults[i + ndefaults - P]);
    }
    return true;
}

// A call of a plain function with keywords or arguments its parameters do not take by
// position alone (call_function makes the others in place): the frame on the value stack, the
// arguments bound, the body run.
Result<Value> run_function_body(state::InterpreterState& s, FunctionObject& fn, const Args& args) {
    const FunctionCode& code = *fn.code;
    const state::CallExit leave{s, QV_TRY(s.enter_call())};
    // Only plain positional parameters, filled by the positional arguments given (copied
    // straight into their slots), then by a few keywords and the defaults of the rest, and no
    // cells.
    const std::size_t given = args.positional.size(), P = code.positional_count;
    if (code.plain_positional && given <= P && args.keywords.size() <= KEYWORDS_IN_PLACE) {
        FrameSlots slots(s.frames, code, args.positional.data(), static_cast<std::uint32_t>(given));
        if (!bind_keywords_in_place(fn, given, args.keywords, slots.locals)) [[unlikely]] {
            std::fill_n(slots.locals, code.local_count, unbound_slot());
            QV_TRY(bind_frame(fn, args, slots.locals, slots.cells));
        }
        return run_compiled_function(s, fn, slots.locals);
    }
    FrameSlots slots(s.frames, code);
    QV_TRY(bind_frame(fn, args, slots.locals, slots.cells));
    Frame frame = frame_of(s, fn, slots.locals, slots.cells);
    return run_body(frame, fn);
}

} // namespace

Result<Value> InPlaceCall::run(std::span<const Kwarg> keywords) {
    const std::size_t given = made_;
    std::uninitialized_fill_n(locals_ + given, count_ - given, unbound_slot());
    made_ = count_;
    const state::CallExit leave{s_, QV_TRY(s_.enter_call())};
    if (!bind_keywords_in_place(fn_, given, keywords, locals_)) [[unlikely]] {
        std::vector<Value> positional(locals_, locals_ + given);
        std::fill_n(locals_, count_, unbound_slot());
        QV_TRY(bind_frame(fn_, Args{positional, keywords}, locals_, nullptr));
    }
    return run_body();
}

Result<Value> InPlaceCall::run_missing(state::InterpreterState& s, FunctionObject& fn,
                                       Value* locals, std::size_t given) {
    const state::CallExit leave{s, QV_TRY(s.enter_call())};
    std::vector<Value> positional(std::make_move_iterator(locals),
                                  std::make_move_iterator(locals + given));
    std::fill_n(locals, given, unbound_slot());
    QV_TRY(bind_frame(fn, Args{positional, {}}, locals, nullptr));
    return run_compiled_function(s, fn, locals);
}

Result<Value> run_bound_body(FunctionObject& fn, Value* locals,
                             value::Ref<value::CellObject>* cells,
                             value::GeneratorFrame* generator) {
    return run_bound_body(state::current(), fn, locals, cells, generator);
}

namespace {

// A call of a tool by name, with the run's tools; a tool gone since the name was read (a
// later run without it) is no longer defined.
Result<Value> call_tool_name(const Value& callee, const Args& args) {
    state::InterpreterState& s = state::current();
    const std::string_view name = value::name_text(callee);
    if (s.run_tools) {
        // Host code gets a thread's worth of stack, also from a generator's small stack.
        std::optional<Result<Value>> r =
            grow_stack_or([&] { return tools::resolve_and_dispatch(*s.tool_run, name, args); },
                          [](std::uint64_t used) {
                              return std::optional<Result<Value>>(fail(segment_refusal(used)));
                          },
                          STACK_RED_ZONE);
        if (r) return std::move(*r);
    }
    return fail(EvalError::error(error::InterpreterError::name_not_defined(name)));
}

} // namespace

namespace {

// A call of any other shape than call_function's common one: a generator function's call makes
// a generator and an async function's call a coroutine, neither running anything yet; any
// other call binds its arguments, then runs the body.
[[gnu::noinline]] Result<Value> call_function_bound(state::InterpreterState& s, FunctionObject& fn,
                                                    const Args& args) {
    if (fn.is_generator || fn.is_async) [[unlikely]] {
        if (fn.is_async) return make_coroutine(fn, args);
        return make_generator(fn, args);
    }
    return run_function_body(s, fn, args);
}

// The common call, positional arguments only, none more than the plain positional parameters:
// they are copied into the frame's first slots, as a call expression evaluates them there.
[[gnu::always_inline]] inline Result<Value>
call_function_inline(state::InterpreterState& s, FunctionObject& fn, const Args& args) {
    if (!args.keywords.empty() || !binds_in_place(fn, args.positional.size())) [[unlikely]]
        return call_function_bound(s, fn, args);
    InPlaceCall call(s, fn);
    for (const Value& v : args.positional) call.push_copy(v);
    return call.run<compiled::run_function>();
}

} // namespace

Result<Value> call_function(state::InterpreterState& s, FunctionObject& fn, const Args& args) {
    return call_function_inline(s, fn, args);
}

namespace {

// The calls of the values that wrap another callable, each a call level of its own.
Result<Value> call_wrapper(const Value& callee, const Args& args) {
    switch (callee.kind()) {
    case Kind::Partial: return call_partial(callee, args);
    case Kind::SingleDispatch: return call_single_dispatch(callee, args);
    case Kind::OperatorGetter: return call_operator_getter(callee, args);
    case Kind::BoundMethod: {
        const auto* m = callee.as<value::BoundMethodObject>();
        const Symbol name =
            m->method_interned ? m->method_symbol : state::current().symbols.intern(m->method);
        // A method-wrapper `f.__call__` calls what it is bound to.
        if (name == SYM___call__) return call_value(m->receiver, args);
        return call_method(m->receiver, name, args);
    }
    default:
        // A staticmethod object calls its function.
        return call_value(callee.as<value::PropertyObject>()->getter, args);
    }
}

} // namespace

EvalError nested_recursion_error(const state::InterpreterState& s) {
    EvalError e = s.recursion_error();
    e.interpreter_error().message = " while calling a Python object";
    return e;
}

namespace {

// call_value of any callable but a user function or lambda.
[[gnu::noinline]] Result<Value> call_other_value(const Value& callee, const Args& args) {
    switch (callee.kind()) {
    case Kind::BuiltinName: return call_builtin(callee, args);
    case Kind::BuiltinTypeMethod: return call_type_method(callee, args);
    case Kind::Type:
        if (auto origin = typing::alias_origin(callee))
            return call_builtin(builtin_value(*origin), args);
        if (auto origin = QV_TRY(typing::collections_alias_origin(callee)))
            return call_value(*origin, args);
        if (auto origin = QV_TRY(typing::class_alias_origin(callee)))
            return classes::instantiate(*origin, args);
        if (auto made = call_singleton_type(callee, args)) return std::move(*made);
        if (auto made = QV_TRY(call_deque_iterator_type(callee, args))) return std::move(*made);
        if (auto made = typing::call_typing_alias(callee, args)) return std::move(*made);
        if (auto made = modules::abc::call_abstract_class(callee, args)) return std::move(*made);
        if (value::name_text(callee) == "dataclasses.InitVar") return classes::make_init_var(args);
        break;
    case Kind::ExceptionType: return eval::exceptions::construct_builtin_exception(callee, args);
    case Kind::ToolName: return call_tool_name(callee, args);
    case Kind::LazyProxy: return call_value(QV_TRY(tools::resolve(callee)), args);
    case Kind::Class: return classes::instantiate(callee, args);
    case Kind::ModuleFunction: return modules::call_module_function(callee, args);
    case Kind::LruCache: return call_lru_cache(callee, args);
    case Kind::Partial:
    case Kind::SingleDispatch:
    case Kind::OperatorGetter: return nested_call([&] { return call_wrapper(callee, args); });
    case Kind::BoundMethod: {
        const auto* m = callee.as<value::BoundMethodObject>();
        if (!m->function.is_none()) return classes::call_with_first(m->function, m->receiver, args);
        // A builtin class's method counts its own call level.
        if (classes::is_builtin_class_method(*m))
            return classes::call_builtin_class_method(*m, args);
        return nested_call([&] { return call_wrapper(callee, args); });
    }
    case Kind::Instance: return classes::call_instance(callee, args);
    case Kind::Property: {
        // A staticmethod object calls its function; a dataclass's generated method runs.
        const auto* p = callee.as<value::PropertyObject>();
        if (p->descriptor == value::DescriptorKind::StaticMethod)
            return nested_call([&] { return call_wrapper(callee, args); });
        if (p->descriptor == value::DescriptorKind::Generated)
            return classes::call_generated_method(callee, args);
        break;
    }
    default: break;
    }
    return value::raise_error(Exc::TypeError,
                              fill("'{}' object is not callable", value::type_name(callee)));
}

// call_value of a user function or lambda, its call made in this function's own frame.
[[gnu::noinline]] Result<Value> call_function_value(FunctionObject& fn, const Args& args) {
    state::InterpreterState& s = state::current();
    return grow_stack(
        s.stack_window, [&]() __attribute__((always_inline)) {
            return call_function_inline(s, fn, args);
        });
}

} // namespace

// A user function's call, the one most callers make, is told apart first; each kind of call
// then runs in a frame of its own size.
Result<Value> call_value(const Value& callee, const Args& args) {
    if (callee.is(Kind::Function) || callee.is(Kind::Lambda)) [[likely]]
        return call_function_value(*callee.as<FunctionObject>(), args);
    return call_other_value(callee, args);
}

} // namespace quorvane::eval::functions

namespace quorvane::eval {

namespace {

// The callee of a call expression: a value, or the method `method` of `receiver` called
// straight from its kind's method table (`receiver` null otherwise).
struct Callee {
    const Value& value;
    const Value* receiver;
    Symbol method;
};

std::string method_text(const Value& receiver, std::string_view method) {
    return fill("{}.{}()", value::python_type_name(receiver), method);
}

// How CPython names a callee in argument-unpacking messages: "__main__.f()", "print()",
// "list.append()".
// A library function or type named as CPython names a callable, by its __module__ and
// __qualname__ ("math.hypot()", "collections.Counter()"); by its type where it has neither.
std::string library_callee_text(const Value& callee) {
    const Result<Value> module = get_attribute(callee, SYM___module__);
    const Result<Value> qualname = get_attribute(callee, SYM___qualname__);
    if (!module || !qualname || !module->is(Kind::String) || !qualname->is(Kind::String))
        return std::string(value::type_name(callee)) + " object";
    return fill("{}.{}()", value::name_text(*module), value::name_text(*qualname));
}

std::string callee_text(const Callee& c) {
    if (c.receiver) return method_text(*c.receiver, state::current().symbols.text(c.method));
    const Value& callee = c.value;
    switch (callee.kind()) {
    case Kind::Function:
    case Kind::Lambda: {
        const auto* fn = callee.as<value::FunctionObject>();
        return fill("{}.{}()", fn->module, fn->qualname);
    }
    case Kind::BoundMethod: {
        const auto* m = callee.as<value::BoundMethodObject>();
        if (m->function.is(Kind::Function) || m->function.is(Kind::Lambda))
            return callee_text(Callee{m->function, nullptr, {}});
        return method_text(m->receiver, m->method);
    }
    case Kind::Class: {
        const auto* cls = callee.as<value::ClassObject>();
        return cls->module + "." + cls->qualname + "()";
    }
    case Kind::BuiltinTypeMethod: {
        const auto* p = callee.is_object() ? callee.as<value::NamePairObject>() : nullptr;
        return p ? fill("{}.{}()", p->first, p->second)
                 : fill("{}.{}()", callee.static_names()->first, callee.static_names()->second);
    }
    case Kind::BuiltinName:
    case Kind::ToolName:
    case Kind::ExceptionType: return std::string(value::name_text(callee)) + "()";
    case Kind::ModuleFunction:
    case Kind::Type: return library_callee_text(callee);
    default: return std::string(value::type_name(callee)) + " object";
    }
}

// A keyword given twice in one call is refused.
EvalError repeated_keyword(const Callee& callee, Symbol name) {
    return EvalError::error(error::ErrorKind::TypeError,
                            fill("{} got multiple values for keyword argument '{}'",
                                 callee_text(callee), state::current().symbols.text(name)));
}

Result<void> check_new_keyword(std::span<const Kwarg> given, const Callee& callee, Symbol name) {
    for (const Kwarg& k : given) {
        if (k.name == name) return fail(repeated_keyword(callee, name));
    }
    return {};
}

} // namespace

Result<void> functions::UnpackedArguments::push_starred(const Value& v, bool lone) {
    // A tuple or a list runs no code while it is read: its items are taken at once, while
    // they stay below the size at which the gathering checks its room.
    if (v.is(Kind::Tuple) || v.is(Kind::List)) {
        const std::span<const Value> items =
            v.is(Kind::Tuple) ? value::tuple_items(v)
                              : std::span<const Value>(value::list_body(v)->items);
        if (positional_.size() + items.size() < 1024) {
            for (const Value& item : items) QV_TRY(push(item));
            return {};
        }
    }
    auto walk = Walk::start(v);
    if (!walk && !protocol::not_iterable_type(v, walk.error()))
        return std::unexpected(walk.error());
    if (!walk && !lone)
        return value::raise_error(
            Exc::TypeError, fill("Value after * must be an iterable, not {}", value::type_name(v)));
    if (!walk)
        return value::raise_error(Exc::TypeError,
                                  fill("{} argument after * must be an iterable, not {}",
                                       callee_text(Callee{callee_, receiver_, method_}),
                                       value::type_name(v)));
    const value::Heap* heap = value::current_heap();
    Value item;
    while (QV_TRY(walk->next_charged(item))) {
        QV_TRY(push(std::move(item)));
        QV_TRY(builtins::check_gathered_room(heap, positional_.size()));
    }
    return {};
}

// Up to this many keywords are checked for a repeat by a scan.
constexpr std::size_t SCANNED_KEYWORDS = 16;
// What a keyword's name takes in the index of names past those: its node and its bucket.
constexpr std::uint64_t NAME_INDEX_BYTES = 32;

Result<void> functions::UnpackedArguments::add_keyword(Symbol name, Value v) {
    const Callee described{callee_, receiver_, method_};
    if (keywords_.size() < SCANNED_KEYWORDS) {
        QV_TRY(check_new_keyword(keywords_.view(), described, name));
    } else {
        if (names_.empty()) {
            QV_TRY(held_bytes_.add(keywords_.size() * NAME_INDEX_BYTES));
            for (const Kwarg& k : keywords_.view()) names_.insert(k.name.id);
        }
        QV_TRY(held_bytes_.add(NAME_INDEX_BYTES));
        if (!names_.insert(name.id).second) return fail(repeated_keyword(described, name));
    }
    return keywords_.push(Kwarg{name, std::move(v)}, held_bytes_);
}

Result<void> functions::UnpackedArguments::push_keyword(Symbol name, Value v) {
    return add_keyword(name, std::move(v));
}

bool functions::keeps_no_keyword(const Value& callee, const Value* receiver, Symbol method) {
    switch (callee.kind()) {
    case Kind::Function:
    case Kind::Lambda:
    case Kind::Class: return true;
    // One level down only: a partial of a partial may keep them (its names are then pinned),
    // so a chain of partials is not walked to its end at each of its calls.
    case Kind::Partial: {
        const Value& fn = callee.as<value::PartialObject>()->function;
        return !fn.is(Kind::Partial) && keeps_no_keyword(fn, nullptr, Symbol{});
    }
    case Kind::BoundMethod: {
        const Value& fn = callee.as<value::BoundMethodObject>()->function;
        return fn.is(Kind::Function) || fn.is(Kind::Lambda);
    }
    case Kind::BuiltinName: return value::name_text(callee) == "dict";
    case Kind::ModuleFunction: {
        const modules::Function* fn = modules::function_of(callee);
        return fn && ((fn->names.first == "collections" &&
                       (fn->names.second == "Counter" || fn->names.second == "OrderedDict")) ||
                      (fn->names.first == "functools" && fn->names.second == "partial"));
    }
    case Kind::None: return receiver && method == SYM_update && value::is_dict_kind(*receiver);
    default: return false;
    }
}

// A key the table did not know names no parameter of a callee that keeps no keyword, so in a
// call of one it can only become a key of a dict, a str of its text: the name is made counted.
// The call holds a counted name until it returns, when a name that the callee did not store
// where it is counted or pinned goes. Any other callee may keep the symbol, which pins it.
// A str that knows its symbol (a key forwarded from another call's **kwargs) knows a name
// the table knew.
[[gnu::always_inline]] inline Result<Symbol>
functions::UnpackedArguments::keyword_name(const Value& key) {
    if (value::str_object(key)->symbol == 0 && keeps_no_keyword(callee_, receiver_, method_))
        [[unlikely]] {
        bool made = false;
        const Symbol name = str_counted_symbol(key, made);
        if (state::current().symbols.counted(name)) {
            if (held_.size() == held_.capacity()) {
                const std::size_t capacity = std::max<std::size_t>(16, 2 * held_.capacity());
                QV_TRY(held_bytes_.add((capacity - held_.capacity()) * sizeof(Symbol)));
                held_.reserve(capacity);
            }
            state::current().symbols.hold(name);
            held_.push_back(name);
        }
        return name;
    }
    return str_symbol(key);
}

void functions::UnpackedArguments::release_held() {
    state::current().symbols.release_each(std::move(held_));
}

namespace {

// Each keyword read from a `**` mapping is an operation, charged a block of them at a time, so
// gathering millions meets the time limit and cancellation as it goes.
[[gnu::always_inline]] inline Result<void> gathered_keyword(std::size_t n) {
    if (n % value::CHECKED_STEPS != 0) [[likely]]
        return {};
    return charge_items(value::CHECKED_STEPS);
}

} // namespace

Result<void> functions::UnpackedArguments::push_mapping(const Value& v) {
    const Callee described{callee_, receiver_, method_};
    // A dict is read in place: nothing below runs code that could change it. Its keys are
    // distinct, so when no keyword came before them none can repeat another.
    if (value::is_dict_kind(v)) {
        const value::DictBody& d = *value::dict_body(v);
        const bool first = keywords_.size() == 0;
        std::size_t pos = 0, n = 0;
        const value::DictEntry* e;
        while (value::dict_next(d, pos, e)) {
            if (!e->key.is(Kind::String)) [[unlikely]] {
                key_not_str_ = true;
                continue;
            }
            const Symbol name = QV_TRY(keyword_name(e->key));
            if (first)
                QV_TRY(keywords_.push(Kwarg{name, e->value}, held_bytes_));
            else
                QV_TRY(add_keyword(name, e->value));
            QV_TRY(gathered_keyword(++n));
        }
        return {};
    }
    auto items = QV_TRY(mapping_items(v));
    if (!items)
        return value::raise_error(Exc::TypeError,
                                  fill("{} argument after ** must be a mapping, not {}",
                                       callee_text(described), value::type_name(v)));
    std::size_t n = 0;
    for (auto& [key, item] : *items) {
        if (!key.is(Kind::String)) [[unlikely]] {
            key_not_str_ = true;
            continue;
        }
        QV_TRY(add_keyword(QV_TRY(keyword_name(key)), std::move(item)));
        QV_TRY(gathered_keyword(++n));
    }
    return {};
}

Result<void> functions::UnpackedArguments::check_keys() const {
    if (key_not_str_) [[unlikely]]
        return value::raise_error(Exc::TypeError, "keywords must be strings");
    return {};
}

namespace {

// The positional arguments of a call of at most six (and a receiver before them).
using ArgSlots = InPlace<Value, 7>;
// The keywords of a call of at most four, none unpacked with `**`.
using KeywordSlots = InPlace<Kwarg, 4>;

// A bare name called is the run's tool of that name before anything else, a variable of the
// name included; None when it names no tool.
[[gnu::always_inline]] inline Value tool_in_call_position(Frame& f, const ast::Expr* callee) {
    const state::InterpreterState& s = *f.state;
    if (callee->kind != ast::ExprKind::Name || !s.run_has_tools) [[likely]]
        return Value();
    const Symbol name = callee->as<ast::Name>()->id;
    if (!(s.tool_bits(name) & state::InterpreterState::TOOL_DISPATCHED)) return Value();
    return Value::static_name(Kind::ToolName, s.symbols.text(name));
}

// A call node's shape, decided at its first evaluation (a library source's are decided as it
// is parsed).
std::uint8_t call_shape(Frame& f, const ast::Call* c) {
    if (c->shape) [[likely]]
        return c->shape;
    c->shape = call_shape_of(c, f.state->symbols);
    return c->shape;
}

// What a call expression calls, found before its arguments are evaluated: a value, a method of
// a builtin value's kind (`direct_method`, called on `receiver`), the method `method` of the
// builtin value an instance extends (`body_method`), a function of an instance's class to run
// with the instance first (`with_self`), or `__import__`.
struct CallTarget {
    Value callee, receiver;
    Symbol method;
    functions::MethodFn direct_method = nullptr;
    bool body_method = false;
    bool import_call = false;
    bool with_self = false;
};

inline Result<Value> call_target(Frame& f, const CallTarget& t, const Args& args) {
    if (t.direct_method) return t.direct_method(t.receiver, args);
    if (t.body_method) [[unlikely]]
        return functions::call_method(t.receiver, t.method, args);
    if (t.import_call) return import_builtin(args);
    // A user function called here needs no stack check of its own: its body checks at its
    // first nested evaluation, as the call resets the nesting count.
    if (t.callee.is(Kind::Function) || t.callee.is(Kind::Lambda))
        return functions::call_function(*f.state, *t.callee.as<value::FunctionObject>(), args);
    return functions::call_value(t.callee, args);
}

// The arguments of a call with keywords, `*` or `**` unpacking, or more than six positional
// arguments, then the call.
[[gnu::noinline]] Result<Value> call_with_any_arguments(Frame& f, const ast::Call* c,
                                                        std::uint8_t shape, const CallTarget& t) {
    const Callee described{t.callee, t.direct_method || t.body_method ? &t.receiver : nullptr,
                           t.method};
    ArgSlots small;
    functions::UnpackedArguments many(described.value, described.receiver, described.method);
    std::span<const Value> positional;
    // The value after the `*` of a call whose one positional argument it is.
    Value lone;
    bool has_lone = false;
    if (shape & SHAPE_SMALL) {
        if (t.with_self) small.push(t.receiver);
        for (const ast::Expr* e : c->args) small.push(QV_TRY(eval_operand(f, e)));
        positional = small.view();
    } else {
        if (t.with_self) QV_TRY(many.push(t.receiver));
        if (c->args.size == 1 && c->args[0]->kind == ast::ExprKind::Starred) {
            // Its items are taken once the keywords are evaluated, as Python's call takes them.
            lone = QV_TRY(eval_operand(f, c->args[0]->as<ast::Starred>()->value));
            has_lone = true;
        } else {
            for (const ast::Expr* e : c->args) {
                if (e->kind != ast::ExprKind::Starred)
                    QV_TRY(many.push(QV_TRY(eval_operand(f, e))));
                else
                    QV_TRY(many.push_starred(QV_TRY(eval_operand(f, e->as<ast::Starred>()->value)),
                                             false));
            }
        }
    }
    bool few_keywords = c->keywords.size <= 4;
    for (const ast::Keyword* k : c->keywords) few_keywords = few_keywords && k->has_arg;
    KeywordSlots few;
    for (const ast::Keyword* k : c->keywords) {
        Value v = QV_TRY(eval_operand(f, k->value));
        if (few_keywords) {
            QV_TRY(check_new_keyword(few.view(), described, k->arg));
            few.push(Kwarg{k->arg, std::move(v)});
        } else if (k->has_arg) {
            QV_TRY(many.push_keyword(k->arg, std::move(v)));
        } else {
            QV_TRY(many.push_mapping(v));
        }
    }
    if (has_lone) QV_TRY(many.push_starred(std::exchange(lone, Value()), true));
    QV_TRY(many.check_keys());
    if (!(shape & SHAPE_SMALL)) positional = many.positional();
    return call_target(f, t, Args{positional, few_keywords ? few.view() : many.keywords()});
}

} // namespace

namespace {

// The arguments evaluated, then the call.
[[gnu::always_inline]] inline Result<Value>
call_with_arguments(Frame& f, const ast::Call* c, std::uint8_t shape, const CallTarget& t) {
    if (!(shape & SHAPE_SMALL) || !c->keywords.empty()) [[unlikely]]
        return call_with_any_arguments(f, c, shape, t);
    // Up to six positional arguments (and the receiver before them) in place; only the slots
    // filled are made and destroyed.
    ArgSlots small;
    if (t.with_self) small.push(t.receiver);
    for (const ast::Expr* e : c->args) small.push(QV_TRY(eval_operand(f, e)));
    return call_target(f, t, Args{small.view(), {}});
}

// True for a `super()` call node that eval_expr would run as eval_super: no tool and no module
// variable named super, and no nesting limit reached.
bool is_plain_super_call(Frame& f, const ast::Expr* e) {
    if (e->kind != ast::ExprKind::Call) return false;
    const auto* c = e->as<ast::Call>();
    return call_shape(f, c) & SHAPE_SUPER && tool_in_call_position(f, c->func).is_none() &&
           !globals_of(f).find(SYM_super) &&
           f.state->nesting_depth < f.state->limits.max_recursion_depth;
}

} // namespace

Result<Value> eval_call(Frame& f, const ast::Call* c) {
    // The callee is evaluated before the arguments. A method call on a builtin value goes
    // straight to its method table.
    CallTarget t;
    const std::uint8_t shape = call_shape(f, c);
    if (c->func->kind == ast::ExprKind::Attribute) {
        auto* a = c->func->as<ast::Attribute>();
        QV_TRY(f.state->increment_ops());
        if (is_plain_super_call(f, a->value)) {
            // `super().name(...)`, the super() call charged as its node: a plain function found
            // after the defining class runs with the method's first argument prepended.
            QV_TRY(f.state->increment_ops());
            if (const Value* fn = classes::super_plain_method(f, a->attr, t.receiver)) {
                t.callee = *fn;
                t.with_self = true;
            } else {
                t.receiver = QV_TRY(classes::eval_super(f));
                t.callee = QV_TRY(classes::site_get_attribute(t.receiver, a));
            }
            return call_with_arguments(f, c, shape, t);
        }
        const Value* leaf = leaf_value(f, a->value);
        t.receiver = QV_TRY(tools::resolve(leaf ? *leaf : QV_TRY(eval_receiver(f, a->value))));
        if (functions::has_kind_methods(t.receiver))
            t.direct_method = functions::find_method(t.receiver.kind(), a->attr);
        if (t.direct_method) {
            t.method = a->attr;
        } else if (const Value* fn = classes::site_plain_method(t.receiver, a)) {
            // A method of an instance's class called on it: the function runs with the
            // instance as its first argument, as the bound method would pass it.
            t.callee = *fn;
            t.with_self = true;
        } else if (classes::site_body_method(t.receiver, a)) {
            t.method = a->attr;
            t.body_method = true;
        } else {
            t.callee = QV_TRY(classes::site_get_attribute(t.receiver, a));
        }
    } else if (Value tool = shape & SHAPE_NAMED ? tool_in_call_position(f, c->func) : Value();
               !tool.is_none()) {
        t.callee = std::move(tool);
    } else if (shape & SHAPE_SUPER && !globals_of(f).find(SYM_super)) {
        return classes::eval_super(f);
    } else if (shape & SHAPE_IMPORT) {
        t.import_call = true;
    } else {
        t.callee = QV_TRY(eval_operand(f, c->func));
    }
    return call_with_arguments(f, c, shape, t);
}

namespace {

// Whether a definition annotates its return or any parameter: most have nothing to evaluate.
bool has_annotations(const ast::FunctionDef* d) {
    const ast::Arguments* a = d->args;
    auto any = [](ast::Span<ast::Arg*> args) {
        for (const ast::Arg* arg : args)
            if (arg->annotation) return true;
        return false;
    };
    return d->returns || any(a->posonlyargs) || any(a->args) || any(a->kwonlyargs) ||
           (a->vararg && a->vararg->annotation) || (a->kwarg && a->kwarg->annotation);
}

// The annotations of a definition, evaluated in order into a dict; None when there are none.
Result<Value> eval_annotations(Frame& f, const ast::FunctionDef* d) {
    Value out;
    auto one = [&](Symbol name, const ast::Expr* e) -> Result<void> {
        if (!e) return {};
        Value v = QV_TRY(annotation_value(f, e));
        if (out.is_none()) out = QV_TRY(value::make_dict());
        Value key = QV_TRY(value::make_str(f.state->symbols.text(name)));
        return value::dict_set(*value::dict_body(out), std::move(key), std::move(v));
    };
    const ast::Arguments* a = d->args;
    for (const ast::Arg* arg : a->posonlyargs) QV_TRY(one(arg->arg, arg->annotation));
    for (const ast::Arg* arg : a->args) QV_TRY(one(arg->arg, arg->annotation));
    if (a->vararg) QV_TRY(one(a->vararg->arg, a->vararg->annotation));
    for (const ast::Arg* arg : a->kwonlyargs) QV_TRY(one(arg->arg, arg->annotation));
    if (a->kwarg) QV_TRY(one(a->kwarg->arg, a->kwarg->annotation));
    if (d->returns) QV_TRY(one(f.state->symbols.intern("return"), d->returns));
    return out;
}

} // namespace

Result<Value> make_function(Frame& f, const void* scope, const ast::Arguments* a, Symbol name,
                            const ast::Stmt* def, const ast::Expr* lambda) {
    const auto* code = static_cast<const FunctionCode*>(scope);
    std::vector<Value> defaults;
    for (const ast::Expr* e : a->defaults) defaults.push_back(QV_TRY(eval_operand(f, e)));
    Value kw_defaults;
    for (std::uint32_t i = 0; i < a->kwonlyargs.size; ++i) {
        if (!a->kw_defaults[i]) continue;
        Value v = QV_TRY(eval_operand(f, a->kw_defaults[i]));
        if (kw_defaults.is_none()) kw_defaults = QV_TRY(value::make_dict());
        Value key = QV_TRY(value::make_str(f.state->symbols.text(a->kwonlyargs[i]->arg)));
        QV_TRY(value::dict_set(*value::dict_body(kw_defaults), std::move(key), std::move(v)));
    }
    Value annotations;
    if (def && has_annotations(def->as<ast::FunctionDef>()))
        annotations = QV_TRY(eval_annotations(f, def->as<ast::FunctionDef>()));
    Value fv = QV_TRY(value::make_function(lambda ? Kind::Lambda : Kind::Function));
    auto* fn = fv.as<value::FunctionObject>();
    fn->name = lambda ? SYM_lambda_name : name;
    if (const std::string* kept = *f.tree ? code_qualname(**f.tree, *code) : nullptr) {
        fn->qualname.borrow(*kept);
    } else {
        fn->qualname = code->qualname();
        // A long name no tree keeps is the function's own, and charged to it.
        if (fn->qualname.size() > KEPT_QUALNAME)
            QV_TRY(value::charge_object(fn, fn->qualname.size()));
    }
    fn->def = def;
    fn->lambda = lambda;
    fn->compiled_body =
        def ? def->as<ast::FunctionDef>()->compiled : lambda->as<ast::Lambda>()->compiled;
    fn->tree = *f.tree;
    fn->code = code;
    fn->globals = f.globals;
    if (const std::string_view module = module_name(f); module != fn->module)
        fn->module = std::string(module);
    fn->defaults = std::move(defaults);
    fn->kw_defaults = std::move(kw_defaults);
    fn->annotations = std::move(annotations);
    fn->is_generator = code->is_generator;
    fn->is_async = def && def->kind == ast::StmtKind::AsyncFunctionDef;
    fn->in_place_arity = code->in_place_arity(fn->is_async);
    // The definition's own text, which a state snapshot stores and parses again, is charged as
    // the function's (the snapshot reads it from the tree the function keeps), and so are its
    // defaults and closure, places of its own as a tuple's items are.
    QV_TRY(value::charge_object(fn, definition_text(*fn).size() +
                                        fn->defaults.size() * sizeof(Value) +
                                        code->closure_sources.size() * sizeof(fn->closure[0])));
    fn->closure.reserve(code->closure_sources.size());
    for (const ClosureSource& src : code->closure_sources)
        fn->closure.push_back(src.from_closure ? f.function->closure[src.index]
                                               : f.cells[src.index]);
    if (def) {
        // A docstring: the first statement of the body, a string constant.
        auto body = def->as<ast::FunctionDef>()->body;
        if (!body.empty() && body[0]->kind == ast::StmtKind::Expr) {
            const ast::Expr* e = body[0]->as<ast::ExprStmt>()->value;
            if (e->kind == ast::ExprKind::Constant &&
                e->as<ast::Constant>()->value_kind == ast::ConstantKind::Str)
                fn->doc = QV_TRY(constant_value(e->as<ast::Constant>()));
        }
    }
    return fv;
}

} // namespace quorvane::eval
