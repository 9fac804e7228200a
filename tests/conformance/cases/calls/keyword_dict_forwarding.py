# A `**` dict forwarded call after call: the same key strings serve each call, keys made at
# run time and by getattr/setattr name the same parameters, and the errors are unchanged.


def target(a, b=2, *, c=3, **rest):
    return (a, b, c, sorted(rest.items()))


def forward(*args, **kwargs):
    return target(*args, **kwargs)


options = {"b": 20, "c": 30, "extra": 1}
for i in range(3):
    print(forward(i, **options))
    print(forward(a=i, **{"b" + "": i, "x" * 2: i}))

names = ["a", "".join(["b"]), "c", "zz"]
kw = {name: n for n, name in enumerate(names)}
print(target(**kw))


class Box:
    pass


box = Box()
attr = "".join(["val", "ue"])
setattr(box, attr, 5)
print(getattr(box, attr), box.value, vars(box))
print(target(**{attr: 1}, a=0))

for bad in [
    lambda: target(1, **{"a": 2}),
    lambda: forward(1, a=1),
    lambda: target(**{1: 2}),
    lambda: target(**{"b": 1}),
    lambda: forward(**options, c=4),
    lambda: target(**[1]),
]:
    try:
        print(bad())
    except TypeError as error:
        print("TypeError", error)


def wrap(fn):
    def inner(*args, **kwargs):
        kwargs.setdefault("c", 99)
        return fn(*args, **kwargs)

    return inner


wrapped = wrap(target)
print(wrapped(1), wrapped(1, c=0, tag="t"), options)
