# A trie of nested dicts and one of node objects: insertion, lookup, prefix counting and
# listing words by prefix.


class Node:
    __slots__ = ("children", "end", "count")

    def __init__(self):
        self.children = {}
        self.end = False
        self.count = 0


class Trie:
    def __init__(self):
        self.root = Node()

    def insert(self, word):
        node = self.root
        for ch in word:
            node.count += 1
            nxt = node.children.get(ch)
            if nxt is None:
                nxt = node.children[ch] = Node()
            node = nxt
        node.count += 1
        node.end = True

    def contains(self, word):
        node = self.root
        for ch in word:
            node = node.children.get(ch)
            if node is None:
                return False
        return node.end

    def prefix_count(self, prefix):
        node = self.root
        for ch in prefix:
            node = node.children.get(ch)
            if node is None:
                return 0
        return node.count

    def words(self, prefix):
        node = self.root
        for ch in prefix:
            node = node.children.get(ch)
            if node is None:
                return []
        out = []
        stack = [(node, prefix)]
        while stack:
            node, text = stack.pop()
            if node.end:
                out.append(text)
            for ch, child in node.children.items():
                stack.append((child, text + ch))
        return sorted(out)


def dict_insert(root, word):
    node = root
    for ch in word:
        node = node.setdefault(ch, {})
    node["$"] = True


letters = "etaoinshrdlu"
words = []
for i in range(40000):
    x = i * 2654435761 % 4294967296
    w = ""
    for _ in range(3 + i % 6):
        w += letters[x % 12]
        x //= 12
    words.append(w)
trie = Trie()
root = {}
for w in words:
    trie.insert(w)
    dict_insert(root, w)
found = sum(trie.contains(w[::-1]) for w in words)
prefixes = sum(trie.prefix_count(w[:2]) for w in words[:5000])
listed = trie.words("eta")
print(found, prefixes, len(listed), listed[:3], len(root))
