// pprint: pprint, pformat, pp, saferepr, isreadable, isrecursive and PrettyPrinter, written in the
// sandboxed language as CPython's pprint.py writes them, so a subclass overriding format() or
// _format() is used as CPython uses it. The printers of the module's own containers are found by
// their classes' __repr__, as CPython finds them; with no stream given, a printer prints to the
// captured output.
#include <algorithm>

#include "eval/classes/class_lookup.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules {

namespace {

// make_pprint() is a Python factory: it takes the primitive _generated_repr as its one argument,
// so the private helper reaches the code without an import, and it returns a dict from public name
// to object. _format() drives the layout. It asks _repr() for the object on one line and writes
// that if it fits in width - indent - allowance columns; otherwise it hands the object to a
// container printer, which calls _format() again for its parts. At width 80 with no indent or
// allowance, a text of 80 characters is written as it is and one of 81 is split.
const library::LibrarySource MAKE_PPRINT = R"py(
def make_pprint(_generated_repr):
    import collections as _collections
    import dataclasses as _dataclasses
    import re
    from io import StringIO as _StringIO

    __all__ = ['pprint', 'pformat', 'isreadable', 'isrecursive', 'saferepr', 'PrettyPrinter', 'pp']

    def pprint(object, stream=None, indent=1, width=80, depth=None, *, compact=False,
               sort_dicts=True, underscore_numbers=False):
        printer = PrettyPrinter(stream=stream, indent=indent, width=width, depth=depth,
                                compact=compact, sort_dicts=sort_dicts,
                                underscore_numbers=underscore_numbers)
        printer.pprint(object)

    def pformat(object, indent=1, width=80, depth=None, *, compact=False, sort_dicts=True,
                underscore_numbers=False):
        return PrettyPrinter(indent=indent, width=width, depth=depth, compact=compact,
                             sort_dicts=sort_dicts,
                             underscore_numbers=underscore_numbers).pformat(object)

    def pp(object, *args, sort_dicts=False, **kwargs):
        pprint(object, *args, sort_dicts=sort_dicts, **kwargs)

    def saferepr(object):
        return PrettyPrinter()._safe_repr(object, {}, None, 0)[0]

    def isreadable(object):
        return PrettyPrinter()._safe_repr(object, {}, None, 0)[1]

    def isrecursive(object):
        return PrettyPrinter()._safe_repr(object, {}, None, 0)[2]

    # The key of a class in the table of printers: its __repr__, or the class where it has none.
    def _repr_key(cls):
        return getattr(cls, '__repr__', cls)

    class _safe_key:
        __slots__ = ['obj']

        def __init__(self, obj):
            self.obj = obj

        def __lt__(self, other):
            try:
                return self.obj < other.obj
            except TypeError:
                return (str(type(self.obj)), id(self.obj)) < (str(type(other.obj)), id(other.obj))

    def _safe_tuple(t):
        return (_safe_key(t[0]), _safe_key(t[1]))

    class PrettyPrinter:

        def __init__(self, indent=1, width=80, depth=None, stream=None, *, compact=False,
                     sort_dicts=True, underscore_numbers=False):
            indent = int(indent)
            width = int(width)
            if indent < 0:
                raise ValueError('indent must be >= 0')
            if depth is not None and depth <= 0:
                raise ValueError('depth must be > 0')
            if not width:
                raise ValueError('width must be != 0')
            self._depth = depth
            self._indent_per_level = indent
            self._width = width
            self._stream = stream
            self._compact = bool(compact)
            self._sort_dicts = sort_dicts
            self._underscore_numbers = underscore_numbers

        def pprint(self, object):
            if self._stream is None:
                print(self.pformat(object))
            else:
                self._format(object, self._stream, 0, 0, {}, 0)
                self._stream.write('\n')

        def pformat(self, object):
            sio = _StringIO()
            self._format(object, sio, 0, 0, {}, 0)
            return sio.getvalue()

        def isrecursive(self, object):
            return self.format(object, {}, 0, 0)[2]

        def isreadable(self, object):
            s, readable, recursive = self.format(object, {}, 0, 0)
            return readable and (not recursive)

        def _format(self, object, stream, indent, allowance, context, level):
            objid = id(object)
            if objid in context:
                stream.write(_recursion(object))
                self._recursive = True
                self._readable = False
                return
            rep = self._repr(object, context, level)
            max_width = self._width - indent - allowance
            if len(rep) > max_width:
                p = self._dispatch.get(_repr_key(type(object)), None)
                if p is not None:
                    context[objid] = 1
                    p(self, object, stream, indent, allowance, context, level + 1)
                    del context[objid]
                    return
                elif (_dataclasses.is_dataclass(object) and not isinstance(object, type) and
                      object.__dataclass_params__.repr and _generated_repr(type(object))):
                    context[objid] = 1
                    self._pprint_dataclass(object, stream, indent, allowance, context, level + 1)
                    del context[objid]
                    return
            stream.write(rep)

        def _pprint_dataclass(self, object, stream, indent, allowance, context, level):
            cls_name = object.__class__.__name__
            indent += len(cls_name) + 1
            items = [(f.name, getattr(object, f.name)) for f in _dataclasses.fields(object)
                     if f.repr]
            stream.write(cls_name + '(')
            self._format_namespace_items(items, stream, indent, allowance, context, level)
            stream.write(')')
        _dispatch = {}

        def _pprint_dict(self, object, stream, indent, allowance, context, level):
            write = stream.write
            write('{')
            if self._indent_per_level > 1:
                write((self._indent_per_level - 1) * ' ')
            length = len(object)
            if length:
                if self._sort_dicts:
                    items = sorted(object.items(), key=_safe_tuple)
                else:
                    items = object.items()
                self._format_dict_items(items, stream, indent, allowance + 1, context, level)
            write('}')
        _dispatch[dict.__repr__] = _pprint_dict

        def _pprint_ordered_dict(self, object, stream, indent, allowance, context, level):
            if not len(object):
                stream.write(repr(object))
                return
            cls = object.__class__
            stream.write(cls.__name__ + '(')
            self._format(list(object.items()), stream, indent + len(cls.__name__) + 1,
                         allowance + 1, context, level)
            stream.write(')')
        _dispatch[_collections.OrderedDict.__repr__] = _pprint_ordered_dict

        def _pprint_list(self, object, stream, indent, allowance, context, level):
            stream.write('[')
            self._format_items(object, stream, indent, allowance + 1, context, level)
            stream.write(']')
        _dispatch[list.__repr__] = _pprint_list

        def _pprint_tuple(self, object, stream, indent, allowance, context, level):
            stream.write('(')
            endchar = ',)' if len(object) == 1 else ')'
            self._format_items(object, stream, indent, allowance + len(endchar), context, level)
            stream.write(endchar)
        _dispatch[tuple.__repr__] = _pprint_tuple

        def _pprint_set(self, object, stream, indent, allowance, context, level):
            if not len(object):
                stream.write(repr(object))
                return
            typ = object.__class__
            if typ is set:
                stream.write('{')
                endchar = '}'
            else:
                stream.write(typ.__name__ + '({')
                endchar = '})'
                indent += len(typ.__name__) + 1
            object = sorted(object, key=_safe_key)
            self._format_items(object, stream, indent, allowance + len(endchar), context, level)
            stream.write(endchar)
        _dispatch[set.__repr__] = _pprint_set
        _dispatch[frozenset.__repr__] = _pprint_set

        def _pprint_str(self, object, stream, indent, allowance, context, level):
            write = stream.write
            if not len(object):
                write(repr(object))
                return
            chunks = []
            lines = object.splitlines(True)
            if level == 1:
                indent += 1
                allowance += 1
            max_width1 = max_width = self._width - indent
            for i, line in enumerate(lines):
                rep = repr(line)
                if i == len(lines) - 1:
                    max_width1 -= allowance
                if len(rep) <= max_width1:
                    chunks.append(rep)
                else:
                    parts = re.findall('\\S*\\s*', line)
                    assert parts
                    assert not parts[-1]
                    parts.pop()
                    max_width2 = max_width
                    current = ''
                    for j, part in enumerate(parts):
                        candidate = current + part
                        if j == len(parts) - 1 and i == len(lines) - 1:
                            max_width2 -= allowance
                        if len(repr(candidate)) > max_width2:
                            if current:
                                chunks.append(repr(current))
                            current = part
                        else:
                            current = candidate
                    if current:
                        chunks.append(repr(current))
            if len(chunks) == 1:
                write(rep)
                return
            if level == 1:
                write('(')
            for i, rep in enumerate(chunks):
                if i > 0:
                    write('\n' + ' ' * indent)
                write(rep)
            if level == 1:
                write(')')
        _dispatch[str.__repr__] = _pprint_str

        def _pprint_bytes(self, object, stream, indent, allowance, context, level):
            write = stream.write
            if len(object) <= 4:
                write(repr(object))
                return
            parens = level == 1
            if parens:
                indent += 1
                allowance += 1
                write('(')
            delim = ''
            for rep in _wrap_bytes_repr(object, self._width - indent, allowance):
                write(delim)
                write(rep)
                if not delim:
                    delim = '\n' + ' ' * indent
            if parens:
                write(')')
        _dispatch[bytes.__repr__] = _pprint_bytes

        def _pprint_bytearray(self, object, stream, indent, allowance, context, level):
            write = stream.write
            write('bytearray(')
            self._pprint_bytes(bytes(object), stream, indent + 10, allowance + 1, context,
                               level + 1)
            write(')')
        _dispatch[bytearray.__repr__] = _pprint_bytearray

        def _format_dict_items(self, items, stream, indent, allowance, context, level):
            write = stream.write
            indent += self._indent_per_level
            delimnl = ',\n' + ' ' * indent
            last_index = len(items) - 1
            for i, (key, ent) in enumerate(items):
                last = i == last_index
                rep = self._repr(key, context, level)
                write(rep)
                write(': ')
                self._format(ent, stream, indent + len(rep) + 2, allowance if last else 1,
                             context, level)
                if not last:
                    write(delimnl)

        def _format_namespace_items(self, items, stream, indent, allowance, context, level):
            write = stream.write
            delimnl = ',\n' + ' ' * indent
            last_index = len(items) - 1
            for i, (key, ent) in enumerate(items):
                last = i == last_index
                write(key)
                write('=')
                if id(ent) in context:
                    write('...')
                else:
                    self._format(ent, stream, indent + len(key) + 1,
                                 allowance if last else 1, context, level)
                if not last:
                    write(delimnl)

        def _format_items(self, items, stream, indent, allowance, context, level):
            write = stream.write
            indent += self._indent_per_level
            if self._indent_per_level > 1:
                write((self._indent_per_level - 1) * ' ')
            delimnl = ',\n' + ' ' * indent
            delim = ''
            width = max_width = self._width - indent + 1
            it = iter(items)
            try:
                next_ent = next(it)
            except StopIteration:
                return
            last = False
            while not last:
                ent = next_ent
                try:
                    next_ent = next(it)
                except StopIteration:
                    last = True
                    max_width -= allowance
                    width -= allowance
                if self._compact:
                    rep = self._repr(ent, context, level)
                    w = len(rep) + 2
                    if width < w:
                        width = max_width
                        if delim:
                            delim = delimnl
                    if width >= w:
                        width -= w
                        write(delim)
                        delim = ', '
                        write(rep)
                        continue
                write(delim)
                delim = delimnl
                self._format(ent, stream, indent, allowance if last else 1, context, level)

        def _repr(self, object, context, level):
            repr, readable, recursive = self.format(object, context.copy(), self._depth, level)
            if not readable:
                self._readable = False
            if recursive:
                self._recursive = True
            return repr

        def format(self, object, context, maxlevels, level):
            return self._safe_repr(object, context, maxlevels, level)

        def _pprint_default_dict(self, object, stream, indent, allowance, context, level):
            if not len(object):
                stream.write(repr(object))
                return
            rdf = self._repr(object.default_factory, context, level)
            cls = object.__class__
            indent += len(cls.__name__) + 1
            stream.write('%s(%s,\n%s' % (cls.__name__, rdf, ' ' * indent))
            self._pprint_dict(object, stream, indent, allowance + 1, context, level)
            stream.write(')')
        _dispatch[_collections.defaultdict.__repr__] = _pprint_default_dict

        def _pprint_counter(self, object, stream, indent, allowance, context, level):
            if not len(object):
                stream.write(repr(object))
                return
            cls = object.__class__
            stream.write(cls.__name__ + '({')
            if self._indent_per_level > 1:
                stream.write((self._indent_per_level - 1) * ' ')
            items = object.most_common()
            self._format_dict_items(items, stream, indent + len(cls.__name__) + 1, allowance + 2,
                                    context, level)
            stream.write('})')
        _dispatch[_collections.Counter.__repr__] = _pprint_counter

        def _pprint_chain_map(self, object, stream, indent, allowance, context, level):
            if not len(object.maps):
                stream.write(repr(object))
                return
            cls = object.__class__
            stream.write(cls.__name__ + '(')
            indent += len(cls.__name__) + 1
            for i, m in enumerate(object.maps):
                if i == len(object.maps) - 1:
                    self._format(m, stream, indent, allowance + 1, context, level)
                    stream.write(')')
                else:
                    self._format(m, stream, indent, 1, context, level)
                    stream.write(',\n' + ' ' * indent)
        _dispatch[_repr_key(_collections.ChainMap)] = _pprint_chain_map

        def _pprint_deque(self, object, stream, indent, allowance, context, level):
            if not len(object):
                stream.write(repr(object))
                return
            cls = object.__class__
            stream.write(cls.__name__ + '(')
            indent += len(cls.__name__) + 1
            stream.write('[')
            if object.maxlen is None:
                self._format_items(object, stream, indent, allowance + 2, context, level)
                stream.write('])')
            else:
                self._format_items(object, stream, indent, 2, context, level)
                rml = self._repr(object.maxlen, context, level)
                stream.write('],\n%smaxlen=%s)' % (' ' * indent, rml))
        _dispatch[_collections.deque.__repr__] = _pprint_deque

        def _pprint_user_dict(self, object, stream, indent, allowance, context, level):
            self._format(object.data, stream, indent, allowance, context, level - 1)
        _dispatch[_collections.UserDict.__repr__] = _pprint_user_dict

        def _pprint_user_list(self, object, stream, indent, allowance, context, level):
            self._format(object.data, stream, indent, allowance, context, level - 1)
        _dispatch[_collections.UserList.__repr__] = _pprint_user_list

        def _pprint_user_string(self, object, stream, indent, allowance, context, level):
            self._format(object.data, stream, indent, allowance, context, level - 1)
        _dispatch[_collections.UserString.__repr__] = _pprint_user_string

        def _safe_repr(self, object, context, maxlevels, level):
            typ = type(object)
            if typ in _builtin_scalars:
                return (repr(object), True, False)
            r = getattr(typ, '__repr__', None)
            if issubclass(typ, int) and r is int.__repr__:
                if self._underscore_numbers:
                    return (f'{object:_d}', True, False)
                else:
                    return (repr(object), True, False)
            if issubclass(typ, dict) and r is dict.__repr__:
                if not object:
                    return ('{}', True, False)
                objid = id(object)
                if maxlevels and level >= maxlevels:
                    return ('{...}', False, objid in context)
                if objid in context:
                    return (_recursion(object), False, True)
                context[objid] = 1
                readable = True
                recursive = False
                components = []
                append = components.append
                level += 1
                if self._sort_dicts:
                    items = sorted(object.items(), key=_safe_tuple)
                else:
                    items = object.items()
                for k, v in items:
                    krepr, kreadable, krecur = self.format(k, context, maxlevels, level)
                    vrepr, vreadable, vrecur = self.format(v, context, maxlevels, level)
                    append('%s: %s' % (krepr, vrepr))
                    readable = readable and kreadable and vreadable
                    if krecur or vrecur:
                        recursive = True
                del context[objid]
                return ('{%s}' % ', '.join(components), readable, recursive)
            if (issubclass(typ, list) and r is list.__repr__ or
                    issubclass(typ, tuple) and r is tuple.__repr__):
                if issubclass(typ, list):
                    if not object:
                        return ('[]', True, False)
                    format = '[%s]'
                elif len(object) == 1:
                    format = '(%s,)'
                else:
                    if not object:
                        return ('()', True, False)
                    format = '(%s)'
                objid = id(object)
                if maxlevels and level >= maxlevels:
                    return (format % '...', False, objid in context)
                if objid in context:
                    return (_recursion(object), False, True)
                context[objid] = 1
                readable = True
                recursive = False
                components = []
                append = components.append
                level += 1
                for o in object:
                    orepr, oreadable, orecur = self.format(o, context, maxlevels, level)
                    append(orepr)
                    if not oreadable:
                        readable = False
                    if orecur:
                        recursive = True
                del context[objid]
                return (format % ', '.join(components), readable, recursive)
            rep = repr(object)
            return (rep, rep and (not rep.startswith('<')), False)
    _builtin_scalars = frozenset({str, bytes, bytearray, float, complex, bool, type(None)})

    def _recursion(object):
        return '<Recursion on %s with id=%s>' % (type(object).__name__, id(object))

    def _wrap_bytes_repr(object, width, allowance):
        current = b''
        last = len(object) // 4 * 4
        for i in range(0, len(object), 4):
            part = object[i:i + 4]
            candidate = current + part
            if i == last:
                width -= allowance
            if len(repr(candidate)) > width:
                if current:
                    yield repr(current)
                current = part
            else:
                current = candidate
        if current:
            yield repr(current)
    return {'pprint': pprint, 'pformat': pformat, 'pp': pp, 'saferepr': saferepr,
            'isreadable': isreadable, 'isrecursive': isrecursive, 'PrettyPrinter': PrettyPrinter,
            '__all__': __all__}
)py";

// _generated_repr(cls): whether the __repr__ a class finds is the one a dataclass generated,
// which pprint lays out field by field (a __repr__ of the class's own is used as it is).
Result<Value> generated_repr(const Args& args) {
    // A call with the wrong number of positional arguments answers false instead of raising. For
    // _format() that is the harmless answer: the dataclass branch is not taken and the one-line
    // text is written. The check also has to come before the first argument is read, as an empty
    // list has no element 0.
    if (args.positional.size() != 1) return Value::from_bool(false);
    // This is a reference into the caller's argument list, not a copy, so it is good only as long
    // as args is.
    const Value& cls = args.positional[0];
    // The lookup below walks a class's method resolution order, so anything that is not a class is
    // turned away first. The Python side passes type(object), never the instance itself.
    if (!cls.is(Kind::Class)) return Value::from_bool(false);
    // The search covers the base classes too, because a subclass of a dataclass still passes
    // is_dataclass() and inherits __dataclass_params__ with its repr flag. If that subclass writes
    // its own __repr__, only the entry found here tells the two cases apart: its own method comes
    // first in the order and hides the generated one. The result is a pointer that can be null,
    // which the next statement tests before use.
    const Value* entry = classes::lookup_in_mro(cls, SYM___repr__);
    // The order of the three tests matters. The null test guards the kind test, and the kind test
    // guards as<PropertyObject>(), which would otherwise read some other object as a property. A
    // generated __repr__ is held as a property object whose descriptor is Generated, so an entry
    // of another kind, or a property with another descriptor, gives false and the object keeps its
    // one-line text.
    return Value::from_bool(entry && entry->is(Kind::Property) &&
                            entry->as<value::PropertyObject>()->descriptor ==
                                value::DescriptorKind::Generated);
}

// The position in this table matters: pprint_constant() takes entry 0 and passes it to
// make_pprint() as _generated_repr. A function added in front of it would be handed to the factory
// instead, and dataclass instances would then be judged by the wrong function. Add new entries
// after this one, or change the index with them.
constexpr Function PPRINT_FUNCTIONS[] = {
    {{"pprint", "_generated_repr"}, generated_repr, {}, true},
};

// The result has three outcomes that callers must keep apart: an error, when building or fetching
// the member fails; an empty optional, when the name is not one this function provides; and a
// value. The public functions come from here and not from the function table, since they are
// Python objects made by make_pprint() and not C++ functions.
Result<std::optional<Value>> pprint_constant(std::string_view name) {
    // These names must agree with the keys of the dict that make_pprint() returns. A name added
    // only there is answered with nullopt and cannot be reached through this function, and a name
    // added only here passes the check below and is then asked of a dict that lacks it. '__all__'
    // is in this list although it is not in the Python __all__, because it is itself an attribute
    // of the module.
    static constexpr std::string_view NAMES[] = {"pprint",        "pformat",    "pp",
                                                 "saferepr",      "isreadable", "isrecursive",
                                                 "PrettyPrinter", "__all__"};
    // Unknown names leave here, before the library is touched, so a misspelt attribute does not
    // cause the Python source to be run. The list is short enough for a linear search.
    if (std::find(std::begin(NAMES), std::end(NAMES), name) == std::end(NAMES)) return std::nullopt;
    // One key stands for the whole library, whatever name is asked for, because the eight members
    // come from one call of the factory and refer to each other: pp calls pprint, which creates a
    // PrettyPrinter. Separate keys per name would treat them as unrelated libraries. Being static,
    // the key is built on the first call that gets this far and is the same object from then on.
    static const library::LibraryKey KEY{"pprint.__library__"};
    // The string "make_pprint" has to match the name of the def in the source, and the array has
    // to hold as many values as that def has parameters, in the same order. Here that is one,
    // _generated_repr. The values are given as a lambda, so the function value is made only when
    // the library asks for it, not on every lookup of a name.
    return library::library_member(
        KEY, "make_pprint", MAKE_PPRINT,
        [] { return std::array{function_value(PPRINT_FUNCTIONS[0])}; }, name);
}

} // namespace

// The module is tied together from two sources: the table, which holds the C++ primitive, and
// pprint_constant, which answers the names written in Python. A name meant for users of the module
// belongs in the second, together with its key in the dict of make_pprint().
const Module PPRINT_MODULE{"pprint", PPRINT_FUNCTIONS, pprint_constant};

} // namespace quorvane::eval::modules
