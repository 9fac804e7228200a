# Ported from pyperformance's bm_json_dumps: the timing harness is removed, the program runs once
# with a fixed size and prints a checksum.
import json
import sys



EMPTY = ({}, 2000)
SIMPLE_DATA = {'key1': 0, 'key2': True, 'key3': 'value', 'key4': 'foo',
               'key5': 'string'}
SIMPLE = (SIMPLE_DATA, 1000)
NESTED_DATA = {'key1': 0, 'key2': SIMPLE[0], 'key3': 'value', 'key4': SIMPLE[0],
               'key5': SIMPLE[0], 'key': '\u0105\u0107\u017c'}
NESTED = (NESTED_DATA, 1000)
HUGE = ([NESTED[0]] * 1000, 1)

CASES = ['EMPTY', 'SIMPLE', 'NESTED', 'HUGE']


def bench_json_dumps(data):
    for obj, count_it in data:
        for _ in count_it:
            json.dumps(obj)


# Fixed-size run and checksum.
data = []
for obj, count in (EMPTY, SIMPLE, NESTED, HUGE):
    data.append((obj, range(count // 4)))
bench_json_dumps(data)
print(len(json.dumps(HUGE[0])))
