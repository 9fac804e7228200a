# calendar: leap years, weekdays, month ranges, month calendars and names.
import calendar

print(calendar.isleap(2000), calendar.isleap(1900), calendar.isleap(2024), calendar.leapdays(1900, 2024), calendar.leapdays(2024, 1900))
print(calendar.weekday(2024, 2, 29), calendar.weekday(1, 1, 1), calendar.monthrange(2024, 2), calendar.monthrange(2023, 12))
print(calendar.monthcalendar(2024, 9), calendar.monthcalendar(2021, 2))
print(calendar.MONDAY, calendar.SUNDAY, calendar.month_name[1], calendar.month_abbr[12], list(calendar.day_abbr), calendar.day_name[6])
for f in [lambda: calendar.monthrange(2024, 13), lambda: calendar.weekday(2024, 2, 30), lambda: print(calendar.weekday(0, 1, 1), calendar.weekday(-1, 3, 1))]:
    try:
        f()
    except ValueError as e:
        print("ValueError", e)
