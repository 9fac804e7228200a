# Walks over list iterators and list subclasses: a shared iterator resumed after a break, items
# appended during the walk, an exhausted iterator that stays exhausted when the list grows.
items = [1, 2, 3, 4, 5]
it = iter(items)
for x in it:
    print("first", x)
    if x == 2:
        break
print(next(it))
for x in it:
    if x == 4:
        items.append(6)
    print("rest", x)
items.append(7)
print(list(it), next(it, "done"))

class Bag(list):
    pass

bag = Bag([10, 20])
for x in bag:
    if len(bag) < 5:
        bag.append(x + 1)
    print("bag", x)
print(sum(bag), max(bag), sorted(bag), list(enumerate(iter(bag))), [x for x in iter(bag)])

class Own(list):
    def __iter__(self):
        return iter([9] + list(reversed(self)))

print([x for x in Own([1, 2])])
shrinking = [1, 2, 3, 4]
for x in iter(shrinking):
    shrinking.pop()
    print("shrink", x)
