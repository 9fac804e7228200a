# Library containers that hold themselves, written as CPython writes them: an OrderedDict met
# again is ..., a defaultdict met again keeps its factory before {...}, a partial met again is
# ..., and a dict view met again inside its own text is ... while its dict is written in full.
import functools
from collections import OrderedDict, defaultdict, deque

od = OrderedDict(a=1)
od["b"] = od
dd = defaultdict(list)
dd["x"] = dd
held = [1]
pa = functools.partial(max, held)
held.append(pa)
dq = deque([1])
dq.append(dq)
od_in_list = OrderedDict()
od_in_list["self"] = [od_in_list]
dd_nested = defaultdict(dict)
dd_nested["a"]["b"] = dd_nested


class Partial(functools.partial):
    pass


inner = Partial(max, 1)
outer = Partial(max, [inner])
values_of_self = {}
values_of_self["v"] = values_of_self.values()
two_views = {}
two_views["k"] = two_views.keys()
two_views["i"] = two_views.items()
ordered_view = OrderedDict()
ordered_view["v"] = ordered_view.values()

for v in [od, dd, pa, dq, od_in_list, dd_nested, {"k": od}, [od, dd], od.items(), od.values(),
          dd.items(), dd_nested.values(), od_in_list.items(), outer, values_of_self,
          values_of_self["v"], two_views, two_views["i"], ordered_view]:
    print(repr(v))
print(str(od), str(dd))
