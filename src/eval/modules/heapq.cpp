// heapq: binary min-heaps kept in a list, with CPython's sift algorithms so that the list
// holds its items in the same order CPython leaves them; merge, nsmallest and nlargest
// written in the sandboxed language.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "runtime/memory.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

using value::ListBody;

// `a < b` through the operator protocol, as the heap compares its items. Entries of one kind,
// lists or tuples (`[key, order, item]`, `(priority, task)`), whose first items are distinct
// ints are ordered by those, with the charge the general order makes for them.
Result<bool> less(const Value& a, const Value& b) {
    if (a.is(Kind::Int) && b.is(Kind::Int)) return a.int_value() < b.int_value();
    if (a.kind() == b.kind() && (a.is(Kind::List) || a.is(Kind::Tuple))) {
        const std::span<const Value> x = value::sequence_view(a), y = value::sequence_view(b);
        if (x.data() != y.data() && !x.empty() && !y.empty() && x[0].is(Kind::Int) &&
            y[0].is(Kind::Int) && x[0].int_value() != y[0].int_value()) {
            QV_TRY(value::charge_work(std::min(x.size(), y.size())));
            return x[0].int_value() < y[0].int_value();
        }
    }
    return truthy(QV_TRY(compare_op(ast::CmpOp::Lt, a, b)));
}

[[gnu::noinline, gnu::cold]] std::unexpected<EvalError> size_changed() {
    return raise_error(Exc::RuntimeError, "list changed size during iteration");
}

[[gnu::noinline, gnu::cold]] std::unexpected<EvalError> out_of_range() {
    return raise_error(Exc::IndexError, "index out of range");
}

// A comparison may run user code that resizes the list; CPython refuses to go on then.
inline Result<void> check_size(const ListBody& heap, std::size_t size) {
    if (heap.items.size() != size) [[unlikely]]
        return size_changed();
    return {};
}

// `a < b` of two items held here, not in the list: the comparison may clear or refill it.
Result<bool> items_less(const ListBody& heap, std::size_t i, std::size_t j) {
    const Value a = heap.items[i], b = heap.items[j];
    return less(a, b);
}

// The sifts swap items as CPython's do, reading them again after each comparison, so a
// comparison that replaces items leaves the list as CPython leaves it.
Result<void> sift_down(ListBody& heap, std::size_t start, std::size_t pos) {
    const std::size_t size = heap.items.size();
    if (pos >= size) return out_of_range();
    while (pos > start) {
        const std::size_t parent = (pos - 1) >> 1;
        const bool smaller = QV_TRY(items_less(heap, pos, parent));
        QV_TRY(check_size(heap, size));
        if (!smaller) break;
        std::swap(heap.items[pos], heap.items[parent]);
        pos = parent;
    }
    return {};
}

Result<void> sift_up(ListBody& heap, std::size_t pos) {
    const std::size_t size = heap.items.size(), start = pos;
    if (pos >= size) return out_of_range();
    const std::size_t limit = size >> 1;
    while (pos < limit) {
        std::size_t child = 2 * pos + 1;
        if (child + 1 < size) {
            const bool left_first = QV_TRY(items_less(heap, child, child + 1));
            QV_TRY(check_size(heap, size));
            if (!left_first) ++child;
        }
        std::swap(heap.items[pos], heap.items[child]);
        pos = child;
    }
    return sift_down(heap, start, pos);
}

// The heap argument of a function of the heap and an item, or of the heap alone.
Result<ListBody*> heap_arg(const Signature& sig, const Args& args) {
    QV_TRY(check(sig, args));
    const Value& heap = classes::without_body(args.positional[0]);
    if (!heap.is(Kind::List))
        return raise_error(Exc::TypeError, fill("{}() argument{} must be list, not {}", sig.bare(),
                                                sig.count == 1 ? "" : " 1",
                                                argument_type_name(args.positional[0])));
    return value::list_body(heap);
}

Result<Value> heappush(const Args& args) {
    ListBody& heap = *QV_TRY(heap_arg({"_heapq.heappush", 2, 2, Wording::Expected}, args));
    QV_TRY(value::list_append(heap, args.positional[1]));
    QV_TRY(sift_down(heap, 0, heap.items.size() - 1));
    return Value::none();
}

Result<Value> heappop(const Args& args) {
    ListBody& heap = *QV_TRY(heap_arg({"_heapq.heappop", 1, 1, Wording::Exact}, args));
    if (heap.items.empty()) return out_of_range();
    Value last = value::list_pop(heap, heap.items.size() - 1);
    if (heap.items.empty()) return last;
    Value top = std::exchange(heap.items[0], std::move(last));
    QV_TRY(sift_up(heap, 0));
    return top;
}

Result<Value> heapreplace(const Args& args) {
    ListBody& heap = *QV_TRY(heap_arg({"_heapq.heapreplace", 2, 2, Wording::Expected}, args));
    if (heap.items.empty()) return out_of_range();
    Value top = heap.items[0];
    QV_TRY(value::list_set(heap, 0, args.positional[1]));
    QV_TRY(sift_up(heap, 0));
    return top;
}

Result<Value> heappushpop(const Args& args) {
    ListBody& heap = *QV_TRY(heap_arg({"_heapq.heappushpop", 2, 2, Wording::Expected}, args));
    Value item = args.positional[1];
    if (heap.items.empty()) return item;
    const Value first = heap.items[0];
    if (!QV_TRY(less(first, item))) return item;
    // The comparison may have emptied the heap.
    if (heap.items.empty()) return out_of_range();
    Value top = heap.items[0];
    QV_TRY(value::list_set(heap, 0, std::move(item)));
    QV_TRY(sift_up(heap, 0));
    return top;
}

Result<Value> heapify(const Args& args) {
    ListBody& heap = *QV_TRY(heap_arg({"_heapq.heapify", 1, 1, Wording::Exact}, args));
    for (std::size_t i = heap.items.size() / 2; i-- > 0;) QV_TRY(sift_up(heap, i));
    return Value::none();
}

// The heap operations are _heapq's, which heapq takes in.
constexpr Function HEAPQ_FUNCTIONS[] = {
    {{"heapq", "heappush"}, heappush, {}, false, "_heapq"},
    {{"heapq", "heappop"}, heappop, {}, false, "_heapq"},
    {{"heapq", "heapreplace"}, heapreplace, {}, false, "_heapq"},
    {{"heapq", "heappushpop"}, heappushpop, {}, false, "_heapq"},
    {{"heapq", "heapify"}, heapify, {}, false, "_heapq"},
};

// merge, nsmallest and nlargest as CPython's heapq writes them, so that they compare, fail and
// break ties as CPython's do. merge keeps a heap of [key, order, item, iterator] entries (a
// max-heap when reversed); nsmallest and nlargest use min or max for one item, sorted when n
// covers a sized input, else a heap of the n best (a max-heap for nsmallest) decorated with
// the input order.
const library::LibrarySource MAKE_SELECTION = R"py(
def make_selection(heapify, heappop, heapreplace):
    def _siftdown_max(heap, startpos, pos):
        newitem = heap[pos]
        while pos > startpos:
            parentpos = (pos - 1) >> 1
            parent = heap[parentpos]
            if parent < newitem:
                heap[pos] = parent
                pos = parentpos
                continue
            break
        heap[pos] = newitem

    def _siftup_max(heap, pos):
        endpos = len(heap)
        startpos = pos
        newitem = heap[pos]
        childpos = 2 * pos + 1
        while childpos < endpos:
            rightpos = childpos + 1
            if rightpos < endpos and not heap[rightpos] < heap[childpos]:
                childpos = rightpos
            heap[pos] = heap[childpos]
            pos = childpos
            childpos = 2 * pos + 1
        heap[pos] = newitem
        _siftdown_max(heap, startpos, pos)

    def _heapify_max(x):
        for i in reversed(range(len(x) // 2)):
            _siftup_max(x, i)

    def _heapreplace_max(heap, item):
        returnitem = heap[0]
        heap[0] = item
        _siftup_max(heap, 0)
        return returnitem

    def _heappop_max(heap):
        lastelt = heap.pop()
        if heap:
            returnitem = heap[0]
            heap[0] = lastelt
            _siftup_max(heap, 0)
            return returnitem
        return lastelt

    def merge(*iterables, key=None, reverse=False):
        h = []
        if reverse:
            _heapify, _heappop, _heapreplace, direction = (
                _heapify_max, _heappop_max, _heapreplace_max, -1)
        else:
            _heapify, _heappop, _heapreplace, direction = heapify, heappop, heapreplace, 1
        if key is None:
            for order, it in enumerate(map(iter, iterables)):
                try:
                    h.append([next(it), order * direction, it])
                except StopIteration:
                    pass
            _heapify(h)
            while len(h) > 1:
                try:
                    while True:
                        value, order, it = s = h[0]
                        yield value
                        s[0] = next(it)
                        _heapreplace(h, s)
                except StopIteration:
                    _heappop(h)
            if h:
                value, order, it = h[0]
                yield value
                yield from it
            return
        for order, it in enumerate(map(iter, iterables)):
            try:
                value = next(it)
                h.append([key(value), order * direction, value, it])
            except StopIteration:
                pass
        _heapify(h)
        while len(h) > 1:
            try:
                while True:
                    key_value, order, value, it = s = h[0]
                    yield value
                    value = next(it)
                    s[0] = key(value)
                    s[2] = value
                    _heapreplace(h, s)
            except StopIteration:
                _heappop(h)
        if h:
            key_value, order, value, it = h[0]
            yield value
            yield from it

    def nsmallest(n, iterable, key=None):
        if n == 1:
            it = iter(iterable)
            sentinel = object()
            result = min(it, default=sentinel, key=key)
            return [] if result is sentinel else [result]
        try:
            size = len(iterable)
        except (TypeError, AttributeError):
            pass
        else:
            if n >= size:
                return sorted(iterable, key=key)[:n]
        it = iter(iterable)
        if key is None:
            result = [(elem, i) for i, elem in zip(range(n), it)]
            if not result:
                return result
            _heapify_max(result)
            top = result[0][0]
            order = n
            for elem in it:
                if elem < top:
                    _heapreplace_max(result, (elem, order))
                    top, _order = result[0]
                    order += 1
            result.sort()
            return [elem for (elem, order) in result]
        result = [(key(elem), i, elem) for i, elem in zip(range(n), it)]
        if not result:
            return result
        _heapify_max(result)
        top = result[0][0]
        order = n
        for elem in it:
            k = key(elem)
            if k < top:
                _heapreplace_max(result, (k, order, elem))
                top, _order, _elem = result[0]
                order += 1
        result.sort()
        return [elem for (k, order, elem) in result]

    def nlargest(n, iterable, key=None):
        if n == 1:
            it = iter(iterable)
            sentinel = object()
            result = max(it, default=sentinel, key=key)
            return [] if result is sentinel else [result]
        try:
            size = len(iterable)
        except (TypeError, AttributeError):
            pass
        else:
            if n >= size:
                return sorted(iterable, key=key, reverse=True)[:n]
        it = iter(iterable)
        if key is None:
            result = [(elem, i) for i, elem in zip(range(0, -n, -1), it)]
            if not result:
                return result
            heapify(result)
            top = result[0][0]
            order = -n
            for elem in it:
                if top < elem:
                    heapreplace(result, (elem, order))
                    top, _order = result[0]
                    order -= 1
            result.sort(reverse=True)
            return [elem for (elem, order) in result]
        result = [(key(elem), i, elem) for i, elem in zip(range(0, -n, -1), it)]
        if not result:
            return result
        heapify(result)
        top = result[0][0]
        order = -n
        for elem in it:
            k = key(elem)
            if top < k:
                heapreplace(result, (k, order, elem))
                top, _order, _elem = result[0]
                order -= 1
        result.sort(reverse=True)
        return [elem for (k, order, elem) in result]

    return {'merge': merge, 'nsmallest': nsmallest, 'nlargest': nlargest}
)py";

Result<std::optional<Value>> heapq_constant(std::string_view name) {
    if (name != "merge" && name != "nsmallest" && name != "nlargest") return std::nullopt;
    static const library::LibraryKey KEY{"heapq.__library__"};
    return library::library_member(
        KEY, "make_selection", MAKE_SELECTION,
        [] {
            return std::array{function_value(HEAPQ_FUNCTIONS[4]),
                              function_value(HEAPQ_FUNCTIONS[1]),
                              function_value(HEAPQ_FUNCTIONS[2])};
        },
        name);
}

} // namespace

const Module HEAPQ_MODULE{"heapq", HEAPQ_FUNCTIONS, heapq_constant};

} // namespace quorvane::eval::modules
