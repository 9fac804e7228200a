# The classes of collections, functools, itertools and operator are types: the values they
# make are of them, and they answer type(), isinstance, issubclass, repr and their methods.
import collections
import functools
import itertools
import operator
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque, namedtuple

P = namedtuple("P", "x y")
made = [
    (deque(), collections.deque),
    (OrderedDict(), collections.OrderedDict),
    (defaultdict(int), collections.defaultdict),
    (Counter(), collections.Counter),
    (ChainMap(), collections.ChainMap),
    (P(1, 2), P),
    (functools.partial(int), functools.partial),
    (itertools.count(), itertools.count),
    (itertools.cycle([]), itertools.cycle),
    (itertools.repeat(1), itertools.repeat),
    (itertools.product(), itertools.product),
    (itertools.permutations([]), itertools.permutations),
    (itertools.combinations([], 1), itertools.combinations),
    (itertools.combinations_with_replacement([], 1), itertools.combinations_with_replacement),
    (itertools.chain(), itertools.chain),
    (itertools.islice([], 1), itertools.islice),
    (itertools.groupby([]), itertools.groupby),
    (itertools.zip_longest(), itertools.zip_longest),
    (itertools.accumulate([]), itertools.accumulate),
    (itertools.starmap(int, []), itertools.starmap),
    (itertools.pairwise([]), itertools.pairwise),
    (itertools.tee([])[0], type(itertools.tee([])[1])),
    (operator.itemgetter(1), operator.itemgetter),
    (operator.attrgetter("a"), operator.attrgetter),
    (operator.methodcaller("a"), operator.methodcaller),
]
for value, cls in made:
    print(repr(cls), cls.__name__, cls.__module__, type(value) is cls, isinstance(value, cls),
          type(cls) is type, isinstance(cls, type), issubclass(cls, object))

print(isinstance([], deque), isinstance(deque(), functools.partial), isinstance(1, itertools.count))
print(issubclass(Counter, dict), issubclass(OrderedDict, dict), issubclass(defaultdict, dict))
print(issubclass(P, tuple), isinstance(P(1, 2), tuple), issubclass(deque, dict))
print(deque == collections.deque, {deque: 1}[collections.deque], str(deque), f"{Counter}")
print(deque(maxlen=3).maxlen, deque().maxlen)

# Methods read from the class are unbound: the receiver comes first.
d = deque([1])
deque.append(d, 2)
deque.extendleft(d, [0])
print(d, repr(deque.append), Counter.most_common(Counter("aab")), OrderedDict.fromkeys("ab"))
try:
    deque.append([], 1)
except TypeError as e:
    print(e)
for cls, name in ((deque, "nothing"), (functools.partial, "nothing"), (itertools.count, "x")):
    try:
        getattr(cls, name)
    except AttributeError as e:
        print(e)


# Subclasses of the collections types keep their class.
class D(deque):
    pass


class C(Counter):
    pass


print(type(D()) is D, isinstance(D(), deque), issubclass(D, deque), D([1, 2], 3), C("aab"))
print(isinstance(D(), collections.deque), type(D()) is deque)
