// Text crossing between host str objects and UTF-8 strings, for the binding's own use.
#pragma once

#include <string>
#include <string_view>

typedef struct _object PyObject;

namespace quorvane::binding {

// A new str from UTF-8 text; undecodable bytes become U+FFFD. Null with an exception set only
// when memory runs out.
PyObject* new_str(std::string_view text);
// The same for the sandbox's own text, whose lone surrogates (written as UTF-8 encodes other
// code points) come back as the code points they are, as CPython's str holds them.
PyObject* new_sandbox_str(std::string_view text);

// The UTF-8 text of a str; false with an exception set when it cannot be encoded.
bool str_text(PyObject* str, std::string& out);

// The `__name__` of the object's type, for messages.
std::string type_name(PyObject* object);

// Raises `type` (an exception class) with a UTF-8 message.
void raise_text(PyObject* type, const std::string& message);

} // namespace quorvane::binding
