# list methods change the list in place, wherever it is held.
xs = [3, 1, 2]
ys = xs
xs.append(4)
xs.insert(-100, 0)
xs.extend(xs)
print(ys, xs.index(1, 2), xs.count(3), xs.pop(), xs.pop(0))
xs.remove(4)
xs.sort()
print(xs)
xs.sort(key=lambda v: -v, reverse=True)
print(xs)
words = ["bb", "a", "ccc", "dd"]
words.sort(key=len)
print(words)
try:
    [2, "a"].sort()
except TypeError as e:
    print(e)
try:
    [].sort(foo=1)
except TypeError as e:
    print(e)
nested = {"k": [1]}
nested["k"].append(2)
print(nested, xs.copy(), xs.clear(), xs)
