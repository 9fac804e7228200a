# Calendar arithmetic: parsing timestamps, durations, grouping by week and formatting.
from datetime import date, datetime, timedelta

start = datetime(2024, 1, 1, 8, 30)
events = []
for i in range(20000):
    when = start + timedelta(hours=i * 5, minutes=i % 60)
    events.append(when.isoformat())

by_weekday = {}
durations = timedelta()
last = None
for _ in range(2):
    for text in events:
        when = datetime.fromisoformat(text)
        key = when.strftime("%A")
        by_weekday[key] = by_weekday.get(key, 0) + 1
        if last is not None:
            durations += when - last
        last = when
    last = None
weeks = {}
d = date(2024, 1, 1)
for i in range(4000):
    day = d + timedelta(days=i)
    year, week, _ = day.isocalendar()
    weeks[(year, week)] = weeks.get((year, week), 0) + day.day
deadline = datetime(2024, 6, 1)
late = sum(1 for t in events[:3000] if datetime.fromisoformat(t) > deadline)
print(sorted(by_weekday.items()), durations, len(weeks), late,
      datetime.strptime("2024-03-05 10:11", "%Y-%m-%d %H:%M").ctime(), (deadline - start).total_seconds())
