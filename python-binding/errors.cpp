#include "errors.hpp"

#include <Python.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "host_text.hpp"
#include "module_state.hpp"
#include "objects/exception_kind.hpp"
#include "text/fill.hpp"

namespace quorvane::binding {

namespace {

using error::ErrorKind;
using error::InterpreterError;

constexpr std::string_view PACKAGE = "quorvane";

// The class of each kind, by `ErrorKind` number.
constexpr std::array<const char*, ERROR_CLASS_COUNT> CLASS_NAMES = {
    "SandboxSyntaxError",    "SecurityError",         "SandboxRuntimeError",
    "LimitExceededError",    "RecursionLimitError",   "ToolError",
    "SandboxNameError",      "SandboxTypeError",      "SandboxValueError",
    "SandboxAttributeError", "SandboxAssertionError", "PythonException",
    "StateFormatError",
};

// The text of the pending exception, which is cleared.
std::string take_error_text() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    std::string text;
    PyObject* str = value != nullptr ? PyObject_Str(value) : nullptr;
    if (str == nullptr || !str_text(str, text)) PyErr_Clear();
    Py_XDECREF(str);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return text;
}

// Looks the class up in the package on first use. A failure is not cached, so a later call
// tries again. Two threads may both look a class up; the first result kept wins.
PyObject* error_class(ModuleState& state, ErrorKind kind) {
    auto index = static_cast<std::size_t>(kind);
    if (state.error_classes[index] != nullptr) return state.error_classes[index];
    std::string_view name = CLASS_NAMES[index];
    PyObject* package = PyImport_ImportModule(PACKAGE.data());
    PyObject* cls = package != nullptr ? PyObject_GetAttrString(package, name.data()) : nullptr;
    Py_XDECREF(package);
    if (cls != nullptr && !PyExceptionClass_Check(cls)) {
        Py_CLEAR(cls);
        raise_text(PyExc_TypeError, fill("{}.{} is not an exception class", PACKAGE, name));
    }
    if (cls == nullptr) {
        std::string reason = take_error_text();
        raise_text(PyExc_ImportError,
                   fill("failed to import exception {}.{}: {}", PACKAGE, name, reason));
        return nullptr;
    }
    if (state.error_classes[index] == nullptr) {
        state.error_classes[index] = cls;
    } else {
        Py_DECREF(cls);
    }
    return state.error_classes[index];
}

// The kinds whose classes stand for a Python exception type, and the class of an uncaught
// exception: the kind of the first of those types its builtin class is or derives from, else
// `Exception`.
// So an exception reaches the host as one class whoever raised it, the interpreter or the
// program.
constexpr ErrorKind PYTHON_TYPE_KINDS[] = {ErrorKind::NameError, ErrorKind::TypeError,
                                           ErrorKind::ValueError, ErrorKind::AttributeError,
                                           ErrorKind::AssertionError};
constexpr Exc PYTHON_TYPES[] = {Exc::NameError, Exc::TypeError, Exc::ValueError,
                                Exc::AttributeError, Exc::AssertionError};

ErrorKind class_kind(const InterpreterError& error) {
    if (error.kind != ErrorKind::Exception) return error.kind;
    std::optional<Exc> type = find_exc(error.builtin_type);
    if (!type) return error.kind;
    for (std::size_t i = 0; i < std::size(PYTHON_TYPES); ++i) {
        if (exc_derives(*type, PYTHON_TYPES[i])) return PYTHON_TYPE_KINDS[i];
    }
    return error.kind;
}

// The type name of an error the interpreter raised itself, for the kinds that stand for one.
std::string_view own_type_name(ErrorKind kind) {
    for (std::size_t i = 0; i < std::size(PYTHON_TYPE_KINDS); ++i) {
        if (PYTHON_TYPE_KINDS[i] == kind) return exc_name(PYTHON_TYPES[i]);
    }
    return {};
}

// The constructor arguments after the message: a depth limit, a name, two versions or a
// syntax error's line and column.
PyObject* build_args(const InterpreterError& error) {
    PyObject* items[3] = {new_str(error.display()), nullptr, nullptr};
    Py_ssize_t count = 1;
    std::string_view type_name = own_type_name(error.kind);
    switch (error.kind) {
    case ErrorKind::RecursionError: items[count++] = PyLong_FromUnsignedLong(error.limit); break;
    case ErrorKind::NameError:
    case ErrorKind::TypeError:
    case ErrorKind::ValueError:
    case ErrorKind::AttributeError:
    case ErrorKind::AssertionError: items[count++] = new_str(type_name); break;
    case ErrorKind::ToolError:
    case ErrorKind::Exception: items[count++] = new_str(error.name); break;
    case ErrorKind::StateFormat:
        items[count++] = PyLong_FromUnsignedLong(error.found);
        items[count++] = PyLong_FromUnsignedLong(error.expected);
        break;
    case ErrorKind::SyntaxError:
        // Where the source went wrong, when the parser placed it.
        if (error.line != 0) {
            items[count++] = PyLong_FromUnsignedLong(error.line);
            items[count++] = PyLong_FromUnsignedLong(error.column);
        }
        break;
    default: break;
    }
    // A tuple keeps a slot left empty by a failed item safely until it is dropped.
    PyObject* args = PyTuple_New(count);
    bool complete = args != nullptr;
    for (Py_ssize_t i = 0; i < count; ++i) {
        if (items[i] == nullptr) complete = false;
        if (args != nullptr && items[i] != nullptr) {
            PyTuple_SetItem(args, i, items[i]);
        } else {
            Py_XDECREF(items[i]);
        }
    }
    if (!complete) Py_CLEAR(args);
    return args;
}

} // namespace

PyObject* to_pyerr(ModuleState& state, const InterpreterError& error) {
    PyObject* cls = error_class(state, class_kind(error));
    if (cls == nullptr) return nullptr;
    PyObject* args = build_args(error);
    if (args == nullptr) return nullptr;
    PyObject* instance = PyObject_CallObject(cls, args);
    Py_DECREF(args);
    return instance;
}

void raise_pyerr(ModuleState& state, const InterpreterError& error) {
    PyObject* instance = to_pyerr(state, error);
    if (instance == nullptr) return;
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance)), instance);
    Py_DECREF(instance);
}

} // namespace quorvane::binding
