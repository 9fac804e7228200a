import calendar

for seq in (calendar.day_name, calendar.day_abbr, calendar.month_name, calendar.month_abbr):
    kind = type(seq)
    print(kind.__name__, kind.__module__, kind.__qualname__, repr(seq).split(" object")[0])
    print(len(seq), seq[0], seq[-1], seq[1:4], seq[::5], list(seq), seq.format)
    for bad in (len(seq), -len(seq) - 1):
        try:
            seq[bad]
        except IndexError as e:
            print("IndexError", e)
print(isinstance(calendar.day_name, calendar._localized_day), "Friday" in calendar.day_name)
print(sorted(calendar.month_abbr)[:4], [calendar.day_abbr[d] for d in range(7)])
print(calendar.TextCalendar(6).formatweekheader(3), calendar.month_name[calendar.February])
