// operator: Python's operators as functions, each computing exactly what its expression does
// (user dunder methods, reflected operands and in-place forms included), and the getter
// builders itemgetter, attrgetter and methodcaller.
#include "eval/api/core.hpp"
#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/internal.hpp"
#include "eval/item_loop.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"
#include "runtime/state.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

using ast::CmpOp;
using ast::Operator;
using ast::UnaryOpKind;

// The argument check of CPython's _operator functions: `qualname` is "_operator.add".
Result<void> count_check(std::string_view qualname, Args args, int n) {
    return check({qualname, n, n, n == 1 ? Wording::Exact : Wording::Expected}, args);
}

template <Operator OP, bool INPLACE, const char* NAME>
Result<Value> binary(Args args) {
    QV_TRY(count_check(NAME, args, 2));
    if constexpr (INPLACE) return inplace_op(OP, args.positional[0], args.positional[1]);
    return binary_op(OP, args.positional[0], args.positional[1]);
}

template <CmpOp OP, const char* NAME>
Result<Value> comparison(Args args) {
    QV_TRY(count_check(NAME, args, 2));
    return compare_op(OP, args.positional[0], args.positional[1]);
}

template <UnaryOpKind OP, const char* NAME>
Result<Value> unary(Args args) {
    QV_TRY(count_check(NAME, args, 1));
    return unary_op(OP, args.positional[0]);
}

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

// concat(a, b): a + b for sequences only.
Result<Value> concat_of(std::string_view name, bool inplace, Args args) {
    QV_TRY(count_check(name, args, 2));
    const Value& a = args.positional[0];
    switch (a.kind()) {
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Deque:
    case Kind::Array:
    case Kind::Instance: break;
    default:
        return raise_error(Exc::TypeError,
                           fill("'{}' object can't be concatenated", value::type_name(a)));
    }
    if (inplace) return inplace_op(Operator::Add, a, args.positional[1]);
    return binary_op(Operator::Add, a, args.positional[1]);
}

Result<Value> concat(Args args) {
    return concat_of(CONCAT, false, args);
}
Result<Value> iconcat(Args args) {
    return concat_of(ICONCAT, true, args);
}

Result<Value> not_(Args args) {
    QV_TRY(count_check("_operator.not_", args, 1));
    return Value::from_bool(!QV_TRY(truthy(args.positional[0])));
}

Result<Value> truth(Args args) {
    QV_TRY(count_check("_operator.truth", args, 1));
    return Value::from_bool(QV_TRY(truthy(args.positional[0])));
}

Result<Value> abs_of(Args args) {
    QV_TRY(count_check("_operator.abs", args, 1));
    return functions::call_value(functions::builtin_value("abs"), args);
}

Result<Value> index_of_value(Args args) {
    QV_TRY(count_check("_operator.index", args, 1));
    return int_arg(args.positional[0]);
}

Result<Value> getitem(Args args) {
    QV_TRY(count_check("_operator.getitem", args, 2));
    return get_item(args.positional[0], args.positional[1]);
}

Result<Value> setitem(Args args) {
    QV_TRY(count_check("_operator.setitem", args, 3));
    QV_TRY(set_item(args.positional[0], args.positional[1], args.positional[2]));
    return Value::none();
}

Result<Value> delitem(Args args) {
    QV_TRY(count_check("_operator.delitem", args, 2));
    QV_TRY(delete_item(args.positional[0], args.positional[1]));
    return Value::none();
}

Result<Value> contains(Args args) {
    QV_TRY(count_check("_operator.contains", args, 2));
    return compare_op(CmpOp::In, args.positional[1], args.positional[0]);
}

// countOf and indexOf: items equal by identity or ==, as CPython compares them.
Result<Value> count_or_index(std::string_view name, bool index, Args args) {
    QV_TRY(count_check(name, args, 2));
    const Value& needle = args.positional[1];
    std::int64_t count = 0, position = 0;
    const bool finished =
        QV_TRY(each_item(args.positional[0], [&](const Value& item) -> Result<bool> {
            bool same;
            if (item.is(Kind::Int) && needle.is(Kind::Int)) {
                same = item.int_value() == needle.int_value();
            } else {
                same = value::is_same(item, needle) ||
                       QV_TRY(truthy(QV_TRY(compare_op(CmpOp::Eq, item, needle))));
            }
            if (same) {
                if (index) return false;
                ++count;
            }
            ++position;
            return true;
        }));
    if (!index) return Value::from_int(count);
    if (!finished) return Value::from_int(position);
    return raise_error(Exc::ValueError, "sequence.index(x): x not in sequence");
}

Result<Value> count_of(Args args) {
    return count_or_index("_operator.countOf", false, args);
}
Result<Value> index_of(Args args) {
    return count_or_index("_operator.indexOf", true, args);
}

Result<Value> itemgetter(Args args) {
    QV_TRY(check(Signature::any_positional("itemgetter"), args));
    if (args.positional.empty())
        return raise_error(Exc::TypeError, "itemgetter expected 1 argument, got 0");
    auto* g =
        QV_TRY(value::new_object<value::OperatorGetterObject>(16 + 16 * args.positional.size()));
    g->getter = value::GetterKind::Item;
    g->items.assign(args.positional.begin(), args.positional.end());
    return Value::adopt(Kind::OperatorGetter, g);
}

Result<Value> attrgetter(Args args) {
    QV_TRY(check(Signature::any_positional("attrgetter"), args));
    if (args.positional.empty())
        return raise_error(Exc::TypeError, "attrgetter expected 1 argument, got 0");
    std::vector<std::vector<std::string>> paths;
    std::uint64_t cost = 16;
    for (const Value& given : args.positional) {
        const Value& v = without_body(given);
        if (!v.is(Kind::String))
            return raise_error(Exc::TypeError, "attribute name must be a string");
        const std::string_view text = value::name_text(v);
        cost += 16 + text.size();
        std::vector<std::string> path;
        std::size_t start = 0;
        for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos;
             start = dot + 1)
            path.emplace_back(text.substr(start, dot - start));
        path.emplace_back(text.substr(start));
        paths.push_back(std::move(path));
    }
    auto* g = QV_TRY(value::new_object<value::OperatorGetterObject>(cost));
    g->getter = value::GetterKind::Attr;
    g->paths = std::move(paths);
    return Value::adopt(Kind::OperatorGetter, g);
}

Result<Value> methodcaller(Args args) {
    if (args.positional.empty())
        return raise_error(Exc::TypeError, "methodcaller needs at least one argument, the "
                                           "method name");
    if (!without_body(args.positional[0]).is(Kind::String))
        return raise_error(Exc::TypeError, "method name must be a string");
    const std::string_view name = value::name_text(without_body(args.positional[0]));
    auto* g = QV_TRY(value::new_object<value::OperatorGetterObject>(
        16 + name.size() + 16 * (args.positional.size() + args.keywords.size())));
    g->getter = value::GetterKind::Method;
    g->method = std::string(name);
    g->items.assign(args.positional.begin() + 1, args.positional.end());
    const SymbolTable& symbols = state::current().symbols;
    for (const Kwarg& k : args.keywords)
        g->kwargs.emplace_back(QV_TRY(value::make_str(symbols.text(k.name))), k.value);
    return Value::adopt(Kind::OperatorGetter, g);
}

constexpr Function OPERATOR_FUNCTIONS[] = {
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
    {{"operator", "itemgetter"}, itemgetter},
    {{"operator", "attrgetter"}, attrgetter},
    {{"operator", "methodcaller"}, methodcaller},
};

} // namespace

const Module OPERATOR_MODULE{"operator", OPERATOR_FUNCTIONS};

} // namespace quorvane::eval::modules
