# Named expressions in conditions, loops and comprehensions.
data = [3, 8, 1, 9]
if (n := len(data)) > 3:
    print("long", n)
while (item := data.pop()) != 1:
    print("popped", item)
print(data, item)
print([y for x in range(6) if (y := x * x) % 2], y)
print({k: (last := v) for k, v in [("a", 1), ("b", 2)]}, last)
total = 0
print([total := total + i for i in range(5)], total)
def f():
    vals = [(w := i) for i in range(3)]
    return vals, w
print(f())
def outer():
    acc = []
    def inner():
        return [(z := i * 10) for i in range(2)], z
    res = inner()
    acc.append(res)
    return acc
print(outer())
print((a := 1, b := 2), a, b)
