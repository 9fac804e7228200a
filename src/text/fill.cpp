#include "text/fill.hpp"

namespace quorvane::detail {

std::string_view append_until_field(std::string& out, std::string_view tmpl) {
    std::size_t i = 0;
    while (i < tmpl.size()) {
        char c = tmpl[i];
        if (c == '{' && i + 1 < tmpl.size()) {
            if (tmpl[i + 1] == '}') return tmpl.substr(i + 2);
            if (tmpl[i + 1] == '{') {
                out.push_back('{');
                i += 2;
                continue;
            }
        }
        if (c == '}' && i + 1 < tmpl.size() && tmpl[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return {};
}

} // namespace quorvane::detail
