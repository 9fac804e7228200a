/*
 * Builds the Python type `Config`, which checks its arguments once, at construction, and then
 * keeps them as a C++ `Limits` inside the object. `config_new` runs each argument through a reader
 * that leaves the default in place when the argument is missing, and allocates only after all have
 * passed. The way back out is `field_values`, a tuple in constructor order, on which repr, hash
 * and pickling are built, while equality compares the `Limits` directly. The keyword table, that
 * tuple and the argument reads must therefore keep one order. C++ callers reach the limits through
 * `config_limits`.
 */
#include "config.hpp"

#include <Python.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "host_text.hpp"
#include "text/fill.hpp"

namespace quorvane::binding {

namespace {

// `ob_base` must stay first: Python handles the object as a `PyObject*`, and `as_config` casts
// that same address back.
struct PyConfig {
    PyObject ob_base;
    Limits limits;
};

PyConfig* as_config(PyObject* self) {
    return reinterpret_cast<PyConfig*>(self);
}

// Reads an unsigned integer argument from `min` up to the field's largest value; None or
// absent keeps `out` unchanged. A value out of that range is refused with the range.
template <typename U>
bool read_unsigned(PyObject* arg, std::string_view name, U& out, U min = 0) {
    if (arg == nullptr || arg == Py_None) return true;
    if (!PyIndex_Check(arg)) {
        raise_text(PyExc_TypeError,
                   fill("Config() argument '{}' must be int, not {}", name, type_name(arg)));
        return false;
    }
    // Turns an object with `__index__` into a real int; an exception raised by `__index__` itself
    // is passed on as it is.
    PyObject* index = PyNumber_Index(arg);
    if (index == nullptr) return false;
    unsigned long long value = PyLong_AsUnsignedLongLong(index);
    Py_DECREF(index);
    // The largest 64-bit value equals the error marker, so only a pending exception tells
    // 18446744073709551615 from a failure.
    bool failed = value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr;
    // A negative or too large int gives OverflowError, which falls through to the range message
    // below; other errors go out unchanged.
    if (failed && !PyErr_ExceptionMatches(PyExc_OverflowError)) return false;
    if (failed || value < min || value > std::numeric_limits<U>::max()) {
        PyErr_Clear();
        raise_text(PyExc_ValueError, fill("Config() argument '{}' must be between {} and {}", name,
                                          min, std::numeric_limits<U>::max()));
        return false;
    }
    out = static_cast<U>(value);
    return true;
}

// The nanoseconds in `fraction` (in [0, 1)), rounded to the nearest with ties to even. The
// double is an exact binary fraction, so the product is formed exactly in 128 bits.
std::uint32_t round_nanoseconds(double fraction) {
    // Zero leaves early because `frexp` gives it no normalised mantissa to work with.
    if (fraction == 0.0) return 0;
    int exponent = 0;
    double mantissa_part = std::frexp(fraction, &exponent);
    // `frexp` gives a part in [0.5, 1), so scaling by 2^53 yields a whole number with no bit lost.
    // For 0.5 the mantissa is 2^52 and the shift 53, and 2^52 * 10^9 >> 53 is 500000000.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(mantissa_part, 53));
    // A fraction below 1 has an exponent of at most 0, so the shift is at least 53 and `shift - 1`
    // below is valid. The upper cut-off also keeps the shifts under the 128-bit width, since tiny
    // doubles would give shifts above 1000.
    int shift = 53 - exponent;
    // The product stays below 2^83, so beyond this shift it is under half a nanosecond.
    if (shift > 90) return 0;
    unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * 1'000'000'000u;
    unsigned __int128 quotient = product >> shift;
    unsigned __int128 remainder = product - (quotient << shift);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
    // May be exactly 1000000000 when the fraction rounds up to a full second; `to_duration`
    // carries that.
    return static_cast<std::uint32_t>(quotient);
}

// Seconds too many for the duration hold the largest one: a limit no run can reach.
Duration to_duration(double seconds) {
    constexpr double TWO_TO_64 = 18446744073709551616.0;
    // Must come before the cast below, as converting a double of 2^64 or more to 64 bits is
    // undefined. Callers have already refused negatives, NaN and infinity.
    if (seconds >= TWO_TO_64) {
        return {std::numeric_limits<std::uint64_t>::max(), 999'999'999};
    }
    double whole = std::floor(seconds);
    Duration duration{static_cast<std::uint64_t>(whole), round_nanoseconds(seconds - whole)};
    // 1.9999999999 splits into 1 and a fraction that rounds to 1000000000 ns, which becomes 2 s
    // and 0 ns. The increment cannot wrap, because doubles from 2^52 up have no fraction.
    if (duration.nanoseconds == 1'000'000'000) {
        ++duration.seconds;
        duration.nanoseconds = 0;
    }
    return duration;
}

bool read_execution_time(PyObject* arg, std::optional<Duration>& out) {
    if (arg == nullptr || arg == Py_None) return true;
    double seconds = PyFloat_AsDouble(arg);
    // -1.0 is also a real result, refused further down as negative, so the pending exception
    // decides.
    if (seconds == -1.0 && PyErr_Occurred() != nullptr) {
        // Only a TypeError is reworded; an int too large for a double keeps its OverflowError.
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) return false;
        PyErr_Clear();
        raise_text(PyExc_TypeError,
                   fill("Config() argument 'max_execution_time' must be a number, not {}",
                        type_name(arg)));
        return false;
    }
    if (!std::isfinite(seconds) || seconds < 0.0) {
        PyErr_SetString(PyExc_ValueError,
                        "max_execution_time must be a non-negative, finite number of seconds");
        return false;
    }
    out = to_duration(seconds);
    return true;
}

// The fields in the constructor's order.
const char* KEYWORDS[] = {
    "max_operations",      "max_while_iterations", "max_memory_bytes",
    "max_stdout_bytes",    "max_concurrent_tools", "max_execution_time",
    "max_recursion_depth", "max_int_bits",         nullptr,
};
// Must equal the number of names before the null in `KEYWORDS` and the length of the
// `field_values` tuple, since `config_repr` indexes both with it.
constexpr Py_ssize_t FIELD_COUNT = 8;

PyObject* config_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    // Starts as nulls because the parser leaves omitted optional arguments untouched. The
    // references are borrowed, so nothing is released here.
    PyObject* arg[8] = {};
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OOOOOOOO:Config", const_cast<char**>(KEYWORDS),
                                     &arg[0], &arg[1], &arg[2], &arg[3], &arg[4], &arg[5], &arg[6],
                                     &arg[7])) {
        return nullptr;
    }
    Limits limits;
    // The chain stops at the first refusal, so the exception set belongs to the first bad argument
    // in constructor order.
    if (!read_unsigned(arg[0], KEYWORDS[0], limits.max_operations) ||
        !read_unsigned(arg[1], KEYWORDS[1], limits.max_while_iterations) ||
        !read_unsigned(arg[2], KEYWORDS[2], limits.max_memory_bytes) ||
        !read_unsigned(arg[3], KEYWORDS[3], limits.max_stdout_bytes) ||
        // With no permit a parallel tool call could never start, and with no depth no call.
        !read_unsigned(arg[4], KEYWORDS[4], limits.max_concurrent_tools, 1u) ||
        !read_execution_time(arg[5], limits.max_execution_time) ||
        !read_unsigned(arg[6], KEYWORDS[6], limits.max_recursion_depth, 1u) ||
        !read_unsigned(arg[7], KEYWORDS[7], limits.max_int_bits)) {
        return nullptr;
    }
    auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
    PyObject* self = alloc(type, 0);
    if (self == nullptr) return nullptr;
    // The allocator returns zeroed memory without running C++ constructors, so `Limits` is
    // constructed in place; `config_dealloc` destroys it by hand to match.
    new (&as_config(self)->limits) Limits(limits);
    return self;
}

// The type is read first because `self` is gone after the free. An instance of a heap type owns a
// reference to its type, which is dropped last.
void config_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    as_config(self)->limits.~Limits();
    reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
    Py_DECREF(type);
}

template <auto Field>
PyObject* get_unsigned(PyObject* self, void*) {
    return PyLong_FromUnsignedLongLong(as_config(self)->limits.*Field);
}

// None means no time limit. The longest duration reads back as 2^64, which `to_duration` saturates
// again, so it survives a round trip through pickling.
PyObject* get_execution_time(PyObject* self, void*) {
    const std::optional<Duration>& time = as_config(self)->limits.max_execution_time;
    if (!time) return Py_NewRef(Py_None);
    return PyFloat_FromDouble(static_cast<double>(time->seconds) + time->nanoseconds / 1e9);
}

// The fields' values in the constructor's order, as a tuple the constructor takes back.
PyObject* field_values(PyObject* self) {
    const Limits& l = as_config(self)->limits;
    PyObject* time = get_execution_time(self, nullptr);
    if (time == nullptr) return nullptr;
    // `N` hands over the reference to `time`, so it is not released here. The casts matter:
    // variadic arguments must have exactly the widths that `K` and `I` read.
    return Py_BuildValue("(KKKKINIK)", static_cast<unsigned long long>(l.max_operations),
                         static_cast<unsigned long long>(l.max_while_iterations),
                         static_cast<unsigned long long>(l.max_memory_bytes),
                         static_cast<unsigned long long>(l.max_stdout_bytes),
                         static_cast<unsigned int>(l.max_concurrent_tools), time,
                         static_cast<unsigned int>(l.max_recursion_depth),
                         static_cast<unsigned long long>(l.max_int_bits));
}

// "Config(max_operations=10000000, ...)", each field shown as its repr.
PyObject* config_repr(PyObject* self) {
    PyObject* values = field_values(self);
    if (values == nullptr) return nullptr;
    std::string text = "Config(";
    bool failed = false;
    for (Py_ssize_t i = 0; i < FIELD_COUNT && !failed; ++i) {
        // The tuple item is borrowed, so `values` must outlive the loop.
        PyObject* repr = PyObject_Repr(PyTuple_GetItem(values, i));
        std::string shown;
        failed = repr == nullptr || !str_text(repr, shown);
        Py_XDECREF(repr);
        if (i > 0) text += ", ";
        text += quorvane::fill("{}={}", KEYWORDS[i], shown);
    }
    Py_DECREF(values);
    if (failed) return nullptr;
    return new_str(text + ")");
}

bool same_limits(const Limits& a, const Limits& b) {
    // An absent time becomes {0, 0}, the same as a limit of 0.0; the separate `has_value`
    // comparison is what keeps None and 0.0 unequal.
    const auto time = [](const std::optional<Duration>& d) {
        return d ? std::pair{d->seconds, d->nanoseconds}
                 : std::pair<std::uint64_t, std::uint32_t>{};
    };
    return a.max_operations == b.max_operations &&
           a.max_while_iterations == b.max_while_iterations &&
           a.max_memory_bytes == b.max_memory_bytes && a.max_stdout_bytes == b.max_stdout_bytes &&
           a.max_concurrent_tools == b.max_concurrent_tools &&
           a.max_execution_time.has_value() == b.max_execution_time.has_value() &&
           time(a.max_execution_time) == time(b.max_execution_time) &&
           a.max_recursion_depth == b.max_recursion_depth && a.max_int_bits == b.max_int_bits;
}

// Two `Config`s are equal when every limit is; another object is not a `Config`'s to compare.
PyObject* config_richcompare(PyObject* self, PyObject* other, int op) {
    // NotImplemented lets Python try the other operand, so `<` between two `Config`s ends in a
    // TypeError and `==` with a foreign object falls back to identity.
    if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, Py_TYPE(self))) {
        return Py_NewRef(Py_NotImplemented);
    }
    bool equal = same_limits(as_config(self)->limits, as_config(other)->limits);
    // For `!=` on equal limits this is true == false, giving False.
    return Py_NewRef(equal == (op == Py_EQ) ? Py_True : Py_False);
}

// The hash of the fields' tuple, so equal `Config`s hash alike.
Py_hash_t config_hash(PyObject* self) {
    PyObject* values = field_values(self);
    // -1 is the hash protocol's error signal, with the exception already set.
    if (values == nullptr) return -1;
    Py_hash_t hash = PyObject_Hash(values);
    Py_DECREF(values);
    return hash;
}

// Pickling and copying make the object again from its fields.
PyObject* config_reduce(PyObject* self, PyObject*) {
    PyObject* values = field_values(self);
    if (values == nullptr) return nullptr;
    // `O` takes a new reference to the type while `N` gives `values` away. Rebuilding calls the
    // type with this tuple, so the values pass through the checks in `config_new` again.
    return Py_BuildValue("(ON)", reinterpret_cast<PyObject*>(Py_TYPE(self)), values);
}

PyMethodDef CONFIG_METHODS[] = {
    {"__reduce__", config_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The null setters make the attributes read-only, which keeps an object's hash stable while it is
// a dict key or set member.
PyGetSetDef CONFIG_GETSET[] = {
    {"max_operations", get_unsigned<&Limits::max_operations>, nullptr, nullptr, nullptr},
    {"max_while_iterations", get_unsigned<&Limits::max_while_iterations>, nullptr, nullptr,
     nullptr},
    {"max_memory_bytes", get_unsigned<&Limits::max_memory_bytes>, nullptr, nullptr, nullptr},
    {"max_stdout_bytes", get_unsigned<&Limits::max_stdout_bytes>, nullptr, nullptr, nullptr},
    {"max_concurrent_tools", get_unsigned<&Limits::max_concurrent_tools>, nullptr, nullptr,
     nullptr},
    {"max_execution_time", get_execution_time, nullptr, nullptr, nullptr},
    {"max_recursion_depth", get_unsigned<&Limits::max_recursion_depth>, nullptr, nullptr, nullptr},
    {"max_int_bits", get_unsigned<&Limits::max_int_bits>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The part before `--` is the signature, which CPython splits off as `__text_signature__`; the
// rest is the docstring.
const char CONFIG_DOC[] =
    "Config(max_operations=None, max_while_iterations=None, max_memory_bytes=None, "
    "max_stdout_bytes=None, max_concurrent_tools=None, max_execution_time=None, "
    "max_recursion_depth=None, max_int_bits=None)\n--\n\n"
    "Resource limits for an [`Interpreter`].\n\n"
    "Every argument is optional and defaults to the interpreter's own default,\n"
    "so `Config(max_operations=1000)` tightens one limit and leaves the rest alone.";

// There is no init slot: `config_new` does all the set-up, so calling `__init__` again cannot
// alter the limits.
PyType_Slot CONFIG_SLOTS[] = {
    {Py_tp_new, reinterpret_cast<void*>(config_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(config_dealloc)},
    {Py_tp_getset, CONFIG_GETSET},
    {Py_tp_methods, CONFIG_METHODS},
    {Py_tp_repr, reinterpret_cast<void*>(config_repr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(config_richcompare)},
    {Py_tp_hash, reinterpret_cast<void*>(config_hash)},
    {Py_tp_doc, const_cast<char*>(CONFIG_DOC)},
    {0, nullptr},
};

// The text before the last dot becomes `__module__`, which pickle uses to find the class. Without
// the base-type flag Python code cannot subclass it.
PyType_Spec CONFIG_SPEC = {
    "quorvane._native.Config",
    sizeof(PyConfig),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
    CONFIG_SLOTS,
};

} // namespace

PyTypeObject* make_config_type(PyObject* module) {
    return reinterpret_cast<PyTypeObject*>(PyType_FromModuleAndSpec(module, &CONFIG_SPEC, nullptr));
}

// The reference points into the object, so the caller must keep `config` alive while using it.
const Limits& config_limits(PyObject* config) {
    return as_config(config)->limits;
}

} // namespace quorvane::binding
