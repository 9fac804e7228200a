// The tools a host hands to an `Interpreter` or a run, read from a dict and validated.
#pragma once

#include <span>
#include <string>
#include <vector>

typedef struct _object PyObject;

namespace quorvane::binding {

struct ModuleState;

struct ToolSpec {
    std::string name;
    PyObject* func; // strong reference
    bool parallelizable;
};

// Tool specs by name; inserting a name already present replaces its spec. Every operation,
// destruction included, needs the GIL.
class ToolSpecs {
public:
    ToolSpecs() = default;
    ToolSpecs(ToolSpecs&& other) noexcept : specs_(std::move(other.specs_)) {}
    ToolSpecs& operator=(ToolSpecs&& other) noexcept;
    ToolSpecs(const ToolSpecs&) = delete;
    ToolSpecs& operator=(const ToolSpecs&) = delete;
    ~ToolSpecs();

    // Takes a new reference to `func`.
    void insert(std::string name, PyObject* func, bool parallelizable);
    // Drops every spec; the references are released after the list is empty, so code run by a
    // release sees no half-cleared list.
    void clear();
    std::span<const ToolSpec> entries() const { return specs_; }

private:
    std::vector<ToolSpec> specs_;
};

// Reads a tools mapping (None or a dict) into `out`: a bare callable is a sequential tool, a
// `Tool` carries its flag. False with ValueError set on the first bad entry; `out` is then
// left empty.
bool read_tool_specs(ModuleState& state, PyObject* tools, ToolSpecs& out);

} // namespace quorvane::binding
