# The iterator of a str: str_ascii_iterator for an exact str of ASCII text, str_iterator for
# other text and for every value of a subclass, whichever way the walk is asked for.
class T(str):
    pass


class U(T):
    def __iter__(self):
        return super().__iter__()


for s in ['ab', 'é', '', T('ab'), T('é'), T(''), U('ab')]:
    for it in [iter(s), s.__iter__(), str.__iter__(s)]:
        print(type(s).__name__, repr(str(s)), type(it).__name__, repr(it).split(' ')[0], list(it))
    print(type(reversed(s)).__name__, list(reversed(s)))
print([c for c in T('xy')], list(map(str.upper, T('ab'))), sorted(T('ba')), ''.join(T('ab')))
print(tuple(enumerate(T('ab'))), list(zip(T('ab'), T('cd'))), set(T('aa')))
