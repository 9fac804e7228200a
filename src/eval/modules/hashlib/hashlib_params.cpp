// The parameters of blake2b and blake2s. CPython reads the byte-sized fields as C ints, the
// leaf size as an unsigned 32-bit value and the node offset as 64 bits (48 for BLAKE2s), then
// checks each against the variant's limits; the parameter block is laid out as RFC 7693 gives
// it, little-endian.
#include "eval/modules/hashlib/hashlib_params.hpp"

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/hash_feed.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint.hpp"
#include "objects/exception_value.hpp"
#include "objects/hash_digest.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules::hashlib {

using value::raise_error;

namespace {

// The sizes of a variant: the longest digest and key, the salt and personalisation lengths.
struct Limits {
    // `digest` also limits the key and inner_size, `salt` also limits the personalisation, and
    // `block` is the length of the parameter block in bytes.
    std::size_t digest, salt, block;
    std::string_view name;
};
constexpr Limits B_LIMITS{64, 16, 64, "blake2b"};
constexpr Limits S_LIMITS{32, 8, 32, "blake2s"};

// An unsigned field read as CPython's converters read it: ints only, never negative.
Result<std::uint64_t> unsigned_field(const Value& v, std::string_view too_large) {
    // Booleans are a kind of their own here and have to be accepted separately, as 1 or 0.
    if (v.is(Kind::Bool)) return v.bool_value() ? 1 : 0;
    if (v.is(Kind::Int)) {
        if (v.int_value() < 0) return raise_error(Exc::ValueError, "value must be positive");
        return static_cast<std::uint64_t>(v.int_value());
    }
    if (v.is(Kind::BigInt)) {
        if (value::bigint_sign(v) < 0)
            return raise_error(Exc::ValueError, "value must be positive");
        // The text comes from the caller because leaf_size and node_offset word this error
        // differently.
        return raise_error(Exc::OverflowError, std::string(too_large));
    }
    return raise_error(Exc::TypeError, "an integer is required");
}

// An omitted argument gives an empty view, which later counts as length 0 and leaves its field
// zero.
Result<std::string_view> buffer_field(const Value* v) {
    if (!v) return std::string_view();
    return bytes_arg(*v);
}

// The fallback applies just when the argument was omitted; a given value is always converted and
// can fail.
Result<std::int64_t> int_field(const Value* v, std::int64_t fallback) {
    return v ? c_int_arg(*v) : Result<std::int64_t>(fallback);
}

// The lowest byte goes first: 0x0102 in 4 bytes becomes 02 01 00 00. Higher bytes that do not fit
// are dropped silently, so callers check the range beforehand, and `at + bytes` must lie within
// the block.
void put_le(std::string& block, std::size_t at, std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) block[at + i] = static_cast<char>(v >> (8 * i));
}

} // namespace

// Omitted data counts as empty input, and strings are singled out for their own message.
Result<std::string_view> digest_input(const Value* data) {
    if (!data) return std::string_view();
    const Value& d = classes::without_body(*data);
    if (bytes_like(d)) return bytes_arg(d);
    if (d.is(Kind::String))
        return raise_error(Exc::TypeError, "Strings must be encoded before hashing");
    return raise_error(Exc::TypeError, "object supporting the buffer API required");
}

Result<Value> new_digest_of(std::string algorithm, std::string_view data, std::string params) {
    // The value is created with empty input and then fed, so a failure while feeding returns the
    // error and no digest.
    Value out = QV_TRY(value::make_hash_digest(std::move(algorithm), {}, std::move(params)));
    QV_TRY(functions::methods::feed_digest(*out.as<value::HashDigestBody>(), data));
    return out;
}

// Works in three stages: convert all parameters, check their ranges, then lay out the block. The
// thirteenth bound value, usedforsecurity, is accepted but not read.
Result<Value> make_blake2(hashlib::Variant variant, const Args& args) {
    static constexpr std::string_view PARAMS =
        "data=b'', /, *, digest_size=64, key=b'', salt=b'', person=b'', fanout=1, depth=1, "
        "leaf_size=0, node_offset=0, node_depth=0, inner_size=0, last_node=False, "
        "usedforsecurity=True";
    static constexpr Signature B{"blake2b", PARAMS, Wording::Keywords};
    static constexpr Signature S{"blake2s", PARAMS, Wording::Keywords};
    const bool wide = variant == hashlib::Variant::B;
    const Limits& lim = wide ? B_LIMITS : S_LIMITS;
    const Bound<13> in = QV_TRY(bind<13>(wide ? B : S, args));

    // The shared signature text shows 64, but an omitted digest_size takes the variant's own
    // maximum, so blake2s gets 32.
    const std::int64_t digest_size =
        QV_TRY(int_field(in[1], static_cast<std::int64_t>(lim.digest)));
    const std::string_view key = QV_TRY(buffer_field(in[2]));
    const std::string_view salt = QV_TRY(buffer_field(in[3]));
    const std::string_view person = QV_TRY(buffer_field(in[4]));
    const std::int64_t fanout = QV_TRY(int_field(in[5], 1));
    const std::int64_t depth = QV_TRY(int_field(in[6], 1));
    const std::uint64_t leaf_size =
        in[7] ? QV_TRY(unsigned_field(*in[7], "Python int too large to convert to C unsigned long"))
              : 0;
    const std::uint64_t node_offset =
        in[8] ? QV_TRY(unsigned_field(*in[8], "int too big to convert")) : 0;
    const std::int64_t node_depth = QV_TRY(int_field(in[9], 0));
    const std::int64_t inner_size = QV_TRY(int_field(in[10], 0));
    const bool last_node = in[11] ? QV_TRY(truthy(*in[11])) : false;

    // Range checks start after every parameter has been converted, so a key of the wrong type is
    // reported even when digest_size is out of range as well.
    const auto limit = static_cast<std::int64_t>(lim.digest);
    if (digest_size < 1 || digest_size > limit)
        return raise_error(Exc::ValueError,
                           fill("digest_size must be between 1 and {} bytes", limit));
    if (salt.size() > lim.salt)
        return raise_error(Exc::ValueError, fill("maximum salt length is {} bytes", lim.salt));
    if (person.size() > lim.salt)
        return raise_error(Exc::ValueError, fill("maximum person length is {} bytes", lim.salt));
    if (fanout < 0 || fanout > 255)
        return raise_error(Exc::ValueError, "fanout must be between 0 and 255");
    if (depth < 1 || depth > 255)
        return raise_error(Exc::ValueError, "depth must be between 1 and 255");
    // The field in the block is 4 bytes wide; a larger value would lose its upper part in put_le.
    if (leaf_size > 0xFFFFFFFFu) return raise_error(Exc::OverflowError, "leaf_size is too large");
    // BLAKE2s has 6 bytes for the offset, while BLAKE2b's 8 bytes hold any 64-bit value and need
    // no check.
    if (!wide && node_offset > 0xFFFFFFFFFFFFull)
        return raise_error(Exc::OverflowError, "node_offset is too large");
    if (node_depth < 0 || node_depth > 255)
        return raise_error(Exc::ValueError, "node_depth must be between 0 and 255");
    // CPython's own wording, "between 0 and is 64".
    if (inner_size < 0 || inner_size > limit)
        return raise_error(Exc::ValueError, fill("inner_size must be between 0 and is {}", limit));
    if (key.size() > lim.digest)
        return raise_error(Exc::ValueError, fill("maximum key length is {} bytes", lim.digest));

    // digest_length, key_length, fanout, depth, leaf_length (4), node_offset (8 or 6),
    // node_depth, inner_length, then salt and personalisation in the last two quarters.
    std::string block(lim.block, '\0');
    // The checks above keep these four values within 0 to 255, so each fits its single byte.
    block[0] = static_cast<char>(digest_size);
    block[1] = static_cast<char>(key.size());
    block[2] = static_cast<char>(fanout);
    block[3] = static_cast<char>(depth);
    put_le(block, 4, leaf_size, 4);
    // The offset ends at byte 15 in BLAKE2b and at byte 13 in BLAKE2s, which is why the next two
    // fields start at 16 or 14.
    put_le(block, 8, node_offset, wide ? 8 : 6);
    block[wide ? 16 : 14] = static_cast<char>(node_depth);
    block[wide ? 17 : 15] = static_cast<char>(inner_size);
    // Equal numbers of bytes are removed and inserted, so the block keeps its length and a short
    // salt is followed by zeros. The salt starts at byte 32 in BLAKE2b and 16 in BLAKE2s, the
    // personalisation at 48 and 24.
    block.replace(lim.block / 2, salt.size(), salt);
    block.replace(lim.block * 3 / 4, person.size(), person);

    // The data is checked last, so a bad parameter is reported before unsuitable data.
    const std::string_view data = QV_TRY(digest_input(in[0]));
    // The last-node flag and the key have no place in the parameter block itself, so they travel
    // behind it in the same string: blake2b with a 3-byte key gives 64 + 1 + 3 = 68 bytes. The
    // key's length can be read back from byte 1.
    block.push_back(last_node ? '\1' : '\0');
    block.append(key);
    return new_digest_of(std::string(lim.name), data, std::move(block));
}

} // namespace quorvane::eval::modules::hashlib
