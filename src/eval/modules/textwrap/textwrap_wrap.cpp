// The text is cut into chunks (runs of white space, words, and the parts of hyphenated words
// and em-dashes), and lines are filled greedily from them; a chunk longer than a whole line is
// split. max_lines ends the text with the placeholder on the last line that can hold it.
#include "eval/modules/textwrap/textwrap_wrap.hpp"

#include "eval/modules/library/library_source.hpp"

namespace quorvane::eval::modules::textwrap {

namespace {

// Supplies wrap, fill and shorten as source text in the sandboxed language: textwrap_filler picks
// a function by name, puts the TextWrapper class in front of it and has the library layer define
// the result. Inside the class, wrap passes the text to _chunks and the list to _fill_lines, which
// reverses it so that the next chunk is at the end and pop takes it cheaply. _split_long writes
// the rest of a cut chunk back there, so it opens the next line. At width 10, 'hello world foo'
// gives 'hello' and 'world foo', because 'hello world' needs 11.
const library::LibrarySource WRAPPER = R"py(
class TextWrapper:
    import re as _re
    _ws = "\t\n\x0b\x0c\r "
    _letter = r"[^\d\W]"
    _word_punct = r"[\w!\"'&.,?]"
    _chunk = _re.compile(r"""
        ( [%(ws)s]+                                   # white space
        | (?<=%(wp)s) -{2,} (?=\w)                    # an em-dash between words
        | [^%(ws)s]+? (?:                             # a word, perhaps hyphenated
              -(?: (?<=%(lt)s{2}-) | (?<=%(lt)s-%(lt)s-))
              (?= %(lt)s -? %(lt)s)
            | (?=[%(ws)s]|\Z)
            | (?<=%(wp)s) (?=-{2,}\w)
            )
        )""" % {"ws": _re.escape(_ws), "wp": _word_punct, "lt": _letter}, _re.VERBOSE)
    _simple = _re.compile(r"([%s]+)" % _re.escape(_ws))
    _sentence_end = _re.compile(r"[a-z][\.\!\?][\"\']?\Z")

    def __init__(self, width=70, initial_indent="", subsequent_indent="", expand_tabs=True,
                 replace_whitespace=True, fix_sentence_endings=False, break_long_words=True,
                 drop_whitespace=True, break_on_hyphens=True, tabsize=8, *, max_lines=None,
                 placeholder=" [...]"):
        self.width = width
        self.initial_indent = initial_indent
        self.subsequent_indent = subsequent_indent
        self.expand_tabs = expand_tabs
        self.replace_whitespace = replace_whitespace
        self.fix_sentence_endings = fix_sentence_endings
        self.break_long_words = break_long_words
        self.drop_whitespace = drop_whitespace
        self.break_on_hyphens = break_on_hyphens
        self.tabsize = tabsize
        self.max_lines = max_lines
        self.placeholder = placeholder

    def _chunks(self, text):
        if self.expand_tabs:
            text = text.expandtabs(self.tabsize)
        if self.replace_whitespace:
            text = text.translate({ord(c): " " for c in "\t\n\x0b\x0c\r"})
        pattern = self._chunk if self.break_on_hyphens else self._simple
        chunks = [c for c in pattern.split(text) if c]
        if self.fix_sentence_endings:
            i = 0
            while i < len(chunks) - 1:
                if chunks[i + 1] == " " and self._sentence_end.search(chunks[i]):
                    chunks[i + 1] = "  "
                    i += 2
                else:
                    i += 1
        return chunks

    def _split_long(self, pending, line, length, width):
        room = 1 if width < 1 else width - length
        if self.break_long_words:
            chunk = pending[-1]
            end = room
            if self.break_on_hyphens and len(chunk) > room:
                hyphen = chunk.rfind("-", 0, room)
                if hyphen > 0 and any(c != "-" for c in chunk[:hyphen]):
                    end = hyphen + 1
            line.append(chunk[:end])
            pending[-1] = chunk[end:]
        elif not line:
            line.append(pending.pop())

    def _fill_lines(self, pending):
        lines = []
        if self.width <= 0:
            raise ValueError("invalid width %r (must be > 0)" % self.width)
        if self.max_lines is not None:
            indent = self.subsequent_indent if self.max_lines > 1 else self.initial_indent
            if len(indent) + len(self.placeholder.lstrip()) > self.width:
                raise ValueError("placeholder too large for max width")
        pending.reverse()
        while pending:
            line = []
            length = 0
            indent = self.subsequent_indent if lines else self.initial_indent
            width = self.width - len(indent)
            if self.drop_whitespace and pending[-1].strip() == "" and lines:
                pending.pop()
            while pending and length + len(pending[-1]) <= width:
                length += len(pending[-1])
                line.append(pending.pop())
            if pending and len(pending[-1]) > width:
                self._split_long(pending, line, length, width)
                length = sum(len(c) for c in line)
            if self.drop_whitespace and line and line[-1].strip() == "":
                length -= len(line[-1])
                line.pop()
            if not line:
                continue
            last_fits = (not pending or (self.drop_whitespace and len(pending) == 1
                                         and not pending[0].strip())) and length <= width
            if self.max_lines is None or len(lines) + 1 < self.max_lines or last_fits:
                lines.append(indent + "".join(line))
                continue
            while line:
                if line[-1].strip() and length + len(self.placeholder) <= width:
                    line.append(self.placeholder)
                    lines.append(indent + "".join(line))
                    return lines
                length -= len(line[-1])
                line.pop()
            if lines:
                previous = lines[-1].rstrip()
                if len(previous) + len(self.placeholder) <= self.width:
                    lines[-1] = previous + self.placeholder
                    return lines
            lines.append(indent + self.placeholder.lstrip())
            return lines
        return lines

    def wrap(self, text):
        return self._fill_lines(self._chunks(text))
)py";

// A new wrapper is built for each call, so no setting carries over to the next one. A width of 0
// or less raises ValueError even for empty text, because _fill_lines checks it before it looks at
// the chunks. With a valid width, empty text gives an empty list, not a list with one empty
// string.
const library::LibrarySource WRAP = R"py(
def wrap(text, width=70, **kwargs):
    return TextWrapper(width=width, **kwargs).wrap(text)
)py";

// Joins the lines wrap would return and adds no newline after the last. With the default
// replace_whitespace, newlines already in the text become spaces before filling, so separate
// paragraphs run together.
const library::LibrarySource FILL = R"py(
def fill(text, width=70, **kwargs):
    return "\n".join(TextWrapper(width=width, **kwargs).wrap(text))
)py";

// max_lines is fixed at 1, so passing it again raises TypeError for the repeated keyword. Split
// and join first reduce each run of white space to one space. At width 11, 'hello world foo' fills
// the line with 'hello world', then gives up 'world' and the space to make room for the six
// characters of ' [...]', and comes out as 'hello [...]'.
const library::LibrarySource SHORTEN = R"py(
def shorten(text, width, **kwargs):
    wrapper = TextWrapper(width=width, max_lines=1, **kwargs)
    return "\n".join(wrapper.wrap(" ".join(text.strip().split())))
)py";

} // namespace

Result<std::optional<Value>> textwrap_filler(std::string_view name) {
    std::string_view body;
    // The match is exact, and TextWrapper is not among the names, so asking for the class itself
    // gives nullopt here.
    if (name == "wrap")
        body = WRAP;
    else if (name == "fill")
        body = FILL;
    else if (name == "shorten")
        body = SHORTEN;
    else
        return std::nullopt;
    // Each function carries its own copy of the class, so none depends on another having been
    // defined first. The raw strings begin and end with a newline, which keeps `class` and `def`
    // at the start of a line once the two are joined.
    const std::string source = std::string(WRAPPER) + std::string(body);
    return QV_TRY(
        library::library_definition(std::string("textwrap.") + std::string(name), name, source));
}

} // namespace quorvane::eval::modules::textwrap
