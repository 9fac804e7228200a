# Parses web-server log lines with regular expressions and summarises them.
import re

LINE = re.compile(
    r'(?P<ip>\d+\.\d+\.\d+\.\d+) - - \[(?P<day>\d+)/(?P<month>\w+)/(?P<year>\d+):(?P<time>[\d:]+)\] '
    r'"(?P<method>[A-Z]+) (?P<path>\S+) HTTP/1\.[01]" (?P<status>\d{3}) (?P<size>\d+|-)'
)
ID_IN_PATH = re.compile(r"/(\d+)(?:/|$)")

methods = ["GET", "POST", "PUT", "DELETE"]
paths = ["/api/users/{}", "/api/orders/{}/items", "/static/app.js", "/index.html", "/api/search?q={}"]
statuses = [200, 200, 200, 201, 304, 404, 500]
lines = []
for i in range(12000):
    ip = f"10.{i % 7}.{i % 13}.{i % 251}"
    path = paths[i % len(paths)].format(i % 997)
    size = "-" if i % 17 == 0 else str(i * 31 % 5000)
    lines.append(
        f'{ip} - - [{i % 28 + 1:02d}/Mar/2024:{i % 24:02d}:{i % 60:02d}:{i * 7 % 60:02d}] '
        f'"{methods[i % 4]} {path} HTTP/1.1" {statuses[i % len(statuses)]} {size}'
    )
lines.append("garbage line that does not match")

status_counts = {}
bytes_by_method = {}
ids = 0
bad = 0
for _ in range(2):
    for line in lines:
        m = LINE.match(line)
        if m is None:
            bad += 1
            continue
        status = m.group("status")
        status_counts[status] = status_counts.get(status, 0) + 1
        size = m["size"]
        if size != "-":
            bytes_by_method[m["method"]] = bytes_by_method.get(m["method"], 0) + int(size)
        found = ID_IN_PATH.search(m.group("path"))
        if found:
            ids += int(found.group(1))
    ips = set(re.findall(r"^\S+", "\n".join(lines[:2000]), re.M))
    words = re.sub(r"[^a-z]+", " ", lines[5].lower()).split()
print(sorted(status_counts.items()), sorted(bytes_by_method.items()), ids, bad, len(ips), words)
