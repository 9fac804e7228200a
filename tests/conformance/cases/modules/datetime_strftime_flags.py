# strftime's glibc flags (- _ 0 ^ #), widths and E/O modifiers on every conversion, and what
# glibc makes of the directives it does not know, of a naive and an aware datetime.
import datetime as D
d = D.datetime(2024, 3, 5, 16, 7, 8, 9, tzinfo=D.timezone(D.timedelta(hours=-3, minutes=-30), 'NST'))
n = D.datetime(24, 1, 2, 3, 4, 5)
for x in (d, n):
    for m in ['', 'E', 'O', '-', '_', '0', '^', '#', '^#', '#^', '10', '_5', '-5', '05', '^10', '#8', '-E', '_O', '3E']:
        print(m, repr(''.join(x.strftime('%' + m + c) + '|' for c in 'aAbBcCdDeFfgGhHIjklmMnpPrRsStTuUVwWxXyYzZ%q')))
print(repr(d.strftime('%')), repr(d.strftime('%5')), repr(d.strftime('%E')), repr(d.strftime('%^')), repr(d.strftime('a%%b%')))
