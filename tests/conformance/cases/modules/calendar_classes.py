# calendar's 3.11 names: its exceptions, Calendar, TextCalendar and HTMLCalendar, and the module
# functions that are methods of one TextCalendar, whose first weekday setfirstweekday changes.
import calendar

print(calendar.IllegalMonthError, calendar.IllegalWeekdayError, calendar.error, calendar.EPOCH)
print(issubclass(calendar.IllegalMonthError, ValueError), calendar.IllegalMonthError(13), calendar.IllegalWeekdayError(9))
print(calendar.January, calendar.February, calendar.firstweekday(), calendar.timegm((2020, 2, 29, 12, 30, 15)))
for call in [lambda: calendar.monthrange(2020, 13), lambda: calendar.monthrange(2020, 0), lambda: calendar.setfirstweekday(8),
             lambda: calendar.monthcalendar(2020, 13), lambda: calendar.weekday(2020, 13, 1), lambda: calendar.timegm((2020, 13, 1, 0, 0, 0))]:
    try:
        print(call())
    except ValueError as e:
        print(type(e).__name__, e, getattr(e, "month", None), getattr(e, "weekday", None))
print(calendar.monthrange(2024, 2), calendar.monthrange(1900, 2), calendar.monthcalendar(2024, 2))
print(calendar.weekheader(2), "|", calendar.weekheader(3), "|", calendar.weekheader(10))
print(calendar.month(2024, 2), calendar.month(2023, 12, 3, 2), end="|\n")
print(calendar.calendar(2024))
calendar.prmonth(2024, 3)
calendar.prcal(2023, 1, 1, 2, 4)
print(calendar.formatstring(["a", "b"], 5, 2), calendar.week([(1, 0), (2, 1), (0, 2)], 3))
calendar.format(["x", "y", "z"])
calendar.setfirstweekday(calendar.SUNDAY)
print(calendar.firstweekday(), calendar.weekheader(2), calendar.monthcalendar(2024, 2))
print(calendar.month(2024, 9))
calendar.setfirstweekday(0)
c = calendar.Calendar(6)
print(c.firstweekday, list(c.iterweekdays()), c.monthdayscalendar(2024, 2)[0], c.monthdays2calendar(2024, 2)[-1])
print(list(c.itermonthdates(2024, 2))[:3], list(c.itermonthdays3(2024, 12))[-3:], list(c.itermonthdays4(2024, 1))[:2])
print(len(c.yeardatescalendar(2024)), len(c.yeardays2calendar(2024, 4)), c.yeardayscalendar(2024, 6)[1][5][0])
c.firstweekday = 9
print(c.firstweekday, c.getfirstweekday(), list(calendar.Calendar().itermonthdays(2021, 2))[:3])
t = calendar.TextCalendar(2)
print(t.formatmonth(2024, 2, 4), t.formatweekday(0, 9), t.formatmonthname(2024, 5, 20, False), end="|\n")
print(t.formatyear(2024, 3, 1, 4, 2))
h = calendar.HTMLCalendar()
print(h.formatmonth(2024, 2))
print(h.formatyear(2024, 4))
print(h.formatday(0, 1), h.formatweekday(6), h.formatmonthname(2024, 1, False), h.cssclasses)
class Plain(calendar.TextCalendar):
    def formatday(self, day, weekday, width):
        return ("*" if day else "").center(width)
print(Plain().formatmonth(2024, 2))
print(h.formatyearpage(2024, 2, css=None, encoding="ascii")[:300], h.formatyearpage(2023)[-120:])
print(len(h.formatyearpage(2024, 5)), calendar.HTMLCalendar(6).formatyearpage(2020, 1, "x.css", "utf-8")[200:400])
