#include "eval/functions/methods/bytes_hex.hpp"
#include "eval/classes/builtin_bases.hpp"

#include <string>

#include "eval/api/core.hpp"
#include "objects/bytes_object.hpp"
#include "objects/str_object.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

// The separator character, checked in CPython's order: its length first (so an object without
// one fails as len() does), then its type, then that it is ASCII.
Result<char> separator_of(const Value& given) {
    const Value& sep = classes::without_body(given);
    const std::int64_t length = QV_TRY(types::len(sep));
    if (length != 1) return raise_error(Exc::ValueError, "sep must be length 1.");
    unsigned char c;
    if (sep.is(Kind::String)) {
        const std::string_view text = value::str_view(sep);
        if (text.size() != 1) return raise_error(Exc::ValueError, "sep must be ASCII.");
        c = static_cast<unsigned char>(text[0]);
    } else if (sep.is(Kind::Bytes)) {
        c = static_cast<unsigned char>(value::bytes_view(sep)[0]);
    } else {
        return raise_error(Exc::TypeError, "sep must be str or bytes.");
    }
    if (c > 127) return raise_error(Exc::ValueError, "sep must be ASCII.");
    return static_cast<char>(c);
}

} // namespace

Result<Value> hex_of_bytes(std::string_view data, const Args& args, std::string_view qualname) {
    static constexpr Signature HEX_SIGNATURE{"bytes.hex", "sep=, bytes_per_sep=1",
                                             Wording::Keywords};
    const Bound<2> bound = QV_TRY(bind<2>(HEX_SIGNATURE.renamed(qualname), args));
    const std::int64_t group = bound[1] ? QV_TRY(c_int_arg(*bound[1])) : 1;
    const bool separated = bound[0] != nullptr;
    const char sep = separated ? QV_TRY(separator_of(*bound[0])) : '\0';
    std::size_t g = static_cast<std::size_t>(group < 0 ? -group : group);
    const bool grouped = separated && g != 0;
    if (g == 0) g = 1;
    const std::size_t n = data.size();
    const std::uint64_t size = n * 2 + (grouped && n ? (n - 1) / g : 0);
    QV_TRY(value::check_room(size + value::STR_BASE));
    if (n == 0) return value::make_str_sized("", 0);
    // Written straight into the new str, charged as the walk goes.
    Value out = QV_TRY(value::make_str_for_writing(size, size));
    char* at = out.as<value::StrObject>()->data();
    static constexpr char HEX[] = "0123456789abcdef";
    value::ChunkWork work;
    for (std::size_t i = 0; i < n; ++i) {
        QV_TRY(work.at(i));
        // Groups count from the right for a positive bytes_per_sep, from the left otherwise.
        if (i && grouped && (group < 0 ? i % g == 0 : (n - i) % g == 0)) *at++ = sep;
        const unsigned char c = static_cast<unsigned char>(data[i]);
        *at++ = HEX[c >> 4];
        *at++ = HEX[c & 15];
    }
    return out;
}

} // namespace quorvane::eval::functions::methods
