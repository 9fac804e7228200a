// The import statements and __import__: names of the allow-list become module values, members
// of modules become bindings, and everything else is refused with the sandbox's texts.
#include "eval/imports.hpp"

#include "eval/eval.hpp"
#include "eval/exceptions/exception_keywords.hpp"
#include "eval/modules/modules.hpp"
#include "eval/names.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

namespace {

// Runs import statements and `__import__` by turning names into module values or module members.
// Both statement forms store their results through bind, which looks the variable up directly, and
// eval_receiver uses the same lookup to read such a variable back when its name is otherwise
// blocked. Unsupported forms of import fail with SecurityError, while unknown modules get the
// module-not-found error.
constexpr std::string_view RELATIVE_IMPORT =
    "relative imports are not supported (see CONFORMANCE.md#import-allowlist)";
constexpr std::string_view DOTTED_IMPORT =
    "dotted/submodule imports are not supported (see CONFORMANCE.md#import-allowlist)";
constexpr std::string_view STAR_IMPORT =
    "`from module import *` is not supported (see CONFORMANCE.md#import-allowlist)";

EvalError security_error(std::string_view text) {
    return EvalError::error(error::ErrorKind::SecurityError, std::string(text));
}

std::string_view text(Frame& f, Symbol s) {
    return f.state->symbols.text(s);
}

// Imports bind their names without the blocked-name check: `import sys` binds `sys`, which
// code then reaches only as the receiver of an attribute.
NameRef import_ref(const Frame& f, Symbol name) {
    return f.code ? f.code->lookup(name) : NameRef{};
}

Result<void> bind(Frame& f, Symbol name, Value v) {
    return store_name(f, name, import_ref(f, name), std::move(v));
}

// `import a.b`: only collections.abc exists below a module; below another known module the
// import is refused, below anything else the whole name is not found.
Result<Value> dotted_module(std::string_view name, bool has_asname) {
    // `import collections.abc` yields the `collections` module, from which code reaches `.abc` as
    // an attribute; with `as`, the name stands for the submodule itself.
    if (name == "collections.abc")
        return has_asname ? modules::collections_abc_value()
                          : modules::module_value(modules::collections::COLLECTIONS_MODULE);
    // Only the part before the first dot decides the error: for `sys.x` it is `sys`, a known
    // module, so the import is refused rather than reported as not found.
    if (modules::is_known_module(name.substr(0, name.find('.'))))
        return fail(security_error(DOTTED_IMPORT));
    return fail(modules::module_not_found(name));
}

EvalError cannot_import(std::string_view name, std::string_view module) {
    // The modules have no file, so CPython's text names no location.
    return exceptions::import_failure(
        Exc::ImportError,
        fill("cannot import name '{}' from '{}' (unknown location)", name, module), module);
}

} // namespace

Result<void> eval_import(Frame& f, const ast::Import* s) {
    for (const ast::Alias* a : s->names) {
        const std::string_view name = text(f, a->name);
        Value module;
        if (name.find('.') != std::string_view::npos) {
            module = QV_TRY(dotted_module(name, a->asname.present));
        } else if (const modules::Module* m = modules::find_module(name)) {
            module = modules::module_value(*m);
        } else {
            return fail(modules::module_not_found(name));
        }
        // Each name is bound before the next is looked up, so in `import sys, nosuch` the first
        // stays bound when the second fails.
        QV_TRY(bind(f, a->bound, std::move(module)));
    }
    return {};
}

Result<void> eval_import_from(Frame& f, const ast::ImportFrom* s) {
    // `from .m import x` has a nonzero level, and `from . import x` has no module name either;
    // both are refused before any lookup.
    if (s->level != 0 || !s->module.present) return fail(security_error(RELATIVE_IMPORT));
    const std::string_view module_name = text(f, s->module.name);
    Value module;
    // Matched as a whole name ahead of find_module. Other dotted names get no special refusal
    // here, unlike in dotted_module; they are looked up as written.
    if (module_name == "collections.abc") {
        module = modules::collections_abc_value();
    } else if (const modules::Module* m = modules::find_module(module_name)) {
        module = modules::module_value(*m);
    } else {
        return fail(modules::module_not_found(module_name));
    }
    for (const ast::Alias* a : s->names) {
        const std::string_view name = text(f, a->name);
        if (name == "*") {
            // The star is tested before the member lookup, and for `collections.abc` it fails as
            // an ImportError about the name `*` instead of a SecurityError.
            if (module_name == "collections.abc") return fail(cannot_import(name, module_name));
            return fail(security_error(STAR_IMPORT));
        }
        auto member = modules::module_member(module, name, f.globals != nullptr);
        if (!member) {
            // A missing member becomes ImportError, as Python reports it for `from m import x`;
            // other errors pass through unchanged.
            if (protocol::is_raised(member.error(), Exc::AttributeError))
                return fail(cannot_import(name, module_name));
            return fail(std::move(member).error());
        }
        QV_TRY(bind(f, a->bound, std::move(*member)));
    }
    return {};
}

Result<Value> import_builtin(const Args& args) {
    const std::size_t n = args.positional.size();
    if (n < 1 || n > 5)
        return fail(error::ErrorKind::TypeError,
                    fill("__import__() takes {} to {} arguments ({} given)", 1, 5, n));
    const Value& name = args.positional[0];
    if (!name.is(Kind::String))
        return fail(error::ErrorKind::TypeError,
                    fill("__import__() argument 1 must be str, not {}", value::type_name(name)));
    if (n == 5) {
        const Value& level = args.positional[4];
        // Bool and Int are separate kinds, so True and nonzero integers are tested apart; False
        // and 0 ask for an absolute import and go on. Arguments two to four are accepted but not
        // read.
        if ((level.is(Kind::Bool) && level.bool_value()) ||
            (level.is(Kind::Int) && level.int_value() != 0))
            return fail(security_error(RELATIVE_IMPORT));
    }
    const std::string_view text = value::name_text(name);
    if (text.empty()) return value::raise_error(Exc::ValueError, "Empty module name");
    // This comes before the lookup and has no exception for `collections.abc`, so `__import__`
    // refuses every dotted name.
    if (text.find('.') != std::string_view::npos) return fail(security_error(DOTTED_IMPORT));
    if (const modules::Module* m = modules::find_module(text)) return modules::module_value(*m);
    return fail(modules::module_not_found(text));
}

Result<Value> eval_receiver(Frame& f, const ast::Expr* e) {
    if (e->kind == ast::ExprKind::Name) {
        const auto* n = e->as<ast::Name>();
        if (NameRef::decode(n->slot).kind == NameKind::Blocked) [[unlikely]] {
            // This path returns without reaching eval_expr, so it counts its own operation, and a
            // failed count ends the read.
            QV_TRY(f.state->increment_ops());
            const NameRef ref = import_ref(f, n->id);
            // The variable's own reference is tried first. If the load fails, or the lookup itself
            // says Blocked, that outcome is dropped and the load below, forced to Blocked,
            // supplies the result.
            if (auto v = load_name(f, n->id, ref); v && ref.kind != NameKind::Blocked) return v;
            return load_name(f, n->id, {NameKind::Blocked, 0});
        }
    }
    return eval_expr(f, e);
}

} // namespace quorvane::eval
