// The class `Interpreter`: the host's handle on one sandboxed interpreter.
#pragma once

#include <memory>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace quorvane::binding {

// Creates the class for `module`; a new reference, or null with an exception set.
PyTypeObject* make_interpreter_type(PyObject* module);

struct ModuleState;
class ToolLoop;

// The event loop on which `interpreter`'s coroutine tools are awaited under `execute`; null
// with TypeError set when `interpreter` is not an Interpreter.
std::shared_ptr<ToolLoop> interpreter_tool_loop(ModuleState& state, PyObject* interpreter);

// For the test-only module: walk_paths(interpreter) keeps the interpreter's later runs on the
// tree-walker's and the general paths, the reference the compiled forms are held to.
PyObject* walk_paths_for_tests(PyObject* module, PyObject* args);

} // namespace quorvane::binding
