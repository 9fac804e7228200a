// string: the Template and Formatter classes, capwords and the character-class constants.
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval::modules {

namespace {

// A row of the constant table. Both views refer to string literals, which live for the whole run,
// so a row owns nothing and the table can be constexpr. A row built from a temporary string would
// be left with dangling views.
struct StringConstant {
    std::string_view name;
    // The view is made from a plain literal, so its length stops at the first NUL character; none
    // of the rows holds one. In the rows with `\x0b\x0c`, a hex escape takes in whatever hex
    // digits follow it, so a digit or a letter from a to f must not be put directly after one.
    std::string_view text;
};

// The compound rows are spelled out, not built from the others, so a change to one set must be
// repeated wherever it is contained. `ascii_letters` is the lowercase row followed by the
// uppercase row. `printable` is digits, lowercase, uppercase, punctuation and whitespace in that
// order: 10 + 26 + 26 + 32 + 6 = 100 characters, with its two adjacent literals joined into one.
constexpr StringConstant CONSTANTS[] = {
    {"ascii_lowercase", "abcdefghijklmnopqrstuvwxyz"},
    {"ascii_uppercase", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"ascii_letters", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"digits", "0123456789"},
    {"hexdigits", "0123456789abcdefABCDEF"},
    {"octdigits", "01234567"},
    {"punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
    {"whitespace", " \t\n\r\x0b\x0c"},
    {"printable", "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&'()*+,-./"
                  ":;<=>?@[\\]^_`{|}~ \t\n\r\x0b\x0c"},
};

// A class written in the sandboxed language so that subclasses can change `delimiter`,
// `idpattern`, `braceidpattern`, `flags` or the whole `pattern`: each class compiles its
// pattern when it is defined, as CPython's does.
const library::LibrarySource TEMPLATE = R"py(
import re as _re
from collections import ChainMap as _ChainMap

_sentinel_dict = {}


class Template:
    delimiter = '$'
    idpattern = r'(?a:[_a-z][_a-z0-9]*)'
    braceidpattern = None
    flags = _re.IGNORECASE

    def __init_subclass__(cls):
        super().__init_subclass__()
        if 'pattern' in vars(cls):
            pattern = cls.pattern
        else:
            delim = _re.escape(cls.delimiter)
            id = cls.idpattern
            bid = cls.braceidpattern or cls.idpattern
            pattern = fr"""
            {delim}(?:
              (?P<escaped>{delim})  |   # Escape sequence of two delimiters
              (?P<named>{id})       |   # delimiter and a Python identifier
              {{(?P<braced>{bid})}} |   # delimiter and a braced identifier
              (?P<invalid>)             # Other ill-formed delimiter exprs
            )
            """
        cls.pattern = _re.compile(pattern, cls.flags | _re.VERBOSE)

    def __init__(self, template):
        self.template = template

    def _invalid(self, mo):
        i = mo.start('invalid')
        lines = self.template[:i].splitlines(keepends=True)
        if not lines:
            colno = 1
            lineno = 1
        else:
            colno = i - len(''.join(lines[:-1]))
            lineno = len(lines)
        raise ValueError('Invalid placeholder in string: line %d, col %d' % (lineno, colno))

    def substitute(self, mapping=_sentinel_dict, /, **kws):
        if mapping is _sentinel_dict:
            mapping = kws
        elif kws:
            mapping = _ChainMap(kws, mapping)

        def convert(mo):
            named = mo.group('named') or mo.group('braced')
            if named is not None:
                return str(mapping[named])
            if mo.group('escaped') is not None:
                return self.delimiter
            if mo.group('invalid') is not None:
                self._invalid(mo)
            raise ValueError('Unrecognized named group in pattern', self.pattern)

        return self.pattern.sub(convert, self.template)

    def safe_substitute(self, mapping=_sentinel_dict, /, **kws):
        if mapping is _sentinel_dict:
            mapping = kws
        elif kws:
            mapping = _ChainMap(kws, mapping)

        def convert(mo):
            named = mo.group('named') or mo.group('braced')
            if named is not None:
                try:
                    return str(mapping[named])
                except KeyError:
                    return mo.group()
            if mo.group('escaped') is not None:
                return self.delimiter
            if mo.group('invalid') is not None:
                return mo.group()
            raise ValueError('Unrecognized named group in pattern', self.pattern)

        return self.pattern.sub(convert, self.template)

    def is_valid(self):
        for mo in self.pattern.finditer(self.template):
            if mo.group('invalid') is not None:
                return False
            if (mo.group('named') is None and mo.group('braced') is None
                    and mo.group('escaped') is None):
                raise ValueError('Unrecognized named group in pattern', self.pattern)
        return True

    def get_identifiers(self):
        ids = []
        for mo in self.pattern.finditer(self.template):
            named = mo.group('named') or mo.group('braced')
            if named is not None and named not in ids:
                ids.append(named)
            elif (named is None and mo.group('invalid') is None
                    and mo.group('escaped') is None):
                raise ValueError('Unrecognized named group in pattern', self.pattern)
        return ids


Template.__init_subclass__()
)py";

// Formatter, written in the sandboxed language so that subclasses may override any of its steps
// as CPython's allow; the parsing of a format string and of a field name reads it as
// str.format does, with the same errors.
const library::LibrarySource FORMATTER = R"py(
def _parse_field(s, i):
    n, c, start = len(s), '', i
    while i < n:
        c = s[i]
        i += 1
        if c == '{':
            raise ValueError("unexpected '{' in field name")
        if c == '[':
            while i < n and s[i] != ']':
                i += 1
            continue
        if c in '}:!':
            break
    name, conversion = s[start:i - 1], None
    if c not in '!:':
        if c != '}':
            raise ValueError("expected '}' before end of string")
        return name, '', None, i
    if c == '!':
        if i >= n:
            raise ValueError('end of string while looking for conversion specifier')
        conversion = s[i]
        i += 1
        if i < n:
            c = s[i]
            i += 1
            if c == '}':
                return name, '', conversion, i
            if c != ':':
                raise ValueError("expected ':' after conversion specifier")
    count, spec_start = 1, i
    while i < n:
        c = s[i]
        i += 1
        if c == '{':
            count += 1
        elif c == '}':
            count -= 1
            if count == 0:
                return name, s[spec_start:i - 1], conversion, i
    raise ValueError("unmatched '{' in format spec")


def _parse(format_string):
    if not isinstance(format_string, str):
        raise TypeError(f'expected str, got {type(format_string).__name__}')
    s, i, n = format_string, 0, len(format_string)
    while i < n:
        start, c, markup = i, '', False
        while i < n:
            c = s[i]
            i += 1
            if c == '{' or c == '}':
                markup = True
                break
        at_end = i >= n
        length = i - start
        if markup and c == '}' and (at_end or s[i] != '}'):
            raise ValueError("Single '}' encountered in format string")
        if markup and at_end and c == '{':
            raise ValueError("Single '{' encountered in format string")
        if markup:
            if s[i] == c:
                i += 1
                markup = False
            else:
                length -= 1
        literal = s[start:start + length]
        if not markup:
            yield literal, None, None, None
            continue
        name, spec, conversion, i = _parse_field(s, i)
        yield literal, name, spec, conversion


def _keys(field_name, i):
    n = len(field_name)
    while i < n:
        c = field_name[i]
        i += 1
        start = i
        if c == '.':
            while i < n and field_name[i] not in '.[':
                i += 1
            if i == start:
                raise ValueError('Empty attribute in format string')
            yield True, field_name[start:i]
            continue
        while i < n and field_name[i] != ']':
            i += 1
        if i >= n:
            raise ValueError("Missing ']' in format string")
        key = field_name[start:i]
        i += 1
        if not key:
            raise ValueError('Empty attribute in format string')
        yield False, int(key) if key.isdecimal() else key
        if i < n and field_name[i] not in '.[':
            raise ValueError("Only '.' or '[' may follow ']' in format field specifier")


def _split_field_name(field_name):
    i = 0
    while i < len(field_name) and field_name[i] not in '.[':
        i += 1
    first = field_name[:i]
    return int(first) if first.isdecimal() else first, _keys(field_name, i)


class Formatter:
    def format(self, format_string, /, *args, **kwargs):
        return self.vformat(format_string, args, kwargs)

    def vformat(self, format_string, args, kwargs):
        used_args = set()
        result, _ = self._vformat(format_string, args, kwargs, used_args, 2)
        self.check_unused_args(used_args, args, kwargs)
        return result

    def _vformat(self, format_string, args, kwargs, used_args, recursion_depth,
                 auto_arg_index=0):
        if recursion_depth < 0:
            raise ValueError('Max string recursion exceeded')
        result = []
        for literal_text, field_name, format_spec, conversion in self.parse(format_string):
            if literal_text:
                result.append(literal_text)
            if field_name is None:
                continue
            if field_name == '':
                if auto_arg_index is False:
                    raise ValueError('cannot switch from manual field specification to '
                                     'automatic field numbering')
                field_name = str(auto_arg_index)
                auto_arg_index += 1
            elif field_name.isdigit():
                if auto_arg_index:
                    raise ValueError('cannot switch from manual field specification to '
                                     'automatic field numbering')
                auto_arg_index = False
            obj, arg_used = self.get_field(field_name, args, kwargs)
            used_args.add(arg_used)
            obj = self.convert_field(obj, conversion)
            format_spec, auto_arg_index = self._vformat(
                format_spec, args, kwargs, used_args, recursion_depth - 1,
                auto_arg_index=auto_arg_index)
            result.append(self.format_field(obj, format_spec))
        return ''.join(result), auto_arg_index

    def get_value(self, key, args, kwargs):
        if isinstance(key, int):
            return args[key]
        return kwargs[key]

    def check_unused_args(self, used_args, args, kwargs):
        pass

    def format_field(self, value, format_spec):
        return format(value, format_spec)

    def convert_field(self, value, conversion):
        if conversion is None:
            return value
        if conversion == 's':
            return str(value)
        if conversion == 'r':
            return repr(value)
        if conversion == 'a':
            return ascii(value)
        raise ValueError(f'Unknown conversion specifier {conversion!s}')

    def parse(self, format_string):
        return _parse(format_string)

    def get_field(self, field_name, args, kwargs):
        first, rest = _split_field_name(field_name)
        obj = self.get_value(first, args, kwargs)
        for is_attr, i in rest:
            if is_attr:
                obj = getattr(obj, i)
            else:
                obj = obj[i]
        return obj, first
)py";

// With no `sep`, `split(None)` cuts at runs of whitespace and drops those at the ends, and the
// words are joined by one space: "  hello   WORLD " becomes "Hello World". With a `sep`, the same
// text cuts and joins, so empty pieces survive: "a--b" with "-" becomes "A--B". `capitalize` also
// lowercases the rest of each word.
const library::LibrarySource CAPWORDS = R"py(
def capwords(s, sep=None):
    return (sep or ' ').join(map(str.capitalize, s.split(sep)))
)py";

// Resolves a module attribute with three outcomes: a value, nullopt for a name not known here, or
// an error passed on by QV_TRY when a library source cannot be defined. The library names are
// tested before the table, but no row carries one of them, so the order does not affect the
// result. A source is handed over only when its own name is asked for; reading `digits` touches
// none of them.
Result<std::optional<Value>> string_constant(std::string_view name) {
    // Function-local statics: they are built on the first call, and later calls pass the same key
    // objects. Each source has its own key, and the key text must stay distinct from those of
    // other library sources.
    static const library::LibraryKey TEMPLATE_KEY{"string.Template"},
        CAPWORDS_KEY{"string.capwords"}, FORMATTER_KEY{"string.Formatter"};
    // In FORMATTER, `vformat` starts `_vformat` at depth 2, and each format spec is itself
    // formatted one level lower. "{0:{1}}" ends at depth 0, while "{0:{1:{2}}}" reaches -1 and
    // raises. `auto_arg_index` is threaded through these calls, so "{:{}}" takes arguments 0 and
    // 1. It starts at 0 and turns to False at the first numbered field; the test `is False` must
    // stay an identity test, because 0 == False would refuse the first automatic field.
    if (name == "Formatter")
        return QV_TRY(library::library_definition(FORMATTER_KEY, "Formatter", FORMATTER));
    if (name == "Template")
        return QV_TRY(library::library_definition(TEMPLATE_KEY, "Template", TEMPLATE));
    if (name == "capwords")
        return QV_TRY(library::library_definition(CAPWORDS_KEY, "capwords", CAPWORDS));
    // A linear scan by whole-name equality, so "digit" does not match `digits`. The string value
    // is made from the row at the moment of the lookup; this function keeps no copy of it.
    for (const StringConstant& c : CONSTANTS) {
        if (c.name == name) return value::make_str(c.text);
    }
    // An unknown name is not an error at this level: the empty optional tells the caller that the
    // module has no such attribute.
    return std::nullopt;
}

} // namespace

// The middle initializer, the function table, is empty: `capwords` is a function of the sandboxed
// language and is reached through `string_constant` like the classes. A const object at namespace
// scope has internal linkage unless an earlier declaration says extern, so the name needs such a
// declaration in view here to be used from other units.
const Module STRING_MODULE{"string", {}, string_constant};

} // namespace quorvane::eval::modules
