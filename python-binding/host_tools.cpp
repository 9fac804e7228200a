/*
 * Turns a host dict of tools into an owned list of specs. `read_tool_specs` checks each entry in
 * turn and collects it in a local list, which replaces the caller's only after the whole dict has
 * passed. The list holds one strong reference per function and gives it back on replacement,
 * clearing or destruction.
 */
#include "host_tools.hpp"

#include <Python.h>

#include "host_text.hpp"
#include "module_state.hpp"
#include "text/fill.hpp"
#include "tool.hpp"
#include "tools/registry.hpp"

namespace quorvane::binding {

ToolSpecs& ToolSpecs::operator=(ToolSpecs&& other) noexcept {
    if (this != &other) {
        // Releases the references held so far, which a plain vector move would drop without a
        // decref.
        clear();
        specs_ = std::move(other.specs_);
    }
    return *this;
}

ToolSpecs::~ToolSpecs() {
    clear();
}

void ToolSpecs::insert(std::string name, PyObject* func, bool parallelizable) {
    Py_INCREF(func);
    for (ToolSpec& spec : specs_) {
        if (spec.name != name) continue;
        // The old function is released last, since its release can run host code, which must find
        // the spec already updated. Inserting "a" with f and then g leaves one entry, g, in f's
        // position.
        PyObject* old = spec.func;
        spec.func = func;
        spec.parallelizable = parallelizable;
        Py_DECREF(old);
        return;
    }
    specs_.push_back(ToolSpec{std::move(name), func, parallelizable});
}

void ToolSpecs::clear() {
    std::vector<ToolSpec> old;
    old.swap(specs_);
    for (ToolSpec& spec : old) Py_DECREF(spec.func);
}

bool read_tool_specs(ModuleState& state, PyObject* tools, ToolSpecs& out) {
    out.clear();
    if (tools == Py_None) return true;
    // On an early return its destructor releases what was gathered, and `out` stays empty.
    ToolSpecs specs;
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // Nothing in the loop runs host code, so the dict cannot change while it is walked.
    while (PyDict_Next(tools, &position, &key, &value)) {
        std::string name;
        if (!PyUnicode_Check(key)) {
            PyErr_SetString(PyExc_ValueError, "tool names must be strings");
            return false;
        }
        if (!str_text(key, name)) return false;
        // A value here is the refusal message; an empty optional means the name is accepted.
        if (auto refusal = tools::Tools::check_name(name)) {
            raise_text(PyExc_ValueError, *refusal);
            return false;
        }
        if (PyObject_TypeCheck(value, state.tool_type)) {
            PyObject* func = tool_func(value);
            // A `Tool` without a function is stored as None, so `func` is not null in the list.
            specs.insert(std::move(name), func != nullptr ? func : Py_None,
                         tool_parallelizable(value));
        } else if (PyCallable_Check(value)) {
            specs.insert(std::move(name), value, false);
        } else {
            raise_text(PyExc_ValueError, fill("tool '{}' must be a callable or a Tool, not {}",
                                              name, type_name(value)));
            return false;
        }
    }
    out = std::move(specs);
    return true;
}

} // namespace quorvane::binding
