// Subscripted typing names: the text of each kind of type argument.
#include <gtest/gtest.h>

#include "eval/typing/generic_alias.hpp"
#include "runtime/state.hpp"
#include "types_test_support.hpp"

using namespace qvtest;
using quorvane::Kind;

namespace {

// Aliases keep their parts in the interpreter state.
class TypingNames : public ::testing::Test {
protected:
    quorvane::state::InterpreterState state{quorvane::Limits{}};
    quorvane::state::StateScope scope{state};
};

Value type_named(std::string_view name) {
    return ok(value::make_str(name, Kind::Type));
}

std::string subscript(std::string_view name, const Value& arguments) {
    auto r = quorvane::eval::typing::subscript_typing_name(type_named(name), arguments);
    if (!r) return "<not typing>";
    if (!*r) return error_text(r->error());
    return std::string(value::name_text(**r));
}

TEST_F(TypingNames, ArgumentsAreWrittenAsTheirTypes) {
    const Value str = Value::static_name(Kind::BuiltinName, "str");
    const Value integer = Value::static_name(Kind::BuiltinName, "int");
    EXPECT_EQ(subscript("typing.Dict", T({str, type_named("typing.List[int]")})),
              "typing.Dict[str, typing.List[int]]");
    EXPECT_EQ(subscript("typing.Callable", T({L({integer, str}), Value::from_bool(true)})),
              "typing.Callable[[int, str], True]");
    // Optional[None] is Union[None, None]: NoneType itself, as in CPython.
    EXPECT_EQ(subscript("typing.Optional", None_()), "NoneType");
    // A str argument is a typing.ForwardRef, made by the typing library (conformance cases).
    EXPECT_EQ(subscript("typing.Literal", S("Node")), "typing.Literal['Node']");
    EXPECT_EQ(subscript("typing.Tuple", T({integer, Value::ellipsis()})), "typing.Tuple[int, ...]");
    EXPECT_EQ(subscript("typing.Tuple", T({})), "typing.Tuple[()]");
    EXPECT_EQ(subscript("list[int]", integer), "<not typing>");
}

} // namespace
