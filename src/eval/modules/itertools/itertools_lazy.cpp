// The lazy itertools, written in the sandboxed language as classes with __next__: each reads
// its input one item at a time, when its own next item is asked for, so they work over
// endless iterators, run side effects when CPython's would, and every step is charged to the
// run's limits like the script's own code.
#include "eval/modules/itertools/itertools_lazy.hpp"

#include <algorithm>
#include <vector>

#include "eval/modules/library/library_source.hpp"

namespace quorvane::eval::modules::itertools {

namespace {

// The tuple under 'shared' is unpacked by position in the makers below, so its six entries and
// their order must match that unpacking. `lazy` is one list changed in place: a maker writes its
// class into a fixed slot, and the two subclass hooks then find it there. A subclass that keeps
// the inherited __init__ gets no new __new__, or the set-up would run twice. islice_index uses -1
// for failure, which its callers refuse as they do a real negative: 2.5 has no __index__ and gives
// -1, 2**63 is out of range and gives -1, True gives 1.
const library::LibrarySource COMMON = R"py(
def make_itertools_common():
    # The mark of no item: a class of the module, so that an exported state names it and
    # the importing interpreter's own mark stands in its place.
    class _missing:
        pass

    missing = _missing

    def no_keywords(name, kwargs):
        if kwargs:
            raise TypeError(f'{name}() takes no keyword arguments')

    def count_args(name, args, n):
        if len(args) != n:
            s = '' if n == 1 else 's'
            raise TypeError(f'{name} expected {n} argument{s}, got {len(args)}')

    # An argument of islice() as an index-sized int, -1 when it is none (whatever its
    # conversion raised is dropped, as CPython's islice drops it).
    def islice_index(v):
        try:
            v = int(v) if isinstance(v, int) else type(v).__index__(v)
        except Exception:
            return -1
        if not isinstance(v, int) or v < -9223372036854775808 or v > 9223372036854775807:
            return -1
        return int(v)

    # The lazy classes made so far, each in its place in the module's order (None until made):
    # a class is made at the first read of its name.
    lazy = [None] * 15

    # CPython's itertools set their state up in __new__, so a subclass whose own __init__ does
    # not call the base's still iterates: such a subclass gets this __new__, which runs the
    # set-up of its lazy base with the call's arguments. A member of the module, so that an
    # exported subclass names it.
    def _set_up_new(klass, *args, **kwargs):
        self = object.__new__(klass)
        for base in lazy:
            if base is not None and issubclass(klass, base):
                base.__init__(self, *args, **kwargs)
                break
        return self

    _set_up_new.__qualname__ = '_set_up_new'

    def __init_subclass__(cls):
        for base in lazy:
            if base is not None and issubclass(cls, base):
                if cls.__init__ is not base.__init__:
                    cls.__new__ = _set_up_new
                break

    _missing.__module__ = 'itertools'
    return {'_missing': _missing, '_set_up_new': _set_up_new,
            'shared': (missing, no_keywords, count_args, islice_index, lazy, __init_subclass__)}
)py";

// `_active` is None whenever the next source has to be opened, so iter() runs on a source only
// when the chain reaches it, and one that is not iterable raises only then. The StopIteration of
// next(self._sources) passes through and ends the chain. For chain([1], [], [2]): 1 is given, the
// first list ends, the empty list gives `missing` and the loop goes on to [2]. Items are compared
// with `missing` by identity, so None and 0 pass as items. from_iterable calls cls() with no
// arguments and then replaces `_sources`.
const library::LibrarySource CHAIN = R"py(
def make_chain(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class chain:
        def __init__(self, *iterables, **kwargs):
            no_keywords('chain', kwargs)
            self._sources = iter(iterables)
            self._active = None

        @classmethod
        def from_iterable(cls, *args, **kwargs):
            (iterable,) = arguments('chain.from_iterable', *args, **kwargs)
            made = cls()
            made._sources = iter(iterable)
            return made

        def __iter__(self):
            return self

        def __next__(self):
            while True:
                if self._active is None:
                    self._active = iter(next(self._sources))
                item = next(self._active, missing)
                if item is not missing:
                    return item
                self._active = None

    lazy[0] = chain
    chain.__init_subclass__ = classmethod(init_subclass)
    chain.__module__ = 'itertools'
    return {'chain': chain}
)py";

// `_index` counts the items read so far and `_next` is the index of the item wanted; advance()
// skips the difference. For islice(it, 1, 6, 2) the items at 1, 3 and 5 are given, then `_next`
// becomes 7 and is cut to 6. Without the cut the last call would skip one more item and read past
// the stop. A start beyond the stop still reads start items before ending. Setting `_it` to None
// makes the end final and lets the source go. islice_init sets the same five attributes in C++, so
// a change to them belongs in both places.
const library::LibrarySource ISLICE = R"py(
def make_islice(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class islice:
        def __init__(self, *args, **kwargs):
            # islice(it, stop) with a plain int stop, the usual call, sets its state at once,
            # in the order the general path sets it.
            if len(args) == 2 and not kwargs:
                stop = args[1]
                if type(stop) is int and 0 <= stop <= 9223372036854775807:
                    self._it = iter(args[0])
                    self._next = 0
                    self._stop = stop
                    self._step = 1
                    self._index = 0
                    return
            no_keywords('islice', kwargs)
            n = len(args)
            if n < 2:
                raise TypeError(f'islice expected at least 2 arguments, got {n}')
            if n > 4:
                raise TypeError(f'islice expected at most 4 arguments, got {n}')
            start, step = None, None
            if n == 2:
                stop = args[1]
            else:
                start, stop = args[1], args[2]
                if n == 4:
                    step = args[3]
            start = 0 if start is None else islice_index(start)
            if stop is not None:
                stop = islice_index(stop)
                if stop == -1:
                    raise ValueError('Stop argument for islice() must be None or an integer: '
                                     '0 <= x <= sys.maxsize.')
            if start < 0 or (stop is not None and stop < -1):
                raise ValueError('Indices for islice() must be None or an integer: '
                                 '0 <= x <= sys.maxsize.')
            step = 1 if step is None else islice_index(step)
            if step < 1:
                raise ValueError('Step for islice() must be a positive integer or None.')
            self._it = iter(args[0])
            self._next = start
            self._stop = stop
            self._step = step
            self._index = 0

        def __iter__(self):
            return self

        def __next__(self):
            it = self._it
            if it is None:
                raise StopIteration
            stop = self._stop
            skip = self._next - self._index
            if skip > 0:
                read = advance(it, skip)
                self._index += read
                if read < skip:
                    self._it = None
                    raise StopIteration
            if stop is not None and self._index >= stop:
                self._it = None
                raise StopIteration
            item = next(it, missing)
            if item is missing:
                self._it = None
                raise StopIteration
            self._index += 1
            self._next += self._step
            if stop is not None and self._next > stop:
                self._next = stop
            return item

    lazy[1] = islice
    islice.__init_subclass__ = classmethod(init_subclass)
    islice.__module__ = 'itertools'
    return {'islice': islice}
)py";

// `_initial` means the start value is still to be handed out, which happens before the source is
// read; `_started` means `_total` holds something to add to. accumulate([1, 2, 3]) gives 1, 3, 6,
// and with initial=10 it gives 10, 11, 13, 16. An initial of None counts as not given. The total
// is rebuilt with a plain + and not +=, because the previous total is already in the caller's
// hands: with lists, += would change the one returned before. If the function raises, the item is
// used up and the old total stays.
const library::LibrarySource ACCUMULATE = R"py(
def make_accumulate(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class accumulate:
        def __init__(self, *args, **kwargs):
            iterable, func, initial = arguments('accumulate', *args, **kwargs)
            self._it = iter(iterable)
            self._func = func
            self._total = initial
            self._started = initial is not None
            self._initial = initial is not None

        def __iter__(self):
            return self

        def __next__(self):
            if self._initial:
                self._initial = False
                return self._total
            item = next(self._it)
            if not self._started:
                self._started = True
                self._total = item
            elif self._func is None:
                self._total = self._total + item
            else:
                self._total = self._func(self._total, item)
            return self._total

    lazy[2] = accumulate
    accumulate.__init_subclass__ = classmethod(init_subclass)
    accumulate.__module__ = 'itertools'
    return {'accumulate': accumulate}
)py";

// Each item is itself an iterable of arguments, unpacked when it is reached: starmap(pow, [(2,
// 3)]) gives 8. An item that cannot be iterated therefore raises at its own step and not at
// construction. `_func` is set before iter() runs, and starmap_init keeps the same order, so a
// failing iter() leaves the same attributes behind on either path. The end of the source passes
// through as StopIteration.
const library::LibrarySource STARMAP = R"py(
def make_starmap(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class starmap:
        def __init__(self, *args, **kwargs):
            no_keywords('starmap', kwargs)
            count_args('starmap', args, 2)
            self._func = args[0]
            self._it = iter(args[1])

        def __iter__(self):
            return self

        def __next__(self):
            return self._func(*tuple(next(self._it)))

    lazy[3] = starmap
    starmap.__init_subclass__ = classmethod(init_subclass)
    starmap.__module__ = 'itertools'
    return {'starmap': starmap}
)py";

// The item that fails the test has been read from the source and is dropped. With a test of x < 3
// over [1, 2, 5, 1], 1 and 2 are given, 5 is lost and `_stopped` is set; without that flag the
// next call would go on and give the last 1. Only a failed test sets the flag: after a source that
// ran out, or a predicate that raised, the next call asks the source again.
const library::LibrarySource TAKEWHILE = R"py(
def make_takewhile(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class takewhile:
        def __init__(self, *args, **kwargs):
            no_keywords('takewhile', kwargs)
            count_args('takewhile', args, 2)
            self._predicate = args[0]
            self._it = iter(args[1])
            self._stopped = False

        def __iter__(self):
            return self

        def __next__(self):
            if self._stopped:
                raise StopIteration
            item = next(self._it)
            if self._predicate(item):
                return item
            self._stopped = True
            raise StopIteration

    lazy[4] = takewhile
    takewhile.__init_subclass__ = classmethod(init_subclass)
    takewhile.__module__ = 'itertools'
    return {'takewhile': takewhile}
)py";

// The first item to fail the test is given, and from then on the predicate is not called. With a
// test of x < 3 over [1, 4, 2], 1 is dropped, 4 clears `_dropping` and is returned, and 2 follows
// untested. The flag is cleared only after the predicate has returned, so one that raises leaves
// the dropping state on for the next call. One call may read many items while the dropping lasts.
const library::LibrarySource DROPWHILE = R"py(
def make_dropwhile(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class dropwhile:
        def __init__(self, *args, **kwargs):
            no_keywords('dropwhile', kwargs)
            count_args('dropwhile', args, 2)
            self._predicate = args[0]
            self._it = iter(args[1])
            self._dropping = True

        def __iter__(self):
            return self

        def __next__(self):
            while True:
                item = next(self._it)
                if not self._dropping:
                    return item
                if not self._predicate(item):
                    self._dropping = False
                    return item

    lazy[5] = dropwhile
    dropwhile.__init_subclass__ = classmethod(init_subclass)
    dropwhile.__module__ = 'itertools'
    return {'dropwhile': dropwhile}
)py";

// A predicate of None stands for the truth of the item itself: filterfalse(None, [0, 1, '']) gives
// 0 and ''. The None check has to come before the call, since None cannot be called. No flag is
// kept between calls, which is why filterfalse_init passes no third attribute. A call returns only
// at a false result or at the end of the source.
const library::LibrarySource FILTERFALSE = R"py(
def make_filterfalse(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class filterfalse:
        def __init__(self, *args, **kwargs):
            no_keywords('filterfalse', kwargs)
            count_args('filterfalse', args, 2)
            self._predicate = args[0]
            self._it = iter(args[1])

        def __iter__(self):
            return self

        def __next__(self):
            predicate = self._predicate
            while True:
                item = next(self._it)
                if not (item if predicate is None else predicate(item)):
                    return item

    lazy[6] = filterfalse
    filterfalse.__init_subclass__ = classmethod(init_subclass)
    filterfalse.__module__ = 'itertools'
    return {'filterfalse': filterfalse}
)py";

// The data item is read before its selector, and this order shows when the two lengths differ. For
// compress('ABC', [1, 0]), A is given, B is read and passed over, then C is read before the
// selectors run out, so C is gone from a shared data iterator. Whichever input ends first ends the
// result, as its StopIteration passes through. compress_init also stores `_data` before it calls
// iter() on the selectors.
const library::LibrarySource COMPRESS = R"py(
def make_compress(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class compress:
        def __init__(self, *args, **kwargs):
            data, selectors = arguments('compress', *args, **kwargs)
            self._data = iter(data)
            self._selectors = iter(selectors)

        def __iter__(self):
            return self

        def __next__(self):
            while True:
                item = next(self._data)
                if next(self._selectors):
                    return item

    lazy[7] = compress
    compress.__init_subclass__ = classmethod(init_subclass)
    compress.__module__ = 'itertools'
    return {'compress': compress}
)py";

// `_last` carries the right half of one pair over as the left half of the next: [1, 2, 3] gives
// (1, 2) and (2, 3). It holds `missing` and not None before the first read, because None may be a
// real item. A source of one item fills `_last`, finds no second and ends with no pair. At the end
// `_it` becomes None, so later calls stop without asking the source again. If the second read
// raises, `_last` stays and the next call carries on from it.
const library::LibrarySource PAIRWISE = R"py(
def make_pairwise(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class pairwise:
        def __init__(self, *args, **kwargs):
            no_keywords('pairwise', kwargs)
            count_args('pairwise', args, 1)
            self._it = iter(args[0])
            self._last = missing

        def __iter__(self):
            return self

        def __next__(self):
            if self._it is None:
                raise StopIteration
            if self._last is missing:
                self._last = next(self._it, missing)
                if self._last is missing:
                    self._it = None
                    raise StopIteration
            item = next(self._it, missing)
            if item is missing:
                self._it = None
                self._last = missing
                raise StopIteration
            pair = (self._last, item)
            self._last = item
            return pair

    lazy[8] = pairwise
    pairwise.__init_subclass__ = classmethod(init_subclass)
    pairwise.__module__ = 'itertools'
    return {'pairwise': pairwise}
)py";

// `_active` counts the iterators that have not ended; an ended one leaves None in its place, so it
// is not read again and its column is filled. zip_longest([1, 2], [3]) starts with 2 active and
// gives (1, 3); then the second ends, 1 is left and (2, None) is given; then the first ends, the
// count reaches 0 and the row is dropped. That row can hold only fill values, as an iterator that
// gave an item would still be counted. With no iterables it ends at once.
const library::LibrarySource ZIP_LONGEST = R"py(
def make_zip_longest(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class zip_longest:
        def __init__(self, *iterables, **kwargs):
            fillvalue = None
            for name in kwargs:
                if name != 'fillvalue':
                    raise TypeError('zip_longest() got an unexpected keyword argument')
                fillvalue = kwargs[name]
            self._its = [iter(it) for it in iterables]
            self._active = len(self._its)
            self._fill = fillvalue

        def __iter__(self):
            return self

        def __next__(self):
            if not self._its or not self._active:
                raise StopIteration
            row = []
            for index in range(len(self._its)):
                it = self._its[index]
                if it is None:
                    row.append(self._fill)
                    continue
                item = next(it, missing)
                if item is missing:
                    self._active -= 1
                    if not self._active:
                        raise StopIteration
                    self._its[index] = None
                    item = self._fill
                row.append(item)
            return tuple(row)

    lazy[9] = zip_longest
    zip_longest.__init_subclass__ = classmethod(init_subclass)
    zip_longest.__module__ = 'itertools'
    return {'zip_longest': zip_longest}
)py";

// The pools are gathered at construction, so a source is read whole there. One empty pool means no
// tuples, but no pools at all give a single empty tuple, since all(()) is true: that is what
// product() and repeat=0 yield. product('ab', repeat=2) holds two pools and starts from indices
// [0, 0], the tuple ('a', 'a'). `_indices` is None until the first call, which tells that call
// from the later ones. The list is then handed to next_product each time and is not assigned again
// here.
const library::LibrarySource PRODUCT = R"py(
def make_product(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class product:
        def __init__(self, *args, **kwargs):
            self._pools = product_pools(*args, **kwargs)
            self._indices = None
            self._done = not all(self._pools)

        def __iter__(self):
            return self

        def __next__(self):
            if self._done:
                raise StopIteration
            pools = self._pools
            indices = self._indices
            if indices is None:
                self._indices = [0] * len(pools)
                return pick_each(pools, self._indices)
            result = next_product(pools, indices)
            if result is None:
                self._done = True
                raise StopIteration
            return result

    lazy[10] = product
    product.__init_subclass__ = classmethod(init_subclass)
    product.__module__ = 'itertools'
    return {'product': product}
)py";

// `_indices` covers the whole pool and not just the first r places, as items outside the current
// tuple must still be able to enter it. For a pool of 3 and r = 2 the indices are [0, 1, 2] and
// the cycles [3, 2], and the first tuple takes places 0 and 1. When r > n the object is done from
// the start and neither list is built; for n = 2 and r = 3 the cycles would run down to 0. r = 0
// is valid and its first tuple is empty.
const library::LibrarySource PERMUTATIONS = R"py(
def make_permutations(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class permutations:
        def __init__(self, *args, **kwargs):
            pool, r = permutations_args(*args, **kwargs)
            n = len(pool)
            self._pool = pool
            self._r = r
            self._done = r > n
            self._indices = None if self._done else list(range(n))
            self._cycles = None if self._done else list(range(n, n - r, -1))
            self._first = True

        def __iter__(self):
            return self

        def __next__(self):
            if self._done:
                raise StopIteration
            pool, r, indices, cycles = self._pool, self._r, self._indices, self._cycles
            if self._first:
                self._first = False
                return pick(pool, indices, r)
            result = next_permutation(pool, indices, cycles, r)
            if result is None:
                self._done = True
                raise StopIteration
            return result

    lazy[11] = permutations
    permutations.__init_subclass__ = classmethod(init_subclass)
    permutations.__module__ = 'itertools'
    return {'permutations': permutations}
)py";

// Only r indices are kept, in rising order: for 'abc' and r = 2 they start as [0, 1], the tuple
// ('a', 'b'). The test of r against the pool must come before list(range(r)): combinations_args
// makes no room check for r, so this test is what keeps a huge r from building a huge list. An
// empty pool with r = 0 is not done and gives one empty tuple. `_done` is set once the step
// returns None, so the step is not called after that.
const library::LibrarySource COMBINATIONS = R"py(
def make_combinations(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class combinations:
        def __init__(self, *args, **kwargs):
            pool, r = combinations_args(*args, **kwargs)
            self._pool = pool
            self._r = r
            self._done = r > len(pool)
            self._indices = None if self._done else list(range(r))
            self._first = True

        def __iter__(self):
            return self

        def __next__(self):
            if self._done:
                raise StopIteration
            pool, r, indices = self._pool, self._r, self._indices
            if self._first:
                self._first = False
                return pick(pool, indices, r)
            result = next_combination(pool, indices, r)
            if result is None:
                self._done = True
                raise StopIteration
            return result

    lazy[12] = combinations
    combinations.__init_subclass__ = classmethod(init_subclass)
    combinations.__module__ = 'itertools'
    return {'combinations': combinations}
)py";

// r may be larger than the pool here, because an item can repeat: 'ab' with r = 3 starts from [0,
// 0, 0], the tuple ('a', 'a', 'a'). Only an empty pool with r > 0 has nothing to give; with r = 0
// it gives one empty tuple. The list of r zeros is built after combinations_with_replacement_args
// has checked the room for r slots. That check is skipped for an empty pool, where no list is
// needed or r is 0.
const library::LibrarySource COMBINATIONS_WITH_REPLACEMENT = R"py(
def make_combinations_with_replacement(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    class combinations_with_replacement:
        def __init__(self, *args, **kwargs):
            pool, r = combinations_with_replacement_args(*args, **kwargs)
            self._pool = pool
            self._r = r
            self._done = not pool and r > 0
            self._indices = None if self._done else [0] * r
            self._first = True

        def __iter__(self):
            return self

        def __next__(self):
            if self._done:
                raise StopIteration
            pool, r, indices = self._pool, self._r, self._indices
            if self._first:
                self._first = False
                return pick(pool, indices, r)
            result = next_combination_with_replacement(pool, indices, r)
            if result is None:
                self._done = True
                raise StopIteration
            return result

    lazy[13] = combinations_with_replacement
    combinations_with_replacement.__init_subclass__ = classmethod(init_subclass)
    combinations_with_replacement.__module__ = 'itertools'
    return {'combinations_with_replacement': combinations_with_replacement}
)py";

// `_key` and `_value` hold one item read ahead, and `_value` is `missing` once that item is given
// out. For 'aab', group 1 gives a and a, then reads b, sees another key and stops, leaving b in
// `_value` as the first item of group 2. If a group is left unread, the outer loop steps past its
// items while the key equals `_target`. Groups count from 1, so the 0 set during a move matches
// none, and an older group stops as soon as its number differs.
const library::LibrarySource GROUPBY = R"py(
def make_groupby(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    # A group knows its parent, but the parent knows only the number of its current group,
    # as CPython's groupby holds no reference to it: no cycle, so both can be exported.
    class _grouper:
        def __init__(self, parent, key, number):
            self._parent = parent
            self._key = key
            self._number = number

        def __iter__(self):
            return self

        def __next__(self):
            parent = self._parent
            if parent._group != self._number:
                raise StopIteration
            if parent._value is missing:
                parent._step()
            if not self._key == parent._key:
                raise StopIteration
            item = parent._value
            parent._value = missing
            return item

    class groupby:
        def __init__(self, *args, **kwargs):
            iterable, key = arguments('groupby', *args, **kwargs)
            self._it = iter(iterable)
            self._keyfunc = key
            self._target = missing
            self._key = missing
            self._value = missing
            self._group = 0
            self._groups = 0

        def __iter__(self):
            return self

        def _step(self):
            item = next(self._it)
            self._key = item if self._keyfunc is None else self._keyfunc(item)
            self._value = item

        def __next__(self):
            self._group = 0
            while True:
                if self._key is missing:
                    self._step()
                elif self._target is missing or not self._target == self._key:
                    break
                else:
                    self._step()
            self._target = self._key
            self._groups += 1
            self._group = self._groups
            return (self._key, _grouper(self, self._target, self._groups))

    lazy[14] = groupby
    groupby.__init_subclass__ = classmethod(init_subclass)
    groupby.__module__ = 'itertools'
    _grouper.__module__ = 'itertools'
    return {'groupby': groupby, '_grouper': _grouper}
)py";

// The results walk one linked list of [item, next] nodes, each from its own place. The iterator
// that reaches the last node, whose next is None, reads the source, fills the node and adds an
// empty one. With two over [1, 2], the first reads 1 and moves on; the second finds the node
// filled and takes 1 without a read. The test is on the next link, so any item is allowed. If the
// read raises, the node is unchanged. n = 0 returns before iter(), so the source is not even
// checked.
const library::LibrarySource TEE = R"py(
def make_tee(shared, product_pools, permutations_args, combinations_args,
        combinations_with_replacement_args, pick, pick_each, advance, arguments, next_product,
        next_permutation, next_combination, next_combination_with_replacement):
    missing, no_keywords, count_args, islice_index, lazy, init_subclass = shared

    def tee(*args, **kwargs):
        source, n = arguments('tee', *args, **kwargs)
        if n < 0:
            raise ValueError('n must be >= 0')
        if n == 0:
            return ()
        # An iterator that copies itself is the first result, and its copies the others.
        it = iter(source)
        copy = getattr(it, '__copy__', None)
        if copy is None:
            it = _tee(it, [missing, None])
            copy = it.__copy__
        return (it,) + tuple(copy() for i in range(1, n))

    class _tee:
        def __init__(self, it, link):
            self._it = it
            self._link = link

        def __iter__(self):
            return self

        def __copy__(self):
            return _tee(self._it, self._link)

        def __next__(self):
            link = self._link
            if link[1] is None:
                item = next(self._it)
                link[0] = item
                link[1] = [missing, None]
            self._link = link[1]
            return link[0]

    _tee.__module__ = 'itertools'
    return {'tee': tee, '_tee': _tee}
)py";

// A group of the lazy itertools made together by one maker of its own, at the first read of any
// of its names, on the shared part (the mark of no item, the argument checks, the subclass
// set-up) made before the first of them.
struct Group {
    // Names the group's kept dict of results, so it must differ from the other groups' keys: a
    // shared key would make one group find the dict of another.
    library::LibraryKey key;
    // Must be the name of the function that `source` defines.
    std::string_view maker;
    // A view that owns no text; it relies on the source constants above, which last for the whole
    // program.
    std::string_view source;
    // Must agree with the keys of the dict the maker returns: lazy_itertool picks the group by
    // this list and then looks the name up in that dict.
    std::vector<std::string_view> names;
};

// The table is built once, at the first call, and handed out by reference afterwards. Its order
// only sets the order of the search; the place of a class in `lazy` is fixed by the number in its
// maker. A new class needs an entry here, and a free slot in `lazy` if it is to support subclass
// set-up.
const std::vector<Group>& groups() {
    static const std::vector<Group> made = [] {
        std::vector<Group> out;
        out.push_back({library::LibraryKey{"itertools.__chain__"}, "make_chain", CHAIN, {"chain"}});
        out.push_back(
            {library::LibraryKey{"itertools.__islice__"}, "make_islice", ISLICE, {"islice"}});
        out.push_back({library::LibraryKey{"itertools.__accumulate__"},
                       "make_accumulate",
                       ACCUMULATE,
                       {"accumulate"}});
        out.push_back(
            {library::LibraryKey{"itertools.__starmap__"}, "make_starmap", STARMAP, {"starmap"}});
        out.push_back({library::LibraryKey{"itertools.__takewhile__"},
                       "make_takewhile",
                       TAKEWHILE,
                       {"takewhile"}});
        out.push_back({library::LibraryKey{"itertools.__dropwhile__"},
                       "make_dropwhile",
                       DROPWHILE,
                       {"dropwhile"}});
        out.push_back({library::LibraryKey{"itertools.__filterfalse__"},
                       "make_filterfalse",
                       FILTERFALSE,
                       {"filterfalse"}});
        out.push_back({library::LibraryKey{"itertools.__compress__"},
                       "make_compress",
                       COMPRESS,
                       {"compress"}});
        out.push_back({library::LibraryKey{"itertools.__pairwise__"},
                       "make_pairwise",
                       PAIRWISE,
                       {"pairwise"}});
        out.push_back({library::LibraryKey{"itertools.__zip_longest__"},
                       "make_zip_longest",
                       ZIP_LONGEST,
                       {"zip_longest"}});
        out.push_back(
            {library::LibraryKey{"itertools.__product__"}, "make_product", PRODUCT, {"product"}});
        out.push_back({library::LibraryKey{"itertools.__permutations__"},
                       "make_permutations",
                       PERMUTATIONS,
                       {"permutations"}});
        out.push_back({library::LibraryKey{"itertools.__combinations__"},
                       "make_combinations",
                       COMBINATIONS,
                       {"combinations"}});
        out.push_back({library::LibraryKey{"itertools.__combinations_with_replacement__"},
                       "make_combinations_with_replacement",
                       COMBINATIONS_WITH_REPLACEMENT,
                       {"combinations_with_replacement"}});
        // Two names for one maker: reading either makes both, and `_grouper` can then be found by
        // name as the class of an existing group.
        out.push_back({library::LibraryKey{"itertools.__groupby__"},
                       "make_groupby",
                       GROUPBY,
                       {"groupby", "_grouper"}});
        // The one group that takes no slot in `lazy`: tee is a function, and `_tee` gets no
        // __init_subclass__.
        out.push_back({library::LibraryKey{"itertools.__tee__"}, "make_tee", TEE, {"tee", "_tee"}});
        return out;
    }();
    return made;
}

// Used both to make the shared part and to find it again. The two uses must agree, or the lookup
// would miss what was made.
const library::LibraryKey COMMON_KEY{"itertools.__common__"};

// The shared part's dict of names, made at its first use.
Result<Value> common_names() {
    // None means not made yet. Looking first keeps one shared part for all groups: a second run of
    // the maker would give a second `_missing` class and a second `lazy` list, and classes made
    // earlier would not be in it.
    if (Value names = kept_library_names(COMMON_KEY); !names.is_none()) return names;
    // Called for its effect, the making of the dict; the member it returns is dropped and only an
    // error is passed on.
    QV_TRY(library::library_member(COMMON_KEY, "make_itertools_common", COMMON, "shared"));
    return kept_library_names(COMMON_KEY);
}

} // namespace

// Finds a name in three steps: the shared part, the groups already made, then the maker of a group
// not yet made. On the first read of "chain" the shared part is made if needed, make_chain runs,
// `made` gets the new dict and the class is taken from it; the second read ends at the kept dict.
// `helpers` is a function and not a list, so its values are built only when a maker is about to
// run.
Result<std::optional<Value>> lazy_itertool(std::string_view name, std::vector<Value> (*helpers)(),
                                           void (*made)(const Value& names)) {
    // These two belong to the shared part and are in no group's list, so they are answered before
    // the search. Reading them makes no lazy class.
    if (name == "_missing" || name == "_set_up_new")
        return library::library_name(QV_TRY(common_names()), name);
    for (const Group& group : groups()) {
        if (std::find(group.names.begin(), group.names.end(), name) == group.names.end()) continue;
        // A second read must give the same class object, or isinstance checks and the slots in
        // `lazy` would disagree with it. It also keeps `made` from running again on the same
        // classes.
        if (Value names = kept_library_names(group.key); !names.is_none())
            return library::library_name(names, name);
        // The shared tuple goes first, as the makers' first parameter. The lookup is dereferenced
        // without a test, so make_itertools_common must keep a 'shared' key in the dict it
        // returns.
        std::vector<Value> args{*QV_TRY(library::library_name(QV_TRY(common_names()), "shared"))};
        // The helpers are passed by position, so their order in HELPERS must equal the makers'
        // parameter list, from product_pools to next_combination_with_replacement. Two entries
        // swapped would still fit the count and bind the wrong functions. A helper added there
        // needs a parameter in each maker here.
        for (Value& helper : helpers()) args.push_back(std::move(helper));
        // An error in the maker returns here, before `made` has run.
        const Value names =
            QV_TRY(make_library_names(group.key, group.maker, group.source, Args{args, {}}));
        // Runs before the class is handed out, so the first instance a script makes already uses
        // the C++ methods. The dict holds only this group's names, which is why install_fast_inits
        // passes over those it does not find.
        made(names);
        return library::library_name(names, name);
    }
    // No such lazy name is an empty result and not an error: count, cycle and repeat, for
    // instance, come from the module's own function table.
    return std::nullopt;
}

} // namespace quorvane::eval::modules::itertools
