// re.RegexFlag and its members.
#include "eval/modules/re/re_flags.hpp"

#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules::re {

namespace {

// Members print as the module's names joined by "|" in definition order, leftover bits in hex;
// format() without a spec gives the same text.
const library::LibrarySource REGEX_FLAG = R"py(
from enum import IntFlag

_NAMES = (
    (256, 'ASCII'), (2, 'IGNORECASE'), (4, 'LOCALE'), (32, 'UNICODE'), (8, 'MULTILINE'),
    (16, 'DOTALL'), (64, 'VERBOSE'), (1, 'TEMPLATE'), (128, 'DEBUG'),
)


class RegexFlag(IntFlag):
    NOFLAG = 0
    ASCII = A = 256
    IGNORECASE = I = 2
    LOCALE = L = 4
    UNICODE = U = 32
    MULTILINE = M = 8
    DOTALL = S = 16
    VERBOSE = X = 64
    TEMPLATE = T = 1
    DEBUG = 128

    def __repr__(self):
        value = int(self)
        if value == 0:
            return 're.NOFLAG'
        parts = []
        for bit, name in _NAMES:
            if value & bit:
                parts.append('re.' + name)
                value &= ~bit
        if value:
            parts.append(hex(value))
        return '|'.join(parts)

    __str__ = __repr__

    def __format__(self, spec):
        if not spec:
            return repr(self)
        return format(int(self), spec)
)py";

// Both the long and the one-letter spellings that the class body above assigns, DEBUG and NOFLAG
// having one each. The two lists must agree: a member left out here is reported as unknown, and a
// name without a member passes the check and then goes to an attribute lookup on the class.
constexpr std::string_view FLAG_NAMES[] = {
    "NOFLAG", "A",         "ASCII", "I",      "IGNORECASE", "L",       "LOCALE", "U", "UNICODE",
    "M",      "MULTILINE", "S",     "DOTALL", "X",          "VERBOSE", "DEBUG",  "T", "TEMPLATE",
};

} // namespace

// re_constant asks here first; an empty optional, unlike an error, lets it go on to the scanner
// class and `error`.
Result<std::optional<Value>> re_flag(std::string_view name) {
    bool known = name == "RegexFlag";
    for (std::string_view flag : FLAG_NAMES) known = known || flag == name;
    // Other names leave before the class definition is requested, so reading `re.error` does not
    // need RegexFlag.
    if (!known) return std::nullopt;
    const Value cls = QV_TRY(library::library_definition("re.RegexFlag", "RegexFlag", REGEX_FLAG));
    if (name == "RegexFlag") return cls;
    // Reading the member from the class keeps aliases together: "I" and "IGNORECASE" both give the
    // member of value 2, which prints as re.IGNORECASE.
    return QV_TRY(classes::class_get_attribute(cls, state::current().symbols.intern(name)));
}

} // namespace quorvane::eval::modules::re
