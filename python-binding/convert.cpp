#include "convert.hpp"

#include <Python.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host_text.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/datetime_value.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/registry.hpp"
#include "tools/resolver.hpp"
#include "types/array_items.hpp"
#include "types/memoryview.hpp"

namespace quorvane::binding {

namespace {

using value::Heap;

// A new reference that is released on every way out.
struct Owned {
    PyObject* p;
    explicit Owned(PyObject* o) : p(o) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Py_XDECREF(p); }
    explicit operator bool() const { return p != nullptr; }
    PyObject* release() { return std::exchange(p, nullptr); }
};

// One level of the nesting guard shared by both directions: every value met is a level.
constexpr std::uint32_t MAX_NESTING = 256;
thread_local std::uint32_t nesting = 0;

class NestingLevel {
public:
    NestingLevel() : ok_(nesting < MAX_NESTING) {
        if (ok_) ++nesting;
    }
    ~NestingLevel() {
        if (ok_) --nesting;
    }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    // False, with the TypeError raised, when the conversion is nested too deeply.
    bool ok() const {
        if (!ok_) {
            PyErr_SetString(PyExc_TypeError,
                            "quorvane: value is nested too deeply to convert across the sandbox "
                            "boundary (a reference cycle, or excessive nesting)");
        }
        return ok_;
    }

private:
    bool ok_;
};

Inbound convert_in(PyObject* object);

std::unexpected<InboundError> host_failed() {
    return std::unexpected(InboundError{});
}

// A sandbox failure while building the value: the memory limit stays the sandbox's own, any
// other refusal (an unhashable key) becomes a host TypeError with its display text.
std::unexpected<InboundError> sandbox_failed(EvalError e) {
    if (e.is_error() && e.interpreter_error().kind == error::ErrorKind::LimitExceeded) {
        return std::unexpected(InboundError{std::move(e)});
    }
    raise_text(PyExc_TypeError,
               e.is_error() ? e.interpreter_error().display() : std::string("unsupported value"));
    return host_failed();
}

#define QV_MADE(expr)                                                                              \
    ({                                                                                             \
        auto&& qv_made_ = (expr);                                                                  \
        if (!qv_made_) return sandbox_failed(std::move(qv_made_).error());                         \
        ::quorvane::error::detail::take(std::move(qv_made_));                                      \
    })

// The value of a nested conversion, or its failure passed on.
#define QV_INBOUND(expr)                                                                           \
    ({                                                                                             \
        Inbound qv_inbound_ = convert_in(expr);                                                    \
        if (!qv_inbound_) return std::unexpected(std::move(qv_inbound_).error());                  \
        std::move(*qv_inbound_);                                                                   \
    })

PyObject* module_attr(const char* module, const char* name) {
    Owned m(PyImport_ImportModule(module));
    if (!m) return nullptr;
    return PyObject_GetAttrString(m.p, name);
}

// Host values are read through their library class's own data, never through what a subclass
// defines: an overridden property, method or __class__ could report fields that the class's
// constructor would refuse, or never end. Every field read is then checked as that constructor
// checks it.

// -1 with a host exception set, else whether the real type of `object` is module.name or a
// subclass of it.
int is_instance_of(PyObject* object, const char* module, const char* name) {
    Owned cls(module_attr(module, name));
    if (!cls) return -1;
    if (!PyType_Check(cls.p)) {
        PyErr_Format(PyExc_TypeError, "%s.%s is not a class", module, name);
        return -1;
    }
    return PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(cls.p));
}

// `object.name` as the class module.cls defines it (a field's value, or a bound method).
PyObject* base_attr(PyObject* object, const char* module, const char* cls, const char* name) {
    Owned type(module_attr(module, cls));
    Owned descriptor(type ? PyObject_GetAttrString(type.p, name) : nullptr);
    if (!descriptor) return nullptr;
    return PyObject_CallMethod(descriptor.p, "__get__", "(OO)", object, type.p);
}

// `object.name()` as the class module.cls defines it.
PyObject* base_call(PyObject* object, const char* module, const char* cls, const char* name) {
    Owned method(base_attr(object, module, cls, name));
    return method ? PyObject_CallNoArgs(method.p) : nullptr;
}

bool int_attr(PyObject* object, const char* module, const char* cls, const char* name,
              long long& out) {
    Owned v(base_attr(object, module, cls, name));
    if (!v) return false;
    out = PyLong_AsLongLong(v.p);
    return !(out == -1 && PyErr_Occurred());
}

bool raise_false(PyObject* type, const std::string& text) {
    raise_text(type, text);
    return false;
}

Inbound int_to_value(PyObject* object) {
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(object, &overflow);
    if (small == -1 && PyErr_Occurred()) return host_failed();
    if (overflow == 0) return Value::from_int(small);
    // Ints from the host obey the interpreter's max_int_bits, checked before the digits are
    // read; int.bit_length measures the digits whatever a subclass says.
    Owned bits(PyObject_CallMethod(reinterpret_cast<PyObject*>(&PyLong_Type), "bit_length", "(O)",
                                   object));
    if (!bits) return host_failed();
    const unsigned long long bit_length = PyLong_AsUnsignedLongLong(bits.p);
    if (bit_length == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return host_failed();
    if (const value::Heap* h = value::current_heap(); h && bit_length > h->max_int_bits) {
        raise_text(PyExc_OverflowError, value::int_bits_refusal(h->max_int_bits));
        return host_failed();
    }
    // Hexadecimal text has no digit limit in the host and reads straight into GMP.
    Owned hex(PyNumber_ToBase(object, 16));
    if (!hex) return host_failed();
    std::string text;
    if (!str_text(hex.p, text)) return host_failed();
    const bool negative = text.starts_with('-');
    value::Mpz z;
    mpz_set_str(z.z, text.c_str() + (negative ? 3 : 2), 16);
    if (negative) mpz_neg(z.z, z.z);
    return QV_MADE(value::int_from_mpz(z.z));
}

// A timedelta's length in microseconds, from its own fields.
bool timedelta_micros(PyObject* delta, value::Micros& out) {
    long long days = 0, seconds = 0, micros = 0;
    if (!int_attr(delta, "datetime", "timedelta", "days", days) ||
        !int_attr(delta, "datetime", "timedelta", "seconds", seconds) ||
        !int_attr(delta, "datetime", "timedelta", "microseconds", micros)) {
        return false;
    }
    if (days < -999'999'999 || days > 999'999'999 || seconds < 0 || seconds >= 86400 ||
        micros < 0 || micros >= 1'000'000) {
        return raise_false(PyExc_OverflowError, "timedelta fields out of range");
    }
    out = (static_cast<value::Micros>(days) * 86400 + seconds) * 1'000'000 + micros;
    return true;
}

// A UTC offset as utcoffset() answers it: None (false in `aware`) or a timedelta strictly
// within a day, as CPython checks what a tzinfo returns.
bool utc_offset(PyObject* offset, bool& aware, std::int64_t& us) {
    aware = offset != Py_None;
    if (!aware) return true;
    const int r = is_instance_of(offset, "datetime", "timedelta");
    if (r < 0) return false;
    if (!r) {
        return raise_false(
            PyExc_TypeError,
            fill("tzinfo.utcoffset() must return None or timedelta, not '{}'", type_name(offset)));
    }
    value::Micros micros = 0;
    if (!timedelta_micros(offset, micros)) return false;
    if (micros <= -value::US_PER_DAY || micros >= value::US_PER_DAY) {
        return raise_false(PyExc_ValueError,
                           "offset must be a timedelta strictly between -timedelta(hours=24) "
                           "and timedelta(hours=24).");
    }
    us = static_cast<std::int64_t>(micros);
    return true;
}

bool time_of_day(PyObject* object, const char* cls, std::int64_t& us) {
    long long h = 0, m = 0, s = 0, micro = 0;
    if (!int_attr(object, "datetime", cls, "hour", h) ||
        !int_attr(object, "datetime", cls, "minute", m) ||
        !int_attr(object, "datetime", cls, "second", s) ||
        !int_attr(object, "datetime", cls, "microsecond", micro)) {
        return false;
    }
    if (h < 0 || h > 23) return raise_false(PyExc_ValueError, "hour must be in 0..23");
    if (m < 0 || m > 59) return raise_false(PyExc_ValueError, "minute must be in 0..59");
    if (s < 0 || s > 59) return raise_false(PyExc_ValueError, "second must be in 0..59");
    if (micro < 0 || micro > 999'999)
        return raise_false(PyExc_ValueError, "microsecond must be in 0..999999");
    us = ((h * 60 + m) * 60 + s) * value::US_PER_SECOND + micro;
    return true;
}

bool civil_date(PyObject* object, const char* cls, value::CivilDate& d) {
    long long y = 0, m = 0, day = 0;
    if (!int_attr(object, "datetime", cls, "year", y) ||
        !int_attr(object, "datetime", cls, "month", m) ||
        !int_attr(object, "datetime", cls, "day", day)) {
        return false;
    }
    if (y < 1 || y > 9999) return raise_false(PyExc_ValueError, fill("year {} is out of range", y));
    if (m < 1 || m > 12) return raise_false(PyExc_ValueError, "month must be in 1..12");
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (day < 1 || day > DAYS[m - 1] + (m == 2 && leap))
        return raise_false(PyExc_ValueError, "day is out of range for month");
    d = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)};
    return true;
}

// The zone and fold of a time or datetime: aware exactly when its utcoffset() is not None, so
// zones of the time-zone database, which answer only for a given datetime, convert as aware.
struct HostZone {
    bool aware = false;
    std::int64_t offset_us = 0;
    bool fold = false;
    std::uint32_t name = 0;
};

// The name a zone converts with, interned (0 for none): the name a host datetime.timezone was
// made with (its __getinitargs__() is (offset, name) exactly when it was given one); a zone
// of another class, such as a zoneinfo.ZoneInfo, which the sandbox cannot hold, becomes a
// fixed-offset zone keeping the name its tzname() gives (`tzname`, a new reference or null).
std::expected<std::uint32_t, InboundError> host_zone_name(PyObject* tz, PyObject* tzname) {
    Owned given_name(tzname);
    if (!given_name) return host_failed();
    const int r = is_instance_of(tz, "datetime", "timezone");
    if (r < 0) return host_failed();
    Owned init(r ? PyObject_CallMethod(tz, "__getinitargs__", nullptr) : given_name.release());
    if (!init) return host_failed();
    PyObject* given = init.p;
    if (r) {
        if (!PyTuple_Check(init.p) || PyTuple_Size(init.p) < 2) return 0u;
        given = PyTuple_GetItem(init.p, 1);
    } else if (given == Py_None) {
        return 0u;
    }
    if (!PyUnicode_Check(given)) {
        raise_text(PyExc_TypeError, fill("tzinfo.tzname() must return None or a string, not '{}'",
                                         type_name(given)));
        return host_failed();
    }
    std::string text;
    if (!str_text(given, text)) return host_failed();
    auto name = value::intern_zone_name(text);
    if (!name) return sandbox_failed(std::move(name).error());
    return *name;
}

// host_zone and the zone's name, of a time or datetime (`cls`), through that class's own
// utcoffset() and tzname(), which check what the zone answers.
std::expected<HostZone, InboundError> host_named_zone(PyObject* object, const char* cls) {
    HostZone zone;
    long long fold = 0;
    if (!int_attr(object, "datetime", cls, "fold", fold)) return host_failed();
    zone.fold = fold != 0;
    Owned offset(base_call(object, "datetime", cls, "utcoffset"));
    if (!offset || !utc_offset(offset.p, zone.aware, zone.offset_us)) return host_failed();
    if (!zone.aware) return zone;
    Owned tz(base_attr(object, "datetime", cls, "tzinfo"));
    if (!tz) return host_failed();
    auto name = host_zone_name(tz.p, base_call(object, "datetime", cls, "tzname"));
    if (!name) return std::unexpected(std::move(name).error());
    zone.name = *name;
    return zone;
}

// The zone a sandbox time or datetime holds for a host zone (nothing when naive).
std::expected<std::optional<value::HeldZone>, InboundError> held_host_zone(const HostZone& zone) {
    if (!zone.aware) return std::nullopt;
    auto held = value::hold_zone(zone.offset_us, zone.name);
    if (!held) return sandbox_failed(std::move(held).error());
    return *held;
}

Inbound datetime_to_value(PyObject* object) {
    value::CivilDate d;
    std::int64_t us = 0;
    if (!civil_date(object, "datetime", d) || !time_of_day(object, "datetime", us))
        return host_failed();
    const auto zone = host_named_zone(object, "datetime");
    if (!zone) return std::unexpected(zone.error());
    const auto held = held_host_zone(*zone);
    if (!held) return std::unexpected(held.error());
    return value::make_datetime(d, us, *held, zone->fold);
}

// Digits of a Decimal's coefficient, each 0 to 9, held against the memory limit before the
// text is made.
bool decimal_digits(PyObject* digits, std::string& text) {
    if (!PyTuple_Check(digits))
        return raise_false(PyExc_TypeError, "Decimal digits must be a tuple");
    const Py_ssize_t n = PyTuple_Size(digits);
    if (auto room = value::check_room(static_cast<std::uint64_t>(n)); !room) {
        raise_text(PyExc_MemoryError, room.error().interpreter_error().display());
        return false;
    }
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* digit = PyTuple_GetItem(digits, i);
        const long value = PyLong_Check(digit) ? PyLong_AsLong(digit) : -1;
        if (value == -1 && PyErr_Occurred()) return false;
        if (value < 0 || value > 9)
            return raise_false(PyExc_ValueError, "coefficient must be a tuple of digits");
        text += static_cast<char>('0' + value);
    }
    return true;
}

// A Decimal's exponents stay well inside 64 bits, as the host's own contexts bound them.
constexpr long long MAX_DECIMAL_EXPONENT = 2'000'000'000'000'000'000;

Inbound decimal_to_value(PyObject* object) {
    Owned parts(base_call(object, "decimal", "Decimal", "as_tuple"));
    if (!parts) return host_failed();
    if (!PyTuple_Check(parts.p) || PyTuple_Size(parts.p) != 3) {
        raise_text(PyExc_TypeError, "Decimal.as_tuple() did not return a 3-tuple");
        return host_failed();
    }
    PyObject* sign = PyTuple_GetItem(parts.p, 0);
    PyObject* digits = PyTuple_GetItem(parts.p, 1);
    PyObject* exponent = PyTuple_GetItem(parts.p, 2);
    const long sign_value = PyLong_Check(sign) ? PyLong_AsLong(sign) : -1;
    if (sign_value == -1 && PyErr_Occurred()) return host_failed();
    if (sign_value != 0 && sign_value != 1) {
        raise_text(PyExc_ValueError, "sign must be an integer with the value 0 or 1");
        return host_failed();
    }
    const bool negative = sign_value == 1;
    std::string code; // 'n', 'N' (NaN, quiet or signalling) or 'F' (infinity)
    long long exp = 0;
    if (PyUnicode_Check(exponent)) {
        if (!str_text(exponent, code)) return host_failed();
        if (code != "n" && code != "N" && code != "F") {
            raise_text(PyExc_ValueError, "string argument in the third position must be 'F', "
                                         "'n' or 'N'");
            return host_failed();
        }
        if (code == "F")
            return QV_MADE(value::make_decimal(Value::from_int(0), 0,
                                               negative ? value::DecimalKind::NegInf
                                                        : value::DecimalKind::PosInf));
    } else if (PyLong_Check(exponent)) {
        int overflow = 0;
        exp = PyLong_AsLongLongAndOverflow(exponent, &overflow);
        if (exp == -1 && PyErr_Occurred()) return host_failed();
        if (overflow || exp < -MAX_DECIMAL_EXPONENT || exp > MAX_DECIMAL_EXPONENT) {
            raise_text(PyExc_ValueError, "Decimal exponent out of range");
            return host_failed();
        }
    } else {
        raise_text(PyExc_ValueError, "exponent must be an integer");
        return host_failed();
    }
    std::string text = negative && code.empty() ? "-" : "";
    if (!decimal_digits(digits, text)) return host_failed();
    if (text.empty() || text == "-") text += '0';
    Value coefficient = QV_MADE(value::int_from_decimal_text(text));
    if (!code.empty()) { // the digits are the NaN's payload
        const auto kind = code == "n"
                              ? (negative ? value::DecimalKind::NegNan : value::DecimalKind::Nan)
                              : (negative ? value::DecimalKind::NegSNan : value::DecimalKind::SNan);
        return QV_MADE(value::make_decimal(std::move(coefficient), 0, kind));
    }
    const bool zero = coefficient.is(Kind::Int) && coefficient.int_value() == 0;
    const auto kind = zero && negative ? value::DecimalKind::NegZero : value::DecimalKind::Normal;
    return QV_MADE(value::make_decimal(std::move(coefficient), -exp, kind));
}

// A Fraction from the two ints its class stores, in lowest terms with a positive denominator
// as Fraction(n, d) makes them: ZeroDivisionError for a zero denominator.
Inbound fraction_to_value(PyObject* object) {
    Owned stored_n(base_attr(object, "fractions", "Fraction", "_numerator"));
    Owned stored_d(stored_n ? base_attr(object, "fractions", "Fraction", "_denominator") : nullptr);
    if (!stored_d) return host_failed();
    if (!PyLong_Check(stored_n.p) || !PyLong_Check(stored_d.p)) {
        raise_text(PyExc_TypeError, "both arguments should be Rational instances");
        return host_failed();
    }
    // Plain ints of the same digits: no method of an int subclass runs below.
    Owned n(PyNumber_Index(stored_n.p));
    Owned d(n ? PyNumber_Index(stored_d.p) : nullptr);
    if (!d) return host_failed();
    Owned zero(PyLong_FromLong(0));
    if (!zero) return host_failed();
    const int is_zero = PyObject_RichCompareBool(d.p, zero.p, Py_EQ);
    if (is_zero < 0) return host_failed();
    if (is_zero) {
        Owned text(PyObject_Str(n.p));
        std::string digits;
        if (!text || !str_text(text.p, digits)) return host_failed();
        raise_text(PyExc_ZeroDivisionError, fill("Fraction({}, 0)", digits));
        return host_failed();
    }
    Owned math(PyImport_ImportModule("math"));
    Owned g(math ? PyObject_CallMethod(math.p, "gcd", "(OO)", n.p, d.p) : nullptr);
    if (!g) return host_failed();
    const int negative = PyObject_RichCompareBool(d.p, zero.p, Py_LT);
    if (negative < 0) return host_failed();
    if (negative) {
        Owned flipped(PyNumber_Negative(g.p));
        if (!flipped) return host_failed();
        std::swap(g.p, flipped.p);
    }
    Owned lowest_n(PyNumber_FloorDivide(n.p, g.p));
    Owned lowest_d(lowest_n ? PyNumber_FloorDivide(d.p, g.p) : nullptr);
    if (!lowest_d) return host_failed();
    Value numerator = QV_INBOUND(lowest_n.p);
    Value denominator = QV_INBOUND(lowest_d.p);
    return QV_MADE(value::make_fraction(std::move(numerator), std::move(denominator)));
}

// One conversion into the sandbox. The items read but not yet in a container of their own
// are held against the memory limit as they are read, and within a run each is charged as an
// operation (which meets the time limit and cancellation), so a huge host value stops at the
// limit instead of being read whole first.
struct InboundScope {
    bool in_run = false;
    std::uint64_t pending = 0; // bytes of the slots read into containers not yet made
};
thread_local InboundScope* inbound_scope = nullptr;

// One item read into a container being made.
Inbound charge_item() {
    InboundScope* scope = inbound_scope;
    if (!scope) return Value();
    scope->pending += value::LIST_SLOT;
    if (scope->in_run) QV_MADE(value::charge_work(1));
    QV_MADE(value::check_room(scope->pending));
    return Value();
}

// The container of `count` items read is made: its own charge now holds them.
void items_made(std::size_t count) {
    if (InboundScope* scope = inbound_scope) {
        const std::uint64_t bytes = count * value::LIST_SLOT;
        scope->pending = bytes > scope->pending ? 0 : scope->pending - bytes;
    }
}

#define QV_ITEM()                                                                                  \
    do {                                                                                           \
        if (Inbound qv_item_ = charge_item(); !qv_item_) return qv_item_;                          \
    } while (0)

// Elements of a list or tuple by index; the size is read again at every step, so a list that
// host code run by the conversion shortens is never read past its end.
Inbound sequence_items(PyObject* sequence, bool is_list, std::vector<Value>& items) {
    for (Py_ssize_t i = 0;; ++i) {
        const Py_ssize_t n = is_list ? PyList_Size(sequence) : PyTuple_Size(sequence);
        if (n < 0) return host_failed();
        if (i >= n) return Value();
        PyObject* borrowed = is_list ? PyList_GetItem(sequence, i) : PyTuple_GetItem(sequence, i);
        if (!borrowed) return host_failed();
        Owned item(Py_NewRef(borrowed));
        QV_ITEM();
        items.push_back(QV_INBOUND(item.p));
    }
}

// The elements of a set or frozenset through the set type's own iterator, which walks the
// real table whatever __iter__ a subclass defines, and fails if the set changes size meanwhile.
Inbound set_to_value(PyObject* set, Kind kind) {
    const auto set_iter = reinterpret_cast<getiterfunc>(PyType_GetSlot(&PySet_Type, Py_tp_iter));
    Owned iterator(set_iter(set));
    if (!iterator) return host_failed();
    std::vector<Value> items;
    while (Owned item{PyIter_Next(iterator.p)}) {
        QV_ITEM();
        items.push_back(QV_INBOUND(item.p));
    }
    if (PyErr_Occurred()) return host_failed();
    items_made(items.size());
    return QV_MADE(value::make_set_from(kind, items));
}

// Entries in the host dict's order, from a snapshot of its keys and one of its values, taken
// together: host code run by the conversion cannot make the walk read a changed table. The two
// lists hold no tuple of each entry, which would cost the host an allocation and a collector's
// visit per entry. The snapshots are as large as the dict, so room for the entries the sandbox
// dict will hold at the least is checked before they are made.
Inbound dict_to_value(PyObject* dict) {
    const Py_ssize_t size = PyDict_Size(dict);
    if (size < 0) return host_failed();
    QV_MADE(value::check_room(static_cast<std::uint64_t>(size) * sizeof(value::DictEntry)));
    Owned keys(PyDict_Keys(dict));
    if (!keys) return host_failed();
    Owned values(PyDict_Values(dict));
    if (!values) return host_failed();
    Value out = QV_MADE(value::make_dict());
    const Py_ssize_t n = PyList_Size(keys.p);
    for (Py_ssize_t i = 0; i < n; ++i) {
        QV_ITEM();
        Value key = QV_INBOUND(PyList_GetItem(keys.p, i));
        Value v = QV_INBOUND(PyList_GetItem(values.p, i));
        items_made(1);
        QV_MADE(value::dict_set(*value::dict_body(out), std::move(key), std::move(v)));
    }
    return out;
}

Inbound range_to_value(PyObject* range) {
    long long start = 0, stop = 0, step = 0;
    if (!int_attr(range, "builtins", "range", "start", start) ||
        !int_attr(range, "builtins", "range", "stop", stop) ||
        !int_attr(range, "builtins", "range", "step", step)) {
        return host_failed();
    }
    return QV_MADE(value::make_range(start, stop, step));
}

Inbound unsupported_inbound(PyObject* object) {
    std::string name = "?";
    PyObject* type_name = PyType_GetName(Py_TYPE(object));
    if (!type_name || !str_text(type_name, name)) {
        PyErr_Clear();
        name = "?";
    }
    Py_XDECREF(type_name);
    raise_text(PyExc_TypeError,
               fill("quorvane: cannot pass a Python object of type '{}' into the sandbox; "
                    "supported types are None, bool, int, float, str, bytes, list, tuple, set, "
                    "frozenset, dict, range, Decimal, Fraction, date, datetime, time, timedelta "
                    "and timezone",
                    name));
    return host_failed();
}

// A tzinfo of the host's own class: a fixed-offset zone of what utcoffset(None) answers.
Inbound tzinfo_to_value(PyObject* object) {
    Owned offset(PyObject_CallMethod(object, "utcoffset", "(O)", Py_None));
    if (!offset) return host_failed();
    bool aware = false;
    std::int64_t us = 0;
    if (!utc_offset(offset.p, aware, us)) return host_failed();
    if (!aware) return unsupported_inbound(object);
    const auto name = host_zone_name(object, PyObject_CallMethod(object, "tzname", "(O)", Py_None));
    if (!name) return std::unexpected(name.error());
    return value::make_timezone(us, *name);
}

// The classes of the host's datetime, decimal and fractions modules, tried in order.
Inbound library_to_value(PyObject* object) {
    int r = is_instance_of(object, "datetime", "datetime");
    if (r < 0) return host_failed();
    if (r) return datetime_to_value(object);
    if ((r = is_instance_of(object, "datetime", "date")) < 0) return host_failed();
    if (r) {
        value::CivilDate d;
        if (!civil_date(object, "date", d)) return host_failed();
        return value::make_date(d.year, d.month, d.day);
    }
    if ((r = is_instance_of(object, "datetime", "time")) < 0) return host_failed();
    if (r) {
        std::int64_t us = 0;
        if (!time_of_day(object, "time", us)) return host_failed();
        const auto zone = host_named_zone(object, "time");
        if (!zone) return std::unexpected(zone.error());
        const auto held = held_host_zone(*zone);
        if (!held) return std::unexpected(held.error());
        return value::make_time(us, zone->fold, *held);
    }
    if ((r = is_instance_of(object, "datetime", "timedelta")) < 0) return host_failed();
    if (r) {
        value::Micros us = 0;
        if (!timedelta_micros(object, us)) return host_failed();
        return value::make_timedelta(us);
    }
    if ((r = is_instance_of(object, "datetime", "tzinfo")) < 0) return host_failed();
    if (r) return tzinfo_to_value(object);
    if ((r = is_instance_of(object, "decimal", "Decimal")) < 0) return host_failed();
    if (r) return decimal_to_value(object);
    if ((r = is_instance_of(object, "fractions", "Fraction")) < 0) return host_failed();
    if (r) return fraction_to_value(object);
    if (PyObject_TypeCheck(object, &PyRange_Type)) return range_to_value(object);
    return unsupported_inbound(object);
}

Inbound convert_in(PyObject* object) {
    NestingLevel level;
    if (!level.ok()) return host_failed();
    if (object == Py_None) return Value::none();
    if (object == Py_Ellipsis) return Value::ellipsis();
    if (PyComplex_Check(object)) {
        return QV_MADE(
            value::make_complex(PyComplex_RealAsDouble(object), PyComplex_ImagAsDouble(object)));
    }
    if (PyBool_Check(object)) return Value::from_bool(object == Py_True);
    if (PyLong_Check(object)) return int_to_value(object);
    if (PyFloat_Check(object)) return Value::from_float(PyFloat_AsDouble(object));
    if (PyUnicode_Check(object)) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(object, &size);
        if (!text) return host_failed();
        return QV_MADE(value::make_str({text, static_cast<std::size_t>(size)}));
    }
    if (PyByteArray_Check(object)) {
        return QV_MADE(value::make_bytearray(std::string(
            PyByteArray_AsString(object), static_cast<std::size_t>(PyByteArray_Size(object)))));
    }
    if (PyBytes_Check(object)) {
        char* data = nullptr;
        Py_ssize_t size = 0;
        if (PyBytes_AsStringAndSize(object, &data, &size) < 0) return host_failed();
        return QV_MADE(value::make_bytes({data, static_cast<std::size_t>(size)}));
    }
    if (PyList_Check(object) || PyTuple_Check(object)) {
        const bool is_list = PyList_Check(object);
        std::vector<Value> items;
        if (auto r = sequence_items(object, is_list, items); !r) return r;
        items_made(items.size());
        if (is_list) return QV_MADE(value::make_list(std::move(items)));
        return QV_MADE(value::make_tuple(std::move(items)));
    }
    if (PyFrozenSet_Check(object)) return set_to_value(object, Kind::Frozenset);
    if (PyAnySet_Check(object)) return set_to_value(object, Kind::Set);
    if (PyDict_Check(object)) return dict_to_value(object);
    return library_to_value(object);
}

} // namespace

Inbound py_to_value(PyObject* object, bool in_run) {
    if (inbound_scope) return convert_in(object);
    InboundScope scope{in_run};
    inbound_scope = &scope;
    Inbound v = convert_in(object);
    inbound_scope = nullptr;
    return v;
}

namespace {

PyObject* fresh_to_py(const Value& v);
PyObject* sandbox_failure(EvalError e);

PyObject* unsupported_outbound(const Value& v) {
    raise_text(PyExc_TypeError,
               fill("quorvane: cannot convert sandbox value of type '{}' to a Python object; it "
                    "exists only inside the interpreter",
                    value::type_name(v)));
    return nullptr;
}

PyObject* bigint_to_py(const Value& v) {
    const __mpz_struct* z = value::bigint_mpz(v);
    std::string hex(mpz_sizeinbase(z, 16) + 2, '\0');
    mpz_get_str(hex.data(), 16, z);
    return PyLong_FromString(hex.c_str(), nullptr, 16);
}

// A list of the converted items, or null.
PyObject* list_of(std::span<const Value> items) {
    Owned list(PyList_New(0));
    if (!list) return nullptr;
    for (const Value& item : items) {
        Owned element(value_to_py(item));
        if (!element || PyList_Append(list.p, element.p) < 0) return nullptr;
    }
    return list.release();
}

PyObject* call_module(const char* module, const char* name, PyObject* args,
                      PyObject* kwargs = nullptr) {
    if (!args) return nullptr;
    Owned held(args);
    Owned callable(module_attr(module, name));
    if (!callable) return nullptr;
    return PyObject_Call(callable.p, args, kwargs);
}

// datetime.timezone(delta), or timezone(delta, name) for a named zone.
PyObject* host_timezone(PyObject* delta, std::uint32_t name) {
    if (name == 0) return call_module("datetime", "timezone", PyTuple_Pack(1, delta));
    const std::string_view text = value::zone_name_text(name);
    Owned name_object(
        PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
    if (!name_object) return nullptr;
    return call_module("datetime", "timezone", PyTuple_Pack(2, delta, name_object.p));
}

// The host timezone of an offset of `us` microseconds named `name`: TypeError "invalid UTC
// offset: {} seconds" unless strictly within a day either way.
PyObject* timezone_of_us(std::int64_t us, std::uint32_t name) {
    if (us <= -value::US_PER_DAY || us >= value::US_PER_DAY) {
        raise_text(PyExc_TypeError,
                   fill("invalid UTC offset: {} seconds", us / value::US_PER_SECOND));
        return nullptr;
    }
    Owned delta(call_module("datetime", "timedelta",
                            Py_BuildValue("(iiL)", 0, 0, static_cast<long long>(us))));
    if (!delta) return nullptr;
    return host_timezone(delta.p, name);
}

// The zone of a time or datetime as the host gets it: a fixed offset and its name.
struct OutboundZone {
    bool aware = false;
    std::int64_t offset_us = 0;
    std::uint32_t name = 0; // interned, 0 for none
};

// The zone of an aware value. A zone object of a script's tzinfo class answers through its
// utcoffset() and tzname() for the value, run as the sandbox runs them: without the GIL, which
// a tool they call takes. A utcoffset() of None makes the value naive.
std::optional<OutboundZone> outbound_zone(const Value& v) {
    if (!value::datetime_aware(v)) return OutboundZone{};
    if (!value::holds_zone_object(v))
        return OutboundZone{true, value::datetime_offset_us(v), value::zone_name(v)};
    PyThreadState* saved = PyEval_SaveThread();
    Result<std::optional<std::int64_t>> offset = value::utc_offset(v);
    Result<std::optional<std::string>> text =
        offset && *offset ? value::zone_tzname(v) : std::optional<std::string>();
    Result<std::uint32_t> name = text && *text ? value::intern_zone_name(**text) : 0u;
    PyEval_RestoreThread(saved);
    const auto failed = [](EvalError e) -> std::optional<OutboundZone> {
        sandbox_failure(std::move(e));
        return std::nullopt;
    };
    if (!offset) return failed(std::move(offset).error());
    if (!text) return failed(std::move(text).error());
    if (!name) return failed(std::move(name).error());
    if (!*offset) return OutboundZone{};
    return OutboundZone{true, **offset, *name};
}

// The keyword arguments tzinfo= and fold= of a time or datetime.
PyObject* zone_kwargs(const Value& v, const OutboundZone& zone) {
    Owned kwargs(PyDict_New());
    if (!kwargs) return nullptr;
    if (zone.aware) {
        Owned tz(timezone_of_us(zone.offset_us, zone.name));
        if (!tz || PyDict_SetItemString(kwargs.p, "tzinfo", tz.p) < 0) return nullptr;
    }
    if (value::value_fold(v)) {
        Owned one(PyLong_FromLong(1));
        if (!one || PyDict_SetItemString(kwargs.p, "fold", one.p) < 0) return nullptr;
    }
    return kwargs.release();
}

PyObject* datetime_to_py(const Value& v) {
    const value::CivilDate d = value::datetime_date(v);
    const std::int64_t us = value::datetime_us(v);
    Owned args(
        Py_BuildValue("(iiiiiii)", d.year, d.month, d.day, static_cast<int>(us / 3'600'000'000),
                      static_cast<int>(us / 60'000'000 % 60), static_cast<int>(us / 1'000'000 % 60),
                      static_cast<int>(us % 1'000'000)));
    if (!args) return nullptr;
    const std::optional<OutboundZone> zone = outbound_zone(v);
    if (!zone) return nullptr;
    Owned kwargs(zone_kwargs(v, *zone));
    if (!kwargs) return nullptr;
    if (!zone->aware) return call_module("datetime", "datetime", args.release(), kwargs.p);
    // The UTC instant must lie within the years 1 to 9999.
    const std::int64_t instant =
        (value::days_from_civil(d) - 1) * value::US_PER_DAY + us - zone->offset_us;
    const std::int64_t last = value::days_from_civil({9999, 12, 31}) * value::US_PER_DAY;
    if (instant < 0 || instant >= last) {
        PyErr_SetString(PyExc_TypeError, "datetime is not representable at that UTC offset");
        return nullptr;
    }
    return call_module("datetime", "datetime", args.release(), kwargs.p);
}

PyObject* decimal_to_py(const Value& v) {
    const auto* d = v.as<value::DecimalObject>();
    std::string text;
    if (d->decimal_kind == value::DecimalKind::Normal ||
        d->decimal_kind == value::DecimalKind::NegZero) {
        // Digits and exponent as they are, so Decimal('1.50') keeps its trailing zero.
        if (d->decimal_kind == value::DecimalKind::NegZero) text += '-';
        text += d->coefficient.is(Kind::BigInt) ? value::bigint_to_string(d->coefficient)
                                                : std::to_string(d->coefficient.int_value());
        text += fill("E{}", -d->scale);
    } else {
        value::write_decimal(text, d->coefficient, d->scale, d->decimal_kind);
    }
    Owned str(new_str(text));
    if (!str) return nullptr;
    return call_module("decimal", "Decimal", PyTuple_Pack(1, str.p));
}

// The elements a dict view shows: keys, values or (key, value) tuples.
PyObject* dict_view_to_py(const Value& v) {
    const value::DictBody& body = *value::dict_body(v);
    const value::DictViewKind kind = value::dict_view_kind(v);
    Owned list(PyList_New(0));
    if (!list) return nullptr;
    std::size_t pos = 0;
    const value::DictEntry* entry = nullptr;
    while (value::dict_next(body, pos, entry)) {
        Owned element(nullptr);
        if (kind == value::DictViewKind::Items) {
            Owned key(value_to_py(entry->key));
            Owned val(key ? value_to_py(entry->value) : nullptr);
            if (!val) return nullptr;
            element.p = PyTuple_Pack(2, key.p, val.p);
        } else {
            element.p = value_to_py(kind == value::DictViewKind::Keys ? entry->key : entry->value);
        }
        if (!element || PyList_Append(list.p, element.p) < 0) return nullptr;
    }
    return list.release();
}

PyObject* bytes_to_py(std::string_view bytes) {
    return PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

} // namespace

namespace {

// One conversion out of the sandbox. Each sandbox object becomes one host object however often
// the value holds it, so shared substructure is copied once and the host copies never outgrow
// the sandbox's own account. Within a run, every object converted is charged as operations of
// the run (one per element), so a large conversion meets the time limit and cancellation.
class Outbound {
public:
    explicit Outbound(std::optional<EvalError>* run_limit)
        : run_limit_(run_limit), saved_(current) {
        current = this;
    }
    ~Outbound() {
        current = saved_;
        for (auto& [object, made] : made_) Py_DECREF(made);
    }
    Outbound(const Outbound&) = delete;
    Outbound& operator=(const Outbound&) = delete;

    static thread_local Outbound* current;

    PyObject* convert(const Value& v) {
        // A dict view shares its dict's object: it is made afresh each time.
        if (!v.is_object() || v.is(Kind::DictView)) return fresh_to_py(v);
        const value::Object* o = v.object();
        if (auto it = made_.find(o); it != made_.end()) return Py_NewRef(it->second);
        if (run_limit_) {
            if (Result<void> charged = value::charge_work(1 + element_count(v)); !charged) {
                *run_limit_ = std::move(charged).error();
                PyErr_SetString(PyExc_MemoryError, "the conversion passed the run's limits");
                return nullptr;
            }
        }
        PyObject* made = fresh_to_py(v);
        if (made) made_.emplace(o, Py_NewRef(made));
        return made;
    }

    // Where a conversion within a run leaves the run's error; null outside a run.
    std::optional<EvalError>* limit_out() const { return run_limit_; }

private:
    static std::size_t element_count(const Value& v) {
        switch (v.kind()) {
        case Kind::List: return value::list_body(v)->items.size();
        case Kind::Array: return value::array_body(v)->size();
        case Kind::Tuple: return value::tuple_items(v).size();
        case Kind::Dict:
        case Kind::OrderedDict: return value::dict_body(v)->size();
        case Kind::Set:
        case Kind::Frozenset: return value::set_body(v)->table.size();
        default: return 0;
        }
    }

    std::optional<EvalError>* run_limit_;
    Outbound* saved_;
    std::unordered_map<const value::Object*, PyObject*> made_; // each holds a reference
};

thread_local Outbound* Outbound::current = nullptr;

// A sandbox failure met while converting: within a run the run reports it; elsewhere the host
// gets a ValueError with its text.
PyObject* sandbox_failure(EvalError e) {
    if (Outbound::current && Outbound::current->limit_out()) {
        *Outbound::current->limit_out() = std::move(e);
        PyErr_SetString(PyExc_RuntimeError, "the conversion failed in the sandbox");
        return nullptr;
    }
    std::string text = "the sandbox failed";
    if (e.is_error()) {
        text = e.interpreter_error().display();
    } else if (e.is_exception() && e.value().is(Kind::Exception)) {
        text = value::exception_type_name(*value::exception_object(e.value()));
        if (auto message = value::exception_message(e.value()); message && !message->empty())
            text = fill("{}: {}", text, *message);
    }
    raise_text(PyExc_ValueError, text);
    return nullptr;
}

// A pending tool result held inside the value: waited for (its tool needs the GIL to finish)
// and converted as the tool's value. A failed tool fails the conversion as the tool's error:
// within a run the run reports it, elsewhere it is raised as the package's ToolError.
PyObject* pending_to_py(const Value& v) {
    PyThreadState* saved = PyEval_SaveThread();
    Result<Value> resolved = tools::resolve(v);
    PyEval_RestoreThread(saved);
    if (resolved) return value_to_py(*resolved);
    if (Outbound::current->limit_out() || !resolved.error().is_error())
        return sandbox_failure(std::move(resolved).error());
    const error::InterpreterError& e = resolved.error().interpreter_error();
    Owned cls(module_attr("quorvane", "ToolError"));
    if (!cls) return nullptr;
    Owned text(new_str(e.display()));
    Owned name(text ? new_str(e.name) : nullptr);
    Owned args(name ? PyTuple_Pack(2, text.p, name.p) : nullptr);
    Owned made(args ? PyObject_CallObject(cls.p, args.p) : nullptr);
    if (made) PyErr_SetObject(cls.p, made.p);
    return nullptr;
}

PyObject* fresh_to_py(const Value& v) {
    NestingLevel level;
    if (!level.ok()) return nullptr;
    switch (v.kind()) {
    case Kind::None: return Py_NewRef(Py_None);
    case Kind::NotImplemented: return Py_NewRef(Py_NotImplemented);
    case Kind::Ellipsis: return Py_NewRef(Py_Ellipsis);
    case Kind::Bool: return PyBool_FromLong(v.bool_value());
    case Kind::Int: return PyLong_FromLongLong(v.int_value());
    case Kind::BigInt: return bigint_to_py(v);
    case Kind::Float: return PyFloat_FromDouble(v.float_value());
    case Kind::Complex: {
        const auto* c = v.as<value::ComplexObject>();
        return PyComplex_FromDoubles(c->real, c->imag);
    }
    case Kind::String: {
        const std::string_view text = value::str_view(v);
        return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    }
    case Kind::Bytes: return bytes_to_py(value::bytes_view(v));
    case Kind::ByteArray: {
        const std::string& bytes = v.as<value::ByteArrayBody>()->bytes;
        return PyByteArray_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    }
    case Kind::MemoryView: {
        // The bytes the view shows: a slice gives its own part of the buffer, not all of it.
        auto* view = const_cast<value::MemoryViewObject*>(v.as<value::MemoryViewObject>());
        if (view->released) {
            PyErr_SetString(PyExc_ValueError, types::RELEASED_VIEW.data());
            return nullptr;
        }
        return bytes_to_py(types::view_bytes(*view));
    }
    case Kind::List: {
        // A copy of the items: nothing the conversion runs can change the list under it.
        const std::vector<Value> items = value::list_body(v)->items;
        return list_of(items);
    }
    case Kind::Array: {
        // The items in their stored form: a 'u' unit that is no character comes as its int.
        const value::ArrayBody& a = *value::array_body(v);
        std::vector<Value> items;
        items.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            Result<Value> item = types::array_stored(a, i);
            if (!item) {
                PyErr_NoMemory();
                return nullptr;
            }
            items.push_back(std::move(*item));
        }
        return list_of(items);
    }
    case Kind::Tuple: {
        Owned list(list_of(value::tuple_items(v)));
        return list ? PyList_AsTuple(list.p) : nullptr;
    }
    case Kind::Dict:
    case Kind::OrderedDict: {
        Owned dict(PyDict_New());
        if (!dict) return nullptr;
        const value::DictBody& body = *value::dict_body(v);
        std::size_t pos = 0;
        const value::DictEntry* entry = nullptr;
        while (value::dict_next(body, pos, entry)) {
            Owned key(value_to_py(entry->key));
            Owned val(key ? value_to_py(entry->value) : nullptr);
            if (!val || PyDict_SetItem(dict.p, key.p, val.p) < 0) return nullptr;
        }
        return dict.release();
    }
    case Kind::DictView:
        // A ChainMap's view goes out as the ChainMap does.
        if (value::dict_view_chain(v)) return unsupported_outbound(v);
        return dict_view_to_py(v);
    case Kind::Set:
    case Kind::Frozenset: {
        std::vector<Value> items;
        std::size_t pos = 0;
        const Value* item = nullptr;
        while (value::set_next(*value::set_body(v), pos, item)) items.push_back(*item);
        Owned list(list_of(items));
        if (!list) return nullptr;
        return v.is(Kind::Set) ? PySet_New(list.p) : PyFrozenSet_New(list.p);
    }
    case Kind::Range: {
        const auto* r = v.as<value::RangeObject>();
        return PyObject_CallFunction(
            reinterpret_cast<PyObject*>(&PyRange_Type), "LLL", static_cast<long long>(r->start),
            static_cast<long long>(r->stop), static_cast<long long>(r->step));
    }
    case Kind::Date: {
        const value::CivilDate d = value::date_of(v);
        return call_module("datetime", "date", Py_BuildValue("(iii)", d.year, d.month, d.day));
    }
    case Kind::DateTime: return datetime_to_py(v);
    case Kind::Time: {
        const std::int64_t us = value::time_us(v);
        const std::optional<OutboundZone> zone = outbound_zone(v);
        if (!zone) return nullptr;
        Owned kwargs(zone_kwargs(v, *zone));
        if (!kwargs) return nullptr;
        return call_module("datetime", "time",
                           Py_BuildValue("(iiii)", static_cast<int>(us / 3'600'000'000),
                                         static_cast<int>(us / 60'000'000 % 60),
                                         static_cast<int>(us / 1'000'000 % 60),
                                         static_cast<int>(us % 1'000'000)),
                           kwargs.p);
    }
    case Kind::TimeDelta: {
        const value::Micros us = value::timedelta_us(v);
        value::Micros days = us / value::US_PER_DAY;
        if (us % value::US_PER_DAY < 0) --days;
        const auto rest = static_cast<long long>(us - days * value::US_PER_DAY);
        return call_module("datetime", "timedelta",
                           Py_BuildValue("(LLL)", static_cast<long long>(days),
                                         rest / value::US_PER_SECOND, rest % value::US_PER_SECOND));
    }
    case Kind::TimeZone: {
        return timezone_of_us(value::timezone_us(v), value::zone_name(v));
    }
    case Kind::Decimal: return decimal_to_py(v);
    case Kind::LazyProxy: return pending_to_py(v);
    case Kind::Fraction: {
        const auto* f = v.as<value::FractionObject>();
        Owned n(value_to_py(f->numerator));
        Owned d(n ? value_to_py(f->denominator) : nullptr);
        if (!d) return nullptr;
        return call_module("fractions", "Fraction", PyTuple_Pack(2, n.p, d.p));
    }
    default: return unsupported_outbound(v);
    }
}

} // namespace

PyObject* value_to_py(const Value& v, std::optional<EvalError>* run_limit) {
    if (Outbound::current) return Outbound::current->convert(v);
    Outbound conversion(run_limit);
    return conversion.convert(v);
}

PyObject* arguments_to_py(const tools::ToolArguments& args, std::optional<EvalError>* run_limit) {
    Outbound conversion(run_limit);
    Owned kwargs(PyDict_New());
    if (!kwargs) return nullptr;
    for (const auto& [name, v] : args) {
        Owned key(new_str(name));
        Owned value(key ? conversion.convert(v) : nullptr);
        if (!value || PyDict_SetItem(kwargs.p, key.p, value.p) < 0) return nullptr;
    }
    return kwargs.release();
}

namespace {

// Runs `then` on a host object converted into a fresh heap of its own, with the memory
// limit given (none when the argument is None).
template <typename Then>
PyObject* with_converted(PyObject* args, Then then) {
    PyObject* object = nullptr;
    PyObject* max_memory = Py_None;
    if (!PyArg_ParseTuple(args, "O|O", &object, &max_memory)) return nullptr;
    unsigned long long limit = UINT64_MAX;
    if (max_memory != Py_None) {
        limit = PyLong_AsUnsignedLongLong(max_memory);
        if (PyErr_Occurred()) return nullptr;
    }
    Heap heap;
    heap.set_limit(limit);
    value::HeapScope scope(heap);
    Inbound v = py_to_value(object);
    if (!v) {
        if (v.error().sandbox) {
            raise_text(PyExc_MemoryError, v.error().sandbox->interpreter_error().display());
        }
        return nullptr;
    }
    return then(*v);
}

} // namespace

namespace {

// Items read per container, the rest counting as the average of those; and objects read in
// all, so that shared substructure cannot make the estimate a long walk.
constexpr Py_ssize_t ESTIMATE_SAMPLE = 64;
constexpr std::uint32_t ESTIMATE_VISITS = 10000;

struct Estimate {
    std::uint32_t visits = 0;
    std::uint64_t of(PyObject* object, std::uint32_t depth);
    std::uint64_t items(PyObject* object, std::uint32_t depth);
};

// `n` items of which `sampled`, read, came to `bytes`.
std::uint64_t scaled(std::uint64_t bytes, Py_ssize_t sampled, Py_ssize_t n) {
    if (sampled == 0 || sampled == n) return bytes;
    return bytes / static_cast<std::uint64_t>(sampled) * static_cast<std::uint64_t>(n);
}

std::uint64_t Estimate::items(PyObject* object, std::uint32_t depth) {
    std::uint64_t bytes = 0;
    Py_ssize_t n = 0, sampled = 0;
    if (PyList_Check(object) || PyTuple_Check(object)) {
        n = PyList_Check(object) ? PyList_Size(object) : PyTuple_Size(object);
        for (; sampled < n && sampled < ESTIMATE_SAMPLE; ++sampled) {
            PyObject* item = PyList_Check(object) ? PyList_GetItem(object, sampled)
                                                  : PyTuple_GetItem(object, sampled);
            bytes += value::LIST_SLOT + (item ? of(item, depth + 1) : 0);
        }
        return value::LIST_BASE + scaled(bytes, sampled, n);
    }
    if (PyDict_Check(object)) {
        n = PyDict_Size(object);
        Py_ssize_t pos = 0;
        PyObject *key, *v;
        while (sampled < ESTIMATE_SAMPLE && PyDict_Next(object, &pos, &key, &v)) {
            bytes += value::DICT_ENTRY + of(key, depth + 1) + of(v, depth + 1);
            ++sampled;
        }
        return value::DICT_BASE + scaled(bytes, sampled, n);
    }
    // Sets: their own table's size, and the entries' own slots.
    n = PySet_Size(object);
    if (n < 0) PyErr_Clear();
    return value::SET_BASE +
           static_cast<std::uint64_t>(std::max<Py_ssize_t>(n, 0)) * value::SET_ENTRY;
}

std::uint64_t Estimate::of(PyObject* object, std::uint32_t depth) {
    if (++visits > ESTIMATE_VISITS) return 0;
    if (PyUnicode_Check(object)) {
        const Py_ssize_t n = PyUnicode_GetLength(object);
        return value::STR_BASE + static_cast<std::uint64_t>(std::max<Py_ssize_t>(n, 0));
    }
    if (PyBytes_Check(object))
        return value::STR_BASE + static_cast<std::uint64_t>(PyBytes_Size(object));
    if (PyByteArray_Check(object))
        return value::STR_BASE + static_cast<std::uint64_t>(PyByteArray_Size(object));
    if (depth < MAX_NESTING && (PyList_Check(object) || PyTuple_Check(object) ||
                                PyDict_Check(object) || PyAnySet_Check(object)))
        return items(object, depth);
    return 0;
}

} // namespace

std::uint64_t host_size_estimate(PyObject* object) {
    return Estimate{}.of(object, 0);
}

PyObject* roundtrip_for_tests(PyObject*, PyObject* args) {
    return with_converted(args, [](const Value& v) { return value_to_py(v); });
}

PyObject* sandbox_repr_for_tests(PyObject*, PyObject* args) {
    return with_converted(args, [](const Value& v) -> PyObject* {
        auto text = value::repr(v);
        if (!text) {
            raise_text(PyExc_RuntimeError, "repr failed");
            return nullptr;
        }
        return new_str(*text);
    });
}

} // namespace quorvane::binding
