# Method calls on instances of classes extending builtin types, from one call site: the
# builtin's methods, an instance attribute or a class entry of the same name appearing later,
# a hook for missing attributes, and the messages of bad unpacking in such calls.


class Items(list):
    pass


class Table(dict):
    def __getattr__(self, name):
        return "missing " + name


class Text(str):
    pass


def use(o, *args):
    return o.append(*args)


items = Items([3, 1])
for i in range(3):
    use(items, i)
print(items, items.count(1), items.index(2), type(items.copy()).__name__)
items.append = lambda x: "own " + str(x)
print(use(items, 9), items)
del items.append
Items.append = lambda self, x: list.append(self, x * 10)
print(use(items, 4), items)
del Items.append
print(use(items, 5), items)

table = Table(a=1)
print(table.get("a"), table.get("b", 0), sorted(table.items()), table.nothing)
print(Text("ab").upper(), type(Text("ab").upper()).__name__, Text("a-b").split("-"))

for bad in [5, None]:
    try:
        items.append(*bad)
    except TypeError as e:
        print("TypeError", e)
try:
    items.nothing()
except AttributeError as e:
    print("AttributeError", e)
