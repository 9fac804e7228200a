/*
 * Finds the function for a builtin value's method from the receiver's kind and the id of the
 * method's symbol, then calls it. The first lookup fills the table and publishes its rows through
 * an atomic pointer; once that is set, find_method reads the rows inline. call_method tries this
 * table first, then the receiver's builtin body, and raises AttributeError last. Ids from
 * PREDEFINED_COUNT up have no slot and are turned away before indexing.
 */
#include "eval/functions/method_dispatch.hpp"

#include "eval/api/arguments.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/type_methods.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::functions {

namespace methods {

// There is no bound check here as in find, so `name` must be a predefined symbol. A second add for
// the same kind and name replaces the first, which makes the order of the calls in table() matter
// where two fill one slot.
void MethodTable::add(Kind kind, Symbol name, MethodFn fn) {
    fns_[static_cast<int>(kind)][name.id] = fn;
}

MethodFn MethodTable::find(Kind kind, Symbol name) const {
    if (name.id >= sym::PREDEFINED_COUNT) return nullptr;
    return fns_[static_cast<int>(kind)][name.id];
}

} // namespace methods

namespace {

// Built once; method names are predefined symbols, so a lookup is two array indexings.
const methods::MethodTable& table() {
    // The table is deliberately left undeleted: the published rows point into it and stay valid
    // even while other statics are being destroyed.
    static const methods::MethodTable* built = [] {
        auto* t = new methods::MethodTable();
        methods::add_dunder_methods(*t);
        methods::add_str_methods(*t);
        methods::add_list_methods(*t);
        methods::add_tuple_methods(*t);
        methods::add_dict_methods(*t);
        methods::add_set_methods(*t);
        methods::add_int_methods(*t);
        methods::add_float_methods(*t);
        methods::add_bytes_methods(*t);
        methods::add_deque_methods(*t);
        methods::add_collection_state_methods(*t);
        methods::add_counter_methods(*t);
        methods::add_defaultdict_methods(*t);
        methods::add_complex_methods(*t);
        methods::add_range_methods(*t);
        methods::add_slice_methods(*t);
        methods::add_chainmap_methods(*t);
        methods::add_stringio_methods(*t);
        methods::add_stream_methods(*t);
        methods::add_size_methods(*t);
        methods::add_memoryview_methods(*t);
        methods::add_array_methods(*t);
        methods::add_hash_digest_methods(*t);
        methods::add_generator_methods(*t);
        methods::add_exception_methods(*t);
        methods::add_lru_cache_methods(*t);
        methods::add_decimal_methods(*t);
        methods::add_date_methods(*t);
        methods::add_fraction_methods(*t);
        methods::add_iterator_methods(*t);
        methods::add_re_methods(*t);
        return t;
    }();
    return *built;
}

} // namespace

bool has_kind_methods_of_other(const Value& v) {
    switch (v.kind()) {
    case Kind::Function:
    case Kind::Lambda:
    case Kind::Instance:
    case Kind::Class:
    case Kind::Module:
    case Kind::Exception:
    case Kind::Super:
    case Kind::SuperClass: return false;
    // `tuple.__repr__(t)` is the type's method, not one of the type object itself; so are
    // `object.__eq__(a, b)`, `type.__repr__(C)` and `Exception.__str__(e)`: a method read from
    // a builtin type is found along its bases first.
    case Kind::BuiltinName:
        return !has_type_methods(v) && !value::is_builtin_type_name(value::name_text(v));
    case Kind::ExceptionType: return false;
    default: return true;
    }
}

namespace detail {

std::atomic<const MethodRows*> built_rows{nullptr};

MethodFn find_method_building(Kind kind, Symbol name) {
    static const MethodRows rows{table().rows(), sym::PREDEFINED_COUNT};
    // The release store pairs with the acquire load in find_method, so a thread that sees the
    // pointer also sees a filled table. Threads racing here store the same address, since `rows`
    // is initialized once.
    built_rows.store(&rows, std::memory_order_release);
    return table().find(kind, name);
}

} // namespace detail

Result<Value> call_method(const Value& receiver, Symbol name, const Args& args) {
    if (MethodFn fn = find_method(receiver.kind(), name)) return fn(receiver, args);
    if (classes::builtin_body(receiver)) return classes::call_body_method(receiver, name, args);
    return value::raise_error(
        Exc::AttributeError,
        fill("'{}' object has no attribute '{}'", value::type_name(receiver), keyword_text(name)));
}

} // namespace quorvane::eval::functions
