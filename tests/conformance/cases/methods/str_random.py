# str and bytes methods over random text and arguments: searching with ranges, splitting with
# separators and counts, trimming, replacing, padding, tabs, lines and case.
ROWS = [
    ('\x1c\n\x1c\x1c', 'éa', 2, 12, -1, -2),
    ('b\n', ',', 0, 5, -2, 4),
    ('', ',Σ', -4, -7, 4, 9),
    ('b ', 'ßσ', -8, -8, -2, -3),
    (',  ', '\n', -6, 5, 3, 3),
    ('\x1c,', '\t', -12, -1, 1, 2),
    ('\tb', '\t', 7, 6, -2, 7),
    ('\t', '\t', 3, 10, 0, 2),
    ('σ\x1c a\ta\x1c', 'Σ', -12, 5, 4, 10),
    ('Σßaσa', ' ß', -6, -9, 4, 4),
    ('\né\né\tσb', '\x1c\n', -3, -11, 1, -1),
    ('\néß', ' ', -2, -4, 3, 14),
    ('\t', '\n\t', -7, -10, 3, 1),
    ('σ \x1ca', '', 7, 5, 1, -2),
    ('\x1cß\n', 'σ', 8, 1, -1, -2),
    ('', '\n', -6, -8, 3, 1),
    ('b Σ\n a', '\t', -8, 2, 2, 2),
    ('σσ\x1c\x1c\nσ\t\t', 'Σ', -8, -9, 1, 14),
    ('𝐀σ', ' ', -10, 3, 0, 13),
    ('é\nb\n\x1cß𝐀a', '\n', 5, 10, 3, 5),
    ('\t\x1c\x1c\t\n𝐀 ', 'aσ', 5, 12, 0, 7),
    ('σ\té𝐀', '\n\n', -4, 8, 0, 10),
    (' \x1cσ\n\n', ' é', -7, -6, 4, 8),
    ('\t\x1cb\x1c𝐀\x1cΣ', '', 7, 12, 2, 13),
    ('\tßé𝐀\t\x1c', '', -6, -7, 2, 11),
    (',𝐀', '', 8, 10, -2, 12),
    (' a ', '', -2, -7, 1, 3),
    ('aΣσ\nΣ𝐀ßb', ',,', 10, -1, -2, 8),
    ('\tΣb\x1cé\n', '', 5, 7, 0, 0),
    ('éé\nß', '\n', -8, 1, 1, 14),
    ('σ  ßΣ', 'σ,', -8, 7, -2, 8),
    ('', 'b', -2, 6, 2, 14),
    ('\n𝐀', 'ΣΣ', 1, -5, 1, 6),
    ('\x1cΣΣ ßß\t', '\tσ', -4, 1, -2, 7),
    ('σ\t σ', '', -9, 9, 2, 11),
    ('\ta ', 'a', 3, 5, 2, 5),
    ('σa,', '\t', -8, 11, 0, 6),
    ('ßσé𝐀ß\x1cb', '', 12, -8, 0, 6),
    ('\x1c\nß\t\x1céaσ', '\n', 9, 11, 4, 1),
    ('', '', -4, 5, 1, 0),
    (',aΣΣßß\x1c\x1c', '𝐀σ', 0, 3, 1, 3),
    ('σb\ta', 'Σß', -3, 8, 4, 12),
    ('  σ\x1c', 'σ\n', 5, -8, 1, 14),
    ('', '', 11, -5, 0, -1),
    ('𝐀', '', -2, 11, 1, -1),
    ('\x1cσabb,', '𝐀b', 10, -8, 0, 11),
    (' ß', '', 1, -7, -2, 3),
    ('', 'b𝐀', 0, 11, -2, 5),
    ('', 'ßb', 11, 0, 2, 1),
    ('', 'b', -2, 9, 2, 12),
    ('\n𝐀\na \x1c\t', '', 6, 8, 3, 13),
    ('ééß,', 'b', 5, -5, 0, 6),
    (' ,\nσ\x1cΣ  ', 'a𝐀', -2, -10, 2, -2),
    ('b', 'ßσ', -5, 0, 1, 12),
    ('béaé\x1c', 'a', -8, 1, 3, 4),
    ('b', 'σ,', -8, 10, 2, 9),
    (',\t\nß\x1c', 'Σ', 0, -8, 3, 8),
    ('𝐀Σ\né', '', 6, 6, -1, 2),
    ('bbaa ,', '', -11, 3, 1, 8),
    ('', 'σ', -3, 7, 1, 7),
    ('σb, 𝐀 b', 'Σ', 3, -8, 2, 5),
    ('\t', '', 12, -3, 3, 4),
    ('', 'a', -1, 12, 0, 7),
    ('', 'a𝐀', 2, 3, 4, 1),
    ('𝐀', '\t', 2, 9, -1, 2),
    ('', '', 10, -12, 2, 4),
    ('ß', '\x1c', -1, 9, 0, 2),
    ('\n\tb\x1c\x1cσ ', '', -7, 9, -1, -2),
    ('\x1c\taσaσ', 'Σ ', -11, -11, 2, 13),
    ('b\x1cb,σ', '', 3, -11, 3, 4),
    ('', 'Σ', -11, -11, 0, 10),
    ('\t𝐀aa, \x1c', '𝐀Σ', -6, 5, -1, -1),
    ('bbé ß', '', 11, -6, 2, -3),
    ('é\nσΣßΣé', ' \x1c', -12, 12, 0, 11),
    ('éb ', 'σ', -10, 12, 4, 5),
    ('\n  ébσ', '', 10, -10, 4, 10),
    ('\taσ', ',a', 10, -6, 4, 6),
    ('bbΣ\nΣ', 'a\t', 8, 12, -1, -3),
    (' \x1c𝐀a\x1ca\x1c', '\t', -9, 0, 2, 1),
    ('b\t  \t', '𝐀', -2, -3, -2, -1),
    ('\x1céaaba \n', '\t', 7, -12, -1, 13),
    (' \n,\n\na', '', 6, 7, 4, 2),
    ('\t', 'ß ', 8, 10, -1, 11),
    ('Σb\n\nσ,', 'ß', 1, -7, 1, -2),
    ('éσ', 'ß', -12, -9, -1, 10),
]


def run(s, sub, i, j, n, w):
    calls = [
        lambda: s.find(sub, i, j), lambda: s.rfind(sub, i), lambda: s.count(sub, i, j), lambda: s.index(sub, i),
        lambda: s.split(sub or None, n), lambda: s.rsplit(sub or None, n), lambda: s.split(), lambda: s.splitlines(n > 0),
        lambda: s.strip(sub), lambda: s.lstrip(sub or None), lambda: s.rstrip(), lambda: s.replace(sub, "-", n),
        lambda: s.partition(sub), lambda: s.rpartition(sub), lambda: s.center(w, "*"), lambda: s.ljust(w), lambda: s.rjust(w, "0"),
        lambda: s.zfill(w), lambda: s.expandtabs(n), lambda: s.startswith(sub, i, j), lambda: s.endswith((sub, "x"), i),
        lambda: s.title(), lambda: s.capitalize(), lambda: s.swapcase(), lambda: s.casefold(), lambda: s.upper(), lambda: s.lower(),
        lambda: s.removeprefix(sub), lambda: s.removesuffix(sub), lambda: sub.join(s.split()),
    ]
    out = []
    for c in calls:
        try:
            out.append(repr(c()))
        except Exception as e:
            out.append(type(e).__name__ + ": " + str(e))
    return " | ".join(out)


def run_bytes(s, sub, i, j, n, w):
    calls = [
        lambda: s.find(sub, i, j), lambda: s.rfind(sub, i), lambda: s.count(sub, i, j), lambda: s.index(sub, i),
        lambda: s.split(sub or None, n), lambda: s.rsplit(sub or None, n), lambda: s.split(), lambda: s.splitlines(n > 0),
        lambda: s.strip(sub), lambda: s.lstrip(sub or None), lambda: s.rstrip(), lambda: s.replace(sub, b"-", n),
        lambda: s.partition(sub), lambda: s.rpartition(sub), lambda: s.center(w, b"*"), lambda: s.ljust(w), lambda: s.rjust(w, b"0"),
        lambda: s.zfill(w), lambda: s.expandtabs(n), lambda: s.startswith(sub, i, j), lambda: s.endswith((sub, b"x"), i),
        lambda: s.title(), lambda: s.capitalize(), lambda: s.swapcase(), lambda: s.upper(), lambda: s.lower(),
        lambda: s.removeprefix(sub), lambda: s.removesuffix(sub), lambda: sub.join(s.split()),
    ]
    out = []
    for c in calls:
        try:
            out.append(repr(c()))
        except Exception as e:
            out.append(type(e).__name__ + ": " + str(e))
    return " | ".join(out)


for s, sub, i, j, n, w in ROWS:
    print(run(s, sub, i, j, n, w))
    b, bsub = s.encode("ascii", "ignore"), sub.encode("ascii", "ignore")
    print(run_bytes(b, bsub, i, j, n, w))
