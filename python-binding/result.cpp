/*
 * Keeps what a run printed together with an optional error and shows the pair to Python as a
 * read-only object. Instances come from make_execution_result, as Python code cannot instantiate
 * the class; make_result_from_fields checks a tuple of plain fields and ends there too. Pickling
 * goes round the same circle: result_reduce turns the object into fields and _from_fields reads
 * them back, so the two switches over the error kind must agree on the number and order of fields.
 * Python exceptions are made from the stored error on request, with the module state found through
 * the object's type.
 */
#include "result.hpp"

#include <Python.h>

#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "errors.hpp"
#include "host_text.hpp"
#include "module_state.hpp"
#include "objects/exception_kind.hpp"
#include "text/fill.hpp"

namespace quorvane::binding {

namespace {

using error::ErrorKind;
using error::InterpreterError;

// Python's allocator gives raw zeroed memory and knows nothing of the C++ members:
// make_execution_result constructs them in place and result_dealloc destroys them by hand. The
// object header has to stay first for as_result's cast to hold.
struct PyExecutionResult {
    PyObject ob_base;
    std::string stdout_text;
    std::optional<InterpreterError> error;
};

PyExecutionResult* as_result(PyObject* self) {
    return reinterpret_cast<PyExecutionResult*>(self);
}

// The kind names `make_result_from_fields` accepts, by `ErrorKind` number.
constexpr std::array<std::string_view, ERROR_CLASS_COUNT> KIND_NAMES = {
    "SyntaxError",    "SecurityError", "RuntimeError", "LimitExceeded", "RecursionError",
    "ToolError",      "NameError",     "TypeError",    "ValueError",    "AttributeError",
    "AssertionError", "Exception",     "StateFormat",
};

void result_dealloc(PyObject* self) {
    // Read before the memory is freed, because the header goes with it. An instance of a heap type
    // owns a reference to its type, given back last.
    PyTypeObject* type = Py_TYPE(self);
    as_result(self)->~PyExecutionResult();
    reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
    Py_DECREF(type);
}

PyObject* get_ok(PyObject* self, void*) {
    // Derived from the absence of an error, so ok and error cannot disagree.
    return PyBool_FromLong(!as_result(self)->error);
}

PyObject* get_stdout(PyObject* self, void*) {
    return new_sandbox_str(as_result(self)->stdout_text);
}

PyObject* get_error(PyObject* self, void*) {
    const std::optional<InterpreterError>& error = as_result(self)->error;
    if (!error) return Py_NewRef(Py_None);
    // The exception is made on request and not kept, so the object owns no Python reference except
    // the one to its type and can do without support for the cyclic GC.
    return to_pyerr(module_state(Py_TYPE(self)), *error);
}

PyObject* result_check(PyObject* self, PyObject*) {
    const std::optional<InterpreterError>& error = as_result(self)->error;
    if (error) {
        // Sets the exception that get_error would hand out as a value; on success the same object
        // comes back with a new reference.
        raise_pyerr(module_state(Py_TYPE(self)), *error);
        return nullptr;
    }
    return Py_NewRef(self);
}

// "ExecutionResult(ok=True, stdout='...')", or with the error's text in place of stdout, each
// text shown as Python's repr shows a str.
PyObject* result_repr(PyObject* self) {
    const PyExecutionResult* result = as_result(self);
    // Python's own repr picks the quotes and escapes, and its text is then read back for the
    // template. A failed step leaves its exception set and skips the later ones, while both
    // references are still dropped before the return. Printed text hi gives
    // ExecutionResult(ok=True, stdout='hi').
    PyObject* text = new_str(result->error ? result->error->display() : result->stdout_text);
    PyObject* shown = text != nullptr ? PyObject_Repr(text) : nullptr;
    Py_XDECREF(text);
    std::string literal;
    bool read = shown != nullptr && str_text(shown, literal);
    Py_XDECREF(shown);
    if (!read) return nullptr;
    return new_str(fill(result->error ? "ExecutionResult(ok=False, error={})"
                                      : "ExecutionResult(ok=True, stdout={})",
                        literal));
}

// `ExecutionResult._from_fields(stdout, kind=None, *fields)`: a result made again from what
// `__reduce__` gives, when it is unpickled or copied.
PyObject* result_from_fields(PyObject* cls, PyObject* args) {
    // The class cannot be subclassed, so cls is the one created with the module and leads back to
    // it. The module reference is borrowed.
    return make_result_from_fields(PyType_GetModule(reinterpret_cast<PyTypeObject*>(cls)), args);
}

// The class's `_from_fields` and the fields it takes: the stdout, the kind's name and its
// payload.
PyObject* result_reduce(PyObject* self, PyObject*) {
    const PyExecutionResult* result = as_result(self);
    PyObject* restore =
        PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(self)), "_from_fields");
    if (restore == nullptr) return nullptr;
    PyObject* text = new_str(result->stdout_text);
    // N hands both references to the tuple, so they are not released here. If new_str gave null,
    // the build fails and its exception is passed on.
    if (!result->error) return Py_BuildValue("(N(N))", restore, text);
    const InterpreterError& e = *result->error;
    // The views are of string literals, so data() ends in a NUL, as the s format needs.
    const char* kind = KIND_NAMES[static_cast<std::size_t>(e.kind)].data();
    // The field order is the one error_from_fields reads: a RecursionError with limit 50 gives
    // (stdout, "RecursionError", 50).
    switch (e.kind) {
    case ErrorKind::RecursionError:
        // The k format reads an unsigned long from the variable arguments, which are not converted
        // to it, so the cast has to be explicit.
        return Py_BuildValue("(N(Nsk))", restore, text, kind, static_cast<unsigned long>(e.limit));
    case ErrorKind::StateFormat:
        return Py_BuildValue("(N(Nskk))", restore, text, kind, static_cast<unsigned long>(e.found),
                             static_cast<unsigned long>(e.expected));
    case ErrorKind::ToolError:
        return Py_BuildValue("(N(NsNN))", restore, text, kind, new_str(e.name), new_str(e.message));
    case ErrorKind::Exception:
        return Py_BuildValue("(N(NsNNN))", restore, text, kind, new_str(e.name), new_str(e.message),
                             new_str(e.builtin_type));
    default: return Py_BuildValue("(N(NsN))", restore, text, kind, new_str(e.message));
    }
}

// The null in the setter place makes an attribute read-only.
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

// METH_CLASS lets unpickling call _from_fields with no instance at hand; result_reduce looks it up
// by this name, so both places must change together.
PyMethodDef RESULT_METHODS[] = {
    {"check", result_check, METH_NOARGS,
     "check($self)\n--\n\nRaise if the run failed; return `self` otherwise, so it chains."},
    {"__reduce__", result_reduce, METH_NOARGS, nullptr},
    {"_from_fields", result_from_fields, METH_VARARGS | METH_CLASS, nullptr},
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

// Barring instantiation from Python matters here: an object allocated that way would have C++
// members whose constructors had not run, and result_dealloc would still destroy them.
PyType_Spec RESULT_SPEC = {
    "quorvane._native.ExecutionResult",
    sizeof(PyExecutionResult),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
    RESULT_SLOTS,
};

bool text_field(PyObject* args, Py_ssize_t index, std::string& out) {
    // Borrowed from the tuple; an index past the end gives null with IndexError set.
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
    // The error marker is also the largest unsigned long, so the pending exception tells the two
    // apart.
    if (value == static_cast<unsigned long>(-1) && PyErr_Occurred() != nullptr) return false;
    // Matters where unsigned long has 64 bits: 4294967295 is accepted and 4294967296 raises
    // OverflowError.
    if (value > UINT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "make_result() number fields must fit 32 bits");
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

// The error of kind `kind` from the fields at `args[2:]`. An exception's third field, its
// builtin class, may be left out for a type that is builtin itself (or else Exception).
bool error_from_fields(ErrorKind kind, PyObject* args, InterpreterError& out) {
    // Counts the payload after stdout and kind. A tuple of five for Exception therefore carries
    // three fields, and one of four carries two; a RecursionError needs a tuple of three.
    std::size_t wanted = 1;
    if (kind == ErrorKind::ToolError || kind == ErrorKind::Exception ||
        kind == ErrorKind::StateFormat) {
        wanted = 2;
    }
    auto given = static_cast<std::size_t>(PyTuple_Size(args));
    if (kind == ErrorKind::Exception && given == 5) wanted = 3;
    if (given != 2 + wanted) {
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
        if (!text_field(args, 2, first) || !text_field(args, 3, second)) return false;
        out = InterpreterError::tool(std::move(first), std::move(second));
        return true;
    case ErrorKind::Exception: {
        if (!text_field(args, 2, first) || !text_field(args, 3, second)) return false;
        // Has to be worked out before first is moved from below. With a fifth argument, that text
        // takes the place of this default.
        std::string builtin = find_exc(first) ? first : std::string(exc_name(Exc::Exception));
        if (wanted == 3 && !text_field(args, 4, builtin)) return false;
        out = InterpreterError::exception(std::move(first), std::move(second), std::move(builtin));
        return true;
    }
    default:
        // The remaining kinds carry a message and nothing else.
        if (!text_field(args, 2, first)) return false;
        out = InterpreterError::with_message(kind, std::move(first));
        return true;
    }
}

} // namespace

PyTypeObject* make_result_type(PyObject* module) {
    // The class is tied to the module given here, which is what lets module_state and
    // result_from_fields find their way back from the type.
    return reinterpret_cast<PyTypeObject*>(PyType_FromModuleAndSpec(module, &RESULT_SPEC, nullptr));
}

PyObject* make_execution_result(ModuleState& state, std::string stdout_text,
                                std::optional<InterpreterError> error) {
    PyObject* self = PyType_GenericAlloc(state.result_type, 0);
    if (self == nullptr) return nullptr;
    PyExecutionResult* result = as_result(self);
    // Placement new, because no string or optional exists in the zeroed memory yet and an
    // assignment would act on an object that was not constructed.
    new (&result->stdout_text) std::string(std::move(stdout_text));
    new (&result->error) std::optional<InterpreterError>(std::move(error));
    return self;
}

PyObject* make_result_from_fields(PyObject* module, PyObject* args) {
    Py_ssize_t count = PyTuple_Size(args);
    // The count is tested first, so an empty tuple does not reach PyTuple_GetItem.
    if (count < 1 || !PyUnicode_Check(PyTuple_GetItem(args, 0))) {
        PyErr_SetString(PyExc_TypeError, "make_result() needs the stdout text as a str");
        return nullptr;
    }
    std::string stdout_text;
    if (!str_text(PyTuple_GetItem(args, 0), stdout_text)) return nullptr;
    ModuleState& state = *static_cast<ModuleState*>(PyModule_GetState(module));
    // A kind left out counts as None: ("out",) and ("out", None) both build a success, while
    // ("out", None, 1) is refused.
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
        // Drops what str_text may have raised, so a wrong type and an unreadable str give the same
        // TypeError.
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "make_result() kind must be a str or None");
        return nullptr;
    }
    // The position of a name is its ErrorKind number, which the cast below relies on; reordering
    // the table would change what a name stands for.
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
