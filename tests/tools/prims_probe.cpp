// Answers one query per input line with the text primitives, hashing and set tables, so the
// Python tests can compare many generated cases with the host interpreter. Text arguments and
// results are hex-encoded bytes; floats travel as the hex of their 64-bit pattern.
#include <bit>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "numeric/float_text.hpp"
#include "numeric/number_text.hpp"
#include "objects/pyhash.hpp"
#include "objects/pyset.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"

namespace {

using namespace quorvane;

std::string from_hex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        out.push_back(HEX[static_cast<unsigned char>(c) >> 4]);
        out.push_back(HEX[static_cast<unsigned char>(c) & 0xF]);
    }
    return out;
}

double bits_to_double(const std::string& hex) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(hex, nullptr, 16)));
}

std::string double_to_bits(double value) {
    std::ostringstream out;
    out << std::hex << std::bit_cast<std::uint64_t>(value);
    return out.str();
}

// Unicode properties of a range of code points: category, then "p" when printable, "s" when
// whitespace and the decimal value, each code point's record ending in ";".
std::string unicode_table(char32_t first, char32_t last) {
    std::string out;
    for (char32_t c = first; c <= last; ++c) {
        out.append(unicode::category_name(unicode::general_category(c)));
        if (unicode::is_printable(c)) out.push_back('p');
        if (unicode::is_space(c)) out.push_back('s');
        if (const int digit = unicode::decimal_value(c); digit >= 0) {
            out.push_back(static_cast<char>('0' + digit));
        }
        out.push_back(';');
    }
    return out;
}

// Runs set operations on integer keys (hash(i) as Python's): "a K" add, "d K" discard,
// "p" pop (its key is printed), "c" clear, "u K K ..." update with a set of those keys (built by
// adding them in order), "x" copy; then the keys in table order.
std::string run_set(std::istringstream& ops) {
    using Table = pyset::SetTable<std::int64_t>;
    const auto eq = [](std::int64_t a, std::int64_t b) { return a == b ? 1 : 0; };
    Table table;
    std::string out;
    std::string op;
    while (ops >> op) {
        if (op == "a" || op == "d") {
            std::int64_t key;
            ops >> key;
            if (op == "a") {
                table.insert(key, pyhash::hash_int(key), eq);
            } else {
                table.discard(key, pyhash::hash_int(key), eq);
            }
        } else if (op == "p") {
            out += std::to_string(*table.pop()) + " ";
        } else if (op == "c") {
            table.clear();
        } else if (op == "x") {
            Table copy;
            table.copy_into(copy, eq);
            table = std::move(copy);
        } else if (op == "u") {
            Table other;
            std::string key;
            while (ops >> key && key != ";") {
                const std::int64_t k = std::stoll(key);
                other.insert(k, pyhash::hash_int(k), eq);
            }
            table.merge_from(other, eq);
        }
    }
    out += "|";
    std::size_t pos = 0;
    const std::int64_t* key;
    std::int64_t hash;
    while (table.next(pos, key, hash)) out += " " + std::to_string(*key);
    return out;
}

std::string answer(const std::string& line) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    std::string a, b, c, d;
    if (op == "hash_str") {
        in >> a;
        return std::to_string(pyhash::hash_str(from_hex(a)));
    }
    if (op == "hash_bytes") {
        in >> a;
        return std::to_string(pyhash::hash_bytes(from_hex(a)));
    }
    if (op == "hash_float") {
        in >> a;
        return std::to_string(pyhash::hash_double(bits_to_double(a)));
    }
    if (op == "repr") {
        in >> a;
        return text::float_repr(bits_to_double(a));
    }
    if (op == "format") {
        in >> a >> b >> c >> d;
        return text::format_double(bits_to_double(a), b[0], std::stoi(c),
                                   static_cast<unsigned>(std::stoi(d)));
    }
    if (op == "complex") {
        in >> a >> b;
        return text::complex_repr(bits_to_double(a), bits_to_double(b));
    }
    if (op == "float" || op == "float_bytes") {
        in >> a;
        const auto value = *text::parse_float_text(from_hex(a), op == "float_bytes");
        return value ? double_to_bits(*value) : "error";
    }
    if (op == "fromhex") {
        in >> a;
        const auto value = *text::float_from_hex(from_hex(a));
        if (value) return double_to_bits(*value);
        return value.error() == text::FloatHexError::Overflow ? "overflow" : "invalid";
    }
    if (op == "hex") {
        in >> a;
        return text::float_to_hex(bits_to_double(a));
    }
    if (op == "int" || op == "int_bytes") {
        in >> a >> b;
        const auto parsed = *text::parse_int_text(from_hex(a), std::stoi(b), op == "int_bytes");
        if (!parsed || !parsed->valid) return "error";
        return std::string(parsed->negative ? "-" : "+") + " " + std::to_string(parsed->base) +
               " " + parsed->digits;
    }
    if (op == "int_text") {
        in >> a >> b >> c;
        return text::int64_to_text(std::stoll(a), std::stoi(b), c == "1");
    }
    if (op == "repr_str") {
        in >> a;
        return to_hex(text::repr_str(from_hex(a)));
    }
    if (op == "ascii_str") {
        in >> a;
        return to_hex(*text::ascii_escaped(text::repr_str(from_hex(a))));
    }
    if (op == "repr_bytes") {
        in >> a;
        return to_hex(text::repr_bytes(from_hex(a)));
    }
    if (op == "unicode") {
        in >> a >> b;
        return unicode_table(static_cast<char32_t>(std::stoul(a)),
                             static_cast<char32_t>(std::stoul(b)));
    }
    if (op == "set") return run_set(in);
    return "unknown";
}

} // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) std::cout << answer(line) << '\n';
}
