// io: StringIO and BytesIO, in-memory text and byte streams. There is no file access.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"

namespace quorvane::eval::modules {

namespace {

// StringIO(initial_value='', newline='\n'): the stream starts at position 0.
Result<Value> stringio_new(const Args& args) {
    static constexpr Signature STRINGIO{"StringIO", "initial_value='', newline='\\n'",
                                        Wording::Keywords};
    // A slot of out is null when its argument was not passed, so each one is tested before it is
    // dereferenced below. That keeps an omitted argument apart from an explicit None, which
    // matters for newline.
    const Bound<2> out = QV_TRY(bind<2>(STRINGIO, args));
    // These two settings stand when newline is omitted: "\n" with translate off. An explicit None
    // also leaves "\n" here but turns translate on, so StringIO(s) and StringIO(s, None) build
    // different streams.
    std::string newline = "\n";
    bool translate = false;
    // A str subclass's instance is read as its str.
    const Value* initial = out[0] ? &classes::without_body(*out[0]) : nullptr;
    // A str subclass's instance is accepted here too. The errors below still take the type name
    // and repr from out[1], so they describe the value the caller passed and not the str read from
    // it.
    const Value* given_newline = out[1] ? &classes::without_body(*out[1]) : nullptr;
    // The null test has to come first, since is_none() reads through the pointer. An omitted
    // newline matches neither branch and keeps the defaults.
    if (given_newline && given_newline->is_none()) {
        translate = true;
    } else if (given_newline) {
        // The kind is checked before str_view reads the value as text; an int or bytes newline
        // ends here with a TypeError.
        if (!given_newline->is(Kind::String))
            return raise_error(Exc::TypeError, fill("newline must be str or None, not {}",
                                                    value::type_name(*out[1])));
        newline = std::string(value::str_view(*given_newline));
        // The match is exact, so "\n\r" or "\n\n" raises ValueError although both are made of
        // accepted characters. Working out the repr for the message can itself fail, and then that
        // error is returned instead.
        if (newline != "" && newline != "\n" && newline != "\r" && newline != "\r\n")
            return raise_error(Exc::ValueError,
                               fill("illegal newline value: {}", QV_TRY(value::repr(*out[1]))));
    }
    // None counts as no initial text. This check follows the newline checks, so StringIO(5,
    // newline=5) reports newline and not initial_value.
    if (initial && !initial->is_none() && !initial->is(Kind::String))
        return raise_error(Exc::TypeError, fill("initial_value must be str or None, not {}",
                                                value::type_name(*out[0])));
    // The stream is made after both arguments have passed their checks, so a bad argument returns
    // before anything is allocated for it. The body reference below points into this value and is
    // valid while stream holds it.
    Value stream = QV_TRY(value::make_stringio());
    auto& body = *stream.as<value::StringIoBody>();
    // Both settings go into the body before the initial text is handled, because
    // stringio_translate is handed the body and not the settings themselves. The local newline is
    // moved from here and must not be read afterwards.
    body.newline = std::move(newline);
    body.translate = translate;
    if (initial && !initial->is_none()) {
        std::string text = value::stringio_translate(body, value::str_view(*initial));
        // The charge uses the size of the translated text, which is what the buffer will hold, and
        // not that of the argument. It must come before the move, which would leave text without
        // its size; if the charge fails, the text is never stored and the error is returned.
        QV_TRY(value::charge_object(&body, text.size()));
        body.buf = std::move(text);
    }
    return stream;
}

// BytesIO, written in the sandboxed language: its buffer is a bytearray, so its instances are
// plain instances that a snapshot keeps, and programs may subclass it. The methods and their
// errors are those of CPython's.
const library::LibrarySource BYTES_IO = R"py(
def _size(size):
    if size is None:
        return -1
    if not hasattr(type(size), '__index__'):
        raise TypeError(f"argument should be integer or None, not '{type(size).__name__}'")
    return size.__index__()


def _bytes_like(b):
    if isinstance(b, (bytes, bytearray, memoryview)):
        return b
    raise TypeError(f"a bytes-like object is required, not '{type(b).__name__}'")


class BytesIO:
    def __init__(self, *args, **kwargs):
        given = len(args) + len(kwargs)
        if given > 1:
            raise TypeError(f'BytesIO() takes at most 1 argument ({given} given)')
        for name in kwargs:
            if name != 'initial_bytes':
                raise TypeError(f"'{name}' is an invalid keyword argument for BytesIO()")
        initial = args[0] if args else kwargs.get('initial_bytes')
        self._buffer = bytearray() if initial is None else bytearray(_bytes_like(initial))
        self._position = 0
        self._closed = False

    def _check_open(self):
        if self._closed:
            raise ValueError('I/O operation on closed file.')

    @property
    def closed(self):
        return self._closed

    def close(self):
        self._closed = True

    def getvalue(self):
        self._check_open()
        return bytes(self._buffer)

    def getbuffer(self):
        self._check_open()
        return memoryview(self._buffer)

    def read(self, size=-1):
        size = _size(size)
        self._check_open()
        start = min(self._position, len(self._buffer))
        end = len(self._buffer) if size < 0 else min(start + size, len(self._buffer))
        self._position = max(self._position, end)
        return bytes(self._buffer[start:end])

    read1 = read

    def readinto(self, b):
        self._check_open()
        view = memoryview(b)
        data = self.read(len(view))
        view[:len(data)] = data
        return len(data)

    def readline(self, size=-1):
        size = _size(size)
        self._check_open()
        start = min(self._position, len(self._buffer))
        end = self._buffer.find(b'\n', start)
        end = len(self._buffer) if end < 0 else end + 1
        if size >= 0:
            end = min(end, start + size)
        self._position = max(self._position, end)
        return bytes(self._buffer[start:end])

    def readlines(self, hint=None):
        if hint is None:
            hint = -1
        elif not hasattr(type(hint), '__index__'):
            raise TypeError(f"integer argument expected, got '{type(hint).__name__}'")
        else:
            hint = hint.__index__()
        self._check_open()
        lines, total = [], 0
        while True:
            line = self.readline()
            if not line:
                return lines
            lines.append(line)
            total += len(line)
            if 0 < hint <= total:
                return lines

    def write(self, b):
        self._check_open()
        data = bytes(_bytes_like(b))
        end = self._position + len(data)
        if self._position > len(self._buffer):
            self._buffer.extend(bytes(self._position - len(self._buffer)))
        self._buffer[self._position:end] = data
        self._position = end
        return len(data)

    def writelines(self, lines):
        self._check_open()
        for line in lines:
            self.write(line)

    def seek(self, pos, whence=0):
        pos = pos.__index__() if hasattr(type(pos), '__index__') else pos
        if not isinstance(pos, int):
            raise TypeError(f"'{type(pos).__name__}' object cannot be interpreted as an integer")
        if not isinstance(whence, int):
            raise TypeError(f"'{type(whence).__name__}' object cannot be interpreted as an integer")
        self._check_open()
        if whence == 0:
            if pos < 0:
                raise ValueError(f'negative seek value {pos}')
        elif whence == 1:
            pos = max(0, self._position + pos)
        elif whence == 2:
            pos = max(0, len(self._buffer) + pos)
        else:
            raise ValueError(f'invalid whence ({whence}, should be 0, 1 or 2)')
        self._position = pos
        return pos

    def tell(self):
        self._check_open()
        return self._position

    def truncate(self, size=None):
        if size is not None:
            size = _size(size)
        self._check_open()
        if size is None:
            size = self._position
        if size < 0:
            raise ValueError(f'negative size value {size}')
        if size < len(self._buffer):
            del self._buffer[size:]
        return size

    def readable(self):
        self._check_open()
        return True

    writable = seekable = readable

    def flush(self):
        self._check_open()

    def isatty(self):
        self._check_open()
        return False

    def fileno(self):
        import io
        raise io.UnsupportedOperation('fileno')

    def detach(self):
        import io
        raise io.UnsupportedOperation('detach')

    def __enter__(self):
        self._check_open()
        return self

    def __exit__(self, *exc):
        self.close()

    def __iter__(self):
        return self

    def __next__(self):
        line = self.readline()
        if not line:
            raise StopIteration
        return line


BytesIO.__module__ = '_io'
)py";

// With both bases, a handler for OSError or for ValueError catches it. BytesIO raises it from
// fileno and detach, which import io when called because the class lives in a separate source from
// theirs.
const library::LibrarySource UNSUPPORTED_OPERATION = R"py(
class UnsupportedOperation(OSError, ValueError):
    pass
)py";

// Looks up the names of io that are written in the sandboxed language. An error while producing a
// definition is passed on as an error, distinct from the empty result for a name not handled here.
Result<std::optional<Value>> io_constant(std::string_view name) {
    // The keys are static, so every call passes the same two objects, one for each source.
    static const library::LibraryKey BYTES_IO_KEY{"io.BytesIO"},
        UNSUPPORTED_KEY{"io.UnsupportedOperation"};
    // The class is asked for by name because its source also defines the helpers _size and
    // _bytes_like. Those are not matched here, so a lookup of "_size" gets the empty result.
    if (name == "BytesIO")
        return QV_TRY(library::library_definition(BYTES_IO_KEY, "BytesIO", BYTES_IO));
    if (name == "UnsupportedOperation")
        return QV_TRY(library::library_definition(UNSUPPORTED_KEY, "UnsupportedOperation",
                                                  UNSUPPORTED_OPERATION));
    // "StringIO" ends up here as well, since it is an entry of IO_FUNCTIONS and not a library
    // class.
    return std::nullopt;
}

// The last field gives the same module name, _io, that the BytesIO source assigns to its class's
// __module__.
constexpr Function IO_FUNCTIONS[] = {
    {{"io", "StringIO"}, stringio_new, "_io.StringIO", false, "_io"},
};

} // namespace

// Joins the two sources of names. A native function is added to the table, while a class written
// in the sandboxed language needs its own source, key and branch in io_constant.
const Module IO_MODULE{"io", IO_FUNCTIONS, io_constant};

} // namespace quorvane::eval::modules
