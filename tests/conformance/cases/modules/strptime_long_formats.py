# Long formats: a bad directive anywhere is told before a group given twice, and only the
# first redefinition is told; long literal texts match.
import datetime

for fmt in ["%Y" * 1000, "%Y%Y%q", "%Y" * 500 + "%", "%d %d", "%Y%%" * 300, "%m%d" + "%H" * 400]:
    try:
        print(datetime.datetime.strptime("2020", fmt))
    except Exception as e:
        print(type(e).__name__, str(e)[:120])
print(datetime.datetime.strptime("x" * 5000 + "2020", "x" * 5000 + "%Y"))
print(datetime.datetime.strptime("\xe9 " * 2000 + "12", "\xe9 " * 2000 + "%m"))
