// str.format and str.format_map, checked against CPython's
// results (recorded from the host interpreter); attribute fields go through the blocked-
// attribute check.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "eval/format/format.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "outcome.hpp"
#include "runtime/symbol.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
namespace fmt = quorvane::eval::format;

namespace {

// Formatting a single field returns a plain string and a whole template returns a Value; the two
// overloads let both be compared with the same kind of expected text.
std::string outcome(const quorvane::Result<std::string>& r) {
    if (r) return *r;
    return failure_outcome(r.error());
}

// A successful result is read as str with no check of its kind, so this overload suits calls that
// yield a str.
std::string outcome(const quorvane::Result<Value>& r) {
    if (r) return std::string(quorvane::value::str_view(*r));
    return failure_outcome(r.error());
}

using Keywords = std::vector<std::pair<const char*, Value>>;

// Keyword names are symbols of the current interpreter's table.
class FormatCallTest : public ValueTest {
protected:
    FormatCallTest() { heap.symbols = &symbols; }
    // The destructor body runs before the members are destroyed, so the heap lets go of the table
    // while it still exists.
    ~FormatCallTest() override { heap.symbols = nullptr; }

    quorvane::Result<Value> call(const char* tmpl, const std::vector<Value>& positional,
                                 const Keywords& keywords) {
        std::vector<quorvane::Kwarg> kwargs;
        // Names are interned in the same table the heap points to, so a name in the template and a
        // keyword can meet as one symbol.
        for (const auto& [name, v] : keywords) kwargs.push_back({symbols.intern(name), v});
        return fmt::str_format(tmpl, quorvane::Args{positional, kwargs});
    }
    void check_format(const char* tmpl, const std::vector<Value>& positional,
                      const Keywords& keywords, const char* expected) {
        EXPECT_EQ(outcome(call(tmpl, positional, keywords)), expected) << tmpl;
    }

    quorvane::SymbolTable symbols;
};

} // namespace

// The rows also pin the order of work within a field: the name is parsed, the value looked up, the
// conversion applied and then the spec used.
TEST_F(FormatCallTest, StrFormatMatchesCPython) {
    check_format("", {}, {}, "");
    check_format("{{}}", {}, {}, "{}");
    check_format("a{{b}}c{}", {I(1)}, {}, "a{b}c1");
    check_format("{", {}, {}, "!ValueError: Single '{' encountered in format string");
    // A brace that ends the template is reported as a single brace, but once a field has begun the
    // complaint is about the missing close.
    check_format("{0", {I(1)}, {}, "!ValueError: expected '}' before end of string");
    check_format("}", {}, {}, "!ValueError: Single '}' encountered in format string");
    check_format("x}y", {}, {}, "!ValueError: Single '}' encountered in format string");
    check_format("{}{}", {I(1)}, {},
                 "!IndexError: Replacement index 1 out of range for positional args tuple");
    // The first field settles whether numbering is manual or automatic, and a later field of the
    // other style is an error in both directions.
    check_format(
        "{0}{}{}", {I(1), I(2)}, {},
        "!ValueError: cannot switch from manual field specification to automatic field numbering");
    check_format(
        "{}{0}", {I(1)}, {},
        "!ValueError: cannot switch from automatic field numbering to manual field specification");
    check_format("{00}", {I(7)}, {}, "7");
    // This index is 2^64 and cannot be parsed. The one in the next row, 2^63 - 1, still parses and
    // fails later, at the lookup.
    check_format("{18446744073709551616}", {}, {},
                 "!ValueError: Too many decimal digits in format string");
    check_format("{9223372036854775807}", {}, {},
                 "!IndexError: Replacement index 9223372036854775807 out of range for positional "
                 "args tuple");
    // A minus sign or a space keeps the name from being a number, so it is looked up as a keyword.
    check_format("{-1}", {}, {}, "!KeyError: '-1'");
    check_format("{ 1}", {}, {}, "!KeyError: ' 1'");
    check_format("{a!r:>8}", {}, {{"a", S("x")}}, "     'x'");
    check_format("{a!}", {}, {{"a", I(1)}}, "!ValueError: unmatched '{' in format spec");
    check_format("{a!rr}", {}, {{"a", I(1)}},
                 "!ValueError: expected ':' after conversion specifier");
    check_format("{0!x}", {I(1)}, {}, "!ValueError: Unknown conversion specifier x");
    // The lookup comes before the conversion check, so the missing index is reported and the bad x
    // is not.
    check_format("{5!x}", {I(1)}, {},
                 "!IndexError: Replacement index 5 out of range for positional args tuple");
    check_format("{0[a]}", {D({{S("a"), I(1)}})}, {}, "1");
    check_format("{0[b]}", {D({{S("a"), I(1)}})}, {}, "!KeyError: 'b'");
    // A subscript made of digits becomes an int, hence KeyError 7 without quotes. In the next row
    // the int 1 finds the key True, since the two are equal.
    check_format("{0[7]}", {D({{S("a"), I(1)}})}, {}, "!KeyError: 7");
    check_format("{0[1]}", {D({{B(true), S("t")}})}, {}, "t");
    // A colon inside brackets belongs to the key and does not start the spec.
    check_format("{0[a:b]}", {D({{S("a:b"), I(1)}})}, {}, "1");
    check_format("{0]}", {L({I(1)})}, {}, "!KeyError: '0]'");
    check_format("{0[0]x}", {D({{I(0), I(1)}})}, {},
                 "!ValueError: Only '.' or '[' may follow ']' in format field specifier");
    check_format("{0.}", {I(1)}, {}, "!ValueError: Empty attribute in format string");
    check_format("{0[]}", {I(1)}, {}, "!ValueError: Empty attribute in format string");
    check_format("{0[}", {I(1)}, {}, "!ValueError: expected '}' before end of string");
    check_format("{0[0}", {I(1)}, {}, "!ValueError: expected '}' before end of string");
    check_format("{:}", {I(1)}, {}, "1");
    check_format("{0:}", {S("s")}, {}, "s");
    check_format("{:{}}", {F(3.14159), I(8)}, {}, " 3.14159");
    // Nested fields take the automatic numbers after the outer one: value 0, width 1, precision 2,
    // so the spec becomes 8.2f.
    check_format("{:{}.{}f}", {F(3.14159), I(8), I(2)}, {}, "    3.14");
    check_format(
        "{0:{}}", {I(5)}, {},
        "!ValueError: cannot switch from manual field specification to automatic field numbering");
    // A spec may contain fields, but those fields may not contain fields in their own specs.
    check_format("{:{:{}}}", {I(1), I(2), I(3)}, {}, "!ValueError: Max string recursion exceeded");
    check_format("{a:{b}}", {}, {{"a", I(1)}, {"b", S(">4")}}, "   1");
    check_format("{:{{}}}", {I(1)}, {},
                 "!ValueError: Invalid format specifier '{}' for object of type 'int'");
    check_format("{0:>{1}}", {S("x"), I(4)}, {}, "   x");
    check_format("{!r}",
                 {S("\xc3"
                    "\xa9"
                    "")},
                 {},
                 "'\xc3"
                 "\xa9"
                 "'");
    check_format("{!a}",
                 {S("\xc3"
                    "\xa9"
                    "")},
                 {}, "'\\xe9'");
    check_format("{!s:^7}", {F(1.5)}, {}, "  1.5  ");
    check_format("{a}", {}, {}, "!KeyError: 'a'");
    check_format("{a}", {}, {{"b", I(1)}}, "!KeyError: 'a'");
    check_format("{ab}{a}", {}, {{"a", I(1)}, {"ab", I(2)}}, "21");
    check_format("{:x}", {I(255)}, {}, "ff");
    check_format("{:,}", {I(1234567)}, {}, "1,234,567");
    check_format("{:20000}", {I(1)}, {}, "!kind3: format width 20000 exceeds maximum (10000)");
    check_format("{:.20000f}", {F(1.0)}, {},
                 "!kind3: format precision 20000 exceeds maximum (10000)");
    check_format("{:d}", {S("a")}, {},
                 "!ValueError: Unknown format code 'd' for object of type 'str'");
    // None accepts an empty spec, as the next row shows, but no other text.
    check_format("{:5}", {None_()}, {},
                 "!TypeError: unsupported format string passed to NoneType.__format__");
    check_format("{}", {None_()}, {}, "None");
    check_format("{0.__dict__}", {I(1)}, {},
                 "!kind1: access to '__dict__' is not permitted for security reasons");
    // The attribute check also applies after an index step, not just directly on the argument.
    check_format("{0[0].__mro__}", {D({{I(0), I(1)}})}, {},
                 "!kind1: access to '__mro__' is not permitted for security reasons");
    // The two bytes are U+0661, the Arabic-Indic digit one. It counts as a decimal digit, so the
    // field selects argument 1.
    check_format("{\xd9"
                 "\xa1"
                 "}",
                 {S("a"), S("b")}, {}, "b");
    check_format("{0!\xc3"
                 "\xa9"
                 "}",
                 {I(1)}, {}, "!ValueError: Unknown conversion specifier \\xe9");
    check_format("{0{}", {I(1)}, {}, "!ValueError: unexpected '{' in field name");
    check_format("{:%}", {F(0.5)}, {}, "50.000000%");
    // Centring leaves seven fill characters, and the odd one goes to the right: three before, four
    // after.
    check_format("{:=^10}", {S("mid")}, {}, "===mid====");
}

TEST_F(FormatCallTest, FormatMapLooksNamesUpInTheMapping) {
    const Value mapping = D({{S("a"), I(1)}, {S("d"), D({{S("x"), I(2)}})}});
    EXPECT_EQ(outcome(fmt::str_format_map("{a}-{d[x]}", mapping)), "1-2");
    EXPECT_EQ(outcome(fmt::str_format_map("{b}", mapping)), "!KeyError: 'b'");
    // A mapping has no positional arguments, so an automatically numbered field is refused.
    EXPECT_EQ(outcome(fmt::str_format_map("{}", mapping)),
              "!ValueError: Format string contains positional fields");
}

TEST_F(FormatCallTest, ResultTextIsRefusedBeyondTheMemoryLimit) {
    // One padded field fits in the limit and two do not. The second call runs under the same
    // limit, so it also shows that the refused result leaves no charge behind that would block it.
    heap.set_limit(5000);
    EXPECT_EQ(outcome(call("{:3000}{:3000}", {I(1), I(2)}, {})),
              "!kind3: memory usage (6024 bytes) exceeds limit (5000 bytes)");
    EXPECT_EQ(outcome(call("{:3000}", {I(1)}, {})).size(), 3000u);
}

TEST_F(FormatCallTest, FieldConversionsComeBeforeTheSpec) {
    // The conversion makes é into six characters, quotes included, and the width of 8 then adds
    // two spaces. Padding first would put the spaces inside the quotes.
    EXPECT_EQ(outcome(fmt::format_field(S("\xc3\xa9"), 'a', ">8")), "  '\\xe9'");
    EXPECT_EQ(outcome(fmt::format_field(S("a"), 'r', "")), "'a'");
    // A conversion of 0 means that none was given.
    EXPECT_EQ(outcome(fmt::format_field(F(0.5), 0, "%")), "50.000000%");
    EXPECT_EQ(outcome(fmt::format_field(I(1), 'x', "")),
              "!ValueError: Unknown conversion specifier x");
}
