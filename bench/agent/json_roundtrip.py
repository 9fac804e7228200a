# Builds nested records, dumps them to JSON text, loads them back and walks the result.
import json


def make_records(n):
    records = []
    for i in range(n):
        records.append({
            "id": i,
            "name": f"user{i}",
            "email": f"user{i}@example.com",
            "active": i % 3 != 0,
            "score": i * 1.5,
            "tags": ["t" + str(i % 5), "group" + str(i % 11)],
            "address": {"city": ["Oslo", "Lima", "Pune"][i % 3], "zip": f"{i % 10000:05d}"},
            "manager": None if i % 7 else i // 7,
        })
    return records


records = make_records(3000)
total = 0
for _ in range(4):
    text = json.dumps(records)
    back = json.loads(text)
    assert back == records
    pretty = json.dumps(back[:200], indent=2, sort_keys=True)
    total += len(text) + len(pretty)
    for record in back:
        if record["active"] and record["manager"] is not None:
            total += record["manager"]
        total += len(record["tags"][1])
small = json.loads('{"a": [1, 2.5, "x\\u00e9", true, null], "b": {"c": -3e2}}')
print(total, small, json.dumps(small, separators=(",", ":")))
