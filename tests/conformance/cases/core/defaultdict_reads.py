# A defaultdict read inserts its default wherever the dict is reached from, with any factory.
import collections


def kw(**k):
    return k


print(kw(**collections.Counter("aab")))


class O:
    pass


o = O()
o.dd = collections.defaultdict(list)
o.dd["k"].append(1)
rows = [collections.defaultdict(int)]
rows[0]["n"] += 2
five = collections.defaultdict(lambda: 5)
print(dict(o.dd), dict(rows[0]), five["x"], dict(five))
counts = collections.defaultdict(collections.Counter)
counts["a"]["b"] += 1
print({k: dict(v) for k, v in counts.items()})
print(dict.fromkeys(collections.OrderedDict(a=1)))
