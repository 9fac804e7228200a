# LZ-style compression: LZW codes of a text, LZ77 triples with a sliding window, and the
# decompression of both back to the text.


def lzw_compress(text):
    table = {chr(i): i for i in range(256)}
    current = ""
    out = []
    for ch in text:
        joined = current + ch
        if joined in table:
            current = joined
        else:
            out.append(table[current])
            table[joined] = len(table)
            current = ch
    if current:
        out.append(table[current])
    return out


def lzw_decompress(codes):
    table = {i: chr(i) for i in range(256)}
    previous = table[codes[0]]
    out = [previous]
    for code in codes[1:]:
        entry = table[code] if code in table else previous + previous[0]
        out.append(entry)
        table[len(table)] = previous + entry[0]
        previous = entry
    return "".join(out)


def lz77_compress(text, window=64, longest=16):
    i = 0
    out = []
    while i < len(text):
        best_len = best_off = 0
        start = max(0, i - window)
        for j in range(start, i):
            k = 0
            while k < longest and i + k < len(text) and text[j + k] == text[i + k]:
                k += 1
            if k > best_len:
                best_len, best_off = k, i - j
        nxt = text[i + best_len] if i + best_len < len(text) else ""
        out.append((best_off, best_len, nxt))
        i += best_len + 1
    return out


def lz77_decompress(triples):
    out = []
    for off, length, ch in triples:
        start = len(out) - off
        for k in range(length):
            out.append(out[start + k])
        if ch:
            out.append(ch)
    return "".join(out)


words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
text = " ".join(words[(i * i + i // 3) % 8] for i in range(150000))
codes = lzw_compress(text)
assert lzw_decompress(codes) == text
short = text[:30000]
triples = lz77_compress(short)
assert lz77_decompress(triples) == short
print(len(text), len(codes), sum(codes) % 100003, len(triples), sum(t[1] for t in triples))
