# Parses CSV-like sales records by hand and aggregates them per region and product.
def make_lines(n):
    regions = ["north", "south", "east", "west", "central"]
    products = ["widget", "gadget", "doohickey", "sprocket", "gizmo", "thingamajig"]
    lines = ["region,product,quantity,price,note"]
    for i in range(n):
        region = regions[i * 7 % len(regions)]
        product = products[i * 11 % len(products)]
        quantity = (i * 37) % 50 + 1
        price = ((i * 113) % 2000) / 100 + 0.99
        note = "rush" if i % 13 == 0 else ""
        lines.append(f"{region},{product},{quantity},{price:.2f},{note}")
    return "\n".join(lines)


def parse(text):
    rows = []
    lines = text.strip().split("\n")
    header = lines[0].split(",")
    for line in lines[1:]:
        fields = line.split(",")
        row = dict(zip(header, fields))
        row["quantity"] = int(row["quantity"])
        row["price"] = float(row["price"])
        rows.append(row)
    return rows


def aggregate(rows):
    by_region = {}
    by_product = {}
    rush = 0
    for row in rows:
        total = row["quantity"] * row["price"]
        entry = by_region.setdefault(row["region"], {"count": 0, "total": 0.0})
        entry["count"] += 1
        entry["total"] += total
        by_product[row["product"]] = by_product.get(row["product"], 0) + row["quantity"]
        if row["note"].strip() == "rush":
            rush += 1
    return by_region, by_product, rush


text = make_lines(40000)
checksum = 0
for _ in range(3):
    rows = parse(text)
    by_region, by_product, rush = aggregate(rows)
    best = max(by_product.items(), key=lambda kv: kv[1])
    checksum += rush + len(best[0])
report = []
for region in sorted(by_region):
    entry = by_region[region]
    report.append(f"{region:>8}: {entry['count']:6d} {entry['total']:12.2f}")
print("\n".join(report))
print(checksum, sorted(by_product.items()))
