# __init__ called again on a list, set, dict, bytearray, Counter or defaultdict value, as on a
# subclass's: a list, set and bytearray take the new items in place of the old, the dicts add
# them; the argument errors are the constructor's.
import collections


def show(label, run):
    try:
        print(label, run())
    except Exception as e:
        print(label, 'error', type(e).__name__, e)


def again(value, *args, **kwargs):
    value.__init__(*args, **kwargs)
    return value


def again_by_type(value, *args, **kwargs):
    type(value).__init__(value, *args, **kwargs)
    return value


show('set', lambda: again({9}, iter([1, 2])))
show('set empty', lambda: again({9}))
show('set two', lambda: again({9}, [1], 2))
show('set keyword', lambda: again({9}, x=1))
show('set int', lambda: again({9}, 5))
show('list', lambda: again([9], map(str, 'ab')))
show('list by type', lambda: again_by_type([9], 'cd'))
show('set by type', lambda: again_by_type({9}, 'ab'))
show('list two', lambda: again([9], 1, 2))
show('list keyword', lambda: again([9], x=2))
show('dict', lambda: again({9: 0}, [(1, 2)], a=3))
show('dict int', lambda: again({}, 5))
show('bytearray', lambda: again(bytearray(b'x'), iter([65])))
show('bytearray text', lambda: again(bytearray(b'x'), 'a', 'ascii'))
show('Counter', lambda: again(collections.Counter('ab'), 'a'))
show('defaultdict', lambda: again(collections.defaultdict(int, a=1), list, b=2))
show('returns', lambda: ([].__init__(), {}.__init__(), set().__init__()))


class S(set):
    def __init__(self, items):
        super().__init__(items)
        self.n = len(self)


class L(list):
    def __init__(self, *args):
        list.__init__(self, *args)


print(S(iter([1, 2])).n, L('ab'), L())
