// re.Scanner and the scanner objects of patterns, in the sandboxed language over the pattern
// methods. A scanner keeps its position: each match() must start where the last match ended,
// each search() looks from there; after an empty match the next one must advance, which
// finditer's walk already does (its second match from that point).
// Scanner.scan walks the scanner of the pattern of all its phrases (re._scanner_pattern): at
// each position the first phrase that matches there wins, and its number is the match's
// lastindex.
#include "eval/modules/re/re_scanner.hpp"

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval::modules::re {

namespace {

const library::LibrarySource SCANNER_SOURCE = R"py(
def make_scanner():
    from re import _match_pos

    class SRE_Scanner:
        def __init__(self, pattern, string, pos, endpos):
            n = len(string)
            pos = min(max(pos, 0), n)
            endpos = min(max(endpos, 0), n)
            self.pattern = pattern
            self._string = string
            self._start = pos
            self._pos = pos
            self._endpos = endpos
            self._advance = False

        def _next(self, m):
            # The scanner's matches all report the position it started at.
            if m is not None:
                self._advance = m.end() == self._pos
                self._pos = m.end()
                _match_pos(m, self._start)
            return m

        def _advanced(self, m, anchored):
            # The walk's next match from here, which is never empty here.
            walk = iter(self.pattern.finditer(self._string, self._pos, self._endpos))
            next(walk, None)
            m = next(walk, None)
            if m is not None and anchored and m.start() != self._pos:
                return None
            return m

        def match(self):
            m = self.pattern.match(self._string, self._pos, self._endpos)
            if m is not None and self._advance and m.end() == self._pos:
                m = self._advanced(m, True)
            return self._next(m)

        def search(self):
            m = self.pattern.search(self._string, self._pos, self._endpos)
            if m is not None and self._advance and m.end() == self._pos:
                m = self._advanced(m, False)
            return self._next(m)

    class Scanner:
        def __init__(self, lexicon, flags=0):
            from re import _scanner_pattern
            self.lexicon = lexicon
            self.scanner = _scanner_pattern([phrase for phrase, action in lexicon], flags)

        def scan(self, string):
            result = []
            append = result.append
            match = self.scanner.scanner(string).match
            i = 0
            while True:
                m = match()
                if not m:
                    break
                j = m.end()
                if i == j:
                    break
                action = self.lexicon[m.lastindex - 1][1]
                if callable(action):
                    self.match = m
                    action = action(self, m.group())
                if action is not None:
                    append(action)
                i = j
            return result, string[i:]

    SRE_Scanner.__module__ = '_sre'
    return {'Scanner': Scanner, 'SRE_Scanner': SRE_Scanner}
)py";

Result<std::optional<Value>> scanner_member(std::string_view name) {
    static const library::LibraryKey KEY{"re.__scanner__"};
    return library::library_member(KEY, "make_scanner", SCANNER_SOURCE, name);
}

} // namespace

Result<std::optional<Value>> re_scanner_class(std::string_view name) {
    if (name != "Scanner") return std::nullopt;
    return scanner_member(name);
}

Result<Value> pattern_scanner(const Args& args) {
    static constexpr Signature SCANNER{"Pattern.scanner", "string, pos=0, endpos=sys.maxsize",
                                       Wording::Keywords};
    const Bound<3> in = QV_TRY(bind<3>(SCANNER, Args{args.positional.subspan(1), args.keywords}));
    // As CPython: the positions are read as C integers, then the string is checked.
    const std::int64_t pos = in[1] ? QV_TRY(index_arg(*in[1])) : 0;
    const std::int64_t endpos = in[2] ? QV_TRY(index_arg(*in[2])) : INT64_MAX;
    QV_TRY(check_searched(args.positional[0], *in[0]));
    const std::optional<Value> cls = QV_TRY(scanner_member("SRE_Scanner"));
    const Value call_args[] = {args.positional[0], *in[0], Value::from_int(pos),
                               Value::from_int(endpos)};
    return functions::call_value(*cls, Args{call_args, {}});
}

} // namespace quorvane::eval::modules::re
