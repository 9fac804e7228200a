# json reads integers as int() does, with its limit of digits; astimezone() without a zone
# gives the local zone, UTC, named "UTC".
import json
from datetime import datetime, timedelta, timezone

for text in ["1" * 5000, "-" + "9" * 4300, "[-0, 12, -5, 1" + "0" * 30 + "]", "-0.0", "1e5"]:
    try:
        print(repr(json.loads(text))[:60])
    except ValueError as e:
        print(type(e).__name__, str(e)[:60])
print(datetime(2024, 1, 1).astimezone())
print(repr(datetime(2024, 1, 1, tzinfo=timezone(timedelta(hours=1))).astimezone()))
print(datetime(2024, 1, 1, 5).astimezone(None).tzname(), datetime(2024, 1, 1).astimezone(timezone.utc))
