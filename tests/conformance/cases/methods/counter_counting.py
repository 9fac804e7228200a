# Counter.update and Counter(iterable): how often keys are hashed and compared, counts of
# every numeric kind, and keys whose comparison changes the counter while it counts.
from collections import Counter

calls = []


class Key:
    def __init__(self, name, h):
        self.name, self.h = name, h

    def __hash__(self):
        calls.append(("hash", self.name))
        return self.h

    def __eq__(self, other):
        calls.append(("eq", self.name, getattr(other, "name", other)))
        return isinstance(other, Key) and self.name == other.name

    def __repr__(self):
        return f"Key({self.name})"


a, a2, b = Key("a", 1), Key("a", 1), Key("b", 1)

def counts(c):
    return [(k.name, n) for k, n in c.items()]


c = Counter([a, b, a2, a])
print(counts(c), calls)
calls.clear()
c.update([b, a2])
print(counts(c), calls)
calls.clear()
c.subtract([a, a, b])
print(counts(c), calls)
calls.clear()
c.update({b: 2, a2: 1})
c.subtract({a: 5})
print(counts(c), calls)

# Counts added from a mapping are `count + old`, subtracted ones `old - count`.
c = Counter({"s": "x"})
c.update({"s": "y"})
c.update(s="z")
print(c["s"])

# Counts of every kind add as Python numbers do.
c = Counter({"i": 2**62, "f": 0.5, "t": True, "big": 2**70, "neg": -(2**63)})
c.update(["i", "i", "f", "t", "big", "neg"])
print(sorted(c.items()))
c.update({"i": 2**62, "f": 1, "t": True})
print(sorted(c.items()))
c.subtract({"neg": 2**63, "i": -3})
print(sorted(c.items()))


class Bump:
    """A count whose addition changes the counter it sits in."""

    def __init__(self, counter):
        self.counter = counter

    def __add__(self, other):
        self.counter["late"] = 7
        del self.counter["x"]
        return 100


c = Counter()
c["x"] = Bump(c)
c.update(["x", "y"])
print(sorted(c.items()))

# Fresh texts, pairs and single characters counted as the word programs count them.
words = "The quick brown fox, the lazy dog; the END. Ä ä ß".split()
tokens = [w.strip(".,;").lower() for w in words]
print(Counter(tokens).most_common(3), Counter(zip(tokens, tokens[1:])).most_common(2))
print(Counter(w[0] for w in tokens), Counter("abracadabra").most_common())
print([hash(ch) for ch in "a\x00~"] == [hash(b) for b in (b"a", b"\x00", b"~")])
print(sorted({w.upper(): len(w) for w in tokens}.items()), "MiXeD 9".lower(), "MiXeD 9".upper())
print("a,b,,c,".split(","), "a,b,,c,".rsplit(",", 2), "x".split(","), ",".split(","))
print("abc".find("c"), "abc".find("c", 3), "abcabc".count("b"), "a-b-c".replace("-", "+"))
