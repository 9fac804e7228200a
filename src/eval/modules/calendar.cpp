// calendar: leap years and weekdays of the proleptic Gregorian calendar, the English month and
// day names, and on them the Calendar classes and the text calendars of months and years, over
// the C locale.
#include <algorithm>

#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval::modules {

namespace {

// Provides Python's calendar module, mostly as Python source that runs over name lists built here.
// An attribute lookup enters at calendar_constant, which answers the weekday numbers and __all__
// itself and passes other names to library_name; that asks the library loader for a member of the
// dictionary make_calendar returns. Inside the Python code, monthrange gives a month's first
// weekday and length, the Calendar iterators pad that to whole weeks, and the text and HTML
// classes format those weeks. Months count from 1, so this table starts with an empty entry and
// month_name[1] is January.
constexpr std::string_view MONTH_NAMES[] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
// Monday comes first because these positions are the numbers datetime.date.weekday() returns: 1
// January 1970 was a Thursday, weekday 3, and entry 3 is Thursday. A different first weekday does
// not reorder the table. Instead iterweekdays walks it from another start: with firstweekday 6 it
// yields 6, 0, 1, 2, 3, 4, 5, so a header begins with Sunday.
constexpr std::string_view DAY_NAMES[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
// The position of a constant is its value, so this order has to stay in step with DAY_NAMES:
// SUNDAY is 6 here and day_name[6] is Sunday.
constexpr std::string_view DAY_CONSTANTS[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                              "FRIDAY", "SATURDAY", "SUNDAY"};

// Turns a table into a Python list of strings, each cut to at most `length` characters. One table
// thus serves for both the full and the short names: length 3 makes Wednesday "Wed" and leaves
// "May" as it is, while npos keeps whole names. Cutting by bytes is enough because the entries in
// these tables are ASCII.
Result<Value> names(std::span<const std::string_view> all, std::size_t length) {
    std::vector<Value> out;
    // The entries are added in table order, and the empty month entry is kept, since substr(0,
    // length) of an empty string is valid and empty. Skipping it would move each month down by
    // one, so that month_name[1] became February. A string that cannot be made ends the function
    // with that error.
    for (std::string_view n : all) out.push_back(QV_TRY(value::make_str(n.substr(0, length))));
    // The Python classes _localized_day and _localized_month keep such a list and pass indexes and
    // slices straight to it, so month_name[1:3] gives ['January', 'February']. Their __len__
    // returns a fixed 7 or 13, which has to match the length of the tables above.
    return value::make_list(std::move(out));
}

// The module, written in the sandboxed language on the name tables above, as CPython's calendar
// is written in Python (so its functions take what Python's arithmetic takes, and `mdays` is one
// list its functions read): leap years and weekdays, its exceptions, the Calendar classes, and
// the module functions that are methods of one TextCalendar, whose first weekday
// setfirstweekday changes.
const library::LibrarySource MAKE_CALENDAR = R"py(
def make_calendar(day_name, day_abbr, month_name, month_abbr):
    import datetime
    from itertools import repeat

    mdays = [0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]

    def isleap(year):
        return year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)

    def leapdays(y1, y2):
        y1 -= 1
        y2 -= 1
        return (y2 // 4 - y1 // 4) - (y2 // 100 - y1 // 100) + (y2 // 400 - y1 // 400)

    # A year outside 1 to 9999 weighs as the year of its place in the 400-year cycle.
    def weekday(year, month, day):
        if not datetime.MINYEAR <= year <= datetime.MAXYEAR:
            year = 2000 + year % 400
        return datetime.date(year, month, day).weekday()

    class IllegalMonthError(ValueError):
        def __init__(self, month):
            self.month = month

        def __str__(self):
            return "bad month number %r; must be 1-12" % self.month

    class IllegalWeekdayError(ValueError):
        def __init__(self, weekday):
            self.weekday = weekday

        def __str__(self):
            return "bad weekday number %r; must be 0 (Monday) to 6 (Sunday)" % self.weekday

    # The name sequences: indexing and slicing give the names, as CPython's do.
    class _localized_day:
        def __init__(self, names, format):
            self._names = names
            self.format = format

        def __getitem__(self, i):
            return self._names[i]

        def __len__(self):
            return 7

    class _localized_month:
        def __init__(self, names, format):
            self._names = names
            self.format = format

        def __getitem__(self, i):
            return self._names[i]

        def __len__(self):
            return 13

    January = 1
    February = 2

    def monthrange(year, month):
        if not 1 <= month <= 12:
            raise IllegalMonthError(month)
        day1 = weekday(year, month, 1)
        ndays = mdays[month] + (month == February and isleap(year))
        return day1, ndays

    def monthlen(year, month):
        return mdays[month] + (month == February and isleap(year))

    def prevmonth(year, month):
        if month == 1:
            return year - 1, 12
        return year, month - 1

    def nextmonth(year, month):
        if month == 12:
            return year + 1, 1
        return year, month + 1

    class Calendar(object):
        def __init__(self, firstweekday=0):
            self.firstweekday = firstweekday

        def getfirstweekday(self):
            return self._firstweekday % 7

        def setfirstweekday(self, firstweekday):
            self._firstweekday = firstweekday

        firstweekday = property(getfirstweekday, setfirstweekday)

        def iterweekdays(self):
            for i in range(self.firstweekday, self.firstweekday + 7):
                yield i % 7

        def itermonthdates(self, year, month):
            for y, m, d in self.itermonthdays3(year, month):
                yield datetime.date(y, m, d)

        def itermonthdays(self, year, month):
            day1, ndays = monthrange(year, month)
            days_before = (day1 - self.firstweekday) % 7
            yield from repeat(0, days_before)
            yield from range(1, ndays + 1)
            days_after = (self.firstweekday - day1 - ndays) % 7
            yield from repeat(0, days_after)

        def itermonthdays2(self, year, month):
            for i, d in enumerate(self.itermonthdays(year, month), self.firstweekday):
                yield d, i % 7

        def itermonthdays3(self, year, month):
            day1, ndays = monthrange(year, month)
            days_before = (day1 - self.firstweekday) % 7
            days_after = (self.firstweekday - day1 - ndays) % 7
            y, m = prevmonth(year, month)
            end = monthlen(y, m) + 1
            for d in range(end - days_before, end):
                yield y, m, d
            for d in range(1, ndays + 1):
                yield year, month, d
            y, m = nextmonth(year, month)
            for d in range(1, days_after + 1):
                yield y, m, d

        def itermonthdays4(self, year, month):
            for i, (y, m, d) in enumerate(self.itermonthdays3(year, month)):
                yield y, m, d, (self.firstweekday + i) % 7

        def monthdatescalendar(self, year, month):
            dates = list(self.itermonthdates(year, month))
            return [dates[i:i + 7] for i in range(0, len(dates), 7)]

        def monthdays2calendar(self, year, month):
            days = list(self.itermonthdays2(year, month))
            return [days[i:i + 7] for i in range(0, len(days), 7)]

        def monthdayscalendar(self, year, month):
            days = list(self.itermonthdays(year, month))
            return [days[i:i + 7] for i in range(0, len(days), 7)]

        def yeardatescalendar(self, year, width=3):
            months = [self.monthdatescalendar(year, i) for i in range(January, January + 12)]
            return [months[i:i + width] for i in range(0, len(months), width)]

        def yeardays2calendar(self, year, width=3):
            months = [self.monthdays2calendar(year, i) for i in range(January, January + 12)]
            return [months[i:i + width] for i in range(0, len(months), width)]

        def yeardayscalendar(self, year, width=3):
            months = [self.monthdayscalendar(year, i) for i in range(January, January + 12)]
            return [months[i:i + width] for i in range(0, len(months), width)]

    def formatstring(cols, colwidth=20, spacing=6):
        spacing *= ' '
        return spacing.join(c.center(colwidth) for c in cols)

    def format(cols, colwidth=20, spacing=6):
        print(formatstring(cols, colwidth, spacing))

    class TextCalendar(Calendar):
        def prweek(self, theweek, width):
            print(self.formatweek(theweek, width), end='')

        def formatday(self, day, weekday, width):
            if day == 0:
                s = ''
            else:
                s = '%2i' % day
            return s.center(width)

        def formatweek(self, theweek, width):
            return ' '.join(self.formatday(d, wd, width) for (d, wd) in theweek)

        def formatweekday(self, day, width):
            if width >= 9:
                names = day_name
            else:
                names = day_abbr
            return names[day][:width].center(width)

        def formatweekheader(self, width):
            return ' '.join(self.formatweekday(i, width) for i in self.iterweekdays())

        def formatmonthname(self, theyear, themonth, width, withyear=True):
            s = month_name[themonth]
            if withyear:
                s = "%s %r" % (s, theyear)
            return s.center(width)

        def prmonth(self, theyear, themonth, w=0, l=0):
            print(self.formatmonth(theyear, themonth, w, l), end='')

        def formatmonth(self, theyear, themonth, w=0, l=0):
            w = max(2, w)
            l = max(1, l)
            s = self.formatmonthname(theyear, themonth, 7 * (w + 1) - 1)
            s = s.rstrip()
            s += '\n' * l
            s += self.formatweekheader(w).rstrip()
            s += '\n' * l
            for week in self.monthdays2calendar(theyear, themonth):
                s += self.formatweek(week, w).rstrip()
                s += '\n' * l
            return s

        def formatyear(self, theyear, w=2, l=1, c=6, m=3):
            w = max(2, w)
            l = max(1, l)
            c = max(2, c)
            colwidth = (w + 1) * 7 - 1
            v = []
            a = v.append
            a(repr(theyear).center(colwidth * m + c * (m - 1)).rstrip())
            a('\n' * l)
            header = self.formatweekheader(w)
            for (i, row) in enumerate(self.yeardays2calendar(theyear, m)):
                months = range(m * i + 1, min(m * (i + 1) + 1, 13))
                a('\n' * l)
                names = (self.formatmonthname(theyear, k, colwidth, False) for k in months)
                a(formatstring(names, colwidth, c).rstrip())
                a('\n' * l)
                headers = (header for k in months)
                a(formatstring(headers, colwidth, c).rstrip())
                a('\n' * l)
                height = max(len(cal) for cal in row)
                for j in range(height):
                    weeks = []
                    for cal in row:
                        if j >= len(cal):
                            weeks.append('')
                        else:
                            weeks.append(self.formatweek(cal[j], w))
                    a(formatstring(weeks, colwidth, c).rstrip())
                    a('\n' * l)
            return ''.join(v)

        def pryear(self, theyear, w=0, l=0, c=6, m=3):
            print(self.formatyear(theyear, w, l, c, m), end='')

    class HTMLCalendar(Calendar):
        cssclasses = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"]
        cssclasses_weekday_head = cssclasses
        cssclass_noday = "noday"
        cssclass_month_head = "month"
        cssclass_month = "month"
        cssclass_year_head = "year"
        cssclass_year = "year"

        def formatday(self, day, weekday):
            if day == 0:
                return '<td class="%s">&nbsp;</td>' % self.cssclass_noday
            return '<td class="%s">%d</td>' % (self.cssclasses[weekday], day)

        def formatweek(self, theweek):
            s = ''.join(self.formatday(d, wd) for (d, wd) in theweek)
            return '<tr>%s</tr>' % s

        def formatweekday(self, day):
            return '<th class="%s">%s</th>' % (self.cssclasses_weekday_head[day], day_abbr[day])

        def formatweekheader(self):
            s = ''.join(self.formatweekday(i) for i in self.iterweekdays())
            return '<tr>%s</tr>' % s

        def formatmonthname(self, theyear, themonth, withyear=True):
            if withyear:
                s = '%s %s' % (month_name[themonth], theyear)
            else:
                s = '%s' % month_name[themonth]
            return '<tr><th colspan="7" class="%s">%s</th></tr>' % (self.cssclass_month_head, s)

        def formatmonth(self, theyear, themonth, withyear=True):
            v = []
            a = v.append
            a('<table border="0" cellpadding="0" cellspacing="0" class="%s">' % (
                self.cssclass_month))
            a('\n')
            a(self.formatmonthname(theyear, themonth, withyear=withyear))
            a('\n')
            a(self.formatweekheader())
            a('\n')
            for week in self.monthdays2calendar(theyear, themonth):
                a(self.formatweek(week))
                a('\n')
            a('</table>')
            a('\n')
            return ''.join(v)

        def formatyear(self, theyear, width=3):
            v = []
            a = v.append
            width = max(width, 1)
            a('<table border="0" cellpadding="0" cellspacing="0" class="%s">' %
              self.cssclass_year)
            a('\n')
            a('<tr><th colspan="%d" class="%s">%s</th></tr>' % (
                width, self.cssclass_year_head, theyear))
            for i in range(January, January + 12, width):
                months = range(i, min(i + width, 13))
                a('<tr>')
                for m in months:
                    a('<td>')
                    a(self.formatmonth(theyear, m, withyear=False))
                    a('</td>')
                a('</tr>')
            a('</table>')
            return ''.join(v)

        def formatyearpage(self, theyear, width=3, css='calendar.css', encoding=None):
            if encoding is None:
                encoding = 'utf-8'
            v = []
            a = v.append
            a('<?xml version="1.0" encoding="%s"?>\n' % encoding)
            a('<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" '
              '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">\n')
            a('<html>\n')
            a('<head>\n')
            a('<meta http-equiv="Content-Type" content="text/html; charset=%s" />\n' % encoding)
            if css is not None:
                a('<link rel="stylesheet" type="text/css" href="%s" />\n' % css)
            a('<title>Calendar for %d</title>\n' % theyear)
            a('</head>\n')
            a('<body>\n')
            a(self.formatyear(theyear, width))
            a('</body>\n')
            a('</html>\n')
            return ''.join(v).encode(encoding, "xmlcharrefreplace")

    # The sandbox holds the C locale alone, under the names glibc gives it; a locale is
    # checked when a calendar formats with it, as CPython sets it then.
    class Error(Exception):
        pass

    def _check_locale(locale):
        if isinstance(locale, str):
            if locale in ('', 'C', 'POSIX'):
                return
            if locale[:2] == 'C.' and locale[2:].lower().replace('-', '') == 'utf8':
                return
            raise Error('unsupported locale setting')
        if locale is not None:
            try:
                language, encoding = locale
            except (TypeError, ValueError):
                raise TypeError('Locale must be None, a string, or an iterable of two strings '
                                '-- language code, encoding.')
            if language not in (None, 'C', 'POSIX') or encoding is not None:
                raise Error('unsupported locale setting')

    class different_locale:
        def __init__(self, locale):
            self.locale = locale

        def __enter__(self):
            self.oldlocale = 'C'
            _check_locale(self.locale)

        def __exit__(self, *args):
            pass

    class LocaleTextCalendar(TextCalendar):
        def __init__(self, firstweekday=0, locale=None):
            TextCalendar.__init__(self, firstweekday)
            if locale is None:
                locale = 'C'
            self.locale = locale

        def formatweekday(self, day, width):
            with different_locale(self.locale):
                return super().formatweekday(day, width)

        def formatmonthname(self, theyear, themonth, width, withyear=True):
            with different_locale(self.locale):
                return super().formatmonthname(theyear, themonth, width, withyear)

    class LocaleHTMLCalendar(HTMLCalendar):
        def __init__(self, firstweekday=0, locale=None):
            HTMLCalendar.__init__(self, firstweekday)
            if locale is None:
                locale = 'C'
            self.locale = locale

        def formatweekday(self, day):
            with different_locale(self.locale):
                return super().formatweekday(day)

        def formatmonthname(self, theyear, themonth, withyear=True):
            with different_locale(self.locale):
                return super().formatmonthname(theyear, themonth, withyear)

    c = TextCalendar()

    def setfirstweekday(firstweekday):
        if not 0 <= firstweekday <= 6:
            raise IllegalWeekdayError(firstweekday)
        c.firstweekday = firstweekday

    epoch_ordinal = datetime.date(1970, 1, 1).toordinal()

    def timegm(tuple):
        year, month, day, hour, minute, second = tuple[:6]
        days = datetime.date(year, month, 1).toordinal() - epoch_ordinal + day - 1
        hours = days * 24 + hour
        minutes = hours * 60 + minute
        seconds = minutes * 60 + second
        return seconds

    for cls in (IllegalMonthError, IllegalWeekdayError, Calendar, TextCalendar, HTMLCalendar,
                LocaleTextCalendar, LocaleHTMLCalendar, different_locale, _localized_day,
                _localized_month):
        cls.__module__ = 'calendar'
    Error.__module__ = 'locale'
    return {'IllegalMonthError': IllegalMonthError, 'IllegalWeekdayError': IllegalWeekdayError,
            'Calendar': Calendar, 'TextCalendar': TextCalendar, 'HTMLCalendar': HTMLCalendar,
            'LocaleTextCalendar': LocaleTextCalendar, 'LocaleHTMLCalendar': LocaleHTMLCalendar,
            'different_locale': different_locale, 'datetime': datetime, 'repeat': repeat,
            'January': January, 'February': February, 'EPOCH': 1970, 'error': ValueError,
            'mdays': mdays, 'isleap': isleap, 'leapdays': leapdays, 'weekday': weekday,
            'monthrange': monthrange, 'monthcalendar': c.monthdayscalendar,
            'firstweekday': c.getfirstweekday, 'setfirstweekday': setfirstweekday,
            'prweek': c.prweek, 'week': c.formatweek, 'weekheader': c.formatweekheader,
            'prmonth': c.prmonth, 'month': c.formatmonth, 'calendar': c.formatyear,
            'prcal': c.pryear, 'format': format, 'formatstring': formatstring,
            'timegm': timegm, 'c': c,
            '_localized_day': _localized_day, '_localized_month': _localized_month,
            'day_name': _localized_day(day_name, '%A'), 'day_abbr': _localized_day(day_abbr, '%a'),
            'month_name': _localized_month(month_name, '%B'),
            'month_abbr': _localized_month(month_abbr, '%b')}
)py";

// Declared ahead because calendar_constant below falls back on it. Among the members it reaches
// are those built on the week padding, which works modulo 7. February 2024 starts on a Thursday
// (day1 3) and has 29 days; with firstweekday 0 there are (3 - 0) % 7 = 3 days before it and (0 -
// 3 - 29) % 7 = 3 after it, 35 in all, or five full weeks. The slices of seven in
// monthdayscalendar and its kin rely on that total being a multiple of 7.
Result<std::optional<Value>> library_name(std::string_view name);

// Resolves a module attribute in three steps: the weekday constants, then __all__, then the Python
// library. The first two are plain C++ data, so asking for calendar.MONDAY does not involve the
// Python source. An empty optional, which can only come from the last step, says that the module
// has no such name, as distinct from a failed result, which carries an error.
Result<std::optional<Value>> calendar_constant(std::string_view name) {
    // The bound 7 is the length of DAY_CONSTANTS, and the two have to agree.
    for (std::size_t i = 0; i < 7; ++i) {
        // "WEDNESDAY" matches at i = 2 and gives the integer 2. That is the number Calendar takes
        // as its firstweekday and the one the module's weekday function returns for a Wednesday.
        if (DAY_CONSTANTS[i] == name) return Value::from_int(static_cast<std::int64_t>(i));
    }
    // __all__ is answered here because it is neither in library_name's list nor a key of the
    // dictionary the Python code returns; passed on, it would come back as an unknown name.
    if (name == "__all__") {
        // Every entry has to resolve through this same function, since a star import in Python
        // looks up each listed name and fails on a missing one. The seven weekday names are found
        // by the loop above, the others in NAMES of library_name. The reverse does not hold:
        // EPOCH, mdays, week, prweek, format and formatstring, for example, can be reached as
        // attributes but are not listed, so a star import leaves them out.
        static constexpr std::string_view ALL[] = {"IllegalMonthError",
                                                   "IllegalWeekdayError",
                                                   "setfirstweekday",
                                                   "firstweekday",
                                                   "isleap",
                                                   "leapdays",
                                                   "weekday",
                                                   "monthrange",
                                                   "monthcalendar",
                                                   "prmonth",
                                                   "month",
                                                   "prcal",
                                                   "calendar",
                                                   "timegm",
                                                   "month_name",
                                                   "month_abbr",
                                                   "day_name",
                                                   "day_abbr",
                                                   "Calendar",
                                                   "TextCalendar",
                                                   "HTMLCalendar",
                                                   "LocaleTextCalendar",
                                                   "LocaleHTMLCalendar",
                                                   "weekheader",
                                                   "MONDAY",
                                                   "TUESDAY",
                                                   "WEDNESDAY",
                                                   "THURSDAY",
                                                   "FRIDAY",
                                                   "SATURDAY",
                                                   "SUNDAY"};
        // npos keeps the names whole; a short length, as used for the abbreviations, would cut
        // them. Each call builds a new list.
        return names(ALL, std::string_view::npos);
    }
    // Names that match nothing so far end here, unknown ones included; library_name tells the two
    // apart.
    return library_name(name);
}

// Fetches one member of the Python part. Several members are bound methods of a single
// TextCalendar, `c`: month is c.formatmonth, calendar is c.formatyear and monthcalendar is
// c.monthdayscalendar. After setfirstweekday(6) they all start weeks on Sunday, while calendars a
// program creates keep their own first weekday. That module function refuses numbers outside 0 to
// 6; the firstweekday property of a Calendar stores what it is given and reduces it on reading, so
// 8 reads as 1.
Result<std::optional<Value>> library_name(std::string_view name) {
    // The names the Python code offers, which must be the same set as the keys of the dictionary
    // make_calendar returns. A key missing here cannot be reached, because the check below turns
    // it away; a name here without a key has no member behind it. Adding a function to the module
    // therefore takes three edits: its definition, its key and its entry in this list. The helpers
    // monthlen, prevmonth and nextmonth are in neither place and stay private to the source.
    static constexpr std::string_view NAMES[] = {"mdays",
                                                 "isleap",
                                                 "leapdays",
                                                 "weekday",
                                                 "IllegalMonthError",
                                                 "IllegalWeekdayError",
                                                 "Calendar",
                                                 "TextCalendar",
                                                 "HTMLCalendar",
                                                 "LocaleTextCalendar",
                                                 "LocaleHTMLCalendar",
                                                 "different_locale",
                                                 "datetime",
                                                 "repeat",
                                                 "January",
                                                 "February",
                                                 "EPOCH",
                                                 "error",
                                                 "monthrange",
                                                 "monthcalendar",
                                                 "firstweekday",
                                                 "setfirstweekday",
                                                 "prweek",
                                                 "week",
                                                 "weekheader",
                                                 "prmonth",
                                                 "month",
                                                 "calendar",
                                                 "prcal",
                                                 "format",
                                                 "formatstring",
                                                 "timegm",
                                                 "c",
                                                 "_localized_day",
                                                 "_localized_month",
                                                 "day_name",
                                                 "day_abbr",
                                                 "month_name",
                                                 "month_abbr"};
    // Unknown names leave before the library is asked for anything, so a misspelled attribute does
    // not cause the Python source to be run. The comparison is exact and case-sensitive:
    // "calendar" and "Calendar" are two different members, a function and a class.
    if (std::find(std::begin(NAMES), std::end(NAMES), name) == std::end(NAMES)) return std::nullopt;
    // Being static, the key is the same object for each name looked up. The members belong
    // together and have to come from one run of make_calendar: setfirstweekday writes to the `c`
    // that month and prmonth read, and monthrange raises the very IllegalMonthError class that a
    // caller names in its except clause. Members from separate runs would not share these.
    static const library::LibraryKey KEY{"calendar.__library__"};
    // Supplies the four arguments of make_calendar as a callable. The return type is spelled out
    // because making a list can fail, and QV_TRY then has to leave the lambda with the error in a
    // Result rather than return a bare array.
    auto helpers = []() -> Result<std::array<Value, 4>> {
        // The order is that of the parameters day_name, day_abbr, month_name, month_abbr; all four
        // are lists of strings, so a swap would show only as wrong output.
        // TextCalendar.formatweekday takes the full names from width 9 up, the length of
        // "Wednesday", the longest. Below that it cuts the short name to the width: the width of 2
        // that formatmonth uses by default gives "We" and a line of 7 * (2 + 1) - 1 = 20
        // characters.
        return std::array{
            QV_TRY(names(DAY_NAMES, std::string_view::npos)), QV_TRY(names(DAY_NAMES, 3)),
            QV_TRY(names(MONTH_NAMES, std::string_view::npos)), QV_TRY(names(MONTH_NAMES, 3))};
    };
    // The string "make_calendar" has to match the def in the source, and `name` picks the entry of
    // its dictionary. A member such as timegm then runs as ordinary Python: for (1970, 1, 2, 0, 0,
    // 1) it counts 0 days to the first of the month plus 2 - 1, so 1 day, then 24 hours, 1440
    // minutes and 86401 seconds. Starting from the first of the month and adding the day
    // afterwards lets a day past the month's end run on into the next month.
    return library::library_member(KEY, "make_calendar", MAKE_CALENDAR, helpers, name);
}

} // namespace

// The function table is empty because the module has no functions written in C++. Even isleap and
// monthrange are found as attributes through calendar_constant, which makes that function the
// single place where names of this module are resolved.
const Module CALENDAR_MODULE{"calendar", {}, calendar_constant};

} // namespace quorvane::eval::modules
