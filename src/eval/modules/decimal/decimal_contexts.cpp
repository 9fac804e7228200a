// The current decimal context is a decimal.Context instance held by the interpreter state, made
// on first use from the state's precision. Arithmetic reads its `prec` and `rounding` at each
// operation, so assigning to getcontext().prec changes later results, as in CPython.
#include "eval/modules/decimal/decimal_contexts.hpp"

#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/decimal/decimal_args.hpp"
#include "eval/modules/library/library_source.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::decimal {

namespace {

// decimal.Context: its settings are checked as they are assigned. Names the methods use
// resolve among the builtins, as in the library sources.
const library::LibrarySource CONTEXT_CLASS = R"py(
from decimal import _context_args


# The signals in CPython's order with their condition bits; InvalidOperation covers all the
# invalid conditions.
class SignalDict:
    def __init__(self, context, name):
        self._context = context
        self._name = name

    @staticmethod
    def signals():
        import decimal
        return ((decimal.InvalidOperation, 0x19A), (decimal.FloatOperation, 0x400),
                (decimal.DivisionByZero, 0x4), (decimal.Overflow, 0x800),
                (decimal.Underflow, 0x4000), (decimal.Subnormal, 0x2000),
                (decimal.Inexact, 0x40), (decimal.Rounded, 0x1000), (decimal.Clamped, 0x1))

    @staticmethod
    def mask(key):
        for signal, bits in SignalDict.signals():
            if signal is key:
                return bits
        raise KeyError("valid values for signals are:\n"
                       "  [InvalidOperation, FloatOperation, DivisionByZero,\n"
                       "   Overflow, Underflow, Subnormal, Inexact, Rounded,\n"
                       "   Clamped]")

    @staticmethod
    def bits_of(value):
        if isinstance(value, list):
            bits = 0
            for signal in value:
                bits |= SignalDict.mask(signal)
            return bits
        if isinstance(value, SignalDict):
            value = value.copy()
        if not isinstance(value, dict):
            raise TypeError("argument must be a signal dict")
        if len(value) != 9:
            raise KeyError("invalid signal dict")
        bits = 0
        for signal, mask in SignalDict.signals():
            if signal not in value:
                raise KeyError("invalid signal dict")
            if value[signal]:
                bits |= mask
        return bits

    def __getitem__(self, key):
        return bool(getattr(self._context, self._name) & self.mask(key))

    def __setitem__(self, key, value):
        mask = self.mask(key)
        bits = getattr(self._context, self._name)
        object.__setattr__(self._context, self._name, bits | mask if value else bits & ~mask)

    def __len__(self):
        return 9

    def __iter__(self):
        return iter(self.keys())

    def __contains__(self, key):
        return key in self.keys()

    def keys(self):
        return [signal for signal, _ in self.signals()]

    def values(self):
        return [self[signal] for signal, _ in self.signals()]

    def items(self):
        return [(signal, self[signal]) for signal, _ in self.signals()]

    def get(self, key, default=None):
        return self[key] if key in self.keys() else default

    def copy(self):
        return {signal: self[signal] for signal, _ in self.signals()}

    def __eq__(self, other):
        if isinstance(other, SignalDict):
            other = other.copy()
        return self.copy() == other

    def __repr__(self):
        return "{" + ", ".join(f"{signal!r}:{self[signal]}" for signal, _ in self.signals()) + "}"


# The arithmetic of a context: each operation runs with the context current, so that its
# precision, rounding and traps apply and its flags are recorded there.
def _run(context, operation, *operands):
    import decimal
    values = [_operand(x) for x in operands]
    saved = decimal.getcontext()
    decimal.setcontext(context)
    try:
        return operation(*values)
    finally:
        decimal.setcontext(saved)


def _operand(x):
    import decimal
    if isinstance(x, decimal.Decimal):
        return x
    if isinstance(x, int):
        return decimal.Decimal(x)
    raise TypeError(f"conversion from {type(x).__name__} to Decimal is not supported")


def _rounded(context, d):
    # A zero keeps its sign, which unary plus would drop.
    if d.is_zero() or d.is_nan():
        return d
    return _run(context, lambda x: +x, d)


class Context:
    def __init__(self, prec=None, rounding=None, Emin=None, Emax=None, capitals=None,
                 clamp=None, flags=None, traps=None):
        self.prec = 28 if prec is None else prec
        self.rounding = "ROUND_HALF_EVEN" if rounding is None else rounding
        self.Emin = -999999 if Emin is None else Emin
        self.Emax = 999999 if Emax is None else Emax
        self.capitals = 1 if capitals is None else capitals
        self.clamp = 0 if clamp is None else clamp
        bits_of = SignalDict.bits_of
        object.__setattr__(self, "_flags", 0 if flags is None else bits_of(flags))
        object.__setattr__(self, "_traps", 0x19A | 0x4 | 0x800 if traps is None else bits_of(traps))

    def __setattr__(self, name, value):
        if name == "prec":
            if not isinstance(value, int):
                raise TypeError("an integer is required")
            if not -2**63 <= value < 2**63:
                raise OverflowError("Python int too large to convert to C ssize_t")
            if not 1 <= value <= 999999999999999999:
                raise ValueError("valid range for prec is [1, MAX_PREC]")
            value = int(value)
        elif name == "rounding":
            if value not in ("ROUND_UP", "ROUND_DOWN", "ROUND_CEILING", "ROUND_FLOOR",
                             "ROUND_HALF_UP", "ROUND_HALF_DOWN", "ROUND_HALF_EVEN",
                             "ROUND_05UP"):
                raise TypeError("valid values for rounding are:\n"
                                "  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, ROUND_DOWN,\n"
                                "   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n"
                                "   ROUND_05UP]")
        elif name in ("Emin", "Emax", "capitals", "clamp"):
            if not isinstance(value, int):
                raise TypeError("an integer is required")
            if not -2**63 <= value < 2**63:
                raise OverflowError("Python int too large to convert to C ssize_t")
            if name == "Emin" and not -999999999999999999 <= value <= 0:
                raise ValueError("valid range for Emin is [MIN_EMIN, 0]")
            if name == "Emax" and not 0 <= value <= 999999999999999999:
                raise ValueError("valid range for Emax is [0, MAX_EMAX]")
            if name in ("capitals", "clamp") and value not in (0, 1):
                raise ValueError(f"valid values for {name} are 0 or 1")
            value = int(value)
        elif name in ("flags", "traps"):
            if isinstance(value, list):
                raise TypeError("argument must be a signal dict")
            value = SignalDict.bits_of(value)
            name = "_" + name
        else:
            raise AttributeError(f"'decimal.Context' object has no attribute '{name}'")
        object.__setattr__(self, name, value)

    def __getattr__(self, name):
        if name in ("flags", "traps"):
            return SignalDict(self, "_" + name)
        raise AttributeError(f"'decimal.Context' object has no attribute '{name}'")

    def clear_flags(self):
        object.__setattr__(self, "_flags", 0)

    def clear_traps(self):
        object.__setattr__(self, "_traps", 0)

    # The conversion signals in this context; a NaN whose payload does not fit in the precision
    # (less one digit when clamping) is a conversion error as well, signalled as converting a
    # text that is no number signals it. Unlike the constructor, it takes a text only without
    # white space around it and without underscores.
    def create_decimal(self, num="0"):
        import decimal
        if isinstance(num, str) and (num != num.strip() or "_" in num):
            num = "NaN-"
        d = _run(self, lambda: decimal.Decimal(num))
        if d.is_nan() and len(d.as_tuple().digits) > self.prec - self.clamp:
            return _run(self, lambda: decimal.Decimal("NaN-"))
        return _rounded(self, d)

    def create_decimal_from_float(self, f):
        import decimal
        return _rounded(self, _run(self, lambda: decimal.Decimal.from_float(f)))

    def copy_decimal(self, a):
        return _operand(a)

    def add(self, a, b):
        return _run(self, lambda x, y: x + y, a, b)

    def subtract(self, a, b):
        return _run(self, lambda x, y: x - y, a, b)

    def multiply(self, a, b):
        return _run(self, lambda x, y: x * y, a, b)

    def divide(self, a, b):
        return _run(self, lambda x, y: x / y, a, b)

    def divide_int(self, a, b):
        return _run(self, lambda x, y: x // y, a, b)

    def remainder(self, a, b):
        return _run(self, lambda x, y: x % y, a, b)

    def divmod(self, a, b):
        return _run(self, lambda x, y: divmod(x, y), a, b)

    def power(self, a, b, modulo=None):
        if modulo is None:
            return _run(self, lambda x, y: x ** y, a, b)
        return _run(self, lambda x, y, m: pow(x, y, m), a, b, modulo)

    def fma(self, a, b, c):
        return _run(self, lambda x, y, z: x.fma(y, z), a, b, c)

    def plus(self, a):
        return _run(self, lambda x: +x, a)

    def minus(self, a):
        return _run(self, lambda x: -x, a)

    def abs(self, a):
        return _run(self, lambda x: abs(x), a)

    def sqrt(self, a):
        return _run(self, lambda x: x.sqrt(), a)

    def exp(self, a):
        return _run(self, lambda x: x.exp(), a)

    def ln(self, a):
        return _run(self, lambda x: x.ln(), a)

    def log10(self, a):
        return _run(self, lambda x: x.log10(), a)

    def normalize(self, a):
        return _run(self, lambda x: x.normalize(), a)

    def quantize(self, a, b):
        return _run(self, lambda x, y: x.quantize(y), a, b)

    def to_integral_value(self, a):
        return _run(self, lambda x: x.to_integral_value(), a)

    def compare(self, a, b):
        return _run(self, lambda x, y: x.compare(y), a, b)

    def is_zero(self, a):
        return _operand(a).is_zero()

    # The methods of a Decimal operand, in this context where they take one.

    def canonical(self, a):
        import decimal
        if not isinstance(a, decimal.Decimal):
            raise TypeError("argument must be a Decimal")
        return a.canonical()

    def copy_abs(self, a):
        return _operand(a).copy_abs()

    def copy_negate(self, a):
        return _operand(a).copy_negate()

    def is_canonical(self, a):
        import decimal
        if not isinstance(a, decimal.Decimal):
            raise TypeError("argument must be a Decimal")
        return a.is_canonical()

    def is_finite(self, a):
        return _operand(a).is_finite()

    def is_infinite(self, a):
        return _operand(a).is_infinite()

    def is_nan(self, a):
        return _operand(a).is_nan()

    def is_qnan(self, a):
        return _operand(a).is_qnan()

    def is_signed(self, a):
        return _operand(a).is_signed()

    def is_snan(self, a):
        return _operand(a).is_snan()

    def logb(self, a):
        return _operand(a).logb(context=self)

    def logical_invert(self, a):
        return _operand(a).logical_invert(context=self)

    def next_minus(self, a):
        return _operand(a).next_minus(context=self)

    def next_plus(self, a):
        return _operand(a).next_plus(context=self)

    def number_class(self, a):
        return _operand(a).number_class(context=self)

    def to_eng_string(self, a):
        return _operand(a).to_eng_string(context=self)

    def is_normal(self, a):
        return _operand(a).is_normal(context=self)

    def is_subnormal(self, a):
        return _operand(a).is_subnormal(context=self)

    def compare_signal(self, a, b):
        return _operand(a).compare_signal(b, context=self)

    def compare_total(self, a, b):
        return _operand(a).compare_total(b, context=self)

    def compare_total_mag(self, a, b):
        return _operand(a).compare_total_mag(b, context=self)

    def copy_sign(self, a, b):
        return _operand(a).copy_sign(b, context=self)

    def logical_and(self, a, b):
        return _operand(a).logical_and(b, context=self)

    def logical_or(self, a, b):
        return _operand(a).logical_or(b, context=self)

    def logical_xor(self, a, b):
        return _operand(a).logical_xor(b, context=self)

    def max(self, a, b):
        return _operand(a).max(b, context=self)

    def max_mag(self, a, b):
        return _operand(a).max_mag(b, context=self)

    def min(self, a, b):
        return _operand(a).min(b, context=self)

    def min_mag(self, a, b):
        return _operand(a).min_mag(b, context=self)

    def next_toward(self, a, b):
        return _operand(a).next_toward(b, context=self)

    def remainder_near(self, a, b):
        return _operand(a).remainder_near(b, context=self)

    def rotate(self, a, b):
        return _operand(a).rotate(b, context=self)

    def same_quantum(self, a, b):
        return _operand(a).same_quantum(b, context=self)

    def scaleb(self, a, b):
        return _operand(a).scaleb(b, context=self)

    def shift(self, a, b):
        return _operand(a).shift(b, context=self)

    def to_integral(self, a):
        return _operand(a).to_integral(context=self)

    def to_integral_exact(self, a):
        return _operand(a).to_integral_exact(context=self)

    def radix(self):
        import decimal
        return decimal.Decimal(10)

    def to_sci_string(self, a):
        return str(_operand(a))

    def Etiny(self):
        return self.Emin - self.prec + 1

    def Etop(self):
        return self.Emax - self.prec + 1

    def copy(self):
        made = type(self)(self.prec, self.rounding, self.Emin, self.Emax, self.capitals,
                          self.clamp)
        object.__setattr__(made, "_flags", self._flags)
        object.__setattr__(made, "_traps", self._traps)
        return made

    def __repr__(self):
        # The conditions in the order of their bits, InvalidOperation named once.
        names = ((0x1, "Clamped"), (0x19A, "InvalidOperation"), (0x4, "DivisionByZero"),
                 (0x40, "Inexact"), (0x400, "FloatOperation"), (0x800, "Overflow"),
                 (0x1000, "Rounded"), (0x2000, "Subnormal"), (0x4000, "Underflow"))
        def listed(bits):
            shown = []
            for low in range(15):
                for mask, name in names:
                    if bits & (1 << low) and mask & (1 << low) and name not in shown:
                        shown.append(name)
            return ", ".join(shown)
        return (f"Context(prec={self.prec}, rounding={self.rounding}, Emin={self.Emin}, "
                f"Emax={self.Emax}, capitals={self.capitals}, clamp={self.clamp}, "
                f"flags=[{listed(self._flags)}], traps=[{listed(self._traps)}])")


# The C module's argument checks in front of each method, with its wording: how many operands
# a method takes ("one" for CPython's single-argument methods, "two" and "three" for its tuple
# parser, "power" and "create" for those with optional ones, "init" for the context's
# attributes, "none").
def _checked(name, kind, method):
    def checked(self, *args, **kwargs):
        _context_args(kind, name, *args, **kwargs)
        return method(self, *args, **kwargs)
    checked.__name__ = name
    checked.__qualname__ = "Context." + name
    return checked


for _kind, _names in (
        ("none", "clear_flags clear_traps radix Etiny Etop copy"),
        ("create", "create_decimal"),
        ("one", "create_decimal_from_float copy_decimal plus minus abs sqrt exp ln log10 "
                "normalize to_integral_value is_zero canonical copy_abs copy_negate "
                "is_canonical is_finite is_infinite is_nan is_qnan is_signed is_snan logb "
                "logical_invert next_minus next_plus number_class to_eng_string is_normal "
                "is_subnormal to_integral to_integral_exact to_sci_string"),
        ("two", "add subtract multiply divide divide_int remainder divmod quantize compare "
                "compare_signal compare_total compare_total_mag copy_sign logical_and "
                "logical_or logical_xor max max_mag min min_mag next_toward remainder_near "
                "rotate same_quantum scaleb shift"),
        ("three", "fma"),
        ("power", "power"),
        ("init", "__init__")):
    for _name in _names.split():
        setattr(Context, _name, _checked(_name, _kind, getattr(Context, _name)))
)py";

// Attribute tables are searched by symbol, not by text, so a name is interned in the current
// state's table before attribute() or set() can use it.
Symbol sym(std::string_view name) {
    return state::current().symbols.intern(name);
}

// Looks only in the instance's own table: the class's __getattr__ is not asked, so the signal bits
// are found under `_flags` and `_traps`, not under `flags` and `traps`. The result is null when
// the name is absent. `inst` must be an Instance, since this function does not test its kind.
const Value* attribute(const Value& inst, std::string_view name) {
    return inst.as<value::InstanceObject>()->attrs.find(sym(name));
}

// Stores the attribute without the class's __setattr__, as object.__setattr__ does in the Python
// source. `_flags` and `_traps` depend on this, because Context.__setattr__ refuses those names
// with an AttributeError. It also means that the settings checks do not run on a value stored
// here.
Result<void> set(const Value& inst, std::string_view name, Value v) {
    return value::instance_set_attr(*inst.as<value::InstanceObject>(), sym(name), std::move(v));
}

// A new context; the class checks the settings.
Result<Value> make_context(Value prec, Value rounding) {
    // The two values are the first two parameters of Context.__init__, and the rest fall to its
    // defaults. The call runs the Python class, whose wrapped __init__ comes back to
    // decimal_context_args with kind "init" before the settings are assigned. The array must
    // outlive the call, because Args only refers to it.
    const Value args[] = {std::move(prec), std::move(rounding)};
    return functions::call_value(QV_TRY(decimal_context_class()), Args{args, {}});
}

// The state's context, made on first use; it takes the flags raised before it existed.
Result<Value> current() {
    state::InterpreterState& s = state::current();
    // Any value that is no Instance means that no context exists yet. Context.__init__ must not
    // ask for the current context itself: the state is filled only at the end of this branch, so
    // the branch would be entered again without end.
    if (!s.decimal_context.is(Kind::Instance)) {
        Value made = QV_TRY(make_context(Value::from_int(s.decimal_precision),
                                         QV_TRY(value::make_str("ROUND_HALF_EVEN"))));
        // The bits are handed over before the state's own are cleared, and the context is stored
        // last. If a step fails, decimal_flags still holds the signals and decimal_context is
        // still unset, so the next call starts again from the beginning.
        QV_TRY(set(made, "_flags", Value::from_int(s.decimal_flags)));
        s.decimal_flags = 0;
        s.decimal_context = std::move(made);
    }
    return s.decimal_context;
}

// A copy of a decimal.Context instance whose settings its class made (checked as they were
// assigned), made without running the class's checks again; None for any other instance, which
// the class copies.
Result<Value> copy_of(const Value& source) {
    // The eight attributes that Context.__init__ stores. A setting added to the Python class has
    // to be added here too, or the count test below turns down each context and the quick copy is
    // never made.
    static constexpr Symbol SETTINGS[] = {SYM_prec,     SYM_rounding, SYM_Emin,   SYM_Emax,
                                          SYM_capitals, SYM_clamp,    SYM__flags, SYM__traps};
    const Value cls = QV_TRY(decimal_context_class());
    const auto& inst = *source.as<value::InstanceObject>();
    // The class must be decimal.Context itself. An instance of a subclass, or one with more or
    // fewer than eight attributes, is left to the general path in decimal_localcontext.
    if (!inst.cls.same_payload(cls) || inst.attrs.size() != std::size(SETTINGS)) return Value();
    Value made = QV_TRY(value::make_instance(cls, std::size(SETTINGS)));
    auto& copy = *made.as<value::InstanceObject>();
    for (const Symbol name : SETTINGS) {
        const Value* v = inst.attrs.find(name);
        // The count already matched, so a missing name means that some other attribute has taken
        // its place. The half-made copy is dropped.
        if (!v) return Value();
        // `_flags` and `_traps` are plain integers here, not SignalDict views tied to the source,
        // so signals recorded later in the copy do not show up in the source.
        QV_TRY(value::instance_set_attr(copy, name, *v));
    }
    return made;
}

} // namespace

// Recognizes the class by its name and module. Asking decimal_context_class() instead could run
// the Python source and fail, and a bool has no room for that error.
bool is_decimal_context(const Value& v) {
    if (!v.is(Kind::Instance)) return false;
    const auto is_context_class = [](const Value& c) {
        const auto* k = c.as<value::ClassObject>();
        return k->name == "Context" && k->module == "decimal";
    };
    const Value& cls = v.as<value::InstanceObject>()->cls;
    if (is_context_class(cls)) return true;
    // This covers subclasses: for an instance of `class C(Context)` the test of its own class
    // fails and the match comes from this list. Entries that are no Class are skipped, because
    // is_context_class reads its argument as a ClassObject.
    for (const Value& base : cls.as<value::ClassObject>()->mro_rest)
        if (base.is(Kind::Class) && is_context_class(base)) return true;
    return false;
}

Result<Value> decimal_context_class() {
    state::InterpreterState& s = state::current();
    // A class already listed under the dotted name is returned as it is. The same_payload test in
    // copy_of relies on getting the very class that the context was made from.
    for (const auto& [name, cls] : s.module_classes) {
        if (name == "decimal.Context") return cls;
    }
    // Reached while the class is not listed: it is defined from the Python source above. That can
    // fail, so callers must pass the error on.
    return library::library_definition("decimal.Context", "Context", CONTEXT_CLASS);
}

Result<Value> decimal_getcontext(const Args& args) {
    QV_TRY(check({"decimal.getcontext", 0, 0, Wording::Exact}, args));
    // Even this plain read may have to build the class and the context, so it can fail.
    return current();
}

// setcontext(ctx): ctx itself becomes the current context.
Result<Value> decimal_setcontext(const Args& args) {
    static constexpr Signature SETCONTEXT{"decimal.setcontext", 1, 1, Wording::Exact};
    const Value& ctx = *QV_TRY(one(SETCONTEXT, args));
    // Later code reads context settings from whatever is stored here, and current() tests only
    // that it is an Instance, so other instances must be turned away now. Instances of a subclass
    // of Context pass.
    if (!is_decimal_context(ctx))
        return value::raise_error(Exc::TypeError, "argument must be a context");
    state::current().decimal_context = ctx;
    return Value();
}

// localcontext(ctx=None, prec=None, rounding=None, Emin=None, Emax=None, capitals=None,
// clamp=None, flags=None, traps=None): the manager holds a copy of ctx (or of the current
// context) taken now, with the given settings checked and applied; entering installs it.
Result<Value> decimal_localcontext(const Args& args) {
    // ctx comes first, and the other eight follow the parameter order of Context.__init__. The
    // code below relies on that: out[i + 1] becomes settings[i], and the settings are then passed
    // by position.
    static constexpr std::string_view NAMES[] = {"ctx",      "prec",  "rounding", "Emin", "Emax",
                                                 "capitals", "clamp", "flags",    "traps"};
    const Value* out[9];
    QV_TRY(bind_decimal_args(args, NAMES, 0, out));
    if (given(out[0]) && !is_decimal_context(*out[0]))
        return value::raise_error(Exc::TypeError, "optional argument must be a context");
    // A slot is null when its argument was not passed, so given() is asked before a slot is read.
    // Without a ctx this may be the call that first makes the current context.
    const Value source = given(out[0]) ? *out[0] : QV_TRY(current());
    // Slot 0 is left out, since ctx says what to copy and is no setting.
    const bool no_settings = std::none_of(out + 1, out + 9, given);
    Value ctx;
    if (no_settings) ctx = QV_TRY(copy_of(source));
    // `ctx` is still None when a setting was given or when copy_of declined the source. Both cases
    // go on to the general path below, which runs the class.
    if (ctx.is(Kind::Instance)) {
        Value manager =
            QV_TRY(value::make_instance(QV_TRY(classes::module_class("decimal.ContextManager"))));
        QV_TRY(set(manager, "ctx", std::move(ctx)));
        return manager;
    }
    // The slots start as None, which Context.__init__ takes as a request for its default. The
    // first six, prec to clamp, are filled from the source where the caller gave nothing. Slots 6
    // and 7 then stay None, because the source holds its flags and traps as integer bits, while
    // the constructor wants a list or a dict of signals.
    Value settings[8];
    for (std::size_t i = 0; i < 8; ++i) {
        if (given(out[i + 1])) {
            settings[i] = *out[i + 1];
        } else if (i < 6) {
            if (const Value* v = attribute(source, NAMES[i + 1])) settings[i] = *v;
        }
    }
    // The class checks the settings here, so a prec of 0 raises its ValueError before a manager
    // exists and before the current context is replaced. The result is a plain Context even when
    // the source belongs to a subclass.
    ctx = QV_TRY(functions::call_value(QV_TRY(decimal_context_class()), Args{settings, {}}));
    // Carries over the bits that could not go through the constructor. After localcontext(prec=5)
    // the new context has `_flags` 0 and the default traps, and this loop replaces both with the
    // source's. When traps were given, only `_flags` is replaced, and the traps stay as the
    // constructor converted them.
    for (std::size_t i = 6; i < 8; ++i) {
        const std::string_view bits = i == 6 ? "_flags" : "_traps";
        if (const Value* v = attribute(source, bits); v && !given(out[i + 1]))
            QV_TRY(set(ctx, bits, *v));
    }
    Value manager =
        QV_TRY(value::make_instance(QV_TRY(classes::module_class("decimal.ContextManager"))));
    // Only `ctx` is stored now; enter_local_context adds `saved`. The state keeps its present
    // context until then, so a manager that is never entered does not change the context in use.
    QV_TRY(set(manager, "ctx", std::move(ctx)));
    return manager;
}

// Called by the wrapper that _checked puts in front of the listed Context methods, with the kind,
// the method's name and the arguments without self. It only tests them and returns None, after
// which the wrapper calls the method with the same arguments. Argument errors therefore appear in
// the C module's wording, before Python's own binding could raise one.
Result<Value> decimal_context_args(const Args& args) {
    static constexpr Signature CONTEXT_ARGS{"_context_args", "kind, name, /, *args",
                                            Wording::Keywords};
    // Only the positional arguments are checked here, because the keywords belong to the method
    // under test and must not be blamed on _context_args. The check has to come first: reading
    // positions 0 and 1 and taking the subspan from 2 need both leading arguments to exist.
    QV_TRY(check(CONTEXT_ARGS, Args{args.positional, {}}));
    const std::string_view kind = QV_TRY(str_arg(CONTEXT_ARGS, 0, args.positional[0]));
    const std::string_view name = QV_TRY(str_arg(CONTEXT_ARGS, 1, args.positional[1]));
    // From here on `given` means the method's own arguments and hides the given() helper that
    // decimal_localcontext uses.
    const Args given{args.positional.subspan(2), args.keywords};
    const std::string qualname = fill("Context.{}", name);
    const std::size_t n = given.positional.size();
    if (kind == "none" || kind == "one") {
        const int count = kind == "one" ? 1 : 0;
        // Self is not counted, so Context.sqrt needs 1 argument and Context.copy needs 0.
        QV_TRY(check(Signature(qualname, count, count, Wording::Exact), given));
    } else if (kind == "power") {
        static constexpr std::string_view NAMES[] = {"a", "b", "modulo"};
        const Value* out[3];
        // Two of the three are required, so modulo may be left out. The bound pointers are not
        // used: the binder is run for its errors, and the Python method binds the arguments again.
        QV_TRY(bind_decimal_args(given, NAMES, 2, out));
    } else if (kind == "init") {
        static constexpr std::string_view NAMES[] = {"prec",     "rounding", "Emin",  "Emax",
                                                     "capitals", "clamp",    "flags", "traps"};
        const Value* out[8];
        // None of the eight is required, so Context() passes, while nine values give "function
        // takes at most 8 arguments (9 given)".
        QV_TRY(bind_decimal_args(given, NAMES, 0, out));
    } else if (!given.keywords.empty()) {
        // The kinds left are "create", "two" and "three", whose operands go by position only. This
        // is tested before the count, so add(a=1, b=2) is told about the keywords and not about
        // having 0 operands.
        return value::raise_error(Exc::TypeError, fill("{}() takes no keyword arguments", name));
    } else if (kind == "create") {
        // No argument at all is accepted, since create_decimal has a default for its operand.
        if (n > 1) return decimal_too_many(1, n);
    } else if (const std::size_t want = kind == "two" ? 2 : 3; n != want) {
        // Any kind but "two" is counted as three operands here, so a new kind in the Python table
        // needs its own branch above. For add(x), `want` is 2 and `n` is 1, which gives "function
        // takes exactly 2 arguments (1 given)".
        return decimal_exactly(want, n);
    }
    return Value::none();
}

Result<Value> enter_local_context(const Value& manager) {
    // The context to return to is taken on entry, not when localcontext() was called, so a
    // setcontext() between the two is respected. It has to be saved before the state is changed
    // below, or exit would put back the local context.
    QV_TRY(set(manager, "saved", QV_TRY(current())));
    const Value* ctx = attribute(manager, "ctx");
    // Without a `ctx` attribute nothing is switched, and the block gets the context already in
    // use.
    if (!ctx) return current();
    // The manager's own instance is installed, not a fresh copy, so settings changed and flags
    // recorded in the block are still there if the same manager is entered again.
    state::current().decimal_context = *ctx;
    return *ctx;
}

Result<Value> exit_local_context(const Value& manager) {
    // Puts back the saved context even if the block called setcontext() itself. Signals recorded
    // in the local context stay there and are not merged into the restored one. If the manager was
    // never entered there is no `saved`, and the state is left as it is.
    if (const Value* saved = attribute(manager, "saved")) state::current().decimal_context = *saved;
    // A false result tells the with statement not to swallow an exception, so an error raised in
    // the block goes on after the context is restored.
    return Value::from_bool(false);
}

} // namespace quorvane::eval::modules::decimal
