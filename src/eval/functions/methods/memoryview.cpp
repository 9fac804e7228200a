// The methods and data attributes of memoryview values; the view semantics themselves live in
// types/memoryview.
#include "types/memoryview.hpp"
#include <algorithm>
#include <iterator>

#include "eval/api/core.hpp"
#include "eval/functions/methods/bytes_hex.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "objects/bytes_object.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

using value::MemoryViewObject;
using value::raise_error;

// The release check comes before the bytes are reached, so tobytes and hex need none of their own.
// The result is a string_view and owns nothing: use it while the view is still alive and
// unreleased.
Result<std::string_view> viewed_bytes(const Value& view) {
    return types::view_bytes(*QV_TRY(types::usable_view(view)));
}

namespace {

Result<Value> mv_tobytes(const Value& self, const Args& args) {
    static constexpr Signature TOBYTES{"memoryview.tobytes", "order='C'", Wording::Keywords};
    const Bound<1> bound = QV_TRY(bind<1>(TOBYTES, args));
    // An absent order and an explicit None are treated alike, and both skip the checks.
    if (bound[0] && !bound[0]->is_none()) {
        if (!bound[0]->is(Kind::String))
            return raise_error(Exc::TypeError,
                               fill("tobytes() argument 'order' must be str or None, not {}",
                                    value::type_name(*bound[0])));
        const std::string_view order = value::str_view(*bound[0]);
        // The order is validated but not used further: a view has one dimension, so all three
        // orders give the same bytes.
        if (order != "C" && order != "F" && order != "A")
            return raise_error(Exc::ValueError, "order must be 'C', 'F' or 'A'");
    }
    return value::make_bytes(QV_TRY(viewed_bytes(self)));
}

Result<Value> mv_tolist(const Value& self, const Args& args) {
    QV_TRY(check({"memoryview.tolist", 0, 0, Wording::Exact}, args));
    const MemoryViewObject* m = QV_TRY(types::usable_view(self));
    // Room for all the slots is checked before the reserve, so a view too large to list fails
    // before the vector is allocated.
    QV_TRY(value::check_room(static_cast<std::uint64_t>(m->count) * value::LIST_SLOT));
    std::vector<Value> items;
    items.reserve(static_cast<std::size_t>(m->count));
    // A failing item returns at once, and the items read so far go with the local vector.
    for (std::int64_t i = 0; i < m->count; ++i) items.push_back(QV_TRY(types::view_item(*m, i)));
    return value::make_list(std::move(items));
}

Result<Value> mv_hex(const Value& self, const Args& args) {
    return hex_of_bytes(QV_TRY(viewed_bytes(self)), args, "memoryview.hex");
}

Result<Value> mv_release(const Value& self, const Args& args) {
    QV_TRY(check({"memoryview.release", 0, 0, Wording::Exact}, args));
    // There is no usable_view check here, unlike in tolist or __enter__, so a view already
    // released is not refused with ValueError.
    self.as<MemoryViewObject>()->release();
    return Value::none();
}

// cast(format[, shape]): only one-dimensional shapes, the one a buffer of bytes can take.
Result<Value> mv_cast(const Value& self, const Args& args) {
    static constexpr Signature CAST{"memoryview.cast", "format, shape=", Wording::Keywords};
    const Bound<2> bound = QV_TRY(bind<2>(CAST, args));
    if (!bound[0]->is(Kind::String))
        return raise_error(Exc::TypeError, fill("cast() argument 'format' must be str, not {}",
                                                argument_type_name(*bound[0])));
    // The type of the shape is checked before the cast, so a wrong shape type is reported ahead of
    // a bad format.
    if (bound[1] && !bound[1]->is(Kind::List) && !bound[1]->is(Kind::Tuple))
        return raise_error(Exc::TypeError, "shape must be a list or a tuple");
    // The cast is made first because the shape is only compared with its item count; a shape that
    // fails drops the new view and leaves self as it was.
    Value cast = QV_TRY(types::cast_view(self, value::str_view(*bound[0])));
    if (!bound[1]) return cast;
    const Value& shape = *bound[1];
    const std::vector<Value> dims = shape.is(Kind::List)
                                        ? value::list_body(shape)->items
                                        : std::vector<Value>(value::tuple_items(shape).begin(),
                                                             value::tuple_items(shape).end());
    if (dims.size() != 1)
        return raise_error(Exc::NotImplementedError,
                           "memoryview: only one-dimensional casts are supported");
    if (!dims[0].is(Kind::Int))
        return raise_error(Exc::TypeError, "memoryview.cast(): elements of shape must be integers");
    // Zero is refused too, so shape [0] fails even when the cast view has no items.
    if (dims[0].int_value() <= 0)
        return raise_error(Exc::ValueError,
                           "memoryview.cast(): elements of shape must be integers > 0");
    // The count is in items of the new format: 8 bytes cast to 4-byte items give a count of 2, so
    // [2] passes and [4] raises TypeError.
    if (dims[0].int_value() != cast.as<MemoryViewObject>()->count)
        return raise_error(Exc::TypeError, "memoryview: product(shape) * itemsize != buffer size");
    return cast;
}

Result<Value> mv_toreadonly(const Value& self, const Args& args) {
    QV_TRY(check({"memoryview.toreadonly", 0, 0, Wording::Exact}, args));
    return types::readonly_view(self);
}

// Returns the same view, not a new one, so __exit__ releases the one the with body used.
Result<Value> mv_enter(const Value& self, const Args& args) {
    QV_TRY(check({"memoryview.__enter__", 0, 0, Wording::Exact}, args));
    QV_TRY(types::usable_view(self));
    return self;
}

// The exception details are ignored, and the None returned lets an exception from the with body
// carry on.
Result<Value> mv_exit(const Value& self, const Args&) {
    self.as<MemoryViewObject>()->release();
    return Value::none();
}

Result<Value> int_tuple(std::int64_t n) {
    return value::make_tuple({Value::from_int(n)});
}

} // namespace

Result<std::optional<Value>> memoryview_attribute(const Value& v, std::string_view name) {
    auto* m = v.as<MemoryViewObject>();
    static constexpr std::string_view NAMES[] = {
        "obj",   "nbytes",  "readonly",   "itemsize",     "format",       "ndim",
        "shape", "strides", "suboffsets", "c_contiguous", "f_contiguous", "contiguous"};
    // A name not listed gives an empty optional before the release check, so on a released view
    // only the listed attributes raise ValueError.
    if (std::find(std::begin(NAMES), std::end(NAMES), name) == std::end(NAMES))
        return std::optional<Value>();
    QV_TRY(types::usable_view(v));
    // With at most one item the stride does not matter. Three items of size 4 with stride 8 have
    // gaps and are not contiguous; with stride 4 they are.
    const bool contiguous = m->count <= 1 || m->stride == m->itemsize;
    if (name == "obj") return m->viewed;
    // Counts the items only, not the gaps between them: 3 items of size 4 give 12 whatever the
    // stride.
    if (name == "nbytes") return Value::from_int(m->count * m->itemsize);
    if (name == "readonly") return Value::from_bool(m->readonly);
    if (name == "itemsize") return Value::from_int(m->itemsize);
    // The format is a single char with no terminator, hence the explicit length of 1.
    if (name == "format") return value::make_str(std::string_view(&m->format, 1));
    if (name == "ndim") return Value::from_int(1);
    if (name == "shape") return int_tuple(m->count);
    if (name == "strides") return int_tuple(m->stride);
    if (name == "suboffsets") return value::make_tuple({});
    // The three contiguity names share this answer, as one dimension makes them equal. A name
    // added to NAMES without its own branch above would also end here.
    return Value::from_bool(contiguous);
}

void add_memoryview_methods(MethodTable& t) {
    t.add(Kind::MemoryView, SYM_tobytes, mv_tobytes);
    t.add(Kind::MemoryView, SYM_tolist, mv_tolist);
    t.add(Kind::MemoryView, SYM_hex, mv_hex);
    t.add(Kind::MemoryView, SYM_release, mv_release);
    t.add(Kind::MemoryView, SYM_cast, mv_cast);
    t.add(Kind::MemoryView, SYM_toreadonly, mv_toreadonly);
    t.add(Kind::MemoryView, SYM___enter__, mv_enter);
    t.add(Kind::MemoryView, SYM___exit__, mv_exit);
}

} // namespace quorvane::eval::functions::methods
