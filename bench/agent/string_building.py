# Builds a text report with f-strings, format, % and join, and renders a table.
rows = [(f"item{i}", i * 3 % 1000, (i * 37 % 10000) / 100.0, i % 3 == 0) for i in range(6000)]
total = 0
for _ in range(6):
    out = []
    for name, qty, price, flag in rows:
        out.append(f"{name:<10}|{qty:>5d}|{price:>9.2f}|{'Y' if flag else 'N'}")
    table = "\n".join(out)
    parts = []
    for name, qty, price, flag in rows[:3000]:
        parts.append("%s=%d (%.1f)" % (name, qty, price))
        parts.append("{}:{:05d}".format(name, qty))
        parts.append(name.upper() + "/" + str(qty).zfill(4))
    joined = ";".join(parts)
    words = []
    for i in range(3000):
        s = "row " + str(i)
        s += " ok" if i % 2 else " no"
        words.append(s.replace("row", "r").title())
    csv = "\n".join(",".join(str(x) for x in row) for row in rows[:2000])
    total += len(table) + len(joined) + len(" ".join(words)) + len(csv)
print(total, table[:60], joined[-40:], words[7], csv[-30:])
