// calendar: leap years, weekdays, month ranges and month calendars of the proleptic Gregorian
// calendar, weeks starting on Monday; the English month and day names.
#include <array>

#include "eval/api/arguments.hpp"
#include "eval/modules/datetime_fields.hpp"
#include "eval/modules/modules.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view MONTH_NAMES[] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
constexpr std::string_view DAY_NAMES[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
constexpr std::string_view DAY_CONSTANTS[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                              "FRIDAY", "SATURDAY", "SUNDAY"};

// Leap years in [0, y), for any y.
std::int64_t leaps_before(std::int64_t y) {
    auto floor_div = [](std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    };
    const std::int64_t n = y - 1;
    return floor_div(n, 4) - floor_div(n, 100) + floor_div(n, 400);
}

// The int arguments of a function of N parameters.
template <std::size_t N>
Result<std::array<std::int64_t, N>> ints(const Signature& sig, Args args) {
    const Bound<N> given = QV_TRY(bind<N>(sig, args));
    std::array<std::int64_t, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = QV_TRY(index_arg(*given[i]));
    return out;
}

Result<void> check_month(std::int64_t m) {
    if (m < 1 || m > 12)
        return value::raise_error(Exc::ValueError, fill("bad month number {}; must be 1-12", m));
    return {};
}

// The weekday of a date, Monday 0; a year outside 1 to 9999 is the year of the same place in
// the 400-year cycle after 2000, as calendar.weekday maps it.
Result<std::int64_t> weekday_of(std::int64_t y, std::int64_t m, std::int64_t d) {
    if (y < 1 || y > 9999) y = 2000 + ((y % 400) + 400) % 400;
    // The date is datetime.date's, with its messages.
    return (value::days_from_civil(QV_TRY(checked_civil(y, m, d))) + 6) % 7;
}

Result<Value> isleap(Args args) {
    const auto v = QV_TRY(ints<1>({"isleap", "year", Wording::Python}, args));
    return Value::from_bool(is_leap(v[0]));
}

Result<Value> leapdays(Args args) {
    const auto v = QV_TRY(ints<2>({"leapdays", "y1, y2", Wording::Python}, args));
    return Value::from_int(leaps_before(v[1]) - leaps_before(v[0]));
}

Result<Value> weekday(Args args) {
    const auto v = QV_TRY(ints<3>({"weekday", "year, month, day", Wording::Python}, args));
    return Value::from_int(QV_TRY(weekday_of(v[0], v[1], v[2])));
}

Result<Value> monthrange(Args args) {
    const auto v = QV_TRY(ints<2>({"monthrange", "year, month", Wording::Python}, args));
    QV_TRY(check_month(v[1]));
    const std::int64_t first = QV_TRY(weekday_of(v[0], v[1], 1));
    return value::make_tuple({Value::from_int(first), Value::from_int(days_in_month(v[0], v[1]))});
}

// monthcalendar(year, month): the weeks of the month, days outside it as 0.
Result<Value> monthcalendar(Args args) {
    const auto v =
        QV_TRY(ints<2>({"Calendar.monthdayscalendar", "year, month", Wording::Python}, args));
    QV_TRY(check_month(v[1]));
    const std::int64_t first = QV_TRY(weekday_of(v[0], v[1], 1));
    const int days = days_in_month(v[0], v[1]);
    std::vector<Value> weeks;
    for (std::int64_t day = 1 - first; day <= days; day += 7) {
        std::vector<Value> week;
        for (std::int64_t d = day; d < day + 7; ++d)
            week.push_back(Value::from_int(d >= 1 && d <= days ? d : 0));
        weeks.push_back(QV_TRY(value::make_list(std::move(week))));
    }
    return value::make_list(std::move(weeks));
}

Result<Value> names(std::span<const std::string_view> all, std::size_t length) {
    std::vector<Value> out;
    for (std::string_view n : all) out.push_back(QV_TRY(value::make_str(n.substr(0, length))));
    return value::make_list(std::move(out));
}

Result<std::optional<Value>> calendar_constant(std::string_view name) {
    for (std::size_t i = 0; i < 7; ++i) {
        if (DAY_CONSTANTS[i] == name) return Value::from_int(static_cast<std::int64_t>(i));
    }
    if (name == "mdays") {
        std::vector<Value> days;
        for (int d : {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31})
            days.push_back(Value::from_int(d));
        return value::make_list(std::move(days));
    }
    if (name == "month_name") return names(MONTH_NAMES, std::string_view::npos);
    if (name == "month_abbr") return names(MONTH_NAMES, 3);
    if (name == "day_name") return names(DAY_NAMES, std::string_view::npos);
    if (name == "day_abbr") return names(DAY_NAMES, 3);
    return std::nullopt;
}

constexpr Function CALENDAR_FUNCTIONS[] = {
    {{"calendar", "isleap"}, isleap},
    {{"calendar", "leapdays"}, leapdays},
    {{"calendar", "weekday"}, weekday},
    {{"calendar", "monthrange"}, monthrange},
    {{"calendar", "monthcalendar"}, monthcalendar},
};

} // namespace

const Module CALENDAR_MODULE{"calendar", CALENDAR_FUNCTIONS, calendar_constant};

} // namespace quorvane::eval::modules
