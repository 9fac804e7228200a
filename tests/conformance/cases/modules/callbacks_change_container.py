# Native routines whose comparisons change the list or deque they work on, at the k-th
# comparison: the heap functions, remove, count, index, `in`, equality and ordering read the
# container again after each comparison and fail as CPython's do (an IndexError for an emptied
# heap, "list changed size during iteration", "deque mutated during iteration"), or go on with
# what the container holds now.
import collections
import heapq

calls = 0
trigger = 0
change = None


class A:
    def __init__(s, v):
        s.v = v

    def __repr__(s):
        return f'A({s.v})'

    def __lt__(s, o):
        return s.hit() < o.v

    def __eq__(s, o):
        return s.hit() == o.v

    def hit(s):
        global calls
        calls += 1
        if calls == trigger:
            change(c)
        return s.v


changes = {
    'clear': lambda c: c.clear(),
    'grow': lambda c: c.extend(A(i) for i in range(20)),
    'shrink': lambda c: [c.pop() for _ in range(len(c) // 2)],
    'replace': lambda c: c.__setitem__(slice(None), [A(-i) for i in range(len(c))])
    if isinstance(c, list) else c.rotate(1),
}
routines = {
    'heappushpop': lambda c: heapq.heappushpop(c, A(5)),
    'heappush': lambda c: heapq.heappush(c, A(-1)),
    'heappop': lambda c: heapq.heappop(c),
    'heapreplace': lambda c: heapq.heapreplace(c, A(7)),
    'heapify': lambda c: heapq.heapify(c),
    'remove': lambda c: c.remove(A(4)),
    'count': lambda c: c.count(A(3)),
    'index': lambda c: c.index(A(6)),
    'in': lambda c: A(9) in c,
    'eq': lambda c: c == type(c)(map(A, range(10))),
    'lt': lambda c: c < type(c)(map(A, range(10))),
}
for kind in (list, collections.deque):
    for rname, routine in routines.items():
        if kind is collections.deque and rname.startswith('heap'):
            continue
        for cname, change in changes.items():
            if kind is collections.deque and cname == 'replace':
                change = lambda c: c.rotate(1)
            for trigger in (1, 2, 4):
                c = kind(A(i) for i in range(10))
                calls = 0
                try:
                    r = routine(c)
                except (IndexError, RuntimeError, ValueError) as e:
                    r = f'{type(e).__name__}: {e}'
                print(kind.__name__, rname, cname, trigger, r, list(c))
