# Huffman codes: a tree built with heapq over (weight, order, node) tuples, the code table by
# recursion, encoding to a bit string and decoding it back.
import heapq
from collections import Counter


def build_codes(text):
    heap = [(count, i, ch) for i, (ch, count) in enumerate(sorted(Counter(text).items()))]
    heapq.heapify(heap)
    order = len(heap)
    while len(heap) > 1:
        w1, _, left = heapq.heappop(heap)
        w2, _, right = heapq.heappop(heap)
        heapq.heappush(heap, (w1 + w2, order, (left, right)))
        order += 1
    codes = {}

    def walk(node, prefix):
        if isinstance(node, str):
            codes[node] = prefix or "0"
            return
        walk(node[0], prefix + "0")
        walk(node[1], prefix + "1")

    walk(heap[0][2], "")
    return codes


def decode(bits, codes):
    reverse = {code: ch for ch, code in codes.items()}
    out = []
    current = ""
    for bit in bits:
        current += bit
        ch = reverse.get(current)
        if ch is not None:
            out.append(ch)
            current = ""
    return "".join(out)


words = "the of and to in is was he for it with as his on be at by had".split()
text = " ".join(words[(i * 7 + i // 5) % len(words)] for i in range(200000))
codes = build_codes(text)
bits = "".join(codes[ch] for ch in text)
assert decode(bits, codes) == text
print(len(text), len(bits), sorted(codes.items())[:4])
