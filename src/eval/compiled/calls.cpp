// Calls of the common shape: a bare name, `receiver.name`, `super().name` or the value of any
// other expression called with at most sixteen positional arguments, none starred, and at most
// four `name=value` keywords (the parser refuses repeated names). The callee and the arguments are
// compiled nodes; the arguments are built in place. Calls of other arguments go to star_calls.cpp;
// every call of a run with tools (whose names a call reaches first) goes through the tree-walker's
// call.
#include <vector>

#include "eval/classes/attribute_cache.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/compiled/function_body.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/tool_names.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/nested_call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "tools/registry.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

constexpr std::uint32_t MAX_ARGUMENTS = 16;
constexpr std::uint32_t MAX_KEYWORDS = 4;

// The receiver of a method, the positional arguments and the keywords, in place; only the
// slots filled are made and destroyed.
class Arguments {
public:
    Arguments() = default;
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() {
        std::destroy_n(data(), count_);
        std::destroy_n(keywords(), keyword_count_);
    }
    void push(Value v) { new (data() + count_++) Value(std::move(v)); }
    void push_keyword(Symbol name, Value v) {
        new (keywords() + keyword_count_++) Kwarg{name, std::move(v)};
    }
    Args args() const { return Args{{data(), count_}, {keywords(), keyword_count_}}; }

private:
    Value* data() { return reinterpret_cast<Value*>(raw_); }
    const Value* data() const { return reinterpret_cast<const Value*>(raw_); }
    Kwarg* keywords() { return reinterpret_cast<Kwarg*>(raw_keywords_); }
    const Kwarg* keywords() const { return reinterpret_cast<const Kwarg*>(raw_keywords_); }

    alignas(Value) unsigned char raw_[(MAX_ARGUMENTS + 1) * sizeof(Value)];
    alignas(Kwarg) unsigned char raw_keywords_[MAX_KEYWORDS * sizeof(Kwarg)];
    std::size_t count_ = 0;
    std::size_t keyword_count_ = 0;
};

// The positional arguments, then the keywords, in the order written; `kids` holds the nodes of
// both, the keywords' last.
Result<void> push_arguments(Frame& f, const ENode& n, Arguments& out) {
    const Call* c = n.expr->as<Call>();
    for (std::uint32_t i = 0; i < c->args.size; ++i) out.push(QV_TRY(run(f, n.kids[i])));
    for (std::uint32_t i = c->args.size; i < n.count; ++i)
        out.push_keyword(c->keywords[i - c->args.size]->arg, QV_TRY(run(f, n.kids[i])));
    return {};
}

// The positional arguments of a call: its first kids, before the keywords'. The node keeps
// their count.
inline std::uint32_t positional_count(const ENode& n) {
    return n.slot2;
}

// The function a call runs, held while it runs: the name or attribute that gave it may be
// rebound meanwhile.
class HeldFunction {
public:
    explicit HeldFunction(value::FunctionObject& fn) : fn_(fn) { value::incref(&fn_); }
    ~HeldFunction() { value::decref(&fn_); }
    HeldFunction(const HeldFunction&) = delete;
    HeldFunction& operator=(const HeldFunction&) = delete;

private:
    value::FunctionObject& fn_;
};

// A positional argument taken by reference: a bound local slot or a kept literal in place
// (charged as its read), else the node's value in `holder`. A pending tool result stays as it is,
// as `run` leaves it.
[[gnu::always_inline]] inline Result<const Value*> argument_of(Frame& f, const ENode* n,
                                                               Value& holder) {
    if (n->leaf == Leaf::Local) {
        state::InterpreterState& s = *f.state;
        const Value& v = f.locals[n->slot];
        if (!is_unbound(v) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return &v;
        }
    } else if (const Value* kept = kept_constant(f, n)) {
        return kept;
    }
    holder = QV_TRY(run(f, n));
    return &holder;
}

// The callee of a call by name, or an argument of a builtin: a module variable, else the builtin of
// that name, read without the name node's own call (a run with tools, whose names come first, never
// gets here), and charged as its read; null when the name node must run.
// `room` tells that the read's operation is known to reach no check point.
template <bool room = false>
[[gnu::always_inline]] inline const Value* callee_in_place(Frame& f, const ENode* n) {
    if (n->leaf != Leaf::Global) return nullptr;
    state::InterpreterState& s = *f.state;
    if (!room && s.ops + 1 >= s.ops_check_at) [[unlikely]]
        return nullptr;
    const Symbol name{n->slot};
    const Value* v = globals_of(f).find(name);
    if (!v && name.id < s.fallback_names.size() && !s.fallback_names[name.id].is_none())
        v = &s.fallback_names[name.id];
    if (v) ++s.ops;
    return v;
}

[[gnu::always_inline]] inline Result<Value> callee_of(Frame& f, const ENode* n) {
    if (const Value* v = callee_in_place(f, n)) return *v;
    return run(f, n);
}

// An argument read in place, charged as its read: a bound local slot, an inline or kept
// constant, a module variable; null for any other node and where a check point falls, which
// `run` then evaluates. A pending tool result stays as it is, as `run` leaves it.
[[gnu::always_inline]] inline const Value* leaf_argument(Frame& f, const ENode* n) {
    if (n->leaf == Leaf::Other) return kept_constant(f, n);
    state::InterpreterState& s = *f.state;
    if (s.ops + 1 >= s.ops_check_at) [[unlikely]]
        return nullptr;
    const Value* v;
    switch (n->leaf) {
    case Leaf::Local:
        v = &f.locals[n->slot];
        if (is_unbound(*v)) [[unlikely]]
            return nullptr;
        break;
    case Leaf::Const: v = &n->k; break;
    case Leaf::Global:
        v = globals_of(f).find(Symbol{n->slot});
        if (!v) [[unlikely]]
            return nullptr;
        break;
    default: return nullptr;
    }
    ++s.ops;
    return v;
}

// An argument of a builtin in place where no code runs to read it: a bound local slot, a
// constant, a module variable or a builtin name, charged as its read; else the node's value.
[[gnu::always_inline]] inline Result<Value> builtin_argument(Frame& f, const ENode* n) {
    if (n->leaf != Leaf::Global) {
        if (const Value* v = leaf_argument(f, n)) return *v;
    }
    return callee_of(f, n);
}

// The value of a local or module-variable argument (a builtin name for the latter), not read
// yet: null for any other node or an unbound slot.
[[gnu::always_inline]] inline const Value* peek_argument(Frame& f, const ENode* n) {
    if (n->leaf == Leaf::Local) {
        const Value& v = f.locals[n->slot];
        return is_unbound(v) ? nullptr : &v;
    }
    if (n->leaf != Leaf::Global) return nullptr;
    const state::InterpreterState& s = *f.state;
    const Symbol name{n->slot};
    if (const Value* v = globals_of(f).find(name)) return v;
    if (name.id < s.fallback_names.size() && !s.fallback_names[name.id].is_none())
        return &s.fallback_names[name.id];
    return nullptr;
}

// `isinstance(x, C)` of two locals or module variables where x is an instance of the class C
// itself or of a subclass of a plain class C: true, the two reads charged as their nodes; false
// (nothing charged) where that does not decide it or a check point falls.
[[gnu::always_inline]] inline bool instance_of_own_class(Frame& f, const ENode& n) {
    const Value* v = peek_argument(f, n.kids[0]);
    const Value* cls = v && v->is(Kind::Instance) ? peek_argument(f, n.kids[1]) : nullptr;
    state::InterpreterState& s = *f.state;
    if (!cls || !cls->is(Kind::Class) || s.ops + 2 >= s.ops_check_at) return false;
    if (const Value& own = v->as<value::InstanceObject>()->cls;
        !own.same_payload(*cls) && !functions::plain_class_check(own, *cls))
        return false;
    s.ops += 2;
    return true;
}

// A call node entered as nested() enters a node: one operation, the nesting limit, the native
// stack checked every STACK_CHECK_STRIDE levels, and one level entered while `body` runs.
// `body` is inlined here; only a stack too low runs the call on a new segment, through
// `on_segment`, out of line.
template <ExprFn on_segment, typename F>
[[gnu::always_inline]] inline Result<Value> enter_call_node(Frame& f, const ENode& n, F&& body) {
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    struct Level {
        std::uint32_t& depth;
        ~Level() { --depth; }
    } level{s.nesting_depth};
    if (s.nesting_depth++ % STACK_CHECK_STRIDE == 0 && needs_fresh_segment(s.stack_window))
        [[unlikely]]
        return detail::call_on_fresh_segment(s.stack_window, [&] { return on_segment(f, n); });
    return body();
}

// enter_call_node for a call whose body's first operation may be charged with the node's own (a
// method's attribute; the callee's name, read in place): where neither of the two reaches a
// check point and the nesting limit lets the node in, `Charged` operations are charged at once
// (the node's and the attribute's, or the node's alone, the name's read then needing no check)
// and `fast` runs. Otherwise, and on a fresh stack segment, the node is entered as
// enter_call_node enters it and `on_segment` charges its own, so every count and failure stays
// as it is one at a time.
template <std::uint32_t Charged, ExprFn on_segment, typename F>
[[gnu::always_inline]] inline Result<Value> enter_call_node_with_room(Frame& f, const ENode& n,
                                                                      F&& fast) {
    state::InterpreterState& s = *f.state;
    if (s.ops + 2 >= s.ops_check_at || s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return enter_call_node<on_segment>(f, n, [&] { return on_segment(f, n); });
    struct Level {
        std::uint32_t& depth;
        ~Level() { --depth; }
    } level{s.nesting_depth};
    if (s.nesting_depth++ % STACK_CHECK_STRIDE == 0 && needs_fresh_segment(s.stack_window))
        [[unlikely]] {
        ++s.ops;
        return detail::call_on_fresh_segment(s.stack_window, [&] { return on_segment(f, n); });
    }
    s.ops += Charged;
    return fast();
}

// A builtin's two or three positional arguments, read without the name nodes' own calls, then
// its call.
[[gnu::noinline]] Result<Value> call_builtin_small(Frame& f, const ENode& n, const Value& callee,
                                                   functions::BuiltinFn fn) {
    Arguments arguments;
    for (std::uint32_t i = 0; i < n.count; ++i)
        arguments.push(QV_TRY(builtin_argument(f, n.kids[i])));
    const Args args = arguments.args();
    if (tools::any_pending(args)) [[unlikely]]
        return functions::call_builtin(callee, args);
    return fn(args);
}

// A library module's function called with its positional arguments (at most three) read as a
// builtin's are; call_module_function waits for pending tool results.
[[gnu::noinline]] Result<Value> call_module_small(Frame& f, const ENode& n, const Value& callee) {
    Arguments arguments;
    for (std::uint32_t i = 0; i < n.count; ++i) {
        const ENode* kid = n.kids[i];
        if (const Value* v = kid->leaf != Leaf::Global ? leaf_argument(f, kid) : nullptr) [[likely]]
            arguments.push(*v);
        else
            arguments.push(QV_TRY(callee_of(f, kid)));
    }
    return modules::call_module_function(callee, arguments.args());
}

// The size a list, tuple, str, dict or set keeps; -1 for others. A list, the commonest, is told
// before the switch's jump.
[[gnu::always_inline]] inline std::int64_t kept_size(const Value& v) {
    if (v.is(Kind::List)) [[likely]]
        return std::int64_t(value::list_body(v)->items.size());
    switch (v.kind()) {
    case Kind::Tuple: return std::int64_t(value::tuple_items(v).size());
    case Kind::String: return std::int64_t(value::str_length(v));
    case Kind::Dict: return std::int64_t(value::dict_body(v)->size());
    case Kind::Set:
    case Kind::Frozenset: return std::int64_t(value::set_body(v)->table.size());
    default: return -1;
    }
}

// len() of a value that keeps its size, or of an instance extending such a value whose classes
// define no __len__ (the value's size, as len() gives it); -1 for others, which len() itself
// asks.
[[gnu::always_inline]] inline std::int64_t kept_length(const Value& v) {
    if (v.is(Kind::Instance)) {
        const auto& inst = *v.as<value::InstanceObject>();
        if (inst.body.is_none() ||
            protocol::class_dunder(*inst.cls.as<value::ClassObject>(), value::DUNDER_LEN))
            return -1;
        return kept_size(inst.body);
    }
    return kept_size(v);
}

// A builtin called with its arguments pushed, keywords and all.
[[gnu::noinline]] Result<Value> call_builtin_pushed(Frame& f, const ENode& n, const Value& callee) {
    Arguments arguments;
    QV_TRY(push_arguments(f, n, arguments));
    return functions::call_builtin(callee, arguments.args());
}

// A builtin function called: no argument or one positional argument goes by reference to the
// table's function, two or three into a small array; any other call pushes its arguments
// first. Builtins see pending tool results resolved: call_builtin waits for them.
[[gnu::noinline]] Result<Value> call_builtin_function(Frame& f, const ENode& n,
                                                      const Value& callee) {
    const functions::BuiltinFn fn = functions::builtin_function(callee);
    if (fn && n.count == 0) return fn(Args{});
    if (fn && n.count == 1 && positional_count(n) == 1) {
        if (is_generator_expression(n.kids[0])) {
            const functions::Gathering into = functions::gathering_of(fn);
            if (into == functions::Gathering::Driven) return drive_expression(f, *n.kids[0], fn);
            if (into != functions::Gathering::None) return gather_expression(f, *n.kids[0], into);
        }
        Value held;
        const Value* arg = QV_TRY(argument_of(f, n.kids[0], held));
        if (fn == functions::b_len) {
            if (const std::int64_t length = kept_length(*arg); length >= 0)
                return Value::from_int(length);
        }
        const Args args{{arg, 1}, {}};
        if (arg->is(Kind::LazyProxy)) [[unlikely]]
            return functions::call_builtin(callee, args);
        return fn(args);
    }
    if (fn && n.count <= 3 && positional_count(n) == n.count) {
        if (fn == functions::b_isinstance && n.count == 2 && instance_of_own_class(f, n))
            return Value::from_bool(true);
        return call_builtin_small(f, n, callee, fn);
    }
    return call_builtin_pushed(f, n, callee);
}

// A user function needs no stack check of its own: its body checks at its first nested
// evaluation, as the call resets the nesting count.
Result<Value> invoke(state::InterpreterState& s, const Value& callee, const Args& args) {
    if (callee.is(Kind::Function) || callee.is(Kind::Lambda))
        return functions::call_function(s, *callee.as<value::FunctionObject>(), args);
    return functions::call_value(callee, args);
}

// The keywords of a call evaluated in order, then the call, which binds them with the
// positional arguments in its frame. Keywords that each name a parameter after the positional
// arguments go straight into its slot; a parameter then left without a value or a default
// gets the general binding's error, as do keywords of any other names.
[[gnu::noinline]] Result<Value> run_with_keywords(Frame& f, const ENode& n,
                                                  functions::InPlaceCall& call,
                                                  std::uint32_t positional) {
    const Call* c = n.expr->as<Call>();
    const std::size_t given = call.pushed();
    const std::uint32_t count = n.count - positional;
    std::uint32_t at[MAX_KEYWORDS];
    bool direct = true;
    for (std::uint32_t i = 0; i < count && direct; ++i) {
        at[i] = call.keyword_parameter(given, c->keywords[i]->arg);
        direct = at[i] != functions::InPlaceCall::NO_PARAMETER;
    }
    if (direct) {
        call.open();
        for (std::uint32_t i = 0; i < count; ++i)
            call.slots()[at[i]] = QV_TRY(run(f, n.kids[positional + i]));
        if (call.fill_defaults(given)) [[likely]]
            return call.run_bound();
        Arguments keywords;
        for (std::uint32_t i = 0; i < count; ++i)
            keywords.push_keyword(c->keywords[i]->arg, std::move(call.slots()[at[i]]));
        call.close(given);
        return call.run(keywords.args().keywords);
    }
    Arguments keywords;
    for (std::uint32_t i = positional; i < n.count; ++i)
        keywords.push_keyword(c->keywords[i - positional]->arg, QV_TRY(run(f, n.kids[i])));
    return call.run(keywords.args().keywords);
}

// The failure of an argument's result, which ends with it.
[[gnu::cold, gnu::noinline]] Result<Value> argument_failure(Result<Value>* r) {
    Result<Value> out(std::unexpect, std::move(*r).error());
    std::destroy_at(r);
    return out;
}

// The arguments of a call evaluated straight into the frame of `fn`, after `self` when one is
// given (a method's receiver, copied in), then the call. An argument's result is built in a
// buffer and its value moved into the slot, leaving nothing of it to destroy.
[[gnu::always_inline]] inline Result<Value>
call_in_place(Frame& f, const ENode& n, value::FunctionObject& fn, const Value* self) {
    functions::InPlaceCall call(*f.state, fn);
    if (self) call.push_copy(*self);
    const std::uint32_t positional = positional_count(n);
    for (std::uint32_t i = 0; i < positional; ++i) {
        const ENode* k = n.kids[i];
        if (const Value* v = leaf_argument(f, k)) {
            call.push_copy(*v);
            continue;
        }
        alignas(Result<Value>) unsigned char raw[sizeof(Result<Value>)];
        auto* r = ::new (raw) Result<Value>(k->run(f, *k));
        if (!*r) [[unlikely]]
            return argument_failure(r);
        call.push_moved(**r);
    }
    if (positional != n.count) [[unlikely]]
        return run_with_keywords(f, n, call, positional);
    return call.run<run_function>();
}

// True when a call of `callee` with `given` positional arguments and no keywords may evaluate
// them into the slots of the generator it makes.
[[gnu::always_inline]] inline bool generator_in_place(const ENode& n, const Value& callee,
                                                      std::size_t given) {
    if (!callee.is(Kind::Function) && !callee.is(Kind::Lambda)) return false;
    const value::FunctionObject& fn = *callee.as<value::FunctionObject>();
    return fn.is_generator && !fn.is_async && fn.code->plain_positional &&
           given <= fn.code->positional_count && positional_count(n) == n.count;
}

// The positional arguments of a call of generator function `fn` evaluated straight into the
// slots of its generator, after `self` when one is given, then the generator made.
[[gnu::noinline]] Result<Value>
call_generator_in_place(Frame& f, const ENode& n, value::FunctionObject& fn, const Value* self) {
    const HeldFunction held{fn};
    functions::GeneratorSlots call(fn);
    if (self) call.push(*self);
    for (std::uint32_t i = 0; i < n.count; ++i) {
        const ENode* k = n.kids[i];
        if (const Value* v = leaf_argument(f, k)) {
            call.push(*v);
            continue;
        }
        Result<Value> r = k->run(f, *k);
        if (!r) [[unlikely]]
            return fail(std::move(r).error());
        call.push(std::move(*r));
    }
    return call.make();
}

// True when a call of `callee` with `given` positional arguments may evaluate its arguments
// into its frame.
[[gnu::always_inline]] inline bool in_place(const Frame& f, const Value& callee,
                                            std::size_t given) {
    return (callee.is(Kind::Function) || callee.is(Kind::Lambda)) && !f.generator &&
           functions::binds_in_place(*callee.as<value::FunctionObject>(), given);
}

// A plain class called: its __init__ with the arguments evaluated into its frame after the
// slot of the instance, which is made once they are in, as type.__call__ makes it.
Result<Value> construct_in_place(Frame& f, const ENode& n, const Value& cls, Value init) {
    auto& fn = *init.as<value::FunctionObject>();
    const std::uint64_t version = cls.as<value::ClassObject>()->version;
    functions::InPlaceCall call(*f.state, fn);
    call.push(unbound_slot());
    for (std::uint32_t i = 0; i < n.count; ++i) call.push(QV_TRY(run(f, n.kids[i])));
    return functions::construct_in_place(cls, fn, version, call);
}

// An instance called: a __call__ function of its class runs with the instance first.
[[gnu::noinline]] Result<Value> instance_called(Frame& f, const ENode& n, Value instance) {
    if (const Value* call = classes::find_special(instance, SYM___call__);
        call && in_place(f, *call, positional_count(n) + 1)) {
        const Value fn = *call;
        return call_in_place(f, n, *fn.as<value::FunctionObject>(), &instance);
    }
    Arguments arguments;
    QV_TRY(push_arguments(f, n, arguments));
    return invoke(*f.state, instance, arguments.args());
}

// `callee` called with `first` before the arguments.
[[gnu::noinline]] Result<Value> call_with_receiver(Frame& f, const ENode& n, const Value& callee,
                                                   Value first) {
    Arguments arguments;
    arguments.push(std::move(first));
    QV_TRY(push_arguments(f, n, arguments));
    return invoke(*f.state, callee, arguments.args());
}

// `callee` called with the arguments.
[[gnu::noinline]] Result<Value> call_with_arguments(Frame& f, const ENode& n, const Value& callee) {
    Arguments arguments;
    QV_TRY(push_arguments(f, n, arguments));
    return invoke(*f.state, callee, arguments.args());
}

// The method `method` of a builtin value's kind called with the arguments pushed.
[[gnu::noinline]] Result<Value>
call_kind_method(Frame& f, const ENode& n, functions::MethodFn method, const Value& receiver) {
    Arguments arguments;
    QV_TRY(push_arguments(f, n, arguments));
    return method(receiver, arguments.args());
}

// The method a bound method of a builtin value calls (`push = xs.append`), found by the
// receiver's kind; null for the bound methods of types, classes, properties and super objects,
// which call_value decides.
inline functions::MethodFn bound_kind_method(const value::BoundMethodObject& m) {
    if (!m.function.is_none() || !m.method_interned) return nullptr;
    switch (m.receiver.kind()) {
    case Kind::BuiltinName:
    case Kind::ExceptionType:
    case Kind::Property: return nullptr;
    default: break;
    }
    if (!functions::has_kind_methods(m.receiver)) return nullptr;
    return functions::find_method(m.receiver.kind(), m.method_symbol);
}

// Such a bound method called with its arguments: one operation and one call level, as
// call_value counts the call of the method it wraps, then the method on its receiver. A single
// positional argument is read in place, as a builtin value's method call reads it.
[[gnu::noinline]] Result<Value> call_bound_kind_method(Frame& f, const ENode& n,
                                                       const value::BoundMethodObject& m,
                                                       functions::MethodFn method) {
    Arguments arguments;
    Value held_arg;
    Args args;
    if (n.count == 1 && positional_count(n) == 1)
        args = Args{{QV_TRY(argument_of(f, n.kids[0], held_arg)), 1}, {}};
    else if (n.count != 0) {
        QV_TRY(push_arguments(f, n, arguments));
        args = arguments.args();
    }
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    const Result<std::uint32_t> saved = s.enter_call();
    if (!saved) [[unlikely]]
        return fail(functions::nested_recursion_error(s));
    const state::CallExit leave{s, *saved};
    return grow_stack(s.stack_window, [&] { return method(m.receiver, args); });
}

// A local holding a bound method of a builtin value (`pop = xs.pop`) called, its read charged:
// the bound method held while its method runs.
[[gnu::noinline]] Result<Value> call_local_bound_kind_method(Frame& f, const ENode& n, Value held,
                                                             functions::MethodFn method) {
    return call_bound_kind_method(f, n, *held.as<value::BoundMethodObject>(), method);
}

// The method a local holding a bound method of a builtin value calls, found by the receiver's
// kind; null when the local holds anything else or its read reaches a check point. `room` tells
// that the read's operation is known to reach no check point.
template <bool room>
[[gnu::always_inline]] inline functions::MethodFn local_bound_kind_method(Frame& f,
                                                                          const ENode& name) {
    if (name.leaf != Leaf::Local) return nullptr;
    const Value& local = f.locals[name.slot];
    if (!local.is(Kind::BoundMethod)) return nullptr;
    const state::InterpreterState& s = *f.state;
    if (!room && s.ops + 1 >= s.ops_check_at) [[unlikely]]
        return nullptr;
    return bound_kind_method(*local.as<value::BoundMethodObject>());
}

// named_call past a user function read in place and bound in place: `known` is the callee read
// in place, or null when its node must run; `room` as named_call's.
template <bool room>
[[gnu::noinline]] Result<Value> named_call_other(Frame& f, const ENode& n, const Value* known) {
    if (known && generator_in_place(n, *known, n.count))
        return call_generator_in_place(f, n, *known->as<value::FunctionObject>(), nullptr);
    if (!known) {
        if (const functions::MethodFn method = local_bound_kind_method<room>(f, *n.left)) {
            ++f.state->ops;
            return call_local_bound_kind_method(f, n, f.locals[n.left->slot], method);
        }
    }
    Value callee = known ? *known : QV_TRY(run(f, n.left));
    if (!known && in_place(f, callee, positional_count(n)))
        return call_in_place(f, n, *callee.as<value::FunctionObject>(), nullptr);
    if (!known && generator_in_place(n, callee, n.count))
        return call_generator_in_place(f, n, *callee.as<value::FunctionObject>(), nullptr);
    if (callee.is(Kind::BuiltinName)) return call_builtin_function(f, n, callee);
    if (callee.is(Kind::ModuleFunction) && n.count <= 3 && positional_count(n) == n.count)
        return call_module_small(f, n, callee);
    if (callee.is(Kind::BoundMethod)) {
        // A method read before and called now: its function with the receiver first.
        const auto* m = callee.as<value::BoundMethodObject>();
        if (in_place(f, m->function, positional_count(n) + 1))
            return call_in_place(f, n, *m->function.as<value::FunctionObject>(), &m->receiver);
        if (const functions::MethodFn method = bound_kind_method(*m))
            return call_bound_kind_method(f, n, *m, method);
    }
    if (callee.is(Kind::Instance)) [[unlikely]]
        return instance_called(f, n, std::move(callee));
    if (callee.is(Kind::Class)) {
        // With keywords, __init__ is called as any function is; one that stands for a method
        // in C++ goes through type.__call__, which runs that method.
        if (const Value* init = functions::plain_init(callee);
            init && n.count == positional_count(n) && in_place(f, *init, n.count + 1) &&
            !init->as<value::FunctionObject>()->native)
            return construct_in_place(f, n, callee, *init);
    }
    return call_with_arguments(f, n, callee);
}

// `callee(...)` once entered: the callee read, then called in place when it binds so. `room`
// tells that the read's operation is known to reach no check point. Only the call in place and
// a builtin's are inlined: a recursion through them holds no room on the native stack for the
// other paths' values.
template <bool room>
[[gnu::always_inline]] inline Result<Value> named_call(Frame& f, const ENode& n) {
    const Value* known = callee_in_place<room>(f, n.left);
    if (known && in_place(f, *known, positional_count(n))) {
        value::FunctionObject& fn = *known->as<value::FunctionObject>();
        const HeldFunction held{fn};
        return call_in_place(f, n, fn, nullptr);
    }
    if (known && known->is(Kind::BuiltinName)) {
        // Held while its arguments run: they may rebind the name.
        const Value callee = *known;
        return call_builtin_function(f, n, callee);
    }
    return named_call_other<room>(f, n, known);
}

[[gnu::noinline]] Result<Value> named_call_on_segment(Frame& f, const ENode& n) {
    return named_call<false>(f, n);
}

Result<Value> call_named(Frame& f, const ENode& n) {
    if (calls_tool(*f.state, n.expr->as<Call>())) [[unlikely]]
        return eval_expr(f, n.expr);
    return enter_call_node_with_room<1, named_call_on_segment>(
        f, n, [&]() __attribute__((always_inline)) { return named_call<true>(f, n); });
}

// call_named for a callee that is no module-level name (a local, a cell, any other
// expression), which is never read in place: the node is entered as call_named enters it and
// the call goes straight to named_call_other, without the frame of the call in place that
// call_named inlines for module-level functions.
Result<Value> call_unnamed(Frame& f, const ENode& n) {
    if (calls_tool(*f.state, n.expr->as<Call>())) [[unlikely]]
        return eval_expr(f, n.expr);
    return enter_call_node_with_room<1, named_call_on_segment>(
        f,
        n, [&]() __attribute__((always_inline)) { return named_call_other<true>(f, n, nullptr); });
}

// named_call<true> past a callee read in place that is no builtin.
[[gnu::noinline]] Result<Value> named_call_past_builtin(Frame& f, const ENode& n,
                                                        const Value* known) {
    if (known && in_place(f, *known, positional_count(n))) {
        value::FunctionObject& fn = *known->as<value::FunctionObject>();
        const HeldFunction held{fn};
        return call_in_place(f, n, fn, nullptr);
    }
    return named_call_other<true>(f, n, known);
}

// call_named for a name that named a builtin when the body was compiled (`len(x)`): the same
// steps, with the builtin's call inlined alone, so the node keeps the small frame of that call
// rather than the one of a user function's call in place.
Result<Value> call_builtin_named(Frame& f, const ENode& n) {
    if (calls_tool(*f.state, n.expr->as<Call>())) [[unlikely]]
        return eval_expr(f, n.expr);
    return enter_call_node_with_room<1, named_call_on_segment>(
        f, n, [&]() __attribute__((always_inline)) {
            const Value* known = callee_in_place<true>(f, n.left);
            if (known && known->is(Kind::BuiltinName)) [[likely]] {
                // Held while its arguments run: they may rebind the name.
                const Value callee = *known;
                return call_builtin_function(f, n, callee);
            }
            return named_call_past_builtin(f, n, known);
        });
}

// The method of the builtin value the instance `receiver` extends, run on that value (held while
// it runs) with the arguments as call_on passes a builtin value's, as the instance's bound
// method runs it.
[[gnu::noinline]] Result<Value>
call_body_method_node(Frame& f, const ENode& n, functions::MethodFn method, const Value& receiver) {
    const Value body = receiver.as<value::InstanceObject>()->body;
    if (n.count == 0)
        return classes::body_method_result(receiver, body, QV_TRY(method(body, Args{})));
    if (n.count == 1 && positional_count(n) == 1) {
        Value held_arg;
        const Value* arg = QV_TRY(argument_of(f, n.kids[0], held_arg));
        return classes::body_method_result(receiver, body,
                                           QV_TRY(method(body, Args{{arg, 1}, {}})));
    }
    Arguments arguments;
    QV_TRY(push_arguments(f, n, arguments));
    return classes::body_method_result(receiver, body, QV_TRY(method(body, arguments.args())));
}

// `receiver.name(...)` once no function of an instance's class answers it: a function of a
// class called on the class, a function found by a super object, object.__init__ reached by
// one, the method of the builtin value an instance extends, as its bound method runs; else the
// attribute read, then called.
[[gnu::noinline]] Result<Value> call_attribute(Frame& f, const ENode& n, Value receiver,
                                               const Attribute* a) {
    if (receiver.is(Kind::Module)) {
        // `math.gcd(...)`: the module's function read, then called with its arguments read as
        // a builtin's are, as a name bound to that function calls it.
        const Value callee = QV_TRY(classes::site_get_attribute(receiver, a));
        if (callee.is(Kind::ModuleFunction) && n.count <= 3 && positional_count(n) == n.count)
            return call_module_small(f, n, callee);
        Arguments arguments;
        QV_TRY(push_arguments(f, n, arguments));
        return invoke(*f.state, callee, arguments.args());
    }
    if (receiver.is(Kind::Instance)) {
        // A method of the builtin value the instance extends that the site found before.
        if (const functions::MethodFn method =
                classes::site_known_body_method(*receiver.as<value::InstanceObject>(), a))
            return call_body_method_node(f, n, method, receiver);
    }
    bool with_class = false;
    if (const Value* fn = classes::site_class_method(receiver, a, with_class)) {
        // `C.name(...)`: with the class first for a classmethod's function.
        const Value callee = *fn;
        Value* first = with_class ? &receiver : nullptr;
        if (in_place(f, callee, positional_count(n) + with_class))
            return call_in_place(f, n, *callee.as<value::FunctionObject>(), first);
        if (with_class) return call_with_receiver(f, n, callee, std::move(receiver));
        return call_with_arguments(f, n, callee);
    }
    if (const Value* method = classes::super_plain_method(receiver, a->attr)) {
        // `super(C, self).name(...)`: the function found after C, with the instance first.
        const Value callee = *method;
        Value self = receiver.as<value::SuperObject>()->receiver;
        if (in_place(f, callee, positional_count(n) + 1))
            return call_in_place(f, n, *callee.as<value::FunctionObject>(), &self);
        return call_with_receiver(f, n, callee, std::move(self));
    }
    Arguments arguments;
    if (const Value* self = classes::super_object_init(receiver, a->attr)) {
        // `super(C, self).__init__(...)` reaching object's: run on the instance, no method made.
        const Value instance = *self;
        QV_TRY(push_arguments(f, n, arguments));
        return classes::reached_object_init(instance, arguments.args());
    }
    if (const functions::MethodFn method = classes::site_body_method(receiver, a)) {
        // Run on the body, held while the method runs, as the instance's bound method runs it.
        const Value body = receiver.as<value::InstanceObject>()->body;
        QV_TRY(push_arguments(f, n, arguments));
        return classes::body_method_result(receiver, body, QV_TRY(method(body, arguments.args())));
    }
    const Value callee = QV_TRY(classes::site_get_attribute(receiver, a));
    QV_TRY(push_arguments(f, n, arguments));
    return invoke(*f.state, callee, arguments.args());
}

// `receiver.name(...)` with the receiver read (`read`, in `held` when it was evaluated): a
// builtin value's method from its table; a method of an instance's class with the instance as
// first argument, as the bound method would pass it; else as call_attribute calls it.
[[gnu::always_inline]] inline Result<Value> call_on(Frame& f, const ENode& n, const Attribute* a,
                                                    const Value* read, Value& held) {
    if (functions::has_kind_methods(*read)) {
        if (functions::MethodFn method = functions::find_method(read->kind(), a->attr)) {
            if (n.count == 0) return method(*read, Args{});
            if (n.count == 1 && positional_count(n) == 1) {
                Value held_arg;
                const Value* arg = QV_TRY(argument_of(f, n.kids[0], held_arg));
                return method(*read, Args{{arg, 1}, {}});
            }
            return call_kind_method(f, n, method, *read);
        }
    }
    const Value* fn = nullptr;
    if (read->is(Kind::Instance)) [[likely]] {
        const value::InstanceObject& inst = *read->as<value::InstanceObject>();
        fn = classes::site_known_method(inst, a);
        // A method of the builtin value the instance extends that the site found before.
        if (!fn) {
            if (const functions::MethodFn method = classes::site_known_body_method(inst, a))
                return call_body_method_node(f, n, method, *read);
        }
    }
    if (!fn) fn = classes::site_plain_method(*read, a);
    if (fn && in_place(f, *fn, positional_count(n) + 1)) {
        value::FunctionObject& callee = *fn->as<value::FunctionObject>();
        const HeldFunction held_fn{callee};
        return call_in_place(f, n, callee, read);
    }
    if (fn && generator_in_place(n, *fn, n.count + 1))
        return call_generator_in_place(f, n, *fn->as<value::FunctionObject>(), read);
    Value receiver = read == &held ? std::move(held) : *read;
    if (fn) {
        const Value callee = *fn;
        return call_with_receiver(f, n, callee, std::move(receiver));
    }
    return call_attribute(f, n, std::move(receiver), a);
}

// `receiver.name(...)` once entered and its attribute charged, as call_on calls it.
[[gnu::always_inline]] inline Result<Value> charged_method_call(Frame& f, const ENode& n) {
    const Attribute* a = n.expr->as<Call>()->func->as<Attribute>();
    // Arguments that may rebind the receiver's name (:=) have it held.
    Value held;
    const Value* read = QV_TRY(read_operand(f, n.left, held, n.keeps_locals));
    return call_on(f, n, a, read, held);
}

// `receiver.name(...)` once entered. The attribute is charged as its node, entering no nesting
// level.
[[gnu::always_inline]] inline Result<Value> method_call(Frame& f, const ENode& n) {
    QV_TRY(f.state->increment_ops());
    return charged_method_call(f, n);
}

[[gnu::noinline]] Result<Value> method_call_on_segment(Frame& f, const ENode& n) {
    return method_call(f, n);
}

Result<Value> call_method(Frame& f, const ENode& n) {
    if (f.state->general_paths) [[unlikely]]
        return eval_expr(f, n.expr);
    return enter_call_node_with_room<2, method_call_on_segment>(
        f, n, [&]() __attribute__((always_inline)) { return charged_method_call(f, n); });
}

// An operand of `super(C, self)` as it stands, not charged: a bound local slot or a module
// variable; null for others.
inline const Value* super_operand(Frame& f, const ENode* n) {
    if (n->leaf == Leaf::Local) {
        const Value& v = f.locals[n->slot];
        return is_unbound(v) ? nullptr : &v;
    }
    if (n->leaf == Leaf::Global) return globals_of(f).find(Symbol{n->slot});
    return nullptr;
}

// `super(C, self).name(...)`, the builtin super called on a class and an instance of it read
// in place: the function found after C on the MRO of the instance's class runs with the
// instance first, with no super object made; the super() call, its name and its two operands
// are charged as their nodes (no check point falls among them). Else the super() call runs and
// its value is called on as call_method calls it.
Result<Value> call_super_of(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (calls_tool(s, SYM_super)) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(
        f, QV_NODE_BODY {
            const Attribute* a = n.expr->as<Call>()->func->as<Attribute>();
            QV_TRY(s.increment_ops());
            const ENode& made = *n.left;
            if (s.ops + 4 < s.ops_check_at && s.nesting_depth < s.limits.max_recursion_depth &&
                !globals_of(f).find(SYM_super)) {
                const Value* cls = super_operand(f, made.kids[0]);
                const Value* self = super_operand(f, made.kids[1]);
                if (const Value* fn =
                        cls && self ? classes::super_plain_method(*cls, *self, a->attr) : nullptr) {
                    s.ops += 4;
                    const Value callee = *fn;
                    Value receiver = *self;
                    if (in_place(f, callee, positional_count(n) + 1))
                        return call_in_place(f, n, *callee.as<value::FunctionObject>(), &receiver);
                    return call_with_receiver(f, n, callee, std::move(receiver));
                }
                if (cls && self && classes::super_object_init(*cls, *self, a->attr)) {
                    // object.__init__ reached: run on the instance, as call_attribute runs it.
                    s.ops += 4;
                    const Value instance = *self;
                    Arguments arguments;
                    QV_TRY(push_arguments(f, n, arguments));
                    return classes::reached_object_init(instance, arguments.args());
                }
            }
            Value held;
            const Value* read = QV_TRY(read_operand(f, n.left, held, n.keeps_locals));
            return call_on(f, n, a, read, held);
        });
}

// `super().name(...)` in a method: the function found after the defining class runs with the
// method's first argument prepended, with no super object made; else the super object's
// attribute, called. The attribute and the super() call are charged as their nodes. A module
// variable named super, or the nesting limit reached, leaves the call to the tree-walker, which
// then calls what the name holds or fails as the super() call nests.
Result<Value> call_super(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (calls_tool(s, SYM_super)) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(
        f, QV_NODE_BODY {
            const Call* c = n.expr->as<Call>();
            if (globals_of(f).find(SYM_super) || s.nesting_depth >= s.limits.max_recursion_depth)
                [[unlikely]]
                return eval_call(f, c);
            const Attribute* a = c->func->as<Attribute>();
            QV_TRY(s.increment_ops());
            QV_TRY(s.increment_ops());
            Value receiver;
            if (const Value* fn = classes::super_plain_method(f, a->attr, receiver)) {
                const Value callee = *fn;
                if (in_place(f, callee, positional_count(n) + 1))
                    return call_in_place(f, n, *callee.as<value::FunctionObject>(), &receiver);
                return call_with_receiver(f, n, callee, std::move(receiver));
            }
            if (classes::super_object_init(f, a->attr, receiver)) {
                // object.__init__ reached: run on the instance, as call_attribute runs it.
                Arguments arguments;
                QV_TRY(push_arguments(f, n, arguments));
                return classes::reached_object_init(receiver, arguments.args());
            }
            receiver = QV_TRY(classes::eval_super(f));
            const Value callee = QV_TRY(classes::site_get_attribute(receiver, a));
            return call_with_arguments(f, n, callee);
        });
}

// `super()` with no arguments, the name not rebound in the function.
bool is_zero_argument_super(const Expr* e) {
    if (e->kind != ExprKind::Call) return false;
    const Call* c = e->as<Call>();
    if (c->func->kind != ExprKind::Name || !c->args.empty() || !c->keywords.empty()) return false;
    const Name* name = c->func->as<Name>();
    return name->id == SYM_super && NameRef::decode(name->slot).kind == NameKind::Global;
}

// `super(C, self)` with the builtin's name and two names of this scope or the module.
bool is_super_of(const Expr* e) {
    if (e->kind != ExprKind::Call) return false;
    const Call* c = e->as<Call>();
    if (c->func->kind != ExprKind::Name || c->args.size != 2 || !c->keywords.empty()) return false;
    const Name* name = c->func->as<Name>();
    if (name->id != SYM_super || NameRef::decode(name->slot).kind != NameKind::Global) return false;
    for (const Expr* arg : c->args) {
        if (arg->kind != ExprKind::Name) return false;
        const NameKind kind = NameRef::decode(arg->as<Name>()->slot).kind;
        if (kind != NameKind::Local && kind != NameKind::Global) return false;
    }
    return true;
}

bool plain_arguments(const Call* c) {
    if (c->keywords.size > MAX_KEYWORDS || c->args.size > MAX_ARGUMENTS) return false;
    for (const Expr* e : c->args)
        if (e->kind == ExprKind::Starred) return false;
    for (const Keyword* k : c->keywords)
        if (!k->has_arg) return false;
    return true;
}

} // namespace

Result<Value> call_for_await(Frame& f, const ENode& n, functions::AwaitedCall& awaited) {
    state::InterpreterState& s = *f.state;
    if (calls_tool(s, n.expr->as<Call>())) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        Value callee = QV_TRY(callee_of(f, n.left));
        if (n.count == positional_count(n) && awaited.open(callee, n.count)) {
            for (std::uint32_t i = 0; i < n.count; ++i) awaited.push(QV_TRY(run(f, n.kids[i])));
            QV_TRY(awaited.bind(s));
            return Value();
        }
        Arguments arguments;
        QV_TRY(push_arguments(f, n, arguments));
        return invoke(s, callee, arguments.args());
    });
}

bool is_named_call(const ENode* n) {
    return n->run == call_named || n->run == call_builtin_named || n->run == call_unnamed;
}

const ENode* compile_call(Compiler& c, const Call* call) {
    const Expr* fn = call->func;
    ExprFn handler = nullptr;
    const Expr* callee = nullptr;
    if (fn->kind != ExprKind::Name && fn->kind != ExprKind::Attribute) {
        // `items[i](x)`, `make()(x)`: the callee evaluated, then called as a name's value is.
        handler = call_unnamed;
        callee = fn;
    } else if (fn->kind == ExprKind::Name) {
        const Name* name = fn->as<Name>();
        const NameKind kind = NameRef::decode(name->slot).kind;
        // super() needs the calling frame: the tree-walker's call makes it. A name of a class
        // body or a refused name is the tree-walker's to read.
        if (kind != NameKind::Class && kind != NameKind::Blocked &&
            !(name->id == SYM_super && call->args.empty())) {
            handler = kind != NameKind::Global  ? call_unnamed
                      : names_builtin(name->id) ? call_builtin_named
                                                : call_named;
            callee = fn;
        }
    } else if (fn->kind == ExprKind::Attribute) {
        const Expr* receiver = fn->as<Attribute>()->value;
        if (is_zero_argument_super(receiver)) {
            handler = call_super;
        } else if (is_super_of(receiver)) {
            handler = call_super_of;
            callee = receiver;
        } else if (receiver->kind != ExprKind::Name ||
                   NameRef::decode(receiver->as<Name>()->slot).kind != NameKind::Blocked) {
            // A refused name before the dot may name an imported module: the tree-walker
            // decides.
            handler = call_method;
            callee = receiver;
        }
    }
    if (!handler) return walked_expr(c, call);
    if (!plain_arguments(call)) {
        if (handler == call_super) return walked_expr(c, call);
        if (handler == call_builtin_named || handler == call_unnamed) handler = call_named;
        return compile_star_call(c, call, callee, handler != call_named);
    }
    const ENode* target = callee ? c.expr(callee) : nullptr;
    std::vector<Expr*> operands(call->args.begin(), call->args.end());
    for (const Keyword* k : call->keywords) operands.push_back(k->value);
    const ENode* const* args =
        c.list(Span<Expr*>{operands.data(), static_cast<std::uint32_t>(operands.size())});
    ENode& n = c.expr_node(handler, call);
    n.left = target;
    n.kids = args;
    n.count = static_cast<std::uint32_t>(operands.size());
    n.slot2 = call->args.size;
    n.keeps_locals = true;
    for (const Expr* e : operands) n.keeps_locals = n.keeps_locals && !c.may_rebind_locals(e);
    return &n;
}

bool names_builtin(Symbol name) {
    const state::InterpreterState* s = state::current_or_null();
    return s && name.id < s->fallback_names.size() &&
           s->fallback_names[name.id].is(Kind::BuiltinName);
}

} // namespace quorvane::eval::compiled
