# json.dumps writing text in runs of plain characters around the ones it escapes, across
# long strings, and ints at the edges of 64 bits and past them.
import json

pieces = ['plain', 'quote"', 'back\\slash', 'tab\t', 'nl\n', 'bell\x07', 'del\x7f', 'é', '€',
          '😀', '']
for ensure_ascii in (True, False):
    print(json.dumps(pieces, ensure_ascii=ensure_ascii))
    long = ("abc" * 3000 + '"' + "é" * 2000 + "x\x01" * 1500) * 9
    text = json.dumps({"k": long, long[:50]: 1}, ensure_ascii=ensure_ascii)
    print(len(text), text[:60], text[-60:], json.loads(text)["k"] == long)
print(json.dumps(["\ud800", "a\udfffb"]))
numbers = [0, -1, 7, 2**63 - 1, -2**63, 2**63, -2**63 - 1, 10**30, True, False, None, 1.5]
print(json.dumps(numbers), json.loads(json.dumps(numbers)) == numbers)
print(json.dumps({1: -5, -2**63: 2**64}), json.dumps(list(range(-3, 3)), separators=(",", ":")))
