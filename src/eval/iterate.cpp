#include "eval/iterate.hpp"

#include <limits>

#include "eval/builtins/item_loop.hpp"
#include "eval/internal.hpp"

#include "eval/builtins/builtin_iterators.hpp"
#include "eval/builtins/builtin_step.hpp"
#include "eval/builtins/native_method_run.hpp"
#include "eval/builtins/native_methods.hpp"
#include "eval/builtins/size_hint.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/bulk_copy.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/one_char_str.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/types.hpp"

namespace quorvane::eval {

using Out = std::optional<Value>;

namespace {

// An alias (list[int], typing.List[int]) iterates once, to its unpacked form (*list[int]), as
// CPython's aliases do for a star in a subscript; nothing for other values.
Result<std::optional<Value>> alias_items(const Value& v) {
    if (!v.is(Kind::Type)) return std::nullopt;
    const std::string_view name = value::name_text(v);
    if (name.find('[') == std::string_view::npos || name.starts_with('*')) return std::nullopt;
    Value unpacked = QV_TRY(value::make_str(fill("*{}", name), Kind::Type));
    return value::make_tuple({std::move(unpacked)});
}

// The kinds a walk steps in place, with the checks of their own iterators.
bool walks_in_place(Kind kind) {
    switch (kind) {
    case Kind::List:
    case Kind::Tuple:
    case Kind::String:
    case Kind::Dict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::Set:
    case Kind::Frozenset: return true;
    default: return false;
    }
}

} // namespace

Result<Value> make_iterator(const Value& iterable) {
    switch (iterable.kind()) {
    case Kind::BuiltinIter:
    case Kind::Lazy:
    case Kind::Generator:
    case Kind::AsyncGenStep: return iterable;
    case Kind::LazyProxy: return make_iterator(QV_TRY(tools::resolve(iterable)));
    case Kind::Instance: {
        // An instance of a class deriving from an iterator type is its own iterator.
        if (const Value* body = classes::builtin_body(iterable);
            body && is_iterator(*body) && !protocol::value_dunder(iterable, value::DUNDER_ITER))
            return iterable;
        protocol::UserIteration u = QV_TRY(protocol::user_iter(iterable));
        if (u.by_index) return builtins::sequence_iterator(u.iterator);
        return std::move(u.iterator);
    }
    case Kind::Class: return make_iterator(QV_TRY(classes::class_iteration(iterable)));
    case Kind::Type:
        if (auto items = QV_TRY(alias_items(iterable))) return builtins::builtin_iterator(*items);
        return builtins::builtin_iterator(iterable);
    // A StringIO is its own iterator of lines, as every io stream.
    case Kind::StringIO: QV_TRY(types::start_iteration(iterable)); return iterable;
    default: return builtins::builtin_iterator(iterable);
    }
}

bool is_iterator(const Value& v) {
    switch (v.kind()) {
    case Kind::BuiltinIter:
    case Kind::Lazy:
    case Kind::Generator:
    case Kind::AsyncGenStep:
    case Kind::StringIO: return true;
    case Kind::Instance: {
        if (protocol::value_dunder(v, value::DUNDER_NEXT)) return true;
        // An instance of a class deriving from an iterator type (map, enumerate) steps it.
        const Value* body = classes::builtin_body(v);
        return body && is_iterator(*body);
    }
    default: return false;
    }
}

Result<std::optional<Value>> next_item(const Value& iterator) {
    switch (iterator.kind()) {
    case Kind::BuiltinIter: return builtins::step_builtin_iterator(iterator);
    case Kind::Lazy: {
        auto* lazy = iterator.as<value::LazyObject>();
        if (lazy->position >= lazy->items.size()) return Out();
        return Out(lazy->items[lazy->position++]);
    }
    case Kind::Generator: return functions::generator_next(iterator);
    case Kind::AsyncGenStep: {
        // The awaitables of an async generator's steps are iterators of what the body passes
        // up; StopIteration ends them.
        Result<Value> r = functions::call_method(iterator, SYM___next__, Args{});
        if (r) return Out(std::move(*r));
        if (protocol::is_raised(r.error(), Exc::StopIteration)) return Out();
        return fail(std::move(r).error());
    }
    case Kind::StringIO: {
        Value line = QV_TRY(value::stringio_readline(*iterator.as<value::StringIoBody>(), -1));
        if (value::str_length(line) == 0) return Out();
        return Out(std::move(line));
    }
    default: break;
    }
    Value item;
    if (!QV_TRY(protocol::user_next(iterator, item))) return Out();
    return Out(std::move(item));
}

Result<Walk> Walk::start(const Value& iterable) {
    if (iterable.is(Kind::LazyProxy)) [[unlikely]]
        return start(QV_TRY(tools::resolve(iterable)));
    Walk w;
    w.iterable_ = iterable;
    w.self_charging_ = iterable.is(Kind::Generator);
    switch (iterable.kind()) {
    case Kind::List: w.mode_ = Mode::List; break;
    case Kind::Tuple: w.mode_ = Mode::Tuple; break;
    case Kind::String: w.mode_ = Mode::Str; break;
    case Kind::Range: {
        const auto* r = iterable.as<value::RangeObject>();
        if (r->wide) {
            w.other_ = QV_TRY(types::start_iteration(iterable));
            break;
        }
        w.mode_ = Mode::Range;
        w.current_ = r->start;
        w.stop_ = r->stop;
        w.step_ = r->step;
        break;
    }
    case Kind::Dict:
    case Kind::Counter:
    case Kind::DefaultDict:
        w.mode_ = Mode::DictKeys;
        w.size_ = w.left_ = value::dict_body(iterable)->size();
        break;
    case Kind::DictView:
        // A ChainMap's view walks a copy of its maps, an OrderedDict's checks for reordering:
        // both by the general walk.
        if (value::dict_view_chain(iterable) || value::dict_view_ordered(iterable)) {
            w.other_ = QV_TRY(types::start_iteration(iterable));
            break;
        }
        switch (value::dict_view_kind(iterable)) {
        case value::DictViewKind::Keys: w.mode_ = Mode::DictKeys; break;
        case value::DictViewKind::Values: w.mode_ = Mode::DictValues; break;
        case value::DictViewKind::Items: w.mode_ = Mode::DictItems; break;
        }
        w.size_ = w.left_ = value::dict_body(iterable)->size();
        break;
    case Kind::Set:
    case Kind::Frozenset:
        w.mode_ = Mode::Set;
        w.size_ = value::set_body(iterable)->table.size();
        break;
    case Kind::BuiltinIter:
        switch (static_cast<value::BuiltinIterName>(iterable.aux16())) {
        case value::BuiltinIterName::ListIterator:
        case value::BuiltinIterName::TupleIterator:
        case value::BuiltinIterName::StrAsciiIterator: w.mode_ = Mode::QuickIterator; break;
        default: w.mode_ = Mode::Iterator; break;
        }
        break;
    case Kind::Lazy:
    case Kind::AsyncGenStep: w.mode_ = Mode::Iterator; break;
    case Kind::Generator: w.mode_ = Mode::Generator; break;
    case Kind::EnumMember:
        // A str enum's member walks its str; a flag its members.
        if (const Value& text = classes::without_body(iterable); text.is(Kind::String))
            return start(text);
        if (!protocol::is_flag(iterable)) return fail(types::start_iteration(iterable).error());
        return start(QV_TRY(value::make_list(protocol::flag_items(iterable))));
    case Kind::Instance: {
        // The body of a builtin value the instance extends, when no class of its MRO defines
        // __iter__, is walked in place, as the body's own iterator would walk it.
        if (const Value* body = classes::builtin_body(iterable);
            body && !protocol::value_dunder(iterable, value::DUNDER_ITER)) {
            if (walks_in_place(body->kind())) return start(*body);
            // An iterator type's subclass is its own iterator, stepped by its class's __next__
            // when it defines one, else as that type.
            if (is_iterator(*body)) {
                if (!protocol::value_dunder(iterable, value::DUNDER_NEXT)) return start(*body);
                w.step_instance(iterable, false);
                break;
            }
        }
        protocol::UserIteration u = QV_TRY(protocol::user_iter(iterable));
        if (!u.iterator.is(Kind::Instance)) return start(u.iterator);
        if (u.by_index) {
            w.mode_ = Mode::UserIndex;
            w.self_charging_ = true;
            w.size_ = protocol::library_steps(u) ? std::numeric_limits<std::uint64_t>::max()
                                                 : state::current().limits.max_while_iterations;
            w.iterable_ = std::move(u.iterator);
            break;
        }
        const bool library = protocol::library_steps(u);
        w.step_instance(std::move(u.iterator), library);
        break;
    }
    case Kind::Class: return start(QV_TRY(classes::class_iteration(iterable)));
    case Kind::Type:
        if (auto items = QV_TRY(alias_items(iterable))) return start(*items);
        w.other_ = QV_TRY(types::start_iteration(iterable));
        break;
    default: w.other_ = QV_TRY(types::start_iteration(iterable)); break;
    }
    return w;
}

Result<Walk> Walk::stepping(const Value& iterator) {
    if (!iterator.is(Kind::Instance) || !is_iterator(iterator)) return start(iterator);
    Walk w;
    w.step_instance(iterator, protocol::library_steps(protocol::UserIteration{iterator, false}));
    return w;
}

void Walk::step_instance(Value iterator, bool library) {
    self_charging_ = true;
    state::InterpreterState& s = state::current();
    size_ = library ? std::numeric_limits<std::uint64_t>::max() : s.limits.max_while_iterations;
    mode_ = Mode::UserNext;
    if (library && builtins::has_native_next(iterator)) {
        mode_ = Mode::NativeNext;
        kept_ = *protocol::value_dunder(iterator, value::DUNDER_NEXT);
        state_ = &s;
    }
    iterable_ = std::move(iterator);
}

// The native __next__ run as user_next runs it, with no lookup of the method: one operation and
// a call level (run_method_inline); a StopIteration it raises ends the walk. Once the class has
// changed the walk steps by __next__ as it is found.
Result<bool> Walk::next_native(Value& item) {
    const auto& fn = *kept_.as<value::FunctionObject>();
    if (fn.native_version !=
        iterable_.as<value::InstanceObject>()->cls.as<value::ClassObject>()->version) [[unlikely]] {
        mode_ = Mode::UserNext;
        return protocol::user_next(iterable_, item);
    }
    Result<value::NativeOutcome> r =
        builtins::run_method_inline(*state_, fn.native, iterable_, {}, item);
    if (!r) [[unlikely]] {
        if (protocol::is_raised(r.error(), Exc::StopIteration)) return false;
        return fail(std::move(r).error());
    }
    switch (*r) {
    case value::NativeOutcome::Done: return true;
    case value::NativeOutcome::End: return false;
    case value::NativeOutcome::Decline: break;
    }
    return protocol::user_next_written(iterable_, item);
}

Result<bool> Walk::next_other(Value& item) {
    switch (mode_) {
    case Mode::List:
    case Mode::Tuple:
    case Mode::Range: return next(item);
    case Mode::Str: {
        // What next() does not step in line: a character past ASCII, or one whose shared str
        // is not made yet (make_str_sized makes it).
        const std::string_view text = value::str_view(iterable_);
        if (pos_ >= text.size()) return false;
        const auto lead = static_cast<unsigned char>(text[pos_]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        item = QV_TRY(value::make_str_sized(text.substr(pos_, n), 1));
        pos_ += n;
        return true;
    }
    case Mode::DictKeys:
    case Mode::DictValues:
    case Mode::DictItems: {
        const value::DictBody& d = *value::dict_body(iterable_);
        if (d.size() != size_) {
            size_ = d.size();
            return std::unexpected(types::dict_changed_size());
        }
        const value::DictEntry* e;
        std::size_t pos = pos_;
        if (!value::dict_next(d, pos, e)) return false;
        if (left_ == 0) return std::unexpected(types::dict_keys_changed());
        --left_;
        pos_ = pos;
        if (mode_ == Mode::DictItems) {
            // The pair given last is refilled when the consumer let it go, as CPython's
            // dict_itemiterator reuses its result tuple.
            Value pair[2] = {e->key, e->value};
            if (item.is(Kind::Tuple) && item.same_payload(kept_)) item = Value();
            item = QV_TRY(value::reuse_tuple(kept_, pair));
        } else {
            item = mode_ == Mode::DictKeys ? e->key : e->value;
        }
        return true;
    }
    case Mode::Set: {
        const value::SetBody& s = *value::set_body(iterable_);
        if (s.table.size() != size_) {
            size_ = s.table.size();
            return std::unexpected(types::set_changed_size());
        }
        const Value* v;
        std::size_t pos = pos_;
        if (!value::set_next(s, pos, v)) return false;
        pos_ = pos;
        item = *v;
        return true;
    }
    case Mode::Generator: return functions::generator_step(iterable_, item);
    case Mode::QuickIterator:
        // A list, tuple or ASCII str iterator's steps short of its end; the end goes through
        // its own step.
        if (builtins::quick_builtin_item(iterable_, item)) return true;
        [[fallthrough]];
    case Mode::Iterator: {
        if (iterable_.is(Kind::BuiltinIter)) return builtins::step_builtin_into(iterable_, item);
        std::optional<Value> v = QV_TRY(next_item(iterable_));
        if (!v) return false;
        item = std::move(*v);
        return true;
    }
    case Mode::NativeNext: return next_native(item);
    case Mode::UserNext:
    case Mode::UserIndex: {
        if (pos_++ >= size_)
            return fail(error::ErrorKind::LimitExceeded,
                        fill("iterator exceeded maximum iterations ({})", size_));
        if (mode_ == Mode::UserNext) return protocol::user_next(iterable_, item);
        return protocol::user_item_at(iterable_, static_cast<std::int64_t>(pos_ - 1), item);
    }
    case Mode::Other: {
        std::optional<Value> v = QV_TRY(other_->next());
        if (!v) return false;
        item = std::move(*v);
        return true;
    }
    }
    return false;
}

Result<void> builtins::gathered_room_over(std::size_t items) {
    value::Heap* heap = value::current_heap();
    const std::uint64_t bytes = items * value::LIST_SLOT;
    if (!heap || heap->accounted() + bytes <= heap->limit()) return {};
    // Charged for a moment, so the heap decides as it does for any charge whether collecting
    // its cycles first is worth it.
    QV_TRY(heap->charge(bytes));
    heap->credit(bytes);
    return {};
}

// Outside a run (a method called on its own) there is nothing to charge.
Result<void> charge_items(std::uint64_t n) {
    state::InterpreterState* s = state::current_or_null();
    return s ? s->charge_ops(n) : Result<void>();
}

Result<bool> append_sequence(std::vector<Value>& out, const Value& v) {
    std::span<const Value> items;
    if (v.is(Kind::List))
        items = value::list_body(v)->items;
    else if (v.is(Kind::Tuple))
        items = value::tuple_items(v);
    else
        return false;
    const value::Heap* heap = value::current_heap();
    if (heap && heap->accounted() + (out.size() + items.size()) * value::LIST_SLOT > heap->limit())
        return false;
    QV_TRY(charge_items(items.size()));
    QV_TRY(value::append_checked(out, items));
    return true;
}

Result<bool> Walk::next_charged(Value& item) {
    if (!QV_TRY(next(item))) return false;
    if (self_charging_) return true;
    if (state::InterpreterState* s = state::current_or_null()) QV_TRY(s->increment_ops());
    return true;
}

namespace {

constexpr std::size_t FIRST_ROOM = 8;
// The most items of a range that room is made for at once, before any is gathered.
constexpr std::size_t FULL_ROOM = 1 << 20;

// At every item gathered one by one the room check; at every 1024th the block's operations.
[[gnu::always_inline]] inline Result<void> gathered_item(const value::Heap* heap,
                                                         std::size_t items) {
    QV_TRY(builtins::check_gathered_room(heap, items));
    if ((items & 1023) == 0) return charge_items(1024);
    return {};
}

// The keys, values or items of a dict body, in order.
Result<void> add_dict_part(std::vector<Value>& out, const value::DictBody& d,
                           value::DictViewKind kind) {
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(d, pos, e)) {
        if (kind == value::DictViewKind::Keys)
            out.push_back(e->key);
        else if (kind == value::DictViewKind::Values)
            out.push_back(e->value);
        else {
            // Fresh pairs, held against the limit as a list of them would be.
            out.push_back(QV_TRY(value::make_tuple({e->key, e->value})));
            QV_TRY(builtins::check_gathered_room(value::current_heap(), out.size()));
        }
    }
    return {};
}

} // namespace

Result<std::vector<Value>> collect(const Value& iterable) {
    std::vector<Value> out;
    const value::Heap* heap = value::current_heap();
    switch (iterable.kind()) {
    case Kind::List:
        QV_TRY(charge_items(value::list_body(iterable)->items.size()));
        QV_TRY(value::append_checked(out, value::list_body(iterable)->items));
        return out;
    case Kind::Tuple:
        QV_TRY(charge_items(value::tuple_items(iterable).size()));
        QV_TRY(value::append_checked(out, value::tuple_items(iterable)));
        return out;
    case Kind::String: {
        // The gathered items are held against the limit as they grow, as a list of them
        // would be, so a long text is refused before the values gathered for it outgrow the
        // account.
        // Room for all of them at once when the list of them fits the limit.
        std::string_view text = value::str_view(iterable);
        const std::uint64_t length = value::str_length(iterable);
        const bool fits = !heap || heap->accounted() + length * value::LIST_SLOT <= heap->limit();
        out.reserve(fits ? length : std::min<std::uint64_t>(length, 1024));
        if (fits && heap && text.size() == length) {
            // ASCII text whose list fits: each item is the heap's shared str of its character,
            // written into the room made, and every 1024 items are charged as they are reached.
            // The references the items hold are counted per character and added once each
            // (before `out` can drop any), not one by one on the same few objects.
            struct SharedCounts {
                const value::Heap* heap;
                std::uint32_t counts[128] = {};
                ~SharedCounts() {
                    for (unsigned code = 0; code < 128; ++code)
                        if (counts[code]) value::made_one_char(heap, code)->refs += counts[code];
                }
            } shared_counts{heap};
            out.resize(length);
            for (std::size_t pos = 0; pos < length; ++pos) {
                const auto code = static_cast<unsigned char>(text[pos]);
                if (value::Object* shared = value::made_one_char(heap, code)) [[likely]] {
                    ++shared_counts.counts[code];
                    out[pos] = Value::adopt(Kind::String, shared);
                } else {
                    out[pos] = QV_TRY(value::make_str_sized(text.substr(pos, 1), 1));
                }
                if (((pos + 1) & 1023) == 0) QV_TRY(charge_items(1024));
            }
            QV_TRY(charge_items(length & 1023));
            return out;
        }
        for (std::size_t pos = 0; pos < text.size();) {
            const auto lead = static_cast<unsigned char>(text[pos]);
            if (value::Object* shared = lead < 0x80 ? value::made_one_char(heap, lead) : nullptr)
                [[likely]] {
                out.push_back(Value::share(Kind::String, shared));
                ++pos;
            } else {
                std::size_t start = pos;
                unicode::decode(text, pos);
                out.push_back(QV_TRY(value::make_str_sized(text.substr(start, pos - start), 1)));
            }
            QV_TRY(gathered_item(heap, out.size()));
        }
        QV_TRY(charge_items(out.size() & 1023));
        return out;
    }
    case Kind::Bytes:
    case Kind::ByteArray: {
        std::string_view bytes = iterable.is(Kind::Bytes)
                                     ? value::bytes_view(iterable)
                                     : std::string_view(iterable.as<value::ByteArrayBody>()->bytes);
        // Every byte becomes a value slot, many times the byte itself: refused before the
        // slots are allocated when they would not fit the memory limit.
        QV_TRY(value::check_room(bytes.size() * sizeof(Value)));
        QV_TRY(charge_items(bytes.size()));
        out.reserve(bytes.size());
        for (unsigned char c : bytes) out.push_back(Value::from_int(c));
        return out;
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
        QV_TRY(add_dict_part(out, *value::dict_body(iterable), value::DictViewKind::Keys));
        QV_TRY(charge_items(out.size()));
        return out;
    case Kind::DictView: {
        const Value view = QV_TRY(value::view_contents(iterable));
        QV_TRY(add_dict_part(out, *value::dict_body(view), value::dict_view_kind(view)));
        QV_TRY(charge_items(out.size()));
        return out;
    }
    case Kind::Set:
    case Kind::Frozenset: {
        std::size_t pos = 0;
        const Value* item;
        while (value::set_next(*value::set_body(iterable), pos, item)) out.push_back(*item);
        QV_TRY(charge_items(out.size()));
        return out;
    }
    case Kind::Range: {
        // Gathered as it is stepped, as the items of a str are: a huge range meets the memory
        // or the time limit as it grows.
        const auto* r = iterable.as<value::RangeObject>();
        const unsigned __int128 count = types::range_size(*r);
        if (count <= FULL_ROOM) out.reserve(static_cast<std::size_t>(count));
        if (!r->wide) {
            std::int64_t v = r->start;
            for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(count); ++i) {
                out.push_back(Value::from_int(v));
                QV_TRY(gathered_item(heap, out.size()));
                __builtin_add_overflow(v, r->step, &v); // past the last item it is not read
            }
        } else {
            for (unsigned __int128 i = 0; i < count; ++i) {
                out.push_back(QV_TRY(types::range_element(*r, i)));
                QV_TRY(gathered_item(heap, out.size()));
            }
        }
        QV_TRY(charge_items(out.size() & 1023));
        return out;
    }
    case Kind::Deque: {
        const auto& items = iterable.as<value::DequeBody>()->items;
        QV_TRY(charge_items(items.size()));
        return std::vector<Value>(items.begin(), items.end());
    }
    case Kind::Lazy: {
        // An eagerly computed iterator: what is left of it, consumed.
        auto* lazy = iterable.as<value::LazyObject>();
        auto& items = lazy->items;
        std::size_t from = std::min<std::size_t>(lazy->position, items.size());
        out.assign(items.begin() + static_cast<std::ptrdiff_t>(from), items.end());
        lazy->position = items.size();
        QV_TRY(charge_items(out.size()));
        return out;
    }
    case Kind::Generator: {
        // Stepped by the generator's own loop, which checks the stack once for all its steps.
        struct Gathered {
            std::vector<Value>& out;
            const value::Heap* heap;
        } gathered{out, heap};
        Result<bool> done = functions::each_generator_item(
            iterable,
            [](void* context, const Value& item) -> Result<bool> {
                auto& g = *static_cast<Gathered*>(context);
                if (g.out.empty()) g.out.reserve(FIRST_ROOM);
                g.out.push_back(item);
                QV_TRY(builtins::check_gathered_room(g.heap, g.out.size()));
                return true;
            },
            &gathered);
        if (done) return out;
        value::drop_gathered(out);
        return std::unexpected(std::move(done).error());
    }
    default: break;
    }
    // Instances and the other iterables step through the walk; a map over a sized iterator has
    // room made for all it gives when their list fits.
    if (const std::size_t left = builtins::map_items_left(iterable);
        left > FIRST_ROOM &&
        (!heap || heap->accounted() + left * value::LIST_SLOT <= heap->limit()))
        out.reserve(left);
    // A builtin iterator (a map, zip, filter, enumerate, ...) is stepped directly, one
    // operation per item as next_charged charges it.
    const bool builtin_iterator = iterable.is(Kind::BuiltinIter);
    state::InterpreterState* const s = state::current_or_null();
    Walk w = QV_TRY(Walk::start(iterable));
    if (iterable.is(Kind::Instance)) QV_TRY(builtins::read_size_hint(iterable));
    Value item;
    for (;;) {
        Result<bool> more = true;
        if (builtin_iterator) {
            more = builtins::step_builtin_into(iterable, item);
            if (s && more && *more) {
                if (Result<void> charged = s->increment_ops(); !charged)
                    more = std::unexpected(std::move(charged).error());
            }
        } else
            more = w.next_charged(item);
        if (more && *more) {
            // Most of what is gathered this way is short: room for a few items at once, rather
            // than growing one by one.
            if (out.empty()) out.reserve(FIRST_ROOM);
            out.push_back(std::move(item));
            Result<void> room = builtins::check_gathered_room(heap, out.size());
            if (room) continue;
            more = std::unexpected(std::move(room).error());
        }
        if (more) return out;
        value::drop_gathered(out);
        return std::unexpected(std::move(more).error());
    }
}

} // namespace quorvane::eval
