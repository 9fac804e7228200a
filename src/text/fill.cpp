#include "text/fill.hpp"

namespace quorvane::detail {

std::string_view append_until_field(std::string& out, std::string_view tmpl) {
    // The text between braces is appended in runs, not character by character.
    for (;;) {
        std::size_t i = 0;
        while (i < tmpl.size() && tmpl[i] != '{' && tmpl[i] != '}') ++i;
        out.append(tmpl.data(), i);
        if (i == tmpl.size()) return {};
        const char c = tmpl[i];
        const char next = i + 1 < tmpl.size() ? tmpl[i + 1] : '\0';
        if (c == '{' && next == '}') return tmpl.substr(i + 2);
        // A doubled brace stands for one; a lone one is itself.
        out.push_back(c);
        tmpl.remove_prefix(next == c ? i + 2 : i + 1);
    }
}

} // namespace quorvane::detail
