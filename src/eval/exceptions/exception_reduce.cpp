/*
 * Answers an exception's __reduce__ with its class, the arguments to call it with and, if
 * attributes are left over, a dict of state. exception_reduce first restores to the arguments what
 * an OSError's construction took out, then collects the attributes that is_field does not claim,
 * and last adds ImportError's own fields, which the arguments do not carry.
 */
#include "eval/exceptions/exception_reduce.hpp"

#include <string_view>
#include <vector>

#include "eval/api/signature.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::exceptions {

namespace {

// The attributes that are fields of the builtin class, kept out of the state as CPython keeps
// them out of the instance dict.
bool is_field(const Value& type, std::string_view name) {
    constexpr std::string_view SYNTAX[] = {
        "msg",  "filename",   "lineno",     "offset",
        "text", "end_lineno", "end_offset", "print_file_and_line"};
    constexpr std::string_view OS[] = {"errno", "strerror", "filename", "filename2"};
    const auto listed = [&](auto& names) {
        for (std::string_view n : names)
            if (n == name) return true;
        return false;
    };
    // The first class that fits decides the list, and the others are not consulted.
    if (exception_class_derives(type, Exc::SyntaxError)) return listed(SYNTAX);
    if (exception_class_derives(type, Exc::OSError)) return listed(OS);
    if (exception_class_derives(type, Exc::ImportError)) return name == "name" || name == "path";
    if (exception_class_derives(type, Exc::NameError)) return name == "name";
    if (exception_class_derives(type, Exc::AttributeError)) return name == "name" || name == "obj";
    return false;
}

// Used only in the argument error's text; other classes go by BaseException.
std::string_view owner_name(const Value& type) {
    if (exception_class_derives(type, Exc::ImportError)) return "ImportError";
    if (exception_class_derives(type, Exc::OSError)) return "OSError";
    return "BaseException";
}

} // namespace

Result<Value> exception_reduce(const Value& exception, const Args& args) {
    const value::ExceptionObject& e = *value::exception_object(exception);
    const std::string qualname = fill("{}.__reduce__", owner_name(e.type));
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    const SymbolTable& symbols = state::current().symbols;
    Value reduced_args = e.args;
    if (exception_class_derives(e.type, Exc::OSError)) {
        const Value* filename = e.attrs.find(SYM_filename);
        if (filename && !filename->is_none()) {
            std::vector<Value> items(value::tuple_items(e.args).begin(),
                                     value::tuple_items(e.args).end());
            // Construction leaves args as (errno, strerror) when it takes a filename, so
            // FileNotFoundError(2, 'm', 'f') holds (2, 'm') here and is given back as (2, 'm',
            // 'f').
            items.push_back(*filename);
            if (const Value* second = e.attrs.find(SYM_filename2); second && !second->is_none()) {
                // None fills the fourth place, so that the second filename is fifth, where
                // construction reads it.
                items.push_back(Value());
                items.push_back(*second);
            }
            reduced_args = QV_TRY(value::make_tuple(std::move(items)));
        }
    }
    // Stays None until the first attribute is added, which tells the two-item result from the
    // three-item one at the end.
    Value state;
    const auto add = [&](std::string_view name, const Value& v) -> Result<void> {
        if (state.is_none()) state = QV_TRY(value::make_dict());
        return value::dict_set(*value::dict_body(state), QV_TRY(value::make_str(name)), v);
    };
    for (const auto& [name, v] : e.attrs.entries()) {
        if (!is_field(e.type, symbols.text(name))) QV_TRY(add(symbols.text(name), v));
    }
    if (exception_class_derives(e.type, Exc::ImportError)) {
        for (std::string_view field : {"name", "path"}) {
            Symbol s;
            // A name missing from the symbol table cannot be the key of an attribute.
            if (!symbols.find(field, s)) continue;
            if (const Value* v = e.attrs.find(s); v && !v->is_none()) QV_TRY(add(field, *v));
        }
    }
    if (state.is_none()) return value::make_tuple({e.type, reduced_args});
    return value::make_tuple({e.type, reduced_args, state});
}

} // namespace quorvane::eval::exceptions
