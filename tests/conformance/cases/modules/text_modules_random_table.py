# base64, hashlib, calendar and string.Template on fixed pseudo-random tables: encodings and
# their round trips, strict and lenient decoding of junk, month tables, substitutions.
import base64, calendar, string, hashlib
seed = 13
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
for i in range(120):
    data = bytes(rnd(256) for _ in range(rnd(12)))
    enc = [base64.b64encode(data), base64.urlsafe_b64encode(data), base64.b32encode(data), base64.b32hexencode(data), base64.b16encode(data), base64.encodebytes(data)]
    dec = [base64.b64decode(enc[0]), base64.urlsafe_b64decode(enc[1]), base64.b32decode(enc[2]), base64.b32hexdecode(enc[3]), base64.b16decode(enc[4]), base64.decodebytes(enc[5])]
    junk = bytes(b"ABCab=+/-_\n 01!"[rnd(15)] for _ in range(rnd(10)))
    r = []
    for f in (base64.b64decode, base64.b32decode, base64.b16decode, base64.urlsafe_b64decode, lambda s: base64.b64decode(s, validate=True), lambda s: base64.b32decode(s, casefold=True, map01=b"L")):
        try: r.append(f(junk))
        except Exception as e: r.append(type(e).__name__ + " " + str(e))
    print(enc, all(d == data for d in dec), junk, r, hashlib.md5(data).hexdigest()[:8])
for i in range(60):
    y, m = rnd(3000) + 1, rnd(14)
    r = []
    for f in (lambda: calendar.monthrange(y, m), lambda: calendar.monthcalendar(y, m), lambda: calendar.weekday(y, m, 1 + rnd(31)), lambda: calendar.leapdays(y, rnd(4000)), lambda: calendar.isleap(y)):
        try: r.append(f())
        except ValueError as e: r.append("ValueError " + str(e))
    print(y, m, r)
ids = ["a", "b", "_x", "1", "é", "$", "{", "}", "$$", " "]
for i in range(80):
    t = "".join(["$", "${", "}", " ", "x"][rnd(5)] + ids[rnd(len(ids))] for _ in range(rnd(5)))
    r = []
    for f in (lambda: string.Template(t).substitute(a=1, b=2, _x=3), lambda: string.Template(t).safe_substitute(a=1), lambda: string.capwords(t)):
        try: r.append(f())
        except Exception as e: r.append(type(e).__name__ + " " + str(e))
    print(repr(t), r)
