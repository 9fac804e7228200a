# Augmented assignment through lists, dicts and names: the target's prefix runs once.
calls = []
def key(k):
    calls.append(k) if False else None
    print("key", k)
    return k

d = {"n": 1}
d[key("n")] += 10
print(d)

nested = {"xs": [1, 2, 3]}
def get():
    print("get")
    return nested
get()["xs"][key(0)] *= 5
print(nested)

xs = [1]
alias = xs
xs += [2, 3]
print(xs, alias, xs is alias)

t = (1,)
u = t
t += (2,)
print(t, u)

n = 7
n -= 2
n *= 3
n //= 4
n %= 3
n **= 1
print(n)

s = "a"
s += "b"
print(s)

def f():
    f.count = 0
    f.count += 2
    return f.count
print(f())
