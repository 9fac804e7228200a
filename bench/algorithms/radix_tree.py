# A radix (compressed prefix) tree: edges hold strings that split on insertion; lookup and
# prefix search walk by common prefixes.


def common_prefix(a, b):
    n = min(len(a), len(b))
    i = 0
    while i < n and a[i] == b[i]:
        i += 1
    return i


class RadixTree:
    def __init__(self):
        self.edges = {}
        self.value = None

    def insert(self, key, value):
        node = self
        while True:
            if not key:
                node.value = value
                return
            edge = node.edges.get(key[0])
            if edge is None:
                child = RadixTree()
                child.value = value
                node.edges[key[0]] = (key, child)
                return
            label, child = edge
            k = common_prefix(label, key)
            if k == len(label):
                node, key = child, key[k:]
                continue
            middle = RadixTree()
            middle.edges[label[k]] = (label[k:], child)
            node.edges[key[0]] = (label[:k], middle)
            node, key = middle, key[k:]

    def get(self, key):
        node = self
        while key:
            edge = node.edges.get(key[0])
            if edge is None:
                return None
            label, child = edge
            if not key.startswith(label):
                return None
            node, key = child, key[len(label):]
        return node.value

    def count(self):
        return (self.value is not None) + sum(child.count() for _, child in self.edges.values())


tree = RadixTree()
keys = [f"/api/v{i % 3}/users/{(i * 7919) % 5003}/items/{i % 17}" for i in range(30000)]
for i, key in enumerate(keys):
    tree.insert(key, i)
total = 0
for key in keys:
    total += tree.get(key)
misses = sum(tree.get(key + "x") is None for key in keys[:5000])
print(total, misses, tree.count(), len(tree.edges))
