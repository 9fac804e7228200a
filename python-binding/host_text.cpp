/*
 * Converts between UTF-8 and Python str objects, and builds type names and exceptions on top of
 * those conversions.
 */
#include "host_text.hpp"

#include <Python.h>

namespace quorvane::binding {

PyObject* new_str(std::string_view text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

PyObject* new_sandbox_str(std::string_view text) {
    PyObject* str =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogatepass");
    // Only a decoding error falls back to replacement characters; another failure, such as
    // exhausted memory, returns null with its exception kept.
    if (str != nullptr || !PyErr_ExceptionMatches(PyExc_UnicodeDecodeError)) return str;
    PyErr_Clear();
    return new_str(text);
}

bool str_text(PyObject* str, std::string& out) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(str, &size);
    if (text == nullptr) return false;
    // The UTF-8 buffer belongs to the str object, so its bytes are copied out.
    out.assign(text, static_cast<std::size_t>(size));
    return true;
}

std::string type_name(PyObject* object) {
    std::string result = "object";
    PyObject* name = PyType_GetName(Py_TYPE(object));
    // A failed lookup keeps the default "object" and leaves no exception pending.
    if (name == nullptr || !str_text(name, result)) PyErr_Clear();
    Py_XDECREF(name);
    return result;
}

void raise_text(PyObject* type, const std::string& message) {
    PyObject* text = new_str(message);
    if (text == nullptr) return;
    PyErr_SetObject(type, text);
    Py_DECREF(text);
}

} // namespace quorvane::binding
