#include "eval/protocol/text_request.hpp"

#include <utility>

namespace quorvane::eval::protocol {

namespace {

// One run uses one thread at a time; a request never spans a suspension.
thread_local TextRequest current_request = TextRequest::Conversion;

} // namespace

TextRequestScope::TextRequestScope(TextRequest request)
    : saved_(std::exchange(current_request, request)) {}

TextRequestScope::~TextRequestScope() {
    current_request = saved_;
}

TextRequest take_text_request() {
    return std::exchange(current_request, TextRequest::Conversion);
}

std::string_view recursion_suffix(bool repr, TextRequest request) {
    // A builtin function's call and a method of object reached by a conversion check as
    // calls; PyObject_Repr checks as getting the repr; str() itself checks nothing more.
    if (repr)
        return request == TextRequest::ReprCall ? " while calling a Python object"
                                                : " while getting the repr of an object";
    return request == TextRequest::StrCall ? "" : " while calling a Python object";
}

} // namespace quorvane::eval::protocol
