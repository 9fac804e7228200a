// operator: Python's operators as functions, each computing exactly what its expression does
// (user dunder methods, reflected operands and in-place forms included), and the getter
// builders itemgetter, attrgetter and methodcaller.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/builtins/size_hint.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "eval/modules/operator_hint.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

using ast::CmpOp;
using ast::Operator;
using ast::UnaryOpKind;
using value::BuiltinIterName;

// The argument check of CPython's _operator functions: `qualname` is "_operator.add".
Result<void> count_check(std::string_view qualname, const Args& args, int n) {
    // Both bounds are n, so one argument too few or too many is refused here, before a caller
    // indexes args.positional. One-argument functions word the error differently from the rest, as
    // CPython does.
    return check({qualname, n, n, n == 1 ? Wording::Exact : Wording::Expected}, args);
}

// Each operator gets an instantiation of its own, so OPERATOR_FUNCTIONS can hold a plain function
// per name with the operator and the error name fixed at compile time.
template <Operator OP, bool INPLACE, const char* NAME>
Result<Value> binary(const Args& args) {
    // This has to come first: the lines below read positional[0] and positional[1] without looking
    // at the size.
    QV_TRY(count_check(NAME, args, 2));
    if constexpr (INPLACE) return inplace_op(OP, args.positional[0], args.positional[1]);
    return binary_op(OP, args.positional[0], args.positional[1]);
}

// The result of compare_op is handed on as it is and not reduced to a bool, since a user's __eq__
// or __lt__ may return any object.
template <CmpOp OP, const char* NAME>
Result<Value> comparison(const Args& args) {
    QV_TRY(count_check(NAME, args, 2));
    return compare_op(OP, args.positional[0], args.positional[1]);
}

// The name serves only the count error, so invert and inv can share UnaryOpKind::Invert and still
// report a wrong count under the name that was called.
template <UnaryOpKind OP, const char* NAME>
Result<Value> unary(const Args& args) {
    QV_TRY(count_check(NAME, args, 1));
    return unary_op(OP, args.positional[0]);
}

// These are named arrays because a string literal cannot be a template argument, while an array
// with static storage can. The text must match the table's name after "_operator.", trailing
// underscore included, as in "and_" and "or_".
constexpr char ADD[] = "_operator.add", SUB[] = "_operator.sub", MUL[] = "_operator.mul",
               MATMUL[] = "_operator.matmul", TRUEDIV[] = "_operator.truediv",
               FLOORDIV[] = "_operator.floordiv", MOD[] = "_operator.mod", POW[] = "_operator.pow",
               LSHIFT[] = "_operator.lshift", RSHIFT[] = "_operator.rshift",
               AND[] = "_operator.and_", OR[] = "_operator.or_", XOR[] = "_operator.xor",
               IADD[] = "_operator.iadd", ISUB[] = "_operator.isub", IMUL[] = "_operator.imul",
               IMATMUL[] = "_operator.imatmul", ITRUEDIV[] = "_operator.itruediv",
               IFLOORDIV[] = "_operator.ifloordiv", IMOD[] = "_operator.imod",
               IPOW[] = "_operator.ipow", ILSHIFT[] = "_operator.ilshift",
               IRSHIFT[] = "_operator.irshift", IAND[] = "_operator.iand", IOR[] = "_operator.ior",
               IXOR[] = "_operator.ixor", CONCAT[] = "_operator.concat",
               ICONCAT[] = "_operator.iconcat", EQ[] = "_operator.eq", NE[] = "_operator.ne",
               LT[] = "_operator.lt", LE[] = "_operator.le", GT[] = "_operator.gt",
               GE[] = "_operator.ge", IS[] = "_operator.is_", IS_NOT[] = "_operator.is_not",
               NEG[] = "_operator.neg", POS[] = "_operator.pos", INVERT[] = "_operator.invert",
               INV[] = "_operator.inv";

// Whether `v` reads as a sequence to CPython's concat: a kind that concatenates (the kinds that
// repeat, as CPython's sq_concat and sq_repeat go together) or a range, or an instance whose
// class has its own __getitem__ and whose value is no mapping.
bool reads_as_sequence(const Value& v) {
    // For a value that is no instance the kind decides alone. A range passes here although it has
    // no + of its own, which matters where it is the right operand of an instance's concatenation.
    if (!v.is(Kind::Instance)) return types::detail::repeats(v.kind()) || v.is(Kind::Range);
    const Value* body = classes::builtin_body(v);
    if (body && types::detail::repeats(body->kind())) return true;
    // An instance holding a dict is turned down even though it has __getitem__, since its keys
    // need not be positions. One with no builtin value, or with a value such as an int, passes if
    // its class defines __getitem__.
    return !(body && value::has_dict_body(*body)) && classes::find_special(v, SYM___getitem__);
}

// concat(a, b): a + b for sequences only. An instance of a class that does not extend one
// concatenates by its class's + when both operands read as sequences.
Result<Value> concat_of(std::string_view name, bool inplace, const Args& args) {
    QV_TRY(count_check(name, args, 2));
    const Value &a = args.positional[0], &b = args.positional[1];
    const Value* body = classes::builtin_body(a);
    // True when the left operand concatenates by its own kind or by the builtin value it extends:
    // a list and an instance of a list subclass both count, an int does not.
    const bool own = a.is(Kind::Instance) ? body && types::detail::repeats(body->kind())
                                          : types::detail::repeats(a.kind());
    auto refused = [&] {
        return raise_error(Exc::TypeError,
                           fill("'{}' object can't be concatenated", value::type_name(a)));
    };
    // Only the left operand is tested when it is a sequence itself: concat([1], 2) goes on and
    // leaves the mismatch to binary_op, while concat(1, 2) is refused here instead of giving 3.
    if (!own && !(a.is(Kind::Instance) && reads_as_sequence(a) && reads_as_sequence(b)))
        return refused();
    if (own) return inplace ? inplace_op(Operator::Add, a, b) : binary_op(Operator::Add, a, b);
    // A class without __iadd__ falls through to the plain + below, so iconcat still works for it,
    // as += does.
    if (inplace && protocol::find_dunder(a, SYM___iadd__)) return inplace_op(Operator::Add, a, b);
    // The dunder methods are tried directly so that a NotImplemented comes back as a value. The
    // code below can then choose between the number case and the concatenation error.
    const Value r = QV_TRY(protocol::binary_dunders(Operator::Add, a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    // An instance that extends a number and also has __getitem__ may have no + written in its
    // class; its + is then that of the number it holds.
    if (body && value::is_number(*body)) return binary_op(Operator::Add, a, b);
    return refused();
}

Result<Value> concat(const Args& args) {
    return concat_of(CONCAT, false, args);
}
Result<Value> iconcat(const Args& args) {
    return concat_of(ICONCAT, true, args);
}

Result<Value> not_(const Args& args) {
    QV_TRY(count_check("_operator.not_", args, 1));
    // truthy can run a user's __bool__ or __len__, so it may fail, and that error is passed on
    // before anything is negated.
    return Value::from_bool(!QV_TRY(truthy(args.positional[0])));
}

Result<Value> truth(const Args& args) {
    QV_TRY(count_check("_operator.truth", args, 1));
    return Value::from_bool(QV_TRY(truthy(args.positional[0])));
}

Result<Value> abs_of(const Args& args) {
    // Counting here, before the builtin is called, makes a wrong count name _operator.abs and not
    // abs.
    QV_TRY(count_check("_operator.abs", args, 1));
    return functions::call_value(functions::builtin_value("abs"), args);
}

Result<Value> index_of_value(const Args& args) {
    QV_TRY(count_check("_operator.index", args, 1));
    return int_arg(args.positional[0]);
}

Result<Value> getitem(const Args& args) {
    QV_TRY(count_check("_operator.getitem", args, 2));
    return get_item(args.positional[0], args.positional[1]);
}

Result<Value> setitem(const Args& args) {
    QV_TRY(count_check("_operator.setitem", args, 3));
    // set_item reports only success or failure, so the None a Python caller gets is made
    // separately.
    QV_TRY(set_item(args.positional[0], args.positional[1], args.positional[2]));
    return Value::none();
}

Result<Value> delitem(const Args& args) {
    QV_TRY(count_check("_operator.delitem", args, 2));
    QV_TRY(delete_item(args.positional[0], args.positional[1]));
    return Value::none();
}

Result<Value> contains(const Args& args) {
    QV_TRY(count_check("_operator.contains", args, 2));
    // The operands swap places: contains(a, b) means `b in a`, with the container as the right
    // operand of In.
    return compare_op(CmpOp::In, args.positional[1], args.positional[0]);
}

// Values that no iteration can take, which countOf and indexOf refuse in the words of `in`.
bool not_iterable(const Value& v) {
    // Only kinds known to refuse iteration are listed. Any other kind gets false and goes on to
    // each_item, so this is an early filter for the error wording and no proof that a value can be
    // iterated.
    switch (v.kind()) {
    case Kind::None:
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::Decimal:
    case Kind::Fraction: return true;
    case Kind::Instance:
        // An instance of a class deriving from a builtin type iterates as its value does, or
        // by its class's own methods.
        if (const Value* body = classes::builtin_body(v); body && !not_iterable(*body))
            return false;
        // Either method is enough, as Python falls back to __getitem__ with 0, 1, 2, ... when
        // there is no __iter__. A class extending int gets here too, because its value cannot be
        // iterated but its own methods may allow it.
        return !classes::find_special(v, SYM___iter__) &&
               !classes::find_special(v, SYM___getitem__);
    default: return false;
    }
}

// countOf and indexOf: items equal by identity or ==, as CPython compares them.
Result<Value> count_or_index(std::string_view name, bool index, const Args& args) {
    QV_TRY(count_check(name, args, 2));
    // The test runs before the walk so that the message is the one `in` gives.
    if (not_iterable(args.positional[0]))
        return raise_error(Exc::TypeError, fill("argument of type '{}' is not iterable",
                                                value::type_name(args.positional[0])));
    const Value& needle = args.positional[1];
    std::int64_t count = 0, position = 0;
    // The walk yields false when the callback stopped it, which happens only for an index search
    // that found its item. A count always runs to the end unless an error cuts it short.
    const bool finished =
        QV_TRY(builtins::each_item(args.positional[0], [&](const Value& item) -> Result<bool> {
            bool same;
            // Two small ints are compared directly, which skips the general comparison for the
            // commonest case. Mixed kinds, such as True against 1, take the other branch.
            if (item.is(Kind::Int) && needle.is(Kind::Int)) {
                same = item.int_value() == needle.int_value();
            } else {
                // Identity comes first because an object may be unequal to itself: a NaN is found
                // in a list that holds that same NaN. The item is the left operand, so its __eq__
                // is asked before the needle's.
                same = value::is_same(item, needle) ||
                       QV_TRY(truthy(QV_TRY(compare_op(CmpOp::Eq, item, needle))));
            }
            if (same) {
                // Stopping before position moves leaves it on the match. For [5, 7, 7] and 7,
                // indexOf stops with position 1, while countOf walks on and ends with count 2.
                if (index) return false;
                ++count;
            }
            ++position;
            return true;
        }));
    if (!index) return Value::from_int(count);
    if (!finished) return Value::from_int(position);
    // Reached only by an index search that went through all items without a match, an empty
    // sequence included.
    return raise_error(Exc::ValueError, "sequence.index(x): x not in sequence");
}

Result<Value> count_of(const Args& args) {
    return count_or_index("_operator.countOf", false, args);
}
Result<Value> index_of(const Args& args) {
    return count_or_index("_operator.indexOf", true, args);
}

// The length of a sequence as len() gives it (a user __len__ included).
Result<std::int64_t> sequence_length(const Value& v) {
    // The span makes a one-item argument list out of v itself, so v has to stay alive until the
    // call returns. An error from len, such as a TypeError for a value without a length, is passed
    // to the caller.
    const Value n =
        QV_TRY(functions::call_value(functions::builtin_value("len"), {std::span(&v, 1), {}}));
    return n.int_value();
}

// The live entries of a dict or set from walk position `pos` on.
template <typename Body, typename Entry, typename Next>
std::int64_t count_from(const Body& body, std::size_t pos, Next next) {
    // pos is a copy that next moves along, so counting does not advance the iterator being asked.
    // The cost grows with what is left to walk.
    std::int64_t n = 0;
    const Entry* e;
    while (next(body, pos, e)) ++n;
    return n;
}

} // namespace

bool iterator_has_hint(const Value& v) {
    if (v.is(Kind::Lazy))
        return v.as<value::LazyObject>()->lazy_kind == value::LazyKind::UnpackIterator;
    if (!v.is(Kind::BuiltinIter)) return false;
    const auto& it = *v.as<value::IteratorObject>();
    // A name added here also needs a look at iterator_remaining: without a case of its own there
    // it is counted as a sequence, length of the source minus position.
    switch (it.name) {
    case BuiltinIterName::Repeat:
    case BuiltinIterName::ListIterator:
    case BuiltinIterName::TupleIterator:
    case BuiltinIterName::BytesIterator:
    case BuiltinIterName::BytearrayIterator:
    case BuiltinIterName::StrAsciiIterator:
    case BuiltinIterName::StrIterator:
    case BuiltinIterName::RangeIterator:
    case BuiltinIterName::SetIterator:
    case BuiltinIterName::DictKeyIterator:
    case BuiltinIterName::DictValueIterator:
    case BuiltinIterName::DictItemIterator:
    case BuiltinIterName::DictReverseKeyIterator:
    case BuiltinIterName::DictReverseValueIterator:
    case BuiltinIterName::DictReverseItemIterator:
    case BuiltinIterName::DequeIterator:
    case BuiltinIterName::DequeReverseIterator:
    case BuiltinIterName::ListReverseIterator:
    case BuiltinIterName::Reversed:
    case BuiltinIterName::SeqIterator: return true;
    default: return false;
    }
}

// There are three outcomes: an error, an empty optional for an iterator without a hint, and a
// count that is zero or more. Asking does not move the iterator.
Result<std::optional<std::int64_t>> iterator_remaining(const Value& v) {
    using Out = std::optional<std::int64_t>;
    if (!iterator_has_hint(v)) return Out();
    if (v.is(Kind::Lazy)) {
        const auto& lazy = *v.as<value::LazyObject>();
        // The comparison guards the subtraction, which is unsigned and would wrap to a huge number
        // past the end. With 5 items and position 2 the answer is 3.
        return Out(lazy.position >= lazy.items.size()
                       ? 0
                       : static_cast<std::int64_t>(lazy.items.size() - lazy.position));
    }
    const auto& it = *v.as<value::IteratorObject>();
    // Clamps at zero for containers that shrank behind the iterator: a list cut to 2 items with
    // position 3 gives -1, which becomes 0.
    auto left = [](std::int64_t n) { return Out(std::max<std::int64_t>(n, 0)); };
    if (it.name == BuiltinIterName::Repeat) {
        // For a repeat, expected_size holds the repetitions left, and a negative one means it
        // never ends. length_hint catches this TypeError and answers with its default.
        if (it.expected_size < 0) return raise_error(Exc::TypeError, "len() of unsized object");
        return left(it.expected_size);
    }
    // Tested before the source is read, so a finished iterator keeps saying 0 even if its list has
    // grown since.
    if (it.exhausted) return Out(0);
    const Value& source = it.source;
    switch (it.name) {
    case BuiltinIterName::StrAsciiIterator:
    case BuiltinIterName::StrIterator: {
        const std::string_view text = value::str_object(source)->view();
        const auto at = static_cast<std::size_t>(it.position);
        // position is a byte offset into UTF-8 text, while the hint counts characters. In "héllo"
        // after two characters it is 3, as é takes two bytes, and the remaining "llo" counts 3.
        return Out(at >= text.size() ? 0 : value::utf8_length(text.substr(at)));
    }
    case BuiltinIterName::RangeIterator: {
        const unsigned __int128 n = types::range_size(*source.as<value::RangeObject>());
        const auto at = static_cast<unsigned __int128>(it.position);
        // Both numbers are unsigned, so this must come before n - at. For range(10) at position 4
        // the result is 6.
        if (at >= n) return Out(0);
        // The size is worked out in 128 bits so that a count too large for the 64-bit result is
        // noticed here and raised, not cut short.
        if (n - at > INT64_MAX)
            return raise_error(Exc::OverflowError, "Python int too large to convert to C ssize_t");
        return Out(static_cast<std::int64_t>(n - at));
    }
    case BuiltinIterName::SetIterator: {
        const value::SetBody& body = *value::set_body(source);
        // Only the size is compared, so removing one item and adding another passes this test.
        if (static_cast<std::int64_t>(body.table.size()) != it.expected_size) return Out(0);
        // position is a place in the table and not a number of items given, so size minus position
        // would be wrong; the live entries from there on are counted one by one.
        return Out(count_from<value::SetBody, Value>(body, static_cast<std::size_t>(it.position),
                                                     value::set_next));
    }
    case BuiltinIterName::DictKeyIterator:
    case BuiltinIterName::DictValueIterator:
    case BuiltinIterName::DictItemIterator: {
        const value::DictBody& body = *value::dict_body(source);
        // Keys, values and items share this code, since each live entry yields one result in any
        // of the three walks.
        if (static_cast<std::int64_t>(body.size()) != it.expected_size) return Out(0);
        return Out(count_from<value::DictBody, value::DictEntry>(
            body, static_cast<std::size_t>(it.position), value::dict_next));
    }
    case BuiltinIterName::DictReverseKeyIterator:
    case BuiltinIterName::DictReverseValueIterator:
    case BuiltinIterName::DictReverseItemIterator: {
        const value::DictBody& body = *value::dict_body(source);
        if (static_cast<std::int64_t>(body.size()) != it.expected_size) return Out(0);
        std::int64_t n = 0;
        // A reverse walk still has the slots below position ahead of it, and deleted ones among
        // them yield nothing. With position 3 and slot 1 deleted, slots 0 and 2 count and the
        // result is 2.
        for (std::int64_t k = 0; k < it.position; ++k)
            n += body.entries[static_cast<std::size_t>(k)].hash != value::DELETED_HASH;
        return Out(n);
    }
    // A deque walk counts down from the length it started with (none kept: no hint).
    case BuiltinIterName::DequeIterator: return left(it.left < 0 ? 0 : it.left - it.position);
    // position is the index of the next item going backwards, so index 0 still has one item left
    // and -1 has none.
    case BuiltinIterName::DequeReverseIterator: return left(it.position + 1);
    case BuiltinIterName::ListReverseIterator:
    case BuiltinIterName::Reversed: {
        const std::int64_t n = it.position + 1;
        // A list that became shorter than what was left gives 0, not its new length: with position
        // 3 there are 4 left, and if the list now has 2 items the answer is 0. Testing n first
        // spares the len call once the walk is over.
        return Out(n <= 0 || QV_TRY(sequence_length(source)) < n ? 0 : n);
    }
    // Lists, tuples, bytes, bytearrays and __getitem__ walks end here. The current length is used,
    // so appending to a list of 5 at position 2 raises the hint from 3 to 4. For a user's sequence
    // this may run its __len__.
    default: return left(QV_TRY(sequence_length(source)) - it.position);
    }
}

namespace {

// length_hint(obj, default=0): len(obj), else what the class's __length_hint__ gives (a
// non-negative int; NotImplemented stands for no hint), or what a builtin iterator has left,
// else the default.
Result<Value> length_hint(const Args& args) {
    QV_TRY(check({"_operator.length_hint", 1, 2, Wording::Expected}, args));
    const std::size_t n = args.positional.size();
    // The default is converted before len is tried, so a default that is no integer fails even
    // when the object has a length.
    const Value fallback =
        n == 2 ? Value::from_int(QV_TRY(index_arg(args.positional[1]))) : Value::from_int(0);
    const Value& v = args.positional[0];
    Result<Value> length =
        functions::call_value(functions::builtin_value("len"), {args.positional.first(1), {}});
    // Only a TypeError, which len gives for a value without a length, moves on to the hints. Any
    // other error from a user's __len__ is returned as it is.
    if (length || !protocol::is_raised(length.error(), Exc::TypeError)) return length;
    if (v.is(Kind::BuiltinIter) || v.is(Kind::Lazy)) {
        Result<std::optional<std::int64_t>> left = iterator_remaining(v);
        // A TypeError from the iterator, as from an endless repeat, means the default; other
        // errors, such as the overflow of a huge range, go through on the next line.
        if (!left && protocol::is_raised(left.error(), Exc::TypeError)) return fallback;
        const std::optional<std::int64_t> n = QV_TRY(std::move(left));
        return n ? Value::from_int(*n) : fallback;
    }
    const Symbol hint_name = state::current().symbols.intern("__length_hint__");
    // The method is looked up on the class, and only for values of user classes. Builtin iterators
    // have been answered above.
    const Value* hint = value::user_class_of(v) ? classes::find_special(v, hint_name) : nullptr;
    if (!hint) return fallback;
    const Value hinted = QV_TRY(classes::call_special(v, *hint, hint_name, {}));
    // NotImplemented has to be sorted out before hinted_size, which expects an actual size.
    if (hinted.is(Kind::NotImplemented)) return fallback;
    return Value::from_int(QV_TRY(builtins::hinted_size(hinted)));
}

Result<Value> itemgetter(const Args& args) {
    QV_TRY(check(Signature::any_positional("itemgetter"), args));
    // The signature accepts any number of arguments, so the empty call is refused by hand.
    if (args.positional.empty())
        return raise_error(Exc::TypeError, "itemgetter expected 1 argument, got 0");
    // The charge grows with the number of keys: two keys cost 16 + 32 = 48.
    auto* g =
        QV_TRY(value::new_object<value::OperatorGetterObject>(16 + 16 * args.positional.size()));
    g->getter = value::GetterKind::Item;
    g->items.assign(args.positional.begin(), args.positional.end());
    return Value::adopt(Kind::OperatorGetter, g);
}

Result<Value> attrgetter(const Args& args) {
    QV_TRY(check(Signature::any_positional("attrgetter"), args));
    if (args.positional.empty())
        return raise_error(Exc::TypeError, "attrgetter expected 1 argument, got 0");
    // Each dotted part is a string of its own: the charge counts them, and is taken before
    // they are made, as a name of a million dots makes a million.
    std::uint64_t cost = 16;
    // This first pass checks all names as well as adding up the cost, so a wrong third argument
    // fails before any getter is made and the second pass can read the names without checking
    // again.
    for (const Value& given : args.positional) {
        const Value& v = classes::without_body(given);
        if (!v.is(Kind::String))
            return raise_error(Exc::TypeError, "attribute name must be a string");
        const std::string_view text = value::name_text(v);
        // There is one part more than there are dots: "a.b.c" has 2 dots and 3 parts, and a name
        // without dots has 1.
        const std::size_t parts = 1 + std::count(text.begin(), text.end(), '.');
        cost += 16 + sizeof(std::vector<std::string>) + text.size() + parts * sizeof(std::string);
    }
    auto* g = QV_TRY(value::new_object<value::OperatorGetterObject>(cost));
    // The value takes the object over before the paths are built, and g is used below to fill it
    // in.
    const Value made = Value::adopt(Kind::OperatorGetter, g);
    std::vector<std::vector<std::string>> paths;
    for (const Value& given : args.positional) {
        const std::string_view text = value::name_text(classes::without_body(given));
        std::vector<std::string> path;
        std::size_t start = 0;
        // For "a.b.c" the loop cuts "a" at dot 1 and "b" at dot 3, leaving start at 4.
        for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos;
             start = dot + 1)
            path.emplace_back(text.substr(start, dot - start));
        // The piece after the last dot, here "c", or the whole name when it has no dot. Two dots
        // in a row leave an empty part, which keeps the number of parts equal to the one charged
        // for.
        path.emplace_back(text.substr(start));
        paths.push_back(std::move(path));
    }
    g->getter = value::GetterKind::Attr;
    g->paths = std::move(paths);
    return made;
}

Result<Value> methodcaller(const Args& args) {
    // No signature check is made, because keywords are welcome here: they are kept for the later
    // method call.
    if (args.positional.empty())
        return raise_error(Exc::TypeError, "methodcaller needs at least one argument, the "
                                           "method name");
    if (!classes::without_body(args.positional[0]).is(Kind::String))
        return raise_error(Exc::TypeError, "method name must be a string");
    const std::string_view name = value::name_text(classes::without_body(args.positional[0]));
    // The method name is among the positional arguments counted: methodcaller("f", 1, x=2) costs
    // 16 + 1 + 16 * 3 = 65.
    auto* g = QV_TRY(value::new_object<value::OperatorGetterObject>(
        16 + name.size() + 16 * (args.positional.size() + args.keywords.size())));
    g->getter = value::GetterKind::Method;
    g->method = std::string(name);
    // The first argument is the method name, so the stored ones start at the second: the example
    // keeps "f" as method and [1] as items.
    g->items.assign(args.positional.begin() + 1, args.positional.end());
    // Keyword names arrive as symbols, and the symbol table gives their text so that they can be
    // stored as strings.
    const SymbolTable& symbols = state::current().symbols;
    for (const Kwarg& k : args.keywords)
        g->kwargs.emplace_back(QV_TRY(value::make_str(symbols.text(k.name))), k.value);
    return Value::adopt(Kind::OperatorGetter, g);
}

// call(obj, /, *args, **kwargs): obj(*args, **kwargs); operator.__call__ is the same.
Result<Value> call_of(const Args& args) {
    // The check sees only the positional arguments, as the keywords belong to the called object.
    // At least the object itself is required, with no upper limit.
    QV_TRY(check({"_operator.call", 1, -1, Wording::Expected}, Args{args.positional, {}}));
    return functions::call_value(args.positional[0],
                                 Args{args.positional.subspan(1), args.keywords});
}

// dunder_alias searches these rows too, so a new function also answers to its dunder name unless
// it is added to UNDUNDERED there.
constexpr Function OPERATOR_FUNCTIONS[] = {
    {{"operator", "call"}, call_of},
    {{"operator", "add"}, binary<Operator::Add, false, ADD>},
    {{"operator", "sub"}, binary<Operator::Sub, false, SUB>},
    {{"operator", "mul"}, binary<Operator::Mult, false, MUL>},
    {{"operator", "matmul"}, binary<Operator::MatMult, false, MATMUL>},
    {{"operator", "truediv"}, binary<Operator::Div, false, TRUEDIV>},
    {{"operator", "floordiv"}, binary<Operator::FloorDiv, false, FLOORDIV>},
    {{"operator", "mod"}, binary<Operator::Mod, false, MOD>},
    {{"operator", "pow"}, binary<Operator::Pow, false, POW>},
    {{"operator", "lshift"}, binary<Operator::LShift, false, LSHIFT>},
    {{"operator", "rshift"}, binary<Operator::RShift, false, RSHIFT>},
    {{"operator", "and_"}, binary<Operator::BitAnd, false, AND>},
    {{"operator", "or_"}, binary<Operator::BitOr, false, OR>},
    {{"operator", "xor"}, binary<Operator::BitXor, false, XOR>},
    {{"operator", "iadd"}, binary<Operator::Add, true, IADD>},
    {{"operator", "isub"}, binary<Operator::Sub, true, ISUB>},
    {{"operator", "imul"}, binary<Operator::Mult, true, IMUL>},
    {{"operator", "imatmul"}, binary<Operator::MatMult, true, IMATMUL>},
    {{"operator", "itruediv"}, binary<Operator::Div, true, ITRUEDIV>},
    {{"operator", "ifloordiv"}, binary<Operator::FloorDiv, true, IFLOORDIV>},
    {{"operator", "imod"}, binary<Operator::Mod, true, IMOD>},
    {{"operator", "ipow"}, binary<Operator::Pow, true, IPOW>},
    {{"operator", "ilshift"}, binary<Operator::LShift, true, ILSHIFT>},
    {{"operator", "irshift"}, binary<Operator::RShift, true, IRSHIFT>},
    {{"operator", "iand"}, binary<Operator::BitAnd, true, IAND>},
    {{"operator", "ior"}, binary<Operator::BitOr, true, IOR>},
    {{"operator", "ixor"}, binary<Operator::BitXor, true, IXOR>},
    {{"operator", "concat"}, concat},
    {{"operator", "iconcat"}, iconcat},
    {{"operator", "eq"}, comparison<CmpOp::Eq, EQ>},
    {{"operator", "ne"}, comparison<CmpOp::NotEq, NE>},
    {{"operator", "lt"}, comparison<CmpOp::Lt, LT>},
    {{"operator", "le"}, comparison<CmpOp::LtE, LE>},
    {{"operator", "gt"}, comparison<CmpOp::Gt, GT>},
    {{"operator", "ge"}, comparison<CmpOp::GtE, GE>},
    {{"operator", "is_"}, comparison<CmpOp::Is, IS>},
    {{"operator", "is_not"}, comparison<CmpOp::IsNot, IS_NOT>},
    {{"operator", "neg"}, unary<UnaryOpKind::USub, NEG>},
    {{"operator", "pos"}, unary<UnaryOpKind::UAdd, POS>},
    {{"operator", "invert"}, unary<UnaryOpKind::Invert, INVERT>},
    {{"operator", "inv"}, unary<UnaryOpKind::Invert, INV>},
    {{"operator", "not_"}, not_},
    {{"operator", "truth"}, truth},
    {{"operator", "abs"}, abs_of},
    {{"operator", "index"}, index_of_value},
    {{"operator", "getitem"}, getitem},
    {{"operator", "setitem"}, setitem},
    {{"operator", "delitem"}, delitem},
    {{"operator", "contains"}, contains},
    {{"operator", "countOf"}, count_of},
    {{"operator", "indexOf"}, index_of},
    {{"operator", "length_hint"}, length_hint},
    {{"operator", "itemgetter"}, itemgetter, "itemgetter"},
    {{"operator", "attrgetter"}, attrgetter, "attrgetter"},
    {{"operator", "methodcaller"}, methodcaller, "methodcaller"},
};

// The dunder names of the operator functions (operator.__add__ is operator.add), which the
// functions named for their results (truth, is_, countOf, ...) and the getters lack.
Result<std::optional<Value>> dunder_alias(std::string_view name) {
    // Entries are spelled as in the table, so it is "is_" and not "is": they are compared with the
    // name of the row that was found.
    static constexpr std::string_view UNDUNDERED[] = {"truth",      "is_",        "is_not",
                                                      "countOf",    "indexOf",    "length_hint",
                                                      "itemgetter", "attrgetter", "methodcaller"};
    // Five characters is the shortest dunder with something inside; "____" would leave an empty
    // inner name.
    if (name.size() < 5 || !name.starts_with("__") || !name.ends_with("__")) return std::nullopt;
    const std::string_view inner = name.substr(2, name.size() - 4);
    for (const Function& fn : OPERATOR_FUNCTIONS) {
        const std::string_view own = fn.names.second;
        // The second form covers functions whose plain name is a Python keyword: "__and__" gives
        // "and", which matches "and_", while "__add__" matches "add" directly.
        if (own != inner && own != fill("{}_", inner)) continue;
        for (std::string_view u : UNDUNDERED) {
            // "__is__" does find the row "is_", but ends here without an alias.
            if (u == own) return std::nullopt;
        }
        // The alias is made from the same row, so both names run the same function and report
        // errors under the same name.
        return function_value(fn);
    }
    return std::nullopt;
}

} // namespace

// With dunder_alias as its third field the module needs no extra table rows for the dunder names.
const Module OPERATOR_MODULE{"operator", OPERATOR_FUNCTIONS, dunder_alias};

} // namespace quorvane::eval::modules
