// The match statement: the subject is evaluated once, the cases are tried in order, and a
// case's captures are bound only once its whole pattern matched, before its guard runs.
// Patterns follow CPython: singletons by identity, sequences are any sequence but text and
// bytes, mappings any mapping, class patterns by isinstance with __match_args__ inherited.
#include "eval/match.hpp"
#include "eval/classes/abc_checks.hpp"

#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/module.hpp"
#include "eval/names.hpp"
#include "eval/operators.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

using namespace ast;

namespace {

// Pattern nodes are walked recursively against a subject value, and each step answers true, false
// for no match, or an error that ends the statement. matching_case starts the walk: matches_here
// picks the routine for the pattern's kind, and that routine sends sub-patterns back through
// matches, which counts the nesting. Names to bind travel in one shared Captures list, appended to
// as parts match. A false answer may leave entries of a half-matched pattern in the list, so the
// code that tries another alternative or case has to drop them first.
struct Capture {
    Symbol name;
    Value value;
};
using Captures = std::vector<Capture>;

Result<bool> matches(Frame& f, const Pattern* p, const Value& subject, Captures& out);

// The test goes by the value's kind alone, so strings, bytes and sets fall to the default and a
// sequence pattern never iterates over them.
bool is_sequence(const Value& v) {
    switch (v.kind()) {
    case Kind::List:
    case Kind::Tuple:
    case Kind::Range:
    case Kind::Deque:
    case Kind::Array:
    case Kind::MemoryView: return true;
    default: return false;
    }
}

bool is_mapping(const Value& v) {
    switch (v.kind()) {
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter: return true;
    default: return false;
    }
}

Result<bool> equals(const Value& a, const Value& b) {
    return truthy(QV_TRY(compare_op(CmpOp::Eq, a, b)));
}

// The Bool kind is tested before the payload, so the subject 1 does not match the pattern True
// although 1 == True holds. Constants other than the three singletons give false.
bool is_singleton(const Value& subject, ConstantKind k) {
    switch (k) {
    case ConstantKind::None: return subject.is_none();
    case ConstantKind::True: return subject.is(Kind::Bool) && subject.bool_value();
    case ConstantKind::False: return subject.is(Kind::Bool) && !subject.bool_value();
    default: return false;
    }
}

Result<bool> match_sequence(Frame& f, const MatchSequence* p, const Value& subject, Captures& out) {
    if (!is_sequence(subject)) return false;
    // The items are copied out first, which gives a length and random access for a deque or range
    // and keeps the sub-patterns on the same items if code they run changes the subject.
    std::vector<Value> items = QV_TRY(collect(subject));
    const std::size_t n = p->patterns.size, size = items.size();
    std::size_t star = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (p->patterns[i]->kind == PatternKind::MatchStar) star = i;
    }
    // Without a star the lengths must agree exactly. With one, the star may take zero items, so n
    // - 1 is the least; n is at least 1 there, so the subtraction cannot wrap. For [a, *b, c] one
    // item is too few and two items leave b empty.
    if (star == n ? size != n : size < n - 1) return false;
    for (std::size_t i = 0; i < star; ++i) {
        if (!QV_TRY(matches(f, p->patterns[i], items[i], out))) return false;
    }
    if (star == n) return true;
    // Patterns after the star are aligned to the end of the items. With [a, *b, c] on five items,
    // n = 3 and star = 1 give after = 1 and rest_end = 4, so c gets items[4] and b gets items[1]
    // to items[3]. The length test above keeps rest_end from falling below star.
    const std::size_t after = n - star - 1, rest_end = size - after;
    for (std::size_t i = 0; i < after; ++i) {
        if (!QV_TRY(matches(f, p->patterns[star + 1 + i], items[rest_end + i], out))) return false;
    }
    const auto* s = p->patterns[star]->as<MatchStar>();
    if (s->name.present) {
        std::vector<Value> middle(items.begin() + static_cast<std::ptrdiff_t>(star),
                                  items.begin() + static_cast<std::ptrdiff_t>(rest_end));
        out.push_back({s->name.name, QV_TRY(value::make_list(std::move(middle)))});
    }
    return true;
}

// A mapping pattern against a ChainMap or an instance of a Mapping class (a dict subclass among
// them), read as CPython reads one: its len(), the keys evaluated, then subject.get(key, marker)
// for each, the sub-patterns last; `**rest` is dict(subject) without the keys.
Result<bool> match_mapping_instance(Frame& f, const MatchMapping* p, const Value& subject,
                                    Captures& out) {
    const std::span<const Value> one(&subject, 1);
    const Value size =
        QV_TRY(functions::call_value(functions::builtin_value("len"), Args{one, {}}));
    // Too few entries end the match before a key is evaluated. The test is applied only where
    // len() gave an Int.
    if (size.is(Kind::Int) && size.int_value() < static_cast<std::int64_t>(p->keys.size))
        return false;
    std::vector<Value> keys;
    for (std::size_t i = 0; i < p->keys.size; ++i) keys.push_back(QV_TRY(eval_expr(f, p->keys[i])));
    const Value get = QV_TRY(get_attribute(subject, SYM_get));
    // A fresh list, which no mapping holds, tells a missing key.
    const Value marker = QV_TRY(value::make_list({}));
    std::vector<Value> found;
    for (const Value& key : keys) {
        const Value call_args[] = {key, marker};
        found.push_back(QV_TRY(functions::call_value(get, Args{call_args, {}})));
        // The test is for the very same list object, not for equality, so a stored empty list
        // still counts as found. A missing key ends the match before a sub-pattern has run.
        if (found.back().same_payload(marker)) return false;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!QV_TRY(matches(f, p->patterns[i], found[i], out))) return false;
    if (!p->rest.present) return true;
    Value rest = QV_TRY(functions::call_value(functions::builtin_value("dict"), Args{one, {}}));
    for (const Value& key : keys) QV_TRY(delete_item(rest, key));
    out.push_back({p->rest.name, std::move(rest)});
    return true;
}

Result<bool> match_mapping(Frame& f, const MatchMapping* p, const Value& subject, Captures& out) {
    // A ChainMap, or an instance that passes the Mapping check, is read through its get() method.
    // value_or(false) turns a check that gives no answer into no match.
    if (!is_mapping(subject))
        return subject.is(Kind::ChainMap) ||
                       (subject.is(Kind::Instance) &&
                        classes::value_is_abc_instance(subject, "Mapping").value_or(false))
                   ? match_mapping_instance(f, p, subject, out)
                   : Result<bool>(false);
    value::DictBody& body = *value::dict_body(subject);
    if (body.size() < p->keys.size) return false;
    std::vector<Value> keys;
    for (std::size_t i = 0; i < p->keys.size; ++i) {
        Value key = QV_TRY(eval_expr(f, p->keys[i]));
        // A lookup that does not insert: a defaultdict does not make the missing key.
        value::DictEntry* e = QV_TRY(value::dict_find(body, key));
        if (!e) return false;
        // The value is copied out of its entry before the sub-pattern runs, because user code
        // called there may change the dict and leave e pointing at an entry that is gone.
        Value found = e->value;
        if (!QV_TRY(matches(f, p->patterns[i], found, out))) return false;
        keys.push_back(std::move(key));
    }
    if (!p->rest.present) return true;
    // The entries are copied first: comparing keys may run user code that changes the dict.
    std::vector<std::pair<Value, Value>> entries;
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(body, pos, e)) entries.emplace_back(e->key, e->value);
    Value rest = QV_TRY(value::make_dict());
    // Entries equal to a key the pattern named are left out. For {"a": x, **rest} on {"a": 1, "b":
    // 2}, keys holds "a" and rest becomes {"b": 2}. The result is a plain dict even for a Counter
    // or defaultdict, and the subject keeps its entries.
    for (auto& [key, item] : entries) {
        bool named = false;
        for (const Value& k : keys) {
            if (QV_TRY(equals(key, k))) named = true;
        }
        if (!named)
            QV_TRY(value::dict_set(*value::dict_body(rest), std::move(key), std::move(item)));
    }
    out.push_back({p->rest.name, std::move(rest)});
    return true;
}

// The builtin classes whose single positional sub-pattern matches the subject itself.
bool matches_self(const Value& cls) {
    if (!cls.is(Kind::BuiltinName) && !cls.is(Kind::Type)) return false;
    const std::string_view name = value::name_text(cls);
    for (std::string_view t : {"bool", "bytearray", "bytes", "dict", "float", "frozenset", "int",
                               "list", "set", "str", "tuple"}) {
        if (name == t) return true;
    }
    return false;
}

// A class of a module (datetime.date, collections.deque): a type to match against.
const modules::Function* module_class(const Value& v) {
    const modules::Function* fn = v.is(Kind::ModuleFunction) ? modules::function_of(v) : nullptr;
    return fn && !fn->instance_type.empty() ? fn : nullptr;
}

std::string class_name(const Value& cls) {
    if (cls.is(Kind::Class)) return cls.as<value::ClassObject>()->name;
    if (const modules::Function* fn = module_class(cls))
        return fill("{}.{}", fn->names.first, fn->names.second);
    return std::string(value::name_text(cls));
}

bool is_attribute_error(const EvalError& e) {
    // An AttributeError comes in two forms, as an interpreter error carrying its kind or as a
    // raised exception value. The second is tested as an except clause would test it, so
    // subclasses count; if that test itself fails, the answer is false and the callers pass the
    // original error on.
    if (e.is_error()) return e.interpreter_error().kind == error::ErrorKind::AttributeError;
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return false;
    auto r = exceptions::matches_handler(e.value(), exc_type_value(Exc::AttributeError));
    return r && *r;
}

// The positional attribute names of a class pattern: its class's __match_args__, inherited.
Result<std::vector<Symbol>> match_args(const Value& cls) {
    std::vector<Symbol> names;
    if (!cls.is(Kind::Class)) return names;
    auto read = get_attribute(cls, SYM___match_args__);
    if (!read) {
        if (is_attribute_error(read.error())) return names;
        return fail(std::move(read).error());
    }
    if (!read->is(Kind::Tuple))
        return value::raise_error(Exc::TypeError, fill("{}.__match_args__ must be a tuple (got {})",
                                                       class_name(cls), value::type_name(*read)));
    for (const Value& item : value::tuple_items(*read)) {
        if (!item.is(Kind::String))
            return value::raise_error(
                Exc::TypeError,
                fill("__match_args__ elements must be strings (got {})", value::type_name(item)));
        names.push_back(str_symbol(item));
    }
    return names;
}

// The subject's attribute for a sub-pattern; false when it has none (no match).
Result<bool> read_attribute(const Value& subject, Symbol name, Value& out) {
    auto r = get_attribute(subject, name);
    if (r) {
        out = std::move(*r);
        return true;
    }
    // An AttributeError raised inside a property counts as a missing attribute too, since the two
    // look the same here; other errors end the match statement.
    if (is_attribute_error(r.error())) return false;
    return fail(std::move(r).error());
}

Result<bool> match_class(Frame& f, const MatchClass* p, const Value& subject, Captures& out) {
    Value cls = QV_TRY(eval_expr(f, p->cls));
    const bool is_class =
        cls.is(Kind::Class) || cls.is(Kind::ExceptionType) || cls.is(Kind::Type) ||
        (cls.is(Kind::BuiltinName) && value::is_builtin_type_name(value::name_text(cls))) ||
        module_class(cls);
    if (!is_class) return value::raise_error(Exc::TypeError, "called match pattern must be a type");
    const Value check[] = {subject, cls};
    Value is_instance =
        QV_TRY(functions::call_value(functions::builtin_value("isinstance"), Args{check, {}}));
    // The class check comes before the arguments of the pattern are examined, so a subject of
    // another class gives no match even when the pattern has too many positional sub-patterns.
    if (!is_instance.bool_value()) return false;
    const std::size_t given = p->patterns.size;
    // The (attribute, sub-pattern) pairs: positional ones by __match_args__, then keywords.
    std::vector<std::pair<Symbol, const Pattern*>> reads;
    if (given > 0 && matches_self(cls)) {
        if (given > 1)
            return value::raise_error(
                Exc::TypeError,
                fill("{}() accepts 1 positional sub-pattern ({} given)", class_name(cls), given));
        if (!QV_TRY(matches(f, p->patterns[0], subject, out))) return false;
    } else if (given > 0) {
        const std::vector<Symbol> names = QV_TRY(match_args(cls));
        // Too many sub-patterns are an error, not a failed match. match_args gives no names for a
        // module's class, so datetime.date(y) on a date raises "datetime.date() accepts 0
        // positional sub-patterns (1 given)".
        if (given > names.size())
            return value::raise_error(Exc::TypeError,
                                      fill("{}() accepts {} positional sub-pattern{} ({} given)",
                                           class_name(cls), names.size(),
                                           names.size() == 1 ? "" : "s", given));
        for (std::size_t i = 0; i < given; ++i) reads.emplace_back(names[i], p->patterns[i]);
    }
    for (std::size_t i = 0; i < p->kwd_attrs.size; ++i)
        reads.emplace_back(p->kwd_attrs[i], p->kwd_patterns[i]);
    // Repeats are looked for before an attribute in reads is fetched. With __match_args__ = ("x",
    // "y"), Point(1, x=2) gives the reads x, x and raises; without this test x would be matched
    // twice.
    for (std::size_t i = 0; i < reads.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (reads[j].first == reads[i].first)
                return value::raise_error(Exc::TypeError,
                                          fill("{}() got multiple sub-patterns for attribute '{}'",
                                               class_name(cls),
                                               state::current().symbols.text(reads[i].first)));
        }
    }
    for (const auto& [name, sub] : reads) {
        Value attr;
        if (!QV_TRY(read_attribute(subject, name, attr))) return false;
        if (!QV_TRY(matches(f, sub, attr, out))) return false;
    }
    return true;
}

Result<bool> matches_here(Frame& f, const Pattern* p, const Value& subject, Captures& out) {
    switch (p->kind) {
    case PatternKind::MatchValue:
        return equals(subject, QV_TRY(eval_expr(f, p->as<MatchValue>()->value)));
    case PatternKind::MatchSingleton: return is_singleton(subject, p->as<MatchSingleton>()->value);
    case PatternKind::MatchSequence: return match_sequence(f, p->as<MatchSequence>(), subject, out);
    case PatternKind::MatchMapping: return match_mapping(f, p->as<MatchMapping>(), subject, out);
    case PatternKind::MatchClass: return match_class(f, p->as<MatchClass>(), subject, out);
    // match_sequence handles a star itself and does not send it here, so a star reached by this
    // route matches nothing.
    case PatternKind::MatchStar: return false;
    case PatternKind::MatchAs: {
        const auto* a = p->as<MatchAs>();
        // With neither an inner pattern nor a name this is the wildcard, which matches any
        // subject. The name is appended only after the inner pattern matched.
        if (a->pattern && !QV_TRY(matches(f, a->pattern, subject, out))) return false;
        if (a->name.present) out.push_back({a->name.name, subject});
        return true;
    }
    case PatternKind::MatchOr:
        for (const Pattern* alt : p->as<MatchOr>()->patterns) {
            // An alternative that fails part way may have appended captures already; cutting the
            // list back to mark drops them and keeps those from before the or-pattern. For (x, 1)
            // | (x, 2) on (5, 2), the first alternative captures x = 5 and then fails on 1;
            // without the cut x would be stored twice.
            const std::size_t mark = out.size();
            if (QV_TRY(matches(f, alt, subject, out))) return true;
            out.resize(mark);
        }
        return false;
    }
    return false;
}

// Each pattern inside another is one level of nesting, checked against the recursion limit, on
// growable stack: patterns and subjects nested as deep as the limit allows match without
// exhausting the native stack.
Result<bool> matches(Frame& f, const Pattern* p, const Value& subject, Captures& out) {
    state::InterpreterState& s = *f.state;
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    ++s.nesting_depth;
    Result<bool> r = grow_stack(s.stack_window, [&] { return matches_here(f, p, subject, out); });
    // An error inside matches_here comes back as a value in r, so the count is lowered on that
    // path as well and stays balanced.
    --s.nesting_depth;
    return r;
}

} // namespace

namespace {

// A guard's failure reports the guard's line, which may be below the case's.
Result<bool> guard_holds(Frame& f, const ast::Expr* guard) {
    Result<bool> r = eval_test(f, guard);
    if (!r) return fail(stamp_line(std::move(r).error(), guard->pos.lineno));
    return r;
}

} // namespace

Result<void> eval_match(Frame& f, const ast::Match* m) {
    const std::int32_t chosen = QV_TRY(matching_case(f, m));
    if (chosen < 0) return {};
    return eval_body(f, m->cases[static_cast<std::uint32_t>(chosen)]->body);
}

Result<std::int32_t> matching_case(Frame& f, const ast::Match* m) {
    Value subject = QV_TRY(eval_expr(f, m->subject));
    Captures captures;
    for (std::uint32_t i = 0; i < m->cases.size; ++i) {
        const MatchCase* c = m->cases[i];
        captures.clear();
        // The case's own pattern is the match statement's level; each one inside it is one more.
        if (!QV_TRY(matches_here(f, c->pattern, subject, captures))) continue;
        // Names stored here stay bound when the guard below turns out false, and a later case may
        // overwrite them.
        for (Capture& cap : captures)
            QV_TRY(store_name(f, cap.name, binding_ref(f, cap.name), std::move(cap.value)));
        if (c->guard && !QV_TRY(guard_holds(f, c->guard))) continue;
        return static_cast<std::int32_t>(i);
    }
    return -1;
}

} // namespace quorvane::eval
