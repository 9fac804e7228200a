# The functional API of every enum kind: generated values, duplicates, pairs and start.
import enum

calls = [
    (enum.Enum, ('C', 'a a')),
    (enum.Enum, ('C', 'a,b\tc\nd')),
    (enum.Enum, ('C', ['x', 'y'])),
    (enum.Enum, ('C', [('a', 5), ('b', 7), ('a', 9)])),
    (enum.Enum, ('C', [('a', 5, 1)])),
    (enum.Enum, ('C', {'a': 'x', 'b': 'y'})),
    (enum.StrEnum, ('Color', 'RED GREEN')),
    (enum.IntEnum, ('I', 'a b')),
    (enum.Flag, ('F', 'a b c')),
    (enum.IntFlag, ('F', ['a', 'b'])),
]
for kind, args in calls:
    try:
        print([(m.name, m.value) for m in kind(*args)])
    except Exception as e:
        print(type(e).__name__, e)

print([(m.name, m.value) for m in enum.IntEnum('I', 'a b', start=10)])
print([(m.name, m.value) for m in enum.Flag('F', 'a b', start=4)])


class Named(enum.Enum):
    @staticmethod
    def _generate_next_value_(name, start, count, last_values):
        return f'{name}:{start}:{count}:{last_values}'


print([m.value for m in Named('N', 'p q', start=3)])
