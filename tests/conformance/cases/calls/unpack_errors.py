# How a callee is named when its * or ** argument cannot be unpacked.
class C:
    def m(self, *a, **k):
        return a
c = C()
for call in [lambda: [].append(*5), lambda: 'a'.join(**5), lambda: c.m(*5), lambda: c.m(**5), lambda: C.m(*5), lambda: len(*5), lambda: (lambda *a: a)(*5), lambda: C(*5), lambda: ValueError(*5), lambda: dict.fromkeys(*5), lambda: m(*5)]:
    try:
        call()
    except TypeError as e:
        print(e)
    except NameError as e:
        print('NameError')
m = [].append
try:
    m(*5)
except TypeError as e:
    print(e)
