#include "result.hpp"

#include <Python.h>

#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "errors.hpp"
#include "host_text.hpp"
#include "module_state.hpp"
#include "quoted.hpp"
#include "text/fill.hpp"

namespace quorvane::binding {

namespace {

using error::ErrorKind;
using error::InterpreterError;

struct PyExecutionResult {
    PyObject ob_base;
    std::string stdout_text;
    std::optional<InterpreterError> error;
};

PyExecutionResult* as_result(PyObject* self) {
    return reinterpret_cast<PyExecutionResult*>(self);
}

void result_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    as_result(self)->~PyExecutionResult();
    reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
    Py_DECREF(type);
}

PyObject* get_ok(PyObject* self, void*) {
    return PyBool_FromLong(!as_result(self)->error);
}

PyObject* get_stdout(PyObject* self, void*) {
    return new_sandbox_str(as_result(self)->stdout_text);
}

PyObject* get_error(PyObject* self, void*) {
    const std::optional<InterpreterError>& error = as_result(self)->error;
    if (!error) Py_RETURN_NONE;
    return to_pyerr(module_state(Py_TYPE(self)), *error);
}

PyObject* result_check(PyObject* self, PyObject*) {
    const std::optional<InterpreterError>& error = as_result(self)->error;
    if (error) {
        raise_pyerr(module_state(Py_TYPE(self)), *error);
        return nullptr;
    }
    Py_INCREF(self);
    return self;
}

PyObject* result_repr(PyObject* self) {
    const PyExecutionResult* result = as_result(self);
    if (!result->error) {
        return new_str(
            fill("ExecutionResult(ok=True, stdout={})", quoted_literal(result->stdout_text)));
    }
    return new_str(
        fill("ExecutionResult(ok=False, error={})", quoted_literal(result->error->display())));
}

PyGetSetDef RESULT_GETSET[] = {
    {"ok", get_ok, nullptr, "True when the script ran to completion.", nullptr},
    {"stdout", get_stdout, nullptr, nullptr, nullptr},
    {"error", get_error, nullptr,
     "The exception instance describing the failure, or `None`.\n\n"
     "An *instance*, not a raised exception \xe2\x80\x94 inspect `.tool_name`,\n"
     "`.type_name`, and friends without a `try` block.",
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef RESULT_METHODS[] = {
    {"check", result_check, METH_NOARGS,
     "check($self)\n--\n\nRaise if the run failed; return `self` otherwise, so it chains."},
    {nullptr, nullptr, 0, nullptr},
};

const char RESULT_DOC[] =
    "The outcome of one `execute`.\n\n"
    "Deliberately a value, not an exception. A failing run is *data*: the whole\n"
    "point of this library is to hand a model back what its code printed and how\n"
    "it broke, and `stdout` is populated even when `error` is set (a script that\n"
    "prints three lines and then raises gives you all three). Raising would force\n"
    "every caller into a `try` block to recover output they always want.\n\n"
    "Call `check()` for the raising behaviour where it is wanted.";

PyType_Slot RESULT_SLOTS[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(result_dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(result_repr)},
    {Py_tp_getset, RESULT_GETSET},
    {Py_tp_methods, RESULT_METHODS},
    {Py_tp_doc, const_cast<char*>(RESULT_DOC)},
    {0, nullptr},
};

PyType_Spec RESULT_SPEC = {
    "quorvane._native.ExecutionResult",
    sizeof(PyExecutionResult),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
    RESULT_SLOTS,
};

// The kind names `make_result` accepts, by `ErrorKind` number.
constexpr std::array<std::string_view, ERROR_CLASS_COUNT> KIND_NAMES = {
    "SyntaxError",    "SecurityError", "RuntimeError", "LimitExceeded", "RecursionError",
    "ToolError",      "NameError",     "TypeError",    "ValueError",    "AttributeError",
    "AssertionError", "Exception",     "StateFormat",
};

bool text_field(PyObject* args, Py_ssize_t index, std::string& out) {
    PyObject* item = PyTuple_GetItem(args, index);
    if (item == nullptr) return false;
    if (!PyUnicode_Check(item)) {
        PyErr_SetString(PyExc_TypeError, "make_result() text fields must be str");
        return false;
    }
    return str_text(item, out);
}

bool number_field(PyObject* args, Py_ssize_t index, std::uint32_t& out) {
    PyObject* item = PyTuple_GetItem(args, index);
    if (item == nullptr) return false;
    unsigned long value = PyLong_AsUnsignedLong(item);
    if (value == static_cast<unsigned long>(-1) && PyErr_Occurred() != nullptr) return false;
    if (value > UINT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "make_result() number fields must fit 32 bits");
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

// The error of kind `kind` from the fields at `args[2:]`.
bool error_from_fields(ErrorKind kind, PyObject* args, InterpreterError& out) {
    std::size_t wanted = 1;
    if (kind == ErrorKind::ToolError || kind == ErrorKind::Exception ||
        kind == ErrorKind::StateFormat) {
        wanted = 2;
    }
    if (static_cast<std::size_t>(PyTuple_Size(args)) != 2 + wanted) {
        raise_text(PyExc_TypeError, fill("make_result() kind {} takes {} field(s)",
                                         KIND_NAMES[static_cast<std::size_t>(kind)], wanted));
        return false;
    }
    std::string first;
    std::string second;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    switch (kind) {
    case ErrorKind::RecursionError:
        if (!number_field(args, 2, a)) return false;
        out = InterpreterError::recursion(a);
        return true;
    case ErrorKind::StateFormat:
        if (!number_field(args, 2, a) || !number_field(args, 3, b)) return false;
        out = InterpreterError::state_format(a, b);
        return true;
    case ErrorKind::ToolError:
    case ErrorKind::Exception:
        if (!text_field(args, 2, first) || !text_field(args, 3, second)) return false;
        out = kind == ErrorKind::ToolError
                  ? InterpreterError::tool(std::move(first), std::move(second))
                  : InterpreterError::exception(std::move(first), std::move(second));
        return true;
    default:
        if (!text_field(args, 2, first)) return false;
        out = InterpreterError::with_message(kind, std::move(first));
        return true;
    }
}

} // namespace

PyTypeObject* make_result_type(PyObject* module) {
    return reinterpret_cast<PyTypeObject*>(PyType_FromModuleAndSpec(module, &RESULT_SPEC, nullptr));
}

PyObject* make_execution_result(ModuleState& state, std::string stdout_text,
                                std::optional<InterpreterError> error) {
    PyObject* self = PyType_GenericAlloc(state.result_type, 0);
    if (self == nullptr) return nullptr;
    PyExecutionResult* result = as_result(self);
    new (&result->stdout_text) std::string(std::move(stdout_text));
    new (&result->error) std::optional<InterpreterError>(std::move(error));
    return self;
}

PyObject* make_result_for_tests(PyObject* module, PyObject* args) {
    Py_ssize_t count = PyTuple_Size(args);
    if (count < 1 || !PyUnicode_Check(PyTuple_GetItem(args, 0))) {
        PyErr_SetString(PyExc_TypeError, "make_result() needs the stdout text as a str");
        return nullptr;
    }
    std::string stdout_text;
    if (!str_text(PyTuple_GetItem(args, 0), stdout_text)) return nullptr;
    ModuleState& state = *static_cast<ModuleState*>(PyModule_GetState(module));
    PyObject* kind = count > 1 ? PyTuple_GetItem(args, 1) : Py_None;
    if (kind == Py_None) {
        if (count > 2) {
            PyErr_SetString(PyExc_TypeError, "make_result() takes no fields without a kind");
            return nullptr;
        }
        return make_execution_result(state, std::move(stdout_text), std::nullopt);
    }
    std::string kind_name;
    if (!PyUnicode_Check(kind) || !str_text(kind, kind_name)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "make_result() kind must be a str or None");
        return nullptr;
    }
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i) {
        if (KIND_NAMES[i] != kind_name) continue;
        InterpreterError error;
        if (!error_from_fields(static_cast<ErrorKind>(i), args, error)) return nullptr;
        return make_execution_result(state, std::move(stdout_text), std::move(error));
    }
    raise_text(PyExc_ValueError, fill("make_result() got an unknown kind '{}'", kind_name));
    return nullptr;
}

} // namespace quorvane::binding
