// A context manager a with statement has entered, with the exit method it will be exited by.
#pragma once

#include "objects/value.hpp"

namespace quorvane::eval {

// A manager entered, and the exit method its class gave as it was entered: CPython binds the
// exit before it calls the enter method, so a class changed later still exits by that one. A
// manager of no user class has its exit looked up by its kind when it exits.
struct EnteredManager {
    Value manager;
    Value exit;
    bool exit_found = false;
    bool exit_bound = false; // `exit` is the method already bound to the manager
};

} // namespace quorvane::eval
