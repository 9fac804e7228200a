# String building: run-length encoding, the look-and-say sequence, Caesar and Vigenère ciphers
# by join of generators, word wrapping by +=, and a table of rows formatted with f-strings.


def rle(text):
    out = []
    i = 0
    while i < len(text):
        j = i
        while j < len(text) and text[j] == text[i]:
            j += 1
        out.append(f"{j - i}{text[i]}")
        i = j
    return "".join(out)


def look_and_say(s, rounds):
    for _ in range(rounds):
        s = rle(s)
    return s


def caesar(text, k):
    return "".join(chr((ord(c) - 97 + k) % 26 + 97) if c.islower() else c for c in text)


def vigenere(text, key):
    return "".join(chr((ord(c) - 97 + ord(key[i % len(key)]) - 97) % 26 + 97)
                   for i, c in enumerate(text))


def wrap(words, width):
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = line + " " + w if line else w
    lines.append(line)
    return lines


s = look_and_say("1", 38)
print(len(s), s[:20])
text = " ".join("lorem ipsum dolor sit amet consectetur adipiscing elit".split() * 2000)
enc = caesar(text, 7)
print(caesar(enc, 19) == text, vigenere(text.replace(" ", "")[:20000], "lemon")[:24])
lines = wrap(text.split(), 60)
print(len(lines), max(len(x) for x in lines))
rows = [f"{i:>6} | {i * i:>10} | {i ** 0.5:>10.3f} | {hex(i):>8}" for i in range(20000)]
print(len("\n".join(rows)), rows[12345])
