# string.Formatter: its parse, field lookup, conversion and numbering as CPython's, with their
# errors, and a subclass overriding its steps.
import string
f = string.Formatter()
class P:
    x = 5

    def __repr__(self):
        return "P()"
    items = {'k': 'v', 3: 'three'}
cases = ['a{0}b', '{}{}', '{0}{}', '{}{0}', '{x}', '{0.x}', '{0.items[k]}', '{0.items[3]}', '{0!r:>8}', '{0:{1}}', '{:{}}', '{0:{1:{2}}}', '{{x}}', 'a}}b{{', '}', '{', 'a{', '{0', '{0!}', '{0!rx}', '{0.}', '{0[}', '{0[]}', '{0[a]x}', '{0!z}', '{0:{1:{2:{3}}}}', '', '{!a}', '{a{b}}', '{0[:]}', 'x{0}y{1}z', '{0:}', '{0!s:}', '{0[0]}']
for c in cases:
    try: print(repr(c), list(f.parse(c)))
    except Exception as e: print(repr(c), 'parse', type(e).__name__, e)
    try: print(repr(c), repr(f.format(c, P(), 10, 'x', 4, x='kw')))
    except Exception as e: print(repr(c), 'format', type(e).__name__, e)
print(f.vformat('{0}-{k}', ('a',), {'k': 'b'}))
print(f.get_field('0.x', (P(),), {})[1], f.get_value('k', (), {'k': 1}), f.convert_field('é', 'a'), f.format_field(3.14159, '.2f'))
class Strict(string.Formatter):
    def check_unused_args(self, used, args, kwargs):
        extra = set(kwargs) - used
        if extra:
            raise KeyError(sorted(extra))
    def get_value(self, key, args, kwargs):
        if isinstance(key, str) and key not in kwargs:
            return '<' + key + '>'
        return super().get_value(key, args, kwargs)
    def format_field(self, value, spec):
        return '[' + super().format_field(value, spec) + ']'
s = Strict()
print(s.format('{a} {b}', a=1))
try: s.format('{a}', a=1, zz=2)
except KeyError as e: print('KeyError', e)
try: f.format('{5}', 1)
except IndexError as e: print('IndexError', e)
try: f.format('{k}')
except KeyError as e: print('KeyError', e)
try: f.format(5)
except TypeError as e: print('TypeError', e)
print(f.format(format_string='{}', ) if False else f.format('{0}{0}', 'r'))
for c in ['{0!}', '{0!}}', '{0!r}', '{!}', '{0!:}', '{0!}x', '{0!}}}', '{0[}]}', '{0[}', '{0:[}', '{0:[}]}', '{0[:]!r:x}', '{a!r', '{0!{}}', '{0:{}', '{0!r:{}', '{0:}}', '{0!!}','{0:!}', '{0!rr}','{0!:}', '{0!', '{0:', '{0:{1}x}']:
    try: print(repr(c), list(f.parse(c)))
    except Exception as e: print(repr(c), type(e).__name__, e)
