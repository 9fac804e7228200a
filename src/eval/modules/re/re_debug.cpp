// re.DEBUG: the parsed pattern and the program CPython's compiler makes of it, printed as
// CPython prints them. The pattern has compiled already, so the reader here needs no error
// checks of its own; it reads the pattern as CPython's parser does (with that parser's
// rewrites: common prefixes of branches, branches of single characters as sets, groups that
// capture nothing inlined), and the compiler lays out CPython's program: the INFO block with
// its literal or set prefix, sets as ranges, bitmaps or chunked bitmaps, the case-folding
// forms and the jumps, which the listing shows with their offsets.
#include "eval/modules/re/re_debug.hpp"

#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/str_object.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::modules::re {

namespace {

// Runs a Python script, held as text, to print the debug listing, with two thin C++ functions
// around it. print_debug fetches the script's debug function and calls it with the pattern, the
// flags and a callback that turns a character name into a character. In the script, text becomes
// tokens in Source, then nested SubPattern lists of (op, argument) pairs, then one flat list of
// words that dis walks and prints. Parsing has to finish before compiling starts, because inline
// flags and group widths are gathered in a shared State on the way. Only the tree is printed when
// tree_only is set.
const library::LibrarySource DEBUG_SOURCE = R"py(
MAXREPEAT = 4294967295
MAXCODE = 4294967295
IGNORECASE, LOCALE, MULTILINE, DOTALL, UNICODE, VERBOSE, ASCII = 2, 4, 8, 16, 32, 64, 256
FLAGS = {'i': 2, 'L': 4, 'm': 8, 's': 16, 'x': 64, 'a': 256, 't': 1, 'u': 32}
DIGITS = '0123456789'
OCTDIGITS = '01234567'
HEXDIGITS = '0123456789abcdefABCDEF'
WHITESPACE = ' \t\n\r\v\f'
SPECIAL = '.\\[{()*+?^$|'
REPEATS = ('MIN_REPEAT', 'MAX_REPEAT', 'POSSESSIVE_REPEAT')
ESCAPES = {'\\a': 7, '\\b': 8, '\\f': 12, '\\n': 10, '\\r': 13, '\\t': 9, '\\v': 11, '\\\\': 92}
CATEGORIES = {
    '\\A': ('AT', 'AT_BEGINNING_STRING'), '\\b': ('AT', 'AT_BOUNDARY'),
    '\\B': ('AT', 'AT_NON_BOUNDARY'), '\\Z': ('AT', 'AT_END_STRING'),
    '\\d': 'CATEGORY_DIGIT', '\\D': 'CATEGORY_NOT_DIGIT', '\\s': 'CATEGORY_SPACE',
    '\\S': 'CATEGORY_NOT_SPACE', '\\w': 'CATEGORY_WORD', '\\W': 'CATEGORY_NOT_WORD',
}
# Characters that fold together without being each other's lower case (CPython's table).
EQUIVALENCES = (
    (0x69, 0x131), (0x73, 0x17f), (0xb5, 0x3bc), (0x345, 0x3b9, 0x1fbe), (0x390, 0x1fd3),
    (0x3b0, 0x1fe3), (0x3b2, 0x3d0), (0x3b5, 0x3f5), (0x3b8, 0x3d1), (0x3ba, 0x3f0),
    (0x3c0, 0x3d6), (0x3c1, 0x3f1), (0x3c2, 0x3c3), (0x3c6, 0x3d5), (0x432, 0x1c80),
    (0x434, 0x1c81), (0x43e, 0x1c82), (0x441, 0x1c83), (0x442, 0x1c84, 0x1c85),
    (0x44a, 0x1c86), (0x463, 0x1c87), (0x1c88, 0xa64b), (0x1e61, 0x1e9b), (0xfb05, 0xfb06),
)
FIXES = {}
for _t in EQUIVALENCES:
    for _i in _t:
        FIXES[_i] = tuple(j for j in _t if j != _i)


class State:
    def __init__(self, flags):
        self.flags = flags
        self.groupdict = {}
        self.groupwidths = [None]

    def opengroup(self, name):
        gid = len(self.groupwidths)
        self.groupwidths.append(None)
        if name is not None:
            self.groupdict[name] = gid
        return gid


class SubPattern:
    def __init__(self, state, data=None):
        self.state = state
        self.data = [] if data is None else data
        self.width = None

    def dump(self, level=0):
        for op, av in self.data:
            print(level * '  ' + op, end='')
            if op == 'IN':
                print()
                for op1, a in av:
                    print((level + 1) * '  ' + op1, _shown(a))
            elif op == 'BRANCH':
                print()
                for i, a in enumerate(av[1]):
                    if i:
                        print(level * '  ' + 'OR')
                    a.dump(level + 1)
            elif op == 'GROUPREF_EXISTS':
                condgroup, item_yes, item_no = av
                print('', condgroup)
                item_yes.dump(level + 1)
                if item_no:
                    print(level * '  ' + 'ELSE')
                    item_no.dump(level + 1)
            elif isinstance(av, SubPattern):
                print()
                av.dump(level + 1)
            elif isinstance(av, tuple):
                nl = False
                for a in av:
                    if isinstance(a, SubPattern):
                        if not nl:
                            print()
                        a.dump(level + 1)
                        nl = True
                    else:
                        if not nl:
                            print(' ', end='')
                        print(_shown(a), end='')
                        nl = False
                if not nl:
                    print()
            else:
                print('', _shown(av))

    def __len__(self):
        return len(self.data)

    def getwidth(self):
        if self.width is not None:
            return self.width
        lo = hi = 0
        for op, av in self.data:
            if op == 'BRANCH':
                i = MAXREPEAT - 1
                j = 0
                for a in av[1]:
                    l, h = a.getwidth()
                    i = min(i, l)
                    j = max(j, h)
                lo += i
                hi += j
            elif op == 'ATOMIC_GROUP':
                i, j = av.getwidth()
                lo += i
                hi += j
            elif op == 'SUBPATTERN':
                i, j = av[-1].getwidth()
                lo += i
                hi += j
            elif op in REPEATS:
                i, j = av[2].getwidth()
                lo += i * av[0]
                if av[1] == MAXREPEAT and j:
                    hi = MAXREPEAT
                else:
                    hi += j * av[1]
            elif op in ('ANY', 'RANGE', 'IN', 'LITERAL', 'NOT_LITERAL', 'CATEGORY'):
                lo += 1
                hi += 1
            elif op == 'GROUPREF':
                i, j = self.state.groupwidths[av]
                lo += i
                hi += j
            elif op == 'GROUPREF_EXISTS':
                i, j = av[1].getwidth()
                if av[2] is not None:
                    l, h = av[2].getwidth()
                    i = min(i, l)
                    j = max(j, h)
                else:
                    i = 0
                lo += i
                hi += j
        self.width = min(lo, MAXREPEAT - 1), min(hi, MAXREPEAT)
        return self.width


def _shown(a):
    if a == MAXREPEAT and type(a) is int:
        return 'MAXREPEAT'
    return a


class Source:
    def __init__(self, text):
        self.text = text
        self.index = 0
        self.next = None
        self._advance()

    def _advance(self):
        i = self.index
        if i >= len(self.text):
            self.next = None
            return
        c = self.text[i]
        if c == '\\' and i + 1 < len(self.text):
            c += self.text[i + 1]
        self.index = i + len(c)
        self.next = c

    def match(self, c):
        if c == self.next:
            self._advance()
            return True
        return False

    def get(self):
        this = self.next
        self._advance()
        return this

    def getwhile(self, n, charset):
        result = ''
        for _ in range(n):
            c = self.next
            if c is None or c not in charset:
                break
            result += c
            self._advance()
        return result

    def getuntil(self, terminator):
        result = ''
        while True:
            c = self.next
            self._advance()
            if c == terminator:
                return result
            result += c

    def tell(self):
        return self.index - len(self.next or '')

    def seek(self, index):
        self.index = index
        self._advance()


def _class_escape(source, escape):
    if escape in ESCAPES:
        return ('LITERAL', ESCAPES[escape])
    code = CATEGORIES.get(escape)
    if code is not None and type(code) is str:
        return ('IN', [('CATEGORY', code)])
    return _number_escape(source, escape, True)


def _number_escape(source, escape, in_class):
    c = escape[1:2]
    if c == 'x':
        return ('LITERAL', int(source.getwhile(2, HEXDIGITS), 16))
    if c == 'u' and source.istext:
        return ('LITERAL', int(source.getwhile(4, HEXDIGITS), 16))
    if c == 'U' and source.istext:
        return ('LITERAL', int(source.getwhile(8, HEXDIGITS), 16))
    if c == 'N' and source.istext:
        source.match('{')
        return ('LITERAL', ord(_named_character(source.getuntil('}'))))
    if in_class and c in OCTDIGITS:
        escape += source.getwhile(2, OCTDIGITS)
        return ('LITERAL', int(escape[1:], 8))
    if not in_class and c == '0':
        escape += source.getwhile(2, OCTDIGITS)
        return ('LITERAL', int(escape[1:], 8))
    return ('LITERAL', ord(escape[1]))


def _escape(source, escape, state):
    code = CATEGORIES.get(escape)
    if code is not None:
        return code if type(code) is tuple else ('IN', [('CATEGORY', code)])
    if escape in ESCAPES:
        return ('LITERAL', ESCAPES[escape])
    c = escape[1:2]
    if c in DIGITS and c != '0':
        if source.next is not None and source.next in DIGITS:
            escape += source.get()
            if (escape[1] in OCTDIGITS and escape[2] in OCTDIGITS and
                    source.next is not None and source.next in OCTDIGITS):
                escape += source.get()
                return ('LITERAL', int(escape[1:], 8))
        return ('GROUPREF', int(escape[1:]))
    return _number_escape(source, escape, False)


def _uniq(items):
    seen = []
    for item in items:
        if item not in seen:
            seen.append(item)
    return seen


def _parse_sub(source, state, verbose, nested):
    items = []
    while True:
        items.append(_parse(source, state, verbose, nested + 1))
        if not source.match('|'):
            break
    if len(items) == 1:
        return items[0]
    subpattern = SubPattern(state)
    # The items' common prefix comes before the branch.
    while True:
        prefix = None
        for item in items:
            if not item:
                break
            if prefix is None:
                prefix = item.data[0]
            elif item.data[0] != prefix:
                break
        else:
            for item in items:
                del item.data[0]
            subpattern.data.append(prefix)
            continue
        break
    # A branch of single characters is a set.
    members = []
    for item in items:
        if len(item) != 1:
            break
        op, av = item.data[0]
        if op == 'LITERAL':
            members.append((op, av))
        elif op == 'IN' and av[0][0] != 'NEGATE':
            members.extend(av)
        else:
            break
    else:
        subpattern.data.append(('IN', _uniq(members)))
        return subpattern
    subpattern.data.append(('BRANCH', (None, items)))
    return subpattern


def _parse_flags(source, state, char):
    add_flags = 0
    del_flags = 0
    if char != '-':
        while True:
            add_flags |= FLAGS[char]
            char = source.get()
            if char in ')-:':
                break
    if char == ')':
        state.flags |= add_flags
        return None
    if char == '-':
        char = source.get()
        while True:
            del_flags |= FLAGS[char]
            char = source.get()
            if char == ':':
                break
    return add_flags, del_flags


def _parse_set(source, subpattern):
    members = []
    negate = source.match('^')
    while True:
        this = source.get()
        if this == ']' and members:
            break
        if this[0] == '\\':
            code1 = _class_escape(source, this)
        else:
            code1 = ('LITERAL', ord(this))
        if source.match('-'):
            that = source.get()
            if that == ']':
                if code1[0] == 'IN':
                    code1 = code1[1][0]
                members.append(code1)
                members.append(('LITERAL', ord('-')))
                break
            if that[0] == '\\':
                code2 = _class_escape(source, that)
            else:
                code2 = ('LITERAL', ord(that))
            members.append(('RANGE', (code1[1], code2[1])))
        else:
            if code1[0] == 'IN':
                code1 = code1[1][0]
            members.append(code1)
    members = _uniq(members)
    if len(members) == 1 and members[0][0] == 'LITERAL':
        if negate:
            subpattern.data.append(('NOT_LITERAL', members[0][1]))
        else:
            subpattern.data.append(members[0])
    else:
        if negate:
            members.insert(0, ('NEGATE', None))
        subpattern.data.append(('IN', members))


def _parse_repeat(source, subpattern, this):
    here = source.tell()
    if this == '?':
        lo, hi = 0, 1
    elif this == '*':
        lo, hi = 0, MAXREPEAT
    elif this == '+':
        lo, hi = 1, MAXREPEAT
    else:
        if source.next == '}':
            subpattern.data.append(('LITERAL', ord(this)))
            return
        lo, hi = 0, MAXREPEAT
        low = high = ''
        while source.next is not None and source.next in DIGITS:
            low += source.get()
        if source.match(','):
            while source.next is not None and source.next in DIGITS:
                high += source.get()
        else:
            high = low
        if not source.match('}'):
            subpattern.data.append(('LITERAL', ord(this)))
            source.seek(here)
            return
        if low:
            lo = int(low)
        if high:
            hi = int(high)
    item = SubPattern(subpattern.state, subpattern.data[-1:])
    if item.data[0][0] == 'SUBPATTERN':
        group, add_flags, del_flags, p = item.data[0][1]
        if group is None and not add_flags and not del_flags:
            item = p
    if source.match('?'):
        subpattern.data[-1] = ('MIN_REPEAT', (lo, hi, item))
    elif source.match('+'):
        subpattern.data[-1] = ('POSSESSIVE_REPEAT', (lo, hi, item))
    else:
        subpattern.data[-1] = ('MAX_REPEAT', (lo, hi, item))


def _parse(source, state, verbose, nested):
    subpattern = SubPattern(state)
    data = subpattern.data
    while True:
        this = source.next
        if this is None or this in '|)':
            break
        source.get()
        if verbose:
            if this in WHITESPACE:
                continue
            if this == '#':
                while True:
                    this = source.get()
                    if this is None or this == '\n':
                        break
                continue
        if this[0] == '\\':
            data.append(_escape(source, this, state))
        elif this not in SPECIAL:
            data.append(('LITERAL', ord(this)))
        elif this == '[':
            _parse_set(source, subpattern)
        elif this in '*+?{':
            _parse_repeat(source, subpattern, this)
        elif this == '.':
            data.append(('ANY', None))
        elif this == '(':
            capture = True
            atomic = False
            name = None
            add_flags = 0
            del_flags = 0
            if source.match('?'):
                char = source.get()
                if char == 'P':
                    if source.match('<'):
                        name = source.getuntil('>')
                    else:
                        source.match('=')
                        name = source.getuntil(')')
                        data.append(('GROUPREF', state.groupdict[name]))
                        continue
                elif char == ':':
                    capture = False
                elif char == '#':
                    while source.get() != ')':
                        pass
                    continue
                elif char in '=!<':
                    direction = 1
                    if char == '<':
                        char = source.get()
                        direction = -1
                    p = _parse_sub(source, state, verbose, nested + 1)
                    source.match(')')
                    data.append(('ASSERT' if char == '=' else 'ASSERT_NOT', (direction, p)))
                    continue
                elif char == '(':
                    condname = source.getuntil(')')
                    if condname.isidentifier():
                        condgroup = state.groupdict[condname]
                    else:
                        condgroup = int(condname)
                    item_yes = _parse(source, state, verbose, nested + 1)
                    item_no = None
                    if source.match('|'):
                        item_no = _parse(source, state, verbose, nested + 1)
                    source.match(')')
                    data.append(('GROUPREF_EXISTS', (condgroup, item_yes, item_no)))
                    continue
                elif char == '>':
                    capture = False
                    atomic = True
                else:
                    flags = _parse_flags(source, state, char)
                    if flags is None:
                        verbose = state.flags & VERBOSE
                        continue
                    add_flags, del_flags = flags
                    capture = False
            group = state.opengroup(name) if capture else None
            sub_verbose = ((verbose or (add_flags & VERBOSE)) and not (del_flags & VERBOSE))
            p = _parse_sub(source, state, sub_verbose, nested + 1)
            source.match(')')
            if group is not None:
                state.groupwidths[group] = p.getwidth()
            if atomic:
                data.append(('ATOMIC_GROUP', p))
            else:
                data.append(('SUBPATTERN', (group, add_flags, del_flags, p)))
        elif this == '^':
            data.append(('AT', 'AT_BEGINNING'))
        elif this == '$':
            data.append(('AT', 'AT_END'))
    # Groups that capture nothing and set no flags are their contents.
    for i in range(len(data) - 1, -1, -1):
        op, av = data[i]
        if op == 'SUBPATTERN':
            group, add_flags, del_flags, p = av
            if group is None and not add_flags and not del_flags:
                data[i:i + 1] = p.data
    return subpattern


def parse(text, flags, istext):
    source = Source(text)
    source.istext = istext
    state = State(flags)
    p = _parse_sub(source, state, flags & VERBOSE, 0)
    if istext and not state.flags & ASCII:
        state.flags |= UNICODE
    return p


# ---- the compiler: CPython's program of the parsed pattern, for its listing ----

AT_MULTILINE = {'AT_BEGINNING': 'AT_BEGINNING_LINE', 'AT_END': 'AT_END_LINE'}
AT_LOCALE = {'AT_BOUNDARY': 'AT_LOC_BOUNDARY', 'AT_NON_BOUNDARY': 'AT_LOC_NON_BOUNDARY'}
AT_UNICODE = {'AT_BOUNDARY': 'AT_UNI_BOUNDARY', 'AT_NON_BOUNDARY': 'AT_UNI_NON_BOUNDARY'}
CH_LOCALE = {
    'CATEGORY_DIGIT': 'CATEGORY_DIGIT', 'CATEGORY_NOT_DIGIT': 'CATEGORY_NOT_DIGIT',
    'CATEGORY_SPACE': 'CATEGORY_SPACE', 'CATEGORY_NOT_SPACE': 'CATEGORY_NOT_SPACE',
    'CATEGORY_WORD': 'CATEGORY_LOC_WORD', 'CATEGORY_NOT_WORD': 'CATEGORY_LOC_NOT_WORD',
}
CH_UNICODE = {
    'CATEGORY_DIGIT': 'CATEGORY_UNI_DIGIT', 'CATEGORY_NOT_DIGIT': 'CATEGORY_UNI_NOT_DIGIT',
    'CATEGORY_SPACE': 'CATEGORY_UNI_SPACE', 'CATEGORY_NOT_SPACE': 'CATEGORY_UNI_NOT_SPACE',
    'CATEGORY_WORD': 'CATEGORY_UNI_WORD', 'CATEGORY_NOT_WORD': 'CATEGORY_UNI_NOT_WORD',
}
OP_IGNORE = {'LITERAL': 'LITERAL_IGNORE', 'NOT_LITERAL': 'NOT_LITERAL_IGNORE'}
OP_LOCALE_IGNORE = {'LITERAL': 'LITERAL_LOC_IGNORE', 'NOT_LITERAL': 'NOT_LITERAL_LOC_IGNORE'}
OP_UNICODE_IGNORE = {'LITERAL': 'LITERAL_UNI_IGNORE', 'NOT_LITERAL': 'NOT_LITERAL_UNI_IGNORE'}
REPEAT_CODES = {
    'MIN_REPEAT': ('REPEAT', 'MIN_UNTIL', 'MIN_REPEAT_ONE'),
    'MAX_REPEAT': ('REPEAT', 'MAX_UNTIL', 'REPEAT_ONE'),
    'POSSESSIVE_REPEAT': ('POSSESSIVE_REPEAT', 'SUCCESS', 'POSSESSIVE_REPEAT_ONE'),
}


def _ascii_iscased(ch):
    return ch < 128 and chr(ch).isalpha()


def _ascii_tolower(ch):
    return ch + 32 if 65 <= ch <= 90 else ch


def _unicode_lower(ch):
    low = chr(ch).lower()
    return ord(low[0]) if low else ch


def _unicode_upper(ch):
    up = chr(ch).upper()
    return ord(up[0]) if up else ch


def _unicode_iscased(ch):
    return ch != _unicode_lower(ch) or ch != _unicode_upper(ch)


def _combine_flags(flags, add_flags, del_flags):
    if add_flags & 292:  # ASCII, LOCALE or UNICODE replaces the type of text
        flags &= ~(ASCII | LOCALE | UNICODE)
    return (flags | add_flags) & ~del_flags


def _case_functions(flags):
    if not flags & IGNORECASE or flags & LOCALE:
        return None, None, None
    if flags & UNICODE:
        return _unicode_iscased, _unicode_lower, FIXES
    return _ascii_iscased, _ascii_tolower, None


def _simple(p):
    if len(p) != 1:
        return False
    op, av = p.data[0]
    if op == 'SUBPATTERN':
        return av[0] is None and _simple(av[-1])
    return op in ('LITERAL', 'NOT_LITERAL', 'ANY', 'IN')


_BITS = bytes.maketrans(b'\x00\x01', b'01')


def _mk_bitmap(bits):
    s = bytes(bits).translate(_BITS)[::-1]
    return [int(s[i - 32:i], 2) for i in range(len(s), 0, -32)]


def _optimize_charset(charset, iscased=None, fixup=None, fixes=None):
    out = []
    tail = []
    charmap = bytearray(256)
    hascased = False
    for op, av in charset:
        while True:
            if op == 'LITERAL':
                lo = fixup(av) if fixup else av
                points = [lo] + (list(fixes[lo]) if fixup and fixes and lo in fixes else [])
                if max(points) >= len(charmap):
                    if len(charmap) == 256:
                        charmap += bytes(0xff00)
                        continue
                    if fixup:
                        hascased = True
                    tail.append((op, av))
                    break
                for k in points:
                    charmap[k] = 1
                if fixup and not hascased and iscased(av):
                    hascased = True
            elif op == 'RANGE' and not fixup:
                if av[1] >= len(charmap):
                    if len(charmap) == 256:
                        charmap += bytes(0xff00)
                        continue
                    if av[0] < 65536:
                        charmap[av[0]:] = b'\x01' * (65536 - av[0])
                    tail.append((op, av))
                    break
                charmap[av[0]:av[1] + 1] = b'\x01' * (av[1] + 1 - av[0])
            elif op == 'RANGE':
                r = range(av[0], av[1] + 1)
                points = []
                for i in r:
                    i = fixup(i) if fixup else i
                    points.append(i)
                    if fixup and fixes and i in fixes:
                        points.extend(fixes[i])
                if points and max(points) >= len(charmap):
                    if len(charmap) == 256:
                        charmap += bytes(0xff00)
                        continue
                    for i in points:
                        if i < 65536:
                            charmap[i] = 1
                    if fixup:
                        hascased = True
                        op = 'RANGE_UNI_IGNORE'
                    tail.append((op, av))
                    break
                for i in points:
                    charmap[i] = 1
                if fixup and not hascased:
                    for i in r:
                        if iscased(i):
                            hascased = True
                            break
            elif op == 'NEGATE':
                out.append((op, av))
            else:
                tail.append((op, av))
            break
    runs = []
    q = 0
    while True:
        p = charmap.find(1, q)
        if p < 0:
            break
        if len(runs) >= 2:
            runs = None
            break
        q = charmap.find(0, p)
        if q < 0:
            runs.append((p, len(charmap)))
            break
        runs.append((p, q))
    if runs is not None:
        for p, q in runs:
            if q - p == 1:
                out.append(('LITERAL', p))
            else:
                out.append(('RANGE', (p, q - 1)))
        out += tail
        if hascased or len(out) < len(charset):
            return out, hascased
        return charset, hascased
    if len(charmap) == 256:
        out.append(('CHARSET', _mk_bitmap(charmap)))
        out += tail
        return out, hascased
    charmap = bytes(charmap)
    comps = {}
    mapping = [0] * 256
    block = 0
    data = bytearray()
    for i in range(0, 65536, 256):
        chunk = charmap[i:i + 256]
        if chunk in comps:
            mapping[i // 256] = comps[chunk]
        else:
            mapping[i // 256] = comps[chunk] = block
            block += 1
            data += chunk
    words = [block]
    for i in range(0, 256, 4):
        words.append(mapping[i] | mapping[i + 1] << 8 | mapping[i + 2] << 16 |
                     mapping[i + 3] << 24)
    out.append(('BIGCHARSET', words + _mk_bitmap(data)))
    out += tail
    return out, hascased


def _compile_charset(charset, flags, code):
    for op, av in charset:
        code.append(op)
        if op == 'NEGATE':
            pass
        elif op == 'LITERAL':
            code.append(av)
        elif op in ('RANGE', 'RANGE_UNI_IGNORE'):
            code.append(av[0])
            code.append(av[1])
        elif op in ('CHARSET', 'BIGCHARSET'):
            code.extend(av)
        elif op == 'CATEGORY':
            if flags & LOCALE:
                code.append(CH_LOCALE[av])
            elif flags & UNICODE:
                code.append(CH_UNICODE[av])
            else:
                code.append(av)
    code.append('FAILURE')


def _compile(code, pattern, flags):
    iscased, tolower, fixes = _case_functions(flags)
    for op, av in pattern.data:
        if op in ('LITERAL', 'NOT_LITERAL'):
            if not flags & IGNORECASE:
                code.extend((op, av))
            elif flags & LOCALE:
                code.extend((OP_LOCALE_IGNORE[op], av))
            elif not iscased(av):
                code.extend((op, av))
            else:
                lo = tolower(av)
                if not fixes:
                    code.extend((OP_IGNORE[op], lo))
                elif lo not in fixes:
                    code.extend((OP_UNICODE_IGNORE[op], lo))
                else:
                    code.append('IN_UNI_IGNORE')
                    skip = len(code)
                    code.append(0)
                    if op == 'NOT_LITERAL':
                        code.append('NEGATE')
                    for k in (lo,) + fixes[lo]:
                        code.extend(('LITERAL', k))
                    code.append('FAILURE')
                    code[skip] = len(code) - skip
        elif op == 'IN':
            charset, hascased = _optimize_charset(av, iscased, tolower, fixes)
            if flags & IGNORECASE and flags & LOCALE:
                code.append('IN_LOC_IGNORE')
            elif not hascased:
                code.append('IN')
            elif not fixes:
                code.append('IN_IGNORE')
            else:
                code.append('IN_UNI_IGNORE')
            skip = len(code)
            code.append(0)
            _compile_charset(charset, flags, code)
            code[skip] = len(code) - skip
        elif op == 'ANY':
            code.append('ANY_ALL' if flags & DOTALL else 'ANY')
        elif op in REPEATS:
            names = REPEAT_CODES[op]
            if _simple(av[2]):
                code.append(names[2])
                skip = len(code)
                code.extend((0, av[0], av[1]))
                _compile(code, av[2], flags)
                code.append('SUCCESS')
                code[skip] = len(code) - skip
            else:
                code.append(names[0])
                skip = len(code)
                code.extend((0, av[0], av[1]))
                _compile(code, av[2], flags)
                code[skip] = len(code) - skip
                code.append(names[1])
        elif op == 'SUBPATTERN':
            group, add_flags, del_flags, p = av
            if group:
                code.extend(('MARK', (group - 1) * 2))
            _compile(code, p, _combine_flags(flags, add_flags, del_flags))
            if group:
                code.extend(('MARK', (group - 1) * 2 + 1))
        elif op == 'ATOMIC_GROUP':
            code.append(op)
            skip = len(code)
            code.append(0)
            _compile(code, av, flags)
            code.append('SUCCESS')
            code[skip] = len(code) - skip
        elif op in ('ASSERT', 'ASSERT_NOT'):
            code.append(op)
            skip = len(code)
            code.append(0)
            code.append(0 if av[0] >= 0 else av[1].getwidth()[0])
            _compile(code, av[1], flags)
            code.append('SUCCESS')
            code[skip] = len(code) - skip
        elif op == 'AT':
            code.append(op)
            if flags & MULTILINE:
                av = AT_MULTILINE.get(av, av)
            if flags & LOCALE:
                av = AT_LOCALE.get(av, av)
            elif flags & UNICODE:
                av = AT_UNICODE.get(av, av)
            code.append(av)
        elif op == 'BRANCH':
            code.append(op)
            tails = []
            for item in av[1]:
                skip = len(code)
                code.append(0)
                _compile(code, item, flags)
                code.append('JUMP')
                tails.append(len(code))
                code.append(0)
                code[skip] = len(code) - skip
            code.append(0)
            for t in tails:
                code[t] = len(code) - t
        elif op == 'GROUPREF':
            if not flags & IGNORECASE:
                code.append(op)
            elif flags & LOCALE:
                code.append('GROUPREF_LOC_IGNORE')
            elif not fixes:
                code.append('GROUPREF_IGNORE')
            else:
                code.append('GROUPREF_UNI_IGNORE')
            code.append(av - 1)
        elif op == 'GROUPREF_EXISTS':
            code.extend((op, av[0] - 1))
            skipyes = len(code)
            code.append(0)
            _compile(code, av[1], flags)
            if av[2]:
                code.append('JUMP')
                skipno = len(code)
                code.append(0)
                code[skipyes] = len(code) - skipyes + 1
                _compile(code, av[2], flags)
                code[skipno] = len(code) - skipno
            else:
                code[skipyes] = len(code) - skipyes + 1


def _get_iscased(flags):
    if not flags & IGNORECASE:
        return None
    if flags & UNICODE:
        return _unicode_iscased
    return _ascii_iscased


def _get_literal_prefix(pattern, flags):
    prefix = []
    prefix_skip = None
    iscased = _get_iscased(flags)
    for op, av in pattern.data:
        if op == 'LITERAL':
            if iscased and iscased(av):
                break
            prefix.append(av)
        elif op == 'SUBPATTERN':
            group, add_flags, del_flags, p = av
            flags1 = _combine_flags(flags, add_flags, del_flags)
            if flags1 & IGNORECASE and flags1 & LOCALE:
                break
            prefix1, prefix_skip1, got_all = _get_literal_prefix(p, flags1)
            if prefix_skip is None:
                if group is not None:
                    prefix_skip = len(prefix)
                elif prefix_skip1 is not None:
                    prefix_skip = len(prefix) + prefix_skip1
            prefix.extend(prefix1)
            if not got_all:
                break
        else:
            break
    else:
        return prefix, prefix_skip, True
    return prefix, prefix_skip, False


def _get_charset_prefix(pattern, flags):
    while True:
        if not pattern.data:
            return None
        op, av = pattern.data[0]
        if op != 'SUBPATTERN':
            break
        group, add_flags, del_flags, pattern = av
        flags = _combine_flags(flags, add_flags, del_flags)
        if flags & IGNORECASE and flags & LOCALE:
            return None
    iscased = _get_iscased(flags)
    if op == 'LITERAL':
        if iscased and iscased(av):
            return None
        return [(op, av)]
    if op == 'BRANCH':
        charset = []
        for p in av[1]:
            if not p:
                return None
            op, av = p.data[0]
            if op == 'LITERAL' and not (iscased and iscased(av)):
                charset.append((op, av))
            else:
                return None
        return charset
    if op == 'IN':
        charset = av
        if iscased:
            for op, av in charset:
                if op == 'LITERAL':
                    if iscased(av):
                        return None
                elif op == 'RANGE':
                    if av[1] > 0xffff:
                        return None
                    for c in range(av[0], av[1] + 1):
                        if iscased(c):
                            return None
        return charset
    return None


def _overlap_table(prefix):
    table = [0] * len(prefix)
    for i in range(1, len(prefix)):
        idx = table[i - 1]
        while prefix[i] != prefix[idx]:
            if idx == 0:
                table[i] = 0
                break
            idx = table[idx - 1]
        else:
            table[i] = idx + 1
    return table


def _compile_info(code, pattern, flags):
    lo, hi = pattern.getwidth()
    if hi > MAXCODE:
        hi = MAXCODE
    if lo == 0:
        code.extend(('INFO', 4, 0, lo, hi))
        return
    prefix = []
    prefix_skip = 0
    got_all = False
    charset = []
    if not (flags & IGNORECASE and flags & LOCALE):
        prefix, prefix_skip, got_all = _get_literal_prefix(pattern, flags)
        if not prefix:
            charset = _get_charset_prefix(pattern, flags)
    code.append('INFO')
    skip = len(code)
    code.append(0)
    mask = 0
    if prefix:
        mask = 1
        if prefix_skip is None and got_all:
            mask |= 2
    elif charset:
        mask |= 4
    code.append(mask)
    code.append(min(lo, MAXCODE))
    code.append(hi)
    if prefix:
        code.append(len(prefix))
        if prefix_skip is None:
            prefix_skip = len(prefix)
        code.append(prefix_skip)
        code.extend(prefix)
        code.extend(_overlap_table(prefix))
    elif charset:
        charset, hascased = _optimize_charset(charset)
        _compile_charset(charset, flags, code)
    code[skip] = len(code) - skip


def _hex_words(words):
    return '[%s]' % ', '.join(['0x%08x' % w for w in words])


def dis(code):
    labels = []
    width = len(str(len(code) - 1))
    level = [0]

    def line(start, args, to=None):
        if to is not None:
            labels.append(to)
            args = args + ('(to %d)' % to,)
        mark = ':' if start in labels else '.'
        print(str(start).rjust(width) + mark + ' ', end='  ' * (level[0] - 1))
        print(*args)

    def line2(*args):
        print(end=' ' * (width + 2 * level[0]))
        print(*args)

    def walk(start, end):
        level[0] += 1
        i = start
        while i < end:
            start = i
            op = code[i]
            i += 1
            if op in ('SUCCESS', 'FAILURE', 'ANY', 'ANY_ALL', 'MAX_UNTIL', 'MIN_UNTIL',
                      'NEGATE'):
                line(start, (op,))
            elif op in ('LITERAL', 'NOT_LITERAL', 'LITERAL_IGNORE', 'NOT_LITERAL_IGNORE',
                        'LITERAL_UNI_IGNORE', 'NOT_LITERAL_UNI_IGNORE', 'LITERAL_LOC_IGNORE',
                        'NOT_LITERAL_LOC_IGNORE'):
                arg = code[i]
                i += 1
                line(start, (op, '%s (%r)' % (hex(arg), chr(arg))))
            elif op == 'AT':
                arg = code[i]
                i += 1
                line(start, (op, arg[3:]))
            elif op == 'CATEGORY':
                arg = code[i]
                i += 1
                line(start, (op, arg[9:]))
            elif op in ('IN', 'IN_IGNORE', 'IN_UNI_IGNORE', 'IN_LOC_IGNORE'):
                skip = code[i]
                line(start, (op, skip), i + skip)
                walk(i + 1, i + skip)
                i += skip
            elif op in ('RANGE', 'RANGE_UNI_IGNORE'):
                lo, hi = code[i], code[i + 1]
                i += 2
                line(start, (op, '%s %s (%r-%r)' % (hex(lo), hex(hi), chr(lo), chr(hi))))
            elif op == 'CHARSET':
                line(start, (op, _hex_words(code[i:i + 8])))
                i += 8
            elif op == 'BIGCHARSET':
                arg = code[i]
                i += 1
                mapping = []
                for w in code[i:i + 64]:
                    mapping.extend((w & 255, w >> 8 & 255, w >> 16 & 255, w >> 24 & 255))
                line(start, (op, arg, mapping))
                i += 64
                level[0] += 1
                for j in range(arg):
                    line2(_hex_words(code[i:i + 8]))
                    i += 8
                level[0] -= 1
            elif op in ('MARK', 'GROUPREF', 'GROUPREF_IGNORE', 'GROUPREF_UNI_IGNORE',
                        'GROUPREF_LOC_IGNORE'):
                arg = code[i]
                i += 1
                line(start, (op, arg))
            elif op == 'JUMP':
                skip = code[i]
                line(start, (op, skip), i + skip)
                i += 1
            elif op == 'BRANCH':
                skip = code[i]
                line(start, (op, skip), i + skip)
                while skip:
                    walk(i + 1, i + skip)
                    i += skip
                    start = i
                    skip = code[i]
                    if skip:
                        line(start, ('branch', skip), i + skip)
                    else:
                        line(start, ('FAILURE',))
                i += 1
            elif op in ('REPEAT', 'REPEAT_ONE', 'MIN_REPEAT_ONE', 'POSSESSIVE_REPEAT',
                        'POSSESSIVE_REPEAT_ONE'):
                skip, lo, hi = code[i], code[i + 1], code[i + 2]
                line(start, (op, skip, lo, _shown(hi)), i + skip)
                walk(i + 3, i + skip)
                i += skip
            elif op == 'GROUPREF_EXISTS':
                arg, skip = code[i], code[i + 1]
                line(start, (op, arg, skip), i + skip)
                i += 2
            elif op in ('ASSERT', 'ASSERT_NOT'):
                skip, arg = code[i], code[i + 1]
                line(start, (op, skip, arg), i + skip)
                walk(i + 2, i + skip)
                i += skip
            elif op == 'ATOMIC_GROUP':
                skip = code[i]
                line(start, (op, skip), i + skip)
                walk(i + 1, i + skip)
                i += skip
            elif op == 'INFO':
                skip, flags, lo, hi = code[i], code[i + 1], code[i + 2], code[i + 3]
                line(start, (op, skip, bin(flags), lo, _shown(hi)), i + skip)
                start = i + 4
                if flags & 1:
                    prefix_len, prefix_skip = code[i + 4], code[i + 5]
                    line2('  prefix_skip', prefix_skip)
                    start = i + 6
                    prefix = code[start:start + prefix_len]
                    line2('  prefix', '[%s]' % ', '.join([hex(x) for x in prefix]),
                          '(%r)' % ''.join([chr(x) for x in prefix]))
                    start += prefix_len
                    line2('  overlap', code[start:start + prefix_len])
                    start += prefix_len
                if flags & 4:
                    level[0] += 1
                    line2('in')
                    walk(start, i + skip)
                    level[0] -= 1
                i += skip
        level[0] -= 1

    walk(0, len(code))


def debug(pattern, flags, character_named, tree_only):
    global _named_character
    _named_character = character_named
    istext = type(pattern) is str
    text = pattern if istext else pattern.decode('latin-1')
    p = parse(text, flags, istext)
    p.dump()
    if tree_only:
        return
    flags = p.state.flags | flags
    code = []
    _compile_info(code, p, flags)
    _compile(code, p, flags)
    code.append('SUCCESS')
    print()
    dis(code)
)py";

// The character a name of \N{...} stands for; the pattern compiled, so the name is known.
Result<Value> character_named(const Args& args) {
    // The script calls ord on the result, so this string must end up holding exactly one code
    // point.
    std::string text;
    // The script's \N branch passes the name as the single positional argument, with the braces
    // already taken off by match and getuntil.
    const Value& name = args.positional[0];
    // Falling back to U+FFFD keeps the result one character long even when the lookup returns
    // nothing, so ord in the script still gets valid input.
    unicode::append_utf8(text,
                         unicode::code_point_by_name(value::name_text(name)).value_or(0xFFFD));
    return value::make_str(text);
}

// Handed to the script as a value rather than imported by it: debug stores it in the global
// _named_character, where _number_escape picks it up.
constexpr Function CHARACTER_NAMED{{"re", "_character_named"}, character_named};

} // namespace

// The pattern may be text or bytes, and the script tells them apart by type. The flags are those
// the caller compiled with; flags written inside the pattern are found again by the script's own
// parser. A failure while loading or running the script comes back as the error result, and lines
// already printed by then stay printed.
Result<void> print_debug(const Value& pattern, std::int64_t flags, bool tree_only) {
    // The second argument must match the name of the script's entry function, since that
    // definition is the one called below.
    const Value debug = QV_TRY(library::library_definition("re._debug", "debug", DEBUG_SOURCE));
    // The order follows the parameters of debug in the script: pattern, flags, character_named,
    // tree_only. They are passed by position, so a change on either side has to be made on both.
    const Value args[] = {pattern, Value::from_int(flags), function_value(CHARACTER_NAMED),
                          Value::from_bool(tree_only)};
    // Only failure matters here. debug does its work by printing and returns None, so the value of
    // the call is dropped.
    QV_TRY(functions::call_value(debug, Args{args, {}}));
    return {};
}

} // namespace quorvane::eval::modules::re
