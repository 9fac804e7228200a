#include "eval/exceptions/exception_bases.hpp"

#include <algorithm>

#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::exceptions {

namespace {

// The builtin classes whose instances carry fields of their own: two bases may be joined only
// when one's nearest such class derives from the other's.
constexpr Exc LAYOUT_CLASSES[] = {Exc::AttributeError,
                                  Exc::BaseExceptionGroup,
                                  Exc::ImportError,
                                  Exc::NameError,
                                  Exc::OSError,
                                  Exc::StopIteration,
                                  Exc::SyntaxError,
                                  Exc::SystemExit,
                                  Exc::UnicodeDecodeError,
                                  Exc::UnicodeEncodeError,
                                  Exc::UnicodeTranslateError};

Exc layout_of(Exc kind) {
    for (Exc k = kind; k != Exc::NoBase; k = exc_base(k)) {
        if (std::find(std::begin(LAYOUT_CLASSES), std::end(LAYOUT_CLASSES), k) !=
            std::end(LAYOUT_CLASSES))
            return k;
    }
    return Exc::BaseException;
}

// The builtin classes with a __str__, or a __reduce__, of their own.

// An entry of a linearisation: a user class, or a builtin exception class.
struct Entry {
    const void* cls = nullptr;
    Exc kind = Exc::NoBase;
    bool operator==(const Entry&) const = default;
};

// C3: repeatedly the first head that is in no list's tail; none when the lists conflict.
template <typename T>
std::optional<std::vector<T>> c3(std::vector<std::vector<T>> lists) {
    std::vector<T> out;
    for (;;) {
        std::erase_if(lists, [](const std::vector<T>& l) { return l.empty(); });
        if (lists.empty()) return out;
        std::optional<T> pick;
        for (const auto& l : lists) {
            const T candidate = l.front();
            const bool in_tail = std::any_of(lists.begin(), lists.end(), [&](const auto& other) {
                return std::find(other.begin() + 1, other.end(), candidate) != other.end();
            });
            if (!in_tail) {
                pick = candidate;
                break;
            }
        }
        if (!pick) return std::nullopt;
        out.push_back(*pick);
        for (auto& l : lists) {
            if (l.front() == *pick) l.erase(l.begin());
        }
    }
}

// The linearisation of a base: a user class with its MRO and builtin exception classes, or a
// builtin exception class with its ancestors.
std::vector<Entry> entries_of(const Value& base) {
    std::vector<Entry> out;
    if (base.is(Kind::Class)) {
        out.push_back({base.object(), Exc::NoBase});
        for (const Value& k : base.as<value::ClassObject>()->mro_rest)
            out.push_back({k.object(), Exc::NoBase});
        for (Exc k : class_exception_mro(*base.as<value::ClassObject>()))
            out.push_back({nullptr, k});
    } else if (const std::optional<Exc> kind = exc_of(base)) {
        for (Exc k : exception_linearisation(*kind)) out.push_back({nullptr, k});
    }
    return out;
}

} // namespace

namespace {

// The merge for `kind`, from the linearisations of its bases in `made` (a base comes before
// the classes deriving from it in the builtin table).
std::vector<Exc> merge_builtin(Exc kind, const std::vector<std::vector<Exc>>& made) {
    std::vector<std::vector<Exc>> lists;
    std::vector<Exc> bases;
    for (Exc base : detail::EXC_INFO[static_cast<std::uint16_t>(kind)].bases) {
        if (base == Exc::NoBase) continue;
        lists.push_back(made[static_cast<std::uint16_t>(base)]);
        bases.push_back(base);
    }
    lists.push_back(bases);
    std::vector<Exc> out{kind};
    // The builtin table is consistent, so the merge always succeeds.
    for (Exc k : c3(std::move(lists)).value_or(std::vector<Exc>{})) out.push_back(k);
    return out;
}

} // namespace

const std::vector<Exc>& exception_linearisation(Exc kind) {
    static const std::vector<std::vector<Exc>> ALL = [] {
        std::vector<std::vector<Exc>> made(EXC_COUNT);
        for (std::uint16_t k = 0; k < EXC_COUNT; ++k) made[k] = merge_builtin(Exc(k), made);
        return made;
    }();
    return ALL[static_cast<std::uint16_t>(kind)];
}

const std::vector<Exc>& class_exception_mro(const value::ClassObject& c) {
    if (!c.exception_mro_known) {
        const std::optional<Exc> kind = find_exc(c.builtin_base);
        c.exception_mro = kind ? exception_linearisation(*kind) : std::vector<Exc>{};
        c.exception_mro_known = true;
    }
    return c.exception_mro;
}

bool class_derives_exception(const value::ClassObject& c, Exc ancestor) {
    const std::vector<Exc>& mro = class_exception_mro(c);
    return std::find(mro.begin(), mro.end(), ancestor) != mro.end();
}

bool class_derives_exception(const value::ClassObject& c, std::string_view ancestor) {
    const std::optional<Exc> kind = find_exc(ancestor);
    return kind ? class_derives_exception(c, *kind) : c.builtin_base == ancestor;
}

bool exception_class_derives(const Value& type, Exc ancestor) {
    if (type.is(Kind::Class))
        return class_derives_exception(*type.as<value::ClassObject>(), ancestor);
    const std::optional<Exc> kind = type.is(Kind::ExceptionType) ? exc_of(type) : std::nullopt;
    return kind && exc_derives(*kind, ancestor);
}

Result<void> join_exception_bases(value::ClassObject& c, const std::vector<Value>& bases) {
    // One base needs no merge: its own order is the class's.
    if (bases.size() == 1) {
        const Value& b = bases[0];
        c.exception_mro = b.is(Kind::Class) ? class_exception_mro(*b.as<value::ClassObject>())
                                            : exception_linearisation(*exc_of(b));
        if (c.exception_mro.empty()) return {};
        c.builtin_base = std::string(exc_name(c.exception_mro.front()));
        c.exception_mro_known = true;
        return {};
    }
    std::vector<Exc> heads;
    std::vector<std::vector<Entry>> lists;
    std::vector<Entry> base_heads;
    std::string names;
    for (const Value& b : bases) {
        names +=
            (names.empty() ? "" : ", ") +
            std::string(b.is(Kind::Class) ? b.as<value::ClassObject>()->name : value::name_text(b));
        lists.push_back(entries_of(b));
        if (lists.back().empty()) continue;
        base_heads.push_back(lists.back().front());
        const std::vector<Exc> chain = b.is(Kind::Class)
                                           ? class_exception_mro(*b.as<value::ClassObject>())
                                           : exception_linearisation(*exc_of(b));
        if (chain.empty()) continue;
        const Exc head = chain.front();
        for (Exc other : heads) {
            const Exc x = layout_of(head), y = layout_of(other);
            if (!exc_derives(x, y) && !exc_derives(y, x))
                return value::raise_error(Exc::TypeError,
                                          "multiple bases have instance lay-out conflict");
        }
        heads.push_back(head);
    }
    lists.push_back(base_heads);
    auto order = c3(std::move(lists));
    if (!order)
        return value::raise_error(Exc::TypeError, fill("Cannot create a consistent method "
                                                       "resolution\norder (MRO) for bases {}",
                                                       names));
    std::vector<Exc> builtin;
    for (const Entry& e : *order) {
        if (!e.cls) builtin.push_back(e.kind);
    }
    c.builtin_base = std::string(exc_name(builtin.front()));
    c.exception_mro = std::move(builtin);
    c.exception_mro_known = true;
    return {};
}

} // namespace quorvane::eval::exceptions
