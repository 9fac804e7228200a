#include "host_exit.hpp"

#include <Python.h>

#include <chrono>
#include <thread>

// In the stable ABI from Python 3.13; every CPython since 3.4 exports it with this signature.
extern "C" int PyGILState_Check(void);

namespace quorvane::binding {

namespace {

std::atomic<bool> exiting{false};
// Gil scopes open on any thread: calls into the host that exit waits for.
std::atomic<int> inside{0};

// How long exit waits for tool calls in flight to leave Python; a call still inside after
// that is stopped by the host's finalisation.
constexpr std::chrono::seconds EXIT_GRACE{2};

PyObject* at_exit(PyObject*, PyObject*) {
    exiting.store(true);
    Py_BEGIN_ALLOW_THREADS;
    const auto until = std::chrono::steady_clock::now() + EXIT_GRACE;
    while (inside.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Py_END_ALLOW_THREADS;
    return Py_NewRef(Py_None);
}

PyMethodDef AT_EXIT_DEF = {"_quorvane_at_exit", at_exit, METH_NOARGS, nullptr};

} // namespace

bool host_exiting() {
    return exiting.load();
}

bool holds_gil() {
    return PyGILState_Check() == 1;
}

// A scope counts itself inside before it reads the exit flag: either it sees the host exiting
// and stays out, or the exit hook sees it and waits while it waits for the GIL, which the hook
// has let go. A worker that finalisation found waiting for the GIL would be unwound there, and
// a destructor that opened the scope cannot be unwound: that aborts the host.
Gil::Gil() {
    inside.fetch_add(1);
    held_ = !exiting.load();
    if (!held_) {
        inside.fetch_sub(1);
        return;
    }
    state_ = static_cast<int>(PyGILState_Ensure());
}

Gil::~Gil() {
    if (!held_) return;
    inside.fetch_sub(1);
    // Finalisation stops a worker that waits for the GIL by unwinding its thread: it holds no
    // thread state then, and releasing one would abort the host.
    if (holds_gil()) PyGILState_Release(static_cast<PyGILState_STATE>(state_));
}

bool register_exit_hook() {
    PyObject* atexit = PyImport_ImportModule("atexit");
    if (!atexit) return false;
    PyObject* hook = PyCFunction_NewEx(&AT_EXIT_DEF, nullptr, nullptr);
    PyObject* done = hook ? PyObject_CallMethod(atexit, "register", "(O)", hook) : nullptr;
    Py_XDECREF(done);
    Py_XDECREF(hook);
    Py_DECREF(atexit);
    return done != nullptr;
}

} // namespace quorvane::binding
