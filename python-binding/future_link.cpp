/*
 * Ties an asyncio future to a shared atomic flag and hands it an outcome from another thread.
 * Linking wraps the flag in a capsule that becomes the `self` of a done callback, so Python's
 * reference counts keep the flag alive. Delivery wraps `deliver` in a function object and queues
 * it on the loop, which later calls it with the future, result and exception.
 */
#include "future_link.hpp"

#include <Python.h>

namespace quorvane::binding {

namespace {

const char CANCEL_FLAG[] = "quorvane.cancel_flag";

using Flag = std::shared_ptr<std::atomic<bool>>;

void drop_cancel_flag(PyObject* capsule) {
    delete static_cast<Flag*>(PyCapsule_GetPointer(capsule, CANCEL_FLAG));
}

// The future's done callback: a cancelled future cancels the work.
PyObject* on_future_done(PyObject* capsule, PyObject* future) {
    PyObject* cancelled = PyObject_CallMethod(future, "cancelled", nullptr);
    if (!cancelled) return nullptr;
    const int is_cancelled = PyObject_IsTrue(cancelled);
    Py_DECREF(cancelled);
    auto* flag = static_cast<Flag*>(PyCapsule_GetPointer(capsule, CANCEL_FLAG));
    if (flag != nullptr && is_cancelled == 1) (*flag)->store(true);
    return Py_NewRef(Py_None);
}

// Static because a function object keeps a pointer to its method definition rather than a copy.
PyMethodDef ON_FUTURE_DONE_DEF = {"on_future_done", on_future_done, METH_O, nullptr};

// On the caller's loop: the outcome becomes the future's, unless it was cancelled meanwhile.
PyObject* deliver(PyObject*, PyObject* args) {
    PyObject *future, *result, *exception;
    if (!PyArg_ParseTuple(args, "OOO", &future, &result, &exception)) return nullptr;
    PyObject* done = PyObject_CallMethod(future, "done", nullptr);
    if (!done) return nullptr;
    const int is_done = PyObject_IsTrue(done);
    Py_DECREF(done);
    // A future that is already done would raise InvalidStateError on a second outcome, so this one
    // is dropped.
    if (is_done == 1) return Py_NewRef(Py_None);
    if (exception != Py_None) return PyObject_CallMethod(future, "set_exception", "(O)", exception);
    return PyObject_CallMethod(future, "set_result", "(O)", result);
}

PyMethodDef DELIVER_DEF = {"deliver", deliver, METH_VARARGS, nullptr};

} // namespace

bool link_cancel_flag(PyObject* future, std::shared_ptr<std::atomic<bool>> cancelled) {
    auto* box = new Flag(std::move(cancelled));
    PyObject* capsule = PyCapsule_New(box, CANCEL_FLAG, drop_cancel_flag);
    if (!capsule) {
        // The capsule's destructor frees the box only once a capsule exists.
        delete box;
        return false;
    }
    PyObject* on_done = PyCFunction_NewEx(&ON_FUTURE_DONE_DEF, capsule, nullptr);
    // The function object holds its own reference to the capsule.
    Py_DECREF(capsule);
    if (!on_done) return false;
    PyObject* added = PyObject_CallMethod(future, "add_done_callback", "(O)", on_done);
    Py_DECREF(on_done);
    if (!added) return false;
    Py_DECREF(added);
    return true;
}

bool schedule_delivery(PyObject* loop, PyObject* future, PyObject* result, PyObject* exception) {
    PyObject* deliver_fn = PyCFunction_NewEx(&DELIVER_DEF, nullptr, nullptr);
    if (!deliver_fn) return false;
    // Asyncio futures are not thread-safe; this loop method may be called from other threads. Null
    // becomes None, which `deliver` reads as no exception.
    PyObject* scheduled =
        PyObject_CallMethod(loop, "call_soon_threadsafe", "OOOO", deliver_fn, future,
                            result ? result : Py_None, exception ? exception : Py_None);
    Py_DECREF(deliver_fn);
    if (!scheduled) return false;
    Py_DECREF(scheduled);
    return true;
}

} // namespace quorvane::binding
