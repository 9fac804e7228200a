// Decimal arithmetic against CPython's decimal module in its default context (precision 28,
// ROUND_HALF_EVEN, Emax 999999, Emin -999999): every expected text below is what the host
// python3 printed for the same operation. A leading '!' names the raised exception and its text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/bigint.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/number_objects.hpp"
#include "outcome.hpp"
#include "runtime/memory.hpp"
#include "text/value_text.hpp"

using namespace quorvane;
using decimal::DecimalContext;
using decimal::Rounding;
using types::ArithOp;

namespace {

// Parses an operand in the current context. A text that does not parse records a failure without
// stopping the test, and a default Value goes on in its place. Parsing keeps digits past the
// context's precision: the 31-digit whole part used in the conversion cases comes back from
// decimal_to_int in full, so rounding to 28 digits happens in the operation under test and not
// here.
Value dec(const char* text) {
    auto r = decimal::decimal_from_text(text, decimal::current_context());
    EXPECT_TRUE(r.has_value()) << text;
    return r ? *r : Value();
}

// The str() of a Decimal result, or the failure text of outcome.hpp.
std::string outcome(const Result<Value>& r) {
    // A failed operation becomes comparable text too, which lets one table hold both results and
    // exceptions.
    if (!r) return qvtest::failure_outcome(r.error());
    // A value whose str() fails gives "?", which matches none of the expected texts, so such a
    // case fails instead of dereferencing an empty result.
    return value::str(*r).value_or("?");
}

// One row of the table: a is the left operand and b the right one, both as text for dec(). The
// expected text is compared character by character, so the exponent, trailing zeros and the sign
// of a zero count as well as the number: 1.00 / 2 has to give 0.50, not 0.5.
struct BinaryCase {
    const char* a;
    const char* b;
    ArithOp op;
    const char* expected;
};

// Precision 28 and Emin -999999 put the smallest exponent at -999999 - 27 = -1000026: 1e-999999 /
// 1e30 falls below it and becomes 0E-1000026, while 1.5E-1000026 and 2.5E-1000026 both round to
// the even 2E-1000026. Floor division truncates toward zero and the remainder takes the dividend's
// sign, unlike int: -7 // 2 is -3, leaving -7 - (-6) = -1. A quotient of more than 28 digits is
// DivisionImpossible, as with the 29-digit number divided by 1. A zero's exponent is clamped
// instead of overflowing, so 0e2000000 gives 0E+999999.
const BinaryCase BINARY_CASES[] = {
    {"1", "3", ArithOp::TrueDiv, "0.3333333333333333333333333333"},
    {"2", "3", ArithOp::TrueDiv, "0.6666666666666666666666666667"},
    {"10", "4", ArithOp::TrueDiv, "2.5"},
    {"1.00", "2", ArithOp::TrueDiv, "0.50"},
    {"100", "-1", ArithOp::Pow, "0.01"},
    {"-1", "3", ArithOp::TrueDiv, "-0.3333333333333333333333333333"},
    {"1.5", "1.5", ArithOp::Mul, "2.25"},
    {"0.1", "0.2", ArithOp::Add, "0.3"},
    {"1e999999", "1", ArithOp::Add, "1.000000000000000000000000000E+999999"},
    {"1e999999", "1", ArithOp::Sub, "1.000000000000000000000000000E+999999"},
    {"1", "1e-999999", ArithOp::Sub, "1.000000000000000000000000000"},
    {"9e999999", "10", ArithOp::Mul, "!decimal.Overflow: [<class 'decimal.Overflow'>]"},
    {"1e-999999", "1e30", ArithOp::TrueDiv, "0E-1000026"},
    {"1e-999999", "1e-10", ArithOp::Mul, "1E-1000009"},
    {"1.5E-1000026", "1", ArithOp::Mul, "2E-1000026"},
    {"2.5E-1000026", "1", ArithOp::Mul, "2E-1000026"},
    {"1", "0", ArithOp::TrueDiv, "!decimal.DivisionByZero: [<class 'decimal.DivisionByZero'>]"},
    {"0", "0", ArithOp::TrueDiv,
     "!decimal.InvalidOperation: [<class 'decimal.DivisionUndefined'>]"},
    {"1", "0", ArithOp::Mod, "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"0", "0", ArithOp::Mod, "!decimal.InvalidOperation: [<class 'decimal.DivisionUndefined'>]"},
    {"1", "0", ArithOp::FloorDiv, "!decimal.DivisionByZero: [<class 'decimal.DivisionByZero'>]"},
    {"0", "-1", ArithOp::Pow, "Infinity"},
    {"-0", "-1", ArithOp::Pow, "-Infinity"},
    {"0", "0", ArithOp::Pow, "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"-7", "2", ArithOp::FloorDiv, "-3"},
    {"-7", "2", ArithOp::Mod, "-1"},
    {"7", "-2", ArithOp::Mod, "1"},
    {"-5", "3", ArithOp::Mod, "-2"},
    {"1", "10.00", ArithOp::Mod, "1.00"},
    {"1e-5", "1e5", ArithOp::Mod, "0.00001"},
    {"1e999999", "3", ArithOp::FloorDiv,
     "!decimal.InvalidOperation: [<class 'decimal.DivisionImpossible'>]"},
    {"1e999999", "3", ArithOp::Mod,
     "!decimal.InvalidOperation: [<class 'decimal.DivisionImpossible'>]"},
    {"12345678901234567890123456789", "1", ArithOp::FloorDiv,
     "!decimal.InvalidOperation: [<class 'decimal.DivisionImpossible'>]"},
    {"-1", "3", ArithOp::FloorDiv, "-0"},
    {"Infinity", "Infinity", ArithOp::Sub,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"Infinity", "-Infinity", ArithOp::Add,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"Infinity", "0", ArithOp::Mul,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"Infinity", "Infinity", ArithOp::TrueDiv,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"1", "-Infinity", ArithOp::TrueDiv, "-0E-1000026"},
    {"NaN", "1", ArithOp::Add, "NaN"},
    {"Infinity", "1", ArithOp::Mod,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"5", "Infinity", ArithOp::Mod, "5"},
    {"Infinity", "3", ArithOp::FloorDiv, "Infinity"},
    {"3", "-Infinity", ArithOp::FloorDiv, "-0"},
    {"-0", "0", ArithOp::Add, "0"},
    {"-0", "0", ArithOp::Sub, "-0"},
    {"-0", "-0", ArithOp::Add, "-0"},
    {"-0.0", "0", ArithOp::Add, "0.0"},
    {"2", "100", ArithOp::Pow, "1.267650600228229401496703205E+30"},
    {"10", "30", ArithOp::Pow, "1.000000000000000000000000000E+30"},
    {"3", "-5", ArithOp::Pow, "0.004115226337448559670781893004"},
    {"1.5", "-3", ArithOp::Pow, "0.2962962962962962962962962963"},
    {"2", "-2", ArithOp::Pow, "0.25"},
    {"1.0", "-1", ArithOp::Pow, "1"},
    {"2", "0.5", ArithOp::Pow, "1.414213562373095048801688724"},
    {"1", "0.5", ArithOp::Pow, "1.000000000000000000000000000"},
    {"4", "0.5", ArithOp::Pow, "2.000000000000000000000000000"},
    {"-0", "0.5", ArithOp::Pow, "0"},
    {"0", "-0.5", ArithOp::Pow, "Infinity"},
    {"Infinity", "-0.5", ArithOp::Pow, "0"},
    {"-Infinity", "0.5", ArithOp::Pow,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"2", "-0.5", ArithOp::Pow, "0.7071067811865475244008443621"},
    {"10", "1.5", ArithOp::Pow, "31.62277660168379331998893544"},
    {"12345678901234567890123456789", "0.5", ArithOp::Pow, "111111110611111.1099361111058"},
    {"1.0000001", "12345678.9", ArithOp::Pow, "3.436892871767828773155517758"},
    {"2", "3333333.5", ArithOp::Pow, "!decimal.Overflow: [<class 'decimal.Overflow'>]"},
    {"2", "-3333333.5", ArithOp::Pow, "0E-1000026"},
    {"7", "1E-40", ArithOp::Pow, "1.000000000000000000000000000"},
    {"1E+10", "0.1", ArithOp::Pow, "10.00000000000000000000000000"},
    {"1.0", "1000000", ArithOp::Pow, "1.000000000000000000000000000"},
    {"0.1", "10000000", ArithOp::Pow, "0E-1000026"},
    {"0.1", "-1000005", ArithOp::Pow, "!decimal.Overflow: [<class 'decimal.Overflow'>]"},
    {"10", "1000000", ArithOp::Pow, "!decimal.Overflow: [<class 'decimal.Overflow'>]"},
    {"3", "1e5", ArithOp::Pow, "1.334971414230401469458914390E+47712"},
    {"7", "2.0", ArithOp::Pow, "49"},
    {"1.1", "2.0", ArithOp::Pow, "1.21"},
    {"-Infinity", "3", ArithOp::Pow, "-Infinity"},
    {"-Infinity", "-3", ArithOp::Pow, "-0"},
    {"Infinity", "0", ArithOp::Pow, "1"},
    {"0.0", "2", ArithOp::Pow, "0"},
    {"-0", "3", ArithOp::Pow, "-0"},
    {"2", "Infinity", ArithOp::Pow, "Infinity"},
    {"0.5", "Infinity", ArithOp::Pow, "0"},
    {"-2", "Infinity", ArithOp::Pow,
     "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"1", "Infinity", ArithOp::Pow, "1.000000000000000000000000000"},
    {"2", "-Infinity", ArithOp::Pow, "0"},
    {"-2", "0.5", ArithOp::Pow, "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    {"1.23456789012345678901234567890", "0", ArithOp::Add, "1.234567890123456789012345679"},
    {"0.5", "0.5", ArithOp::Add, "1.0"},
    {"99999999999999999999999999995", "1", ArithOp::Mul, "1.000000000000000000000000000E+29"},
    {"1.000000000000000000000000000000001", "1e-40", ArithOp::Sub, "1.000000000000000000000000000"},
    {"123456789", "987654321.123", ArithOp::Mul, "121932631127820454.047"},
    {"7", "7e-40", ArithOp::TrueDiv, "1E+40"},
    {"1e5", "1e-5", ArithOp::FloorDiv, "10000000000"},
    {"0e2000000", "1", ArithOp::Mul, "0E+999999"},
    {"-0e-2000000", "1", ArithOp::Mul, "-0E-1000026"},
    {"1.111111111111111111111111111", "-5", ArithOp::Pow, "0.5904900000000000000000000003"},
    {"0.999999999999999999999999999", "1000000000", ArithOp::Pow, "0.9999999999999999990000000000"},
    {"1.0000000000000000000000000001", "10000000000000000000000000000", ArithOp::Pow,
     "2.718281828459045235360287471"},
    {"31202562128587446964402225538315320e1", "-6029886813087231957e-2", ArithOp::Add,
     "3.120256212858744695837233873E+35"},
    {"-87539928327564104802682088070161004e-35", "-73839341162975762598e-13", ArithOp::Add,
     "-7383934.991696859535441048027"},
    {"-25816061071994577046139342478535985e0", "76666367044930121969e-8", ArithOp::Add,
     "-2.581606107199457704613857581E+34"},
    {"84983581320377335927357950655191756e-32", "-55374761194511149674e-3", ArithOp::Add,
     "-55374761194510299.83818679623"},
    {"93269742399348455391367508543388308e-4", "-4300670908407753401e-17", ArithOp::FloorDiv,
     "!decimal.InvalidOperation: [<class 'decimal.DivisionImpossible'>]"},
    {"-80194103080008761980575310006131678e-1", "93624671807484835295e-3", ArithOp::TrueDiv,
     "-85654882983095952.56403942370"},
    {"94586305499713804452426019346347800e-11", "-39130042682738431656e5", ArithOp::Sub,
     "4858867323270981210124260.193"},
    {"-72799050993634225771693641565123436e-4", "38815373947719983189e8", ArithOp::Mul,
     "-2.825722387357048482756683733E+58"},
    {"70118799132925561208854343140031800e-14", "6200505410809165012e-16", ArithOp::TrueDiv,
     "1130856188121204600.296295127"},
    {"90420496041250118559522527551352710e10", "7329675040651169879e-10", ArithOp::Mod,
     "!decimal.InvalidOperation: [<class 'decimal.DivisionImpossible'>]"},
    {"92703212994925790953754389429701243e-11", "-66058585132733140271e10", ArithOp::Mul,
     "-6.123843087703198504438690425E+53"},
    {"-78400052662339304247326724612783575e-37", "-13272779863332404721e0", ArithOp::FloorDiv, "0"},
    {"48089543539452624898633278242392331e-22", "-93598882731758136546e10", ArithOp::TrueDiv,
     "-5.137833074062520242773157949E-18"},
    {"-61088228001523533637949445705321943e-9", "18020381101974073219e9", ArithOp::TrueDiv,
     "-0.003389952057941300701275046160"},
    {"33469224266747164515258725447039463e-5", "-46810956397611550945e6", ArithOp::TrueDiv,
     "-7149.869783146510223395405605"},
    {"-23319660084748010836144681543633403e-31", "-59855868465586996182e-13", ArithOp::Mod,
     "-2331.966008474801083614468154"},
    {"-6312439325463094969682849849881505e-40", "55302151468087970894e-9", ArithOp::FloorDiv, "-0"},
    {"-58298260376582212861274400777061103e4", "96549439388439449332e3", ArithOp::Add,
     "-5.829826037658220320633046193E+38"},
    {"32583449359870693292946376587243208e-15", "93349968962967922732e-8", ArithOp::Add,
     "32583450293370382922.62560391"},
    {"-30626475238505104680309831687747203e-12", "-5738460261317299291e-1", ArithOp::Add,
     "-30627049084531236410238.93169"},
    {"-49733568159438344618682888181412704e-6", "9738735228878950812e-1", ArithOp::Add,
     "-4.973356815846447109579499310E+28"},
    {"-16172988529490017280205609105321654e-18", "35844838257726519311e-17", ArithOp::Add,
     "-16172988529489658.83182303184"},
    {"3630712586476112637612350635709911e-35", "-12555954156920702082e-5", ArithOp::Mod,
     "0.03630712586476112637612350636"},
    {"-31805624936615420413444899153376658e-7", "-83136986687285143285e4", ArithOp::FloorDiv,
     "3825"},
    {"-13229566343768084940632718140737630e-7", "-46352098880352417385e-9", ArithOp::Sub,
     "-1322956634376808447711172934"},
    {"67049790170563094023684920849201572e-19", "70135089251934395325e5", ArithOp::Sub,
     "-7013508918488460515443690.598"},
    {"33150280931188148372685203372190354e7", "-40477162437406701827e-4", ArithOp::TrueDiv,
     "-81898727418087330171380245.05"},
    {"56928669736746285380252149744067164e-24", "78795471622198441732e10", ArithOp::Mul,
     "4.485721380731299164116587661E+40"},
    {"-66052457915388349355724182666033403e-26", "-4137691296980063882e-14", ArithOp::TrueDiv,
     "15963.60220579950182131822335"},
    {"-60155153996638638641280970507678997e-16", "-75419396142099165627e5", ArithOp::Mod,
     "-6015515399663863864.128097051"},
    {"-47211010173904398827342299244967443e-30", "-97656555664535937905e-16", ArithOp::FloorDiv,
     "4"},
    {"98011842928306866095990832651546105e-10", "9526943612146990105e-16", ArithOp::FloorDiv,
     "10287857986620216470145"},
    {"-95266987104340846245214673348824737e6", "49469762396850558021e3", ArithOp::Sub,
     "-9.526698710434084629468443575E+40"},
    {"-35264738503391761109889060961377655e-27", "-40014235450936223534e-11", ArithOp::FloorDiv,
     "0"},
    {"8328554611767925585712417151909196e-24", "78241200308464781773e6", ArithOp::FloorDiv, "0"},
    {"-49543740251763427767727605496934219e-7", "-48782501446982826324e-1", ArithOp::Add,
     "-4954374030054592921471043182"},
    {"-42728009382088020209223933999022763e-31", "-89734836438998032035e-10", ArithOp::Mod,
     "-4272.800938208802020922393400"},
    {"60333838802268070861778159729279060e10", "-43611576317771804321e-14", ArithOp::Mul,
     "-2.631253815469255762570910133E+50"},
    {"68716855187279420207622135053388769e-12", "-64720822594532673095e-6", ArithOp::Mul,
     "-4.447411393830103620695965783E+36"},
    {"-7889283377111752688826135236246593e-12", "60472245959135747806e8", ArithOp::Mul,
     "-4.770826848220230125376288320E+49"},
    {"967610e-4", "54", ArithOp::Pow, "1.689735754902485722375481899E+107"},
    {"989088e-1", "47", ArithOp::Pow, "5.970928142521304683700783651E+234"},
    {"469268e-1", "-7", ArithOp::Pow, "1.995507751890437069402812558E-33"},
    {"127530e-3", "-4", ArithOp::Pow, "3.780511480545280938320942219E-9"},
    {"331329e-0", "25", ArithOp::Pow, "1.015047213502573422086090364E+138"},
    {"252329e-3", "-51", ArithOp::Pow, "3.159908489559011859760485468E-123"},
    {"223022e-5", "-22", ArithOp::Pow, "2.169454095551954137565482829E-8"},
    {"822017e-0", "54", ArithOp::Pow, "2.532579908222355464470890048E+319"},
    {"814673e-1", "60", ArithOp::Pow, "4.560362714747331027265254031E+294"},
    {"750907e-5", "24", ArithOp::Pow, "1032922336084122143572.312161"},
    {"383972e-1", "-28", ArithOp::Pow, "4.361264582719368074556672390E-129"},
    {"925718e-1", "-1", ArithOp::Pow, "0.00001080242579273601679993259286"},
    {"230255e-5", "-48", ArithOp::Pow, "4.111162605376701456960866101E-18"},
    {"417603e-3", "-40", ArithOp::Pow, "1.477255458602938851440304940E-105"},
    {"700274e-1", "-40", ArithOp::Pow, "1.546250735289117025371788698E-194"},
};

// Each row is run with a default-constructed context, which has to carry the precision and
// exponent limits that the expected texts were made with.
TEST(DecimalArith, BinaryOperationsMatchCPython) {
    for (const auto& c : BINARY_CASES) {
        // EXPECT lets the remaining rows run after a mismatch, so the message names the operands.
        // The operator appears as its enum number, which follows the order of the ArithOp
        // declaration.
        EXPECT_EQ(outcome(decimal::decimal_binary(c.op, dec(c.a), dec(c.b), {})), c.expected)
            << c.a << " op" << static_cast<int>(c.op) << " " << c.b;
    }
}

// An int may stand on either side of a Decimal operator and is converted exactly; here it is the
// left operand. With a Decimal exponent, 2 ** -2 is worked out as a Decimal and gives 0.25.
TEST(DecimalArith, IntOperandsAndDeclinedKinds) {
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::Add, Value::from_int(1), dec("0.5"), {})),
              "1.5");
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::Pow, Value::from_int(2), dec("-2"), {})),
              "0.25");
    // A float operand is declined, not failed: the call succeeds and its value is the
    // NotImplemented marker. The ASSERT has to come first because the next line reads through the
    // result.
    auto f = decimal::decimal_binary(ArithOp::Add, dec("1"), Value::from_float(1.5), {});
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->is(Kind::NotImplemented));
}

// An input text and the outcome expected for it, shared by the parsing and square root tests.
struct TextCase {
    const char* text;
    const char* expected;
};

// Underscores are dropped wherever they stand, so _1 and 1._5 parse, and white space is trimmed at
// both ends, including the non-ASCII U+00A0 and U+2003, but a space between digits is a syntax
// error. Conversion is not bound by the context's Emax: 1e999999999999999999 is kept as it is, and
// the still longer exponent fails with InvalidOperation instead of ConversionSyntax. Signs and
// trailing zeros survive, as in -0.00, while the leading zeros of a NaN payload do not: nan00120
// becomes NaN120.
TEST(DecimalArith, ParsesAsCPython) {
    const TextCase cases[] = {
        {"1__0", "10"},
        {"_1", "1"},
        {"1._5", "1.5"},
        {"1e1_0", "1E+10"},
        {" 1.5 ", "1.5"},
        {"\u00a01\u2003", "1"},
        {".5", "0.5"},
        {"5.", "5"},
        {".", "!decimal.InvalidOperation: [<class 'decimal.ConversionSyntax'>]"},
        {"e5", "!decimal.InvalidOperation: [<class 'decimal.ConversionSyntax'>]"},
        {"1e", "!decimal.InvalidOperation: [<class 'decimal.ConversionSyntax'>]"},
        {"+.5e-3", "0.0005"},
        {"-0.00", "-0.00"},
        {"Inf", "Infinity"},
        {"-infinity", "-Infinity"},
        {"infinit", "!decimal.InvalidOperation: [<class 'decimal.ConversionSyntax'>]"},
        {"1e9999999999999999999",
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {"1e999999999999999999", "1E+999999999999999999"},
        {"1 2", "!decimal.InvalidOperation: [<class 'decimal.ConversionSyntax'>]"},
        {"1.50", "1.50"},
        {"-1E+3", "-1E+3"},
        {"0.0000001", "1E-7"},
        {"-sNaN", "-sNaN"},
        {"nan00120", "NaN120"},
    };
    // The parser is called directly because failing is a valid outcome here, whereas dec() would
    // report it as a test failure.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(decimal::decimal_from_text(c.text, decimal::current_context())),
                  c.expected);
}

// A double is a binary fraction and so has a finite decimal expansion, which the conversion has to
// give in full without rounding to 28 digits. The double nearest to 0.1 lies slightly above it,
// hence the long tail after 0.1000000000000000055.
TEST(DecimalArith, FloatsConvertExactly) {
    EXPECT_EQ(outcome(decimal::decimal_from_double(0.1, decimal::current_context())),
              "0.1000000000000000055511151231257827021181583404541015625");
    // The sign bit of a zero has to survive the conversion.
    EXPECT_EQ(outcome(decimal::decimal_from_double(-0.0, decimal::current_context())), "-0");
    EXPECT_EQ(outcome(decimal::decimal_from_double(2.0, decimal::current_context())), "2");
    // 1e22 is exactly representable as a double because 5 to the power 22 fits in its 53-bit
    // significand, so the digits are a one followed by zeros with no binary residue.
    EXPECT_EQ(outcome(decimal::decimal_from_double(1e22, decimal::current_context())),
              "10000000000000000000000");
    EXPECT_EQ(outcome(decimal::decimal_from_double(-HUGE_VAL, decimal::current_context())),
              "-Infinity");
    // 5e-324 is the smallest subnormal double, 2 to the power -1074. Its exact expansion has 751
    // significant digits, so the test checks the head and the tail with the exponent instead of
    // spelling out the whole text.
    const std::string tiny =
        outcome(decimal::decimal_from_double(5e-324, decimal::current_context()));
    EXPECT_TRUE(
        tiny.starts_with("4.940656458412465441765687928682213723650598026143247644255856825"));
    EXPECT_TRUE(tiny.ends_with("447265625E-324"));
}

// The context argument decides the rounding, whatever the precision of the current context used by
// dec(). At five digits 123456.5 keeps 12345 and the discarded 6.5 rounds it up to 12346, printed
// as 1.2346E+5 because the exponent is now 1. At fifty digits the same division, power and root
// have to be right far beyond the default 28, which a result worked out at a fixed precision would
// miss.
TEST(DecimalArith, OtherPrecisions) {
    // The designated initializer changes the precision alone; the other fields keep their default
    // values.
    DecimalContext five{.prec = 5};
    DecimalContext fifty{.prec = 50};
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::TrueDiv, dec("1"), dec("3"), five)),
              "0.33333");
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::Add, dec("123456.5"), dec("0"), five)),
              "1.2346E+5");
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::Pow, dec("2"), dec("200"), five)),
              "1.6069E+60");
    EXPECT_EQ(outcome(decimal::decimal_sqrt(dec("2"), five)), "1.4142");
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::TrueDiv, dec("1"), dec("3"), fifty)),
              "0.33333333333333333333333333333333333333333333333333");
    EXPECT_EQ(outcome(decimal::decimal_binary(ArithOp::Pow, dec("2"), dec("200"), fifty)),
              "1.6069380442589902755419620923411626025222029937828E+60");
    EXPECT_EQ(outcome(decimal::decimal_sqrt(dec("2"), fifty)),
              "1.4142135623730950488016887242096980785696718753769");
}

// An exact root gets half the operand's exponent, rounded down: 4.00 has exponent -2 and gives
// 2.0, and 0.000 has -3 and gives 0.00. An inexact root fills all 28 digits. With an odd exponent
// one factor of ten moves into the coefficient, so 1e999999 is 10 times 1e999998 and its root is
// 3.16...E+499999. Negative zero is its own root, while other negative operands, infinity
// included, are invalid.
TEST(DecimalArith, SquareRoots) {
    const TextCase cases[] = {
        {"2", "1.414213562373095048801688724"},
        {"4", "2"},
        {"4.00", "2.0"},
        {"0.04", "0.2"},
        {"0.000", "0.00"},
        {"-0", "-0"},
        {"1e-999999", "3.162277660168379331998893544E-500000"},
        {"1e999999", "3.162277660168379331998893544E+499999"},
        {"-1", "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {"-Infinity", "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
    };
    // The inputs here all parse, so dec() is fine and an expected exception can come from the root
    // alone.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(decimal::decimal_sqrt(dec(c.text), {})), c.expected) << c.text;
}

// Quantizing gives x the exponent of exp and ignores the digits of a finite exp. 1.25 at one
// decimal is a tie, so half-even keeps the even 2 and HalfUp gives 1.3; ZeroFiveUp moves away from
// zero only when the last kept digit is 0 or 5, so it stays at 1.2. A result that needs more than
// 28 digits is an error and is not rounded: 1 at exponent -30 would take 31. An infinity is
// accepted only when both operands are infinite.
TEST(DecimalArith, Quantize) {
    struct Case {
        const char* x;
        const char* exp;
        // With nullopt the rounding mode comes from the context, which is half-even by default.
        std::optional<Rounding> rounding;
        const char* expected;
    };
    // 2.675 is an exact tie as a Decimal, so half-even goes from the odd 7 to 2.68; the double
    // written the same way is slightly smaller and would not be a tie.
    const Case cases[] = {
        {"1.25", "0.01", std::nullopt, "1.25"},
        {"1.25", "0.1", std::nullopt, "1.2"},
        {"1.25", "0.1", Rounding::HalfUp, "1.3"},
        {"1.25", "0.1", Rounding::ZeroFiveUp, "1.2"},
        {"-1.25", "0.1", Rounding::Ceiling, "-1.2"},
        {"-1.25", "0.1", Rounding::Floor, "-1.3"},
        {"9.5", "1e1", std::nullopt, "1E+1"},
        {"123.456", "1e2", Rounding::Down, "1E+2"},
        {"0", "1e-5", std::nullopt, "0.00000"},
        {"2.675", "0.01", std::nullopt, "2.68"},
        {"1", "1e-30", std::nullopt,
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {"1e999999", "1", std::nullopt,
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {"Infinity", "1", std::nullopt,
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {"Infinity", "Infinity", std::nullopt, "Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(decimal::decimal_quantize(dec(c.x), dec(c.exp), c.rounding, {})),
                  c.expected)
            << c.x << " " << c.exp;
}

// Three ways to a whole number that differ in rounding and in result type. The first two round
// half to even and int() cuts toward zero, so 3.5 gives 4, 4 and 3. to_integral_value stays a
// Decimal and so keeps a positive exponent and a negative zero, 1E+5 and -0, where the other two
// make the ints 100000 and 0. None of them cuts the 31-digit case to the precision of 28.
TEST(DecimalArith, IntegralsAndConversions) {
    struct Case {
        const char* x;
        const char* integral;  // to_integral_value()
        const char* rounded;   // round(x)
        const char* truncated; // int(x)
    };
    const Case cases[] = {
        {"2.5", "2", "2", "2"},
        {"3.5", "4", "4", "3"},
        {"-2.5", "-2", "-2", "-2"},
        {"1234567890123456789012345678901.5", "1234567890123456789012345678902",
         "1234567890123456789012345678902", "1234567890123456789012345678901"},
        {"1e5", "1E+5", "100000", "100000"},
        {"-0.4", "-0", "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(decimal::decimal_to_integral_value(dec(c.x), std::nullopt, {})),
                  c.integral);
        // With nullopt for the digit count decimal_round gives an int; with a count, as in the
        // calls after this loop, it gives a Decimal.
        EXPECT_EQ(outcome(decimal::decimal_round(dec(c.x), std::nullopt, {})), c.rounded);
        EXPECT_EQ(outcome(decimal::decimal_to_int(dec(c.x))), c.truncated);
    }
    EXPECT_EQ(outcome(decimal::decimal_round(dec("2.675"), 2, {})), "2.68");
    // A negative digit count rounds to the left of the point: -2 means exponent 2, so 1234.5
    // becomes 12 hundreds, printed as 1.2E+3 to show that only two digits are significant.
    EXPECT_EQ(outcome(decimal::decimal_round(dec("1234.5"), -2, {})), "1.2E+3");
    // The special values have no int, and they fail with different exception types: an infinity is
    // an OverflowError and a NaN is a ValueError.
    EXPECT_EQ(outcome(decimal::decimal_to_int(dec("Infinity"))),
              "!OverflowError: cannot convert Infinity to integer");
    EXPECT_EQ(outcome(decimal::decimal_round(dec("NaN"), std::nullopt, {})),
              "!ValueError: cannot convert NaN to integer");
    // The conversion must give the same double as the literal, so the comparison is exact on
    // purpose.
    EXPECT_EQ(decimal::decimal_to_double(dec("0.1")), 0.1);
    // A Decimal beyond the range of a double turns into infinity and raises nothing.
    EXPECT_EQ(decimal::decimal_to_double(dec("1e999999")), HUGE_VAL);
}

// These operators are arithmetic, not sign flips: under half-even rounding each zero result is a
// positive zero, even for the negation of 0 and the plus of -0. They also round to the precision,
// so the 30 digits below lose their last two and the final 8 goes up to 9. Infinity and NaN pass
// through without an exception.
TEST(DecimalArith, UnaryOperatorsApplyTheContext) {
    EXPECT_EQ(outcome(decimal::decimal_negate(dec("0"), {})), "0");
    EXPECT_EQ(outcome(decimal::decimal_negate(dec("-0"), {})), "0");
    EXPECT_EQ(outcome(decimal::decimal_plus(dec("-0"), {})), "0");
    EXPECT_EQ(outcome(decimal::decimal_abs(dec("-0"), {})), "0");
    EXPECT_EQ(outcome(decimal::decimal_negate(dec("1.23456789012345678901234567890"), {})),
              "-1.234567890123456789012345679");
    EXPECT_EQ(outcome(decimal::decimal_abs(dec("-Infinity"), {})), "Infinity");
    EXPECT_EQ(outcome(decimal::decimal_negate(dec("NaN"), {})), "NaN");
}

// Comparison works on exact values with no rounding to the context. Decimal 0.1 is therefore less
// than the double 0.1, which lies slightly above it, while 0.5 is equal in both forms. 0.3333 is
// compared with a true one third, once on each side, to show that swapping the operands flips the
// sign.
TEST(DecimalArith, ComparesExactlyWithOtherNumbers) {
    Value third = *value::make_fraction(Value::from_int(1), Value::from_int(3));
    // A small negative fraction, yet far larger in magnitude than 1e-999999, so -1e-999999 has to
    // compare greater.
    Value tiny = *value::make_fraction(Value::from_int(-1),
                                       *value::int_from_decimal_text("100000000000000000000"));
    Value big = *value::int_from_decimal_text("1000000000000000000000000000000");
    struct Case {
        Value a;
        Value b;
        // The sign of a compared with b: -1 for less, 0 for equal and 1 for greater.
        int expected;
    };
    // The operands at the ends of the exponent range are far apart from the numbers they meet.
    // Aligning 1e999999 with a small int digit by digit would mean building about a million
    // digits.
    const Case cases[] = {
        {dec("1e999999"), big, 1},
        {dec("0.1"), Value::from_float(0.1), -1},
        {dec("0.5"), Value::from_float(0.5), 0},
        {dec("1"), third, 1},
        {dec("0.3333"), third, -1},
        {third, dec("0.3333"), 1},
        {dec("-1e-999999"), tiny, 1},
        {dec("Infinity"), Value::from_float(HUGE_VAL), 0},
        {dec("-Infinity"), big, -1},
        {dec("1e-999999"), Value::from_int(0), 1},
        {dec("-0"), Value::from_int(0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(decimal::decimal_compare(c.a, c.b), c.expected);
    // A NaN has no order with anything, so the comparison gives a result that tests false.
    EXPECT_FALSE(decimal::decimal_compare(dec("NaN"), Value::from_int(1)));
    // Ordering is stricter than comparing: a NaN operand signals InvalidOperation, even when it
    // comes from the float side.
    auto order = decimal::decimal_order_signals(dec("1"), Value::from_float(std::nan("")));
    ASSERT_FALSE(order.has_value());
    // The error is wrapped again because outcome() takes a Result<Value>.
    EXPECT_EQ(outcome(std::unexpected(order.error())),
              "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]");
}

TEST(DecimalArith, HugeResultsAreRefusedBeforeTheyAreBuilt) {
    value::Heap heap;
    // One MiB for the heap, which is far below what the calls in this test would need.
    heap.set_limit(1 << 20);
    value::HeapScope scope(heap);
    // An int past max_int_bits is its OverflowError; within a wider one, the memory limit.
    auto r = decimal::decimal_to_int(dec("1e999999999"));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(outcome(std::unexpected(r.error())),
              "!OverflowError: int exceeds max_int_bits limit (1048576 bits)");
    // Raising the bound to 2 to the power 40 bits, about 1.1 trillion, lets the 3.3 billion bits
    // through, so the heap limit is what refuses the second call. This has to follow the first
    // call, which relies on the default bound.
    heap.max_int_bits = std::uint64_t{1} << 40;
    r = decimal::decimal_to_int(dec("1e999999999"));
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().is_error());
    // One third at this precision has a hundred million digits, tens of megabytes even when
    // tightly packed, so the division has to fail under the same heap limit.
    DecimalContext wide{.prec = 100000000};
    EXPECT_FALSE(decimal::decimal_binary(ArithOp::TrueDiv, dec("1"), dec("3"), wide).has_value());
}

} // namespace
