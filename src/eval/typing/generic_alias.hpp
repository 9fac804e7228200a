// Builtin generic aliases (`list[int]`) and subscripted typing names (`typing.List[int]`):
// `Type` values named by their full text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::typing {

// origin[arguments] for a builtin type: a `Type` value "list[int]", "dict[str, int]",
// "tuple[()]" for list, dict, type, set, tuple and frozenset; TypeError "type '{}' is not
// subscriptable" for the others.
Result<Value> subscript_type(const Value& origin, const Value& arguments);
// cls[arguments] for a class deriving from one of those types or from deque, defaultdict,
// OrderedDict or Counter, and for those collections types: the `Type` "__main__.L[int]",
// "collections.deque[int]"; nothing for other values.
std::optional<Result<Value>> subscript_generic_class(const Value& cls, const Value& arguments);
// cls[arguments] for a class deriving from typing.Generic: the `Type` "__main__.G[int]", as
// typing writes its aliases.
Result<Value> subscript_generic_user_class(const Value& cls, const Value& arguments);
// What typing records of a class made from `bases` (the bases as written): __orig_bases__
// when an alias is among them and, for a class deriving from typing.Generic, __parameters__,
// the type variables of Generic[...] (TypeError "Some type variables ({}) are not listed in
// Generic[{}]" for others among the bases) or else of all the aliases among the bases.
Result<void> record_generic_bases(const Value& cls, std::span<const Value> bases);
// The user class an alias such as "__main__.G[int]" or "__main__.L[int]" was made from, which
// calls and class statements take in its place; nothing for other values.
Result<std::optional<Value>> class_alias_origin(const Value& v);
// The members of typing.Union[...] (and Optional[...]), which isinstance and issubclass take
// as a tuple of classes, and the contextlib class typing.ContextManager (AsyncContextManager)
// stands for; nothing for other values.
Result<std::optional<Value>> typing_union_members(const Value& v);
// isinstance and issubclass refuse aliases other than unions: TypeError "Subscripted generics
// cannot be used with class and instance checks" for typing's, "{fn}() argument 2 cannot be a
// parameterized generic" for the others (`fn` is "isinstance" or "issubclass").
Result<void> refuse_alias_check(const Value& cls, std::string_view fn);
// typing_name[arguments] for a `Type` named "typing.*": the `Type` "typing.Dict[str, int]";
// nothing for other types.
std::optional<Result<Value>> subscript_typing_name(const Value& type, const Value& arguments);
// A call of a typing name or alias: the collections type for Deque, DefaultDict and the like,
// CPython's TypeError for the others ("Type List cannot be instantiated; use list() instead",
// "Cannot instantiate typing.Union"); nothing for other values.
std::optional<Result<Value>> call_typing_alias(const Value& type, const Args& args);
// The collections type of an alias such as "collections.deque[int]"; nothing for other
// values.
Result<std::optional<Value>> collections_alias_origin(const Value& v);
// The class a typing name or alias ("typing.List[int]") stands for, as its refusals name it;
// none for typing's special forms (Union, ClassVar, Literal), which refuse with the name alone.
std::optional<std::string> typing_origin_name(std::string_view alias);
// The name of an alias's origin type ("list" for "list[int]"); nothing for other values.
std::optional<std::string_view> alias_origin(const Value& v);
// alias.__origin__, __args__, __parameters__ and, for Annotated, __metadata__, as CPython's
// aliases answer them; nothing for another name or value.
Result<std::optional<Value>> alias_attribute(const Value& v, std::string_view name);
// typing.get_origin(tp) and typing.get_args(tp): the origin (None for a value that is no
// alias) and the arguments as CPython gives them (Callable's parameters as a list).
Result<Value> get_origin(const Value& tp);
Result<Value> get_args(const Value& tp);

} // namespace quorvane::eval::typing
