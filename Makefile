# Set-up, build and test. `make demo` and `make test` do the whole set-up on a fresh machine;
# a second run skips it and rebuilds only what changed.
#
# Everything runs in a virtual environment: the active one (VIRTUAL_ENV), else .venv of this
# tree, made with $(PYTHON). Its `quorvane` is the extension of build/py, linked in place.
PYTHON ?= python3
VENV := $(or $(VIRTUAL_ENV),$(CURDIR)/.venv)
VPY := $(VENV)/bin/python
ENV := scripts/python-env $(VENV) $(PYTHON)
BUILD := build/py
ASAN_BUILD := build/asan
STAMP := .stamp
JOBS ?= $(shell nproc)
# CMake and Ninja: the environment's where it has them (see scripts/python-env), else the system's.
CMAKE = PATH="$(VENV)/bin:$$PATH" cmake
CTEST = PATH="$(VENV)/bin:$$PATH" ctest
# The interpreter a build directory is configured for. Another one under the same path (.venv
# made again with another PYTHON) starts its CMake cache afresh: the cache would keep the old
# one's headers and library, and nothing would be rebuilt.
PYTHON_ID = $(VPY) -c 'import sys, sysconfig; print(sys.version, sysconfig.get_config_var("INCLUDEPY"))'
FRESH_CACHE = id="$$($(PYTHON_ID))"; [ "$$(cat $(1)/.python-id 2>/dev/null)" = "$$id" ] || \
  { rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; mkdir -p $(1); echo "$$id" > $(1)/.python-id; }
# Configures build directory $(1) with the extra CMake arguments $(2).
CONFIGURE = { $(FRESH_CACHE); $(CMAKE) -S . -B $(1) -G Ninja -DPython_EXECUTABLE=$(VPY) \
  -DQUORVANE_TESTS=ON $(2); }

.PHONY: all build demo test test-build test-run dev-test bench asan-compile asan-build asan \
        asan-slice ci fuzz oracle oracle-programs wheel format clean

all: build

$(STAMP)/deps: scripts/install-deps
	@scripts/install-deps
	@mkdir -p $(STAMP) && touch $@

# The extension alone, importable from the environment's Python.
build: $(STAMP)/deps
	@$(ENV) build
	@$(call CONFIGURE,$(BUILD)) > /dev/null
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target _native
	@$(VPY) scripts/link-build.py $(BUILD) --pth

demo: build
	$(VPY) examples/demo.py

test: test-run

test-build: $(STAMP)/deps
	@$(ENV) build test
	@$(call CONFIGURE,$(BUILD)) > /dev/null
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	@$(VPY) scripts/link-build.py $(BUILD) --pth

test-run: test-build
	$(CTEST) --test-dir $(BUILD) --output-on-failure
	$(VPY) scripts/pytest-build.py $(BUILD) -q

# The parser benchmark needs the test build's parse_bench tool beside the extension.
bench: build
	@$(ENV) dask
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target parse_bench
	$(VPY) bench/run.py --build $(BUILD)
	$(VPY) bench/re_text.py --build $(BUILD)
	$(VPY) bench/startup.py --build $(BUILD)
	$(VPY) bench/sorting.py --build $(BUILD)
	$(VPY) bench/growth.py --build $(BUILD)
	$(VPY) bench/cluster.py --build $(BUILD)

# Builds and tests in a build directory of its own, without installing: for a second work tree.
DEV_BUILD ?= build/dev
dev-test:
	@$(ENV) build test
	@$(call CONFIGURE,$(DEV_BUILD)) > /dev/null
	$(CMAKE) --build $(DEV_BUILD) -j $(JOBS)
	$(CTEST) --test-dir $(DEV_BUILD) --output-on-failure
	$(VPY) scripts/pytest-build.py $(DEV_BUILD) -q

SANITIZED = LD_PRELOAD="$$(g++ -print-file-name=libasan.so) $$(g++ -print-file-name=libubsan.so)"
# The sanitizer's quarantine of freed blocks is kept small, so that resident memory stays near
# what the interpreter holds: the fuzz slice bounds it in programs that free as fast as they
# allocate. The adversarial table's timed rows free blocks of hundreds of megabytes; they keep the
# default quarantine, which returns those to the system outside the timed statements.
SANITIZED_PYTHON = ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16 $(SANITIZED) $(VPY)
SANITIZED_TIMED_PYTHON = ASAN_OPTIONS=detect_leaks=0 $(SANITIZED) $(VPY)

# The targets of the sanitizer build: all of them for `make asan`; for the slice, the extension
# and the C++ tests, the only ones it runs.
ASAN_TARGETS ?=
ASAN_SLICE_TARGETS := _native quorvane_tests
asan-compile: $(STAMP)/deps
	@$(ENV) build test
	$(call CONFIGURE,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Release -DQUORVANE_SANITIZE=ON)
	$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS) $(if $(ASAN_TARGETS),--target $(ASAN_TARGETS))

asan-build: asan-compile
	ASAN_OPTIONS=detect_leaks=0 $(CTEST) --test-dir $(ASAN_BUILD) --output-on-failure

asan: asan-build
	$(SANITIZED_PYTHON) scripts/pytest-build.py $(ASAN_BUILD) -q -x

# The part of `make asan` that CI runs: the C++ tests, the adversarial table and the fuzz slice.
asan-slice: ASAN_TARGETS = $(ASAN_SLICE_TARGETS)
asan-slice: asan-build
	$(SANITIZED_TIMED_PYTHON) scripts/pytest-build.py $(ASAN_BUILD) -q -x tests/test_adversarial.py
	$(SANITIZED_PYTHON) scripts/pytest-build.py $(ASAN_BUILD) -q -x tests/test_fuzz_slice.py

# What CI runs (.ci/run): `make test`, then `make asan-slice`. The suites of `make test` keep
# about one core busy, so the sanitizer build compiles beside them at the lowest priority, its
# output shown once both are done.
ci: test-build
	@mkdir -p build
	@nice -n 19 $(MAKE) --no-print-directory asan-compile ASAN_TARGETS="$(ASAN_SLICE_TARGETS)" \
	  > build/asan-compile.log 2>&1 & compile=$$!; \
	  $(MAKE) --no-print-directory test-run; tested=$$?; \
	  wait $$compile; compiled=$$?; cat build/asan-compile.log; \
	  [ $$tested -eq 0 ] && [ $$compiled -eq 0 ]
	$(MAKE) --no-print-directory asan-slice

# The outputs of CPython 3.11 that the tests compare with: `make oracle` rewrites them all (the
# module sweep's among them), `make oracle CASES="tests/conformance/cases/AREA/NAME.py ..."`
# those of the cases named.
ORACLE_PYTHON ?= $(shell command -v python3.11 || echo python3)
oracle:
	$(ORACLE_PYTHON) scripts/oracle.py $(CASES)
	$(if $(CASES),,$(ORACLE_PYTHON) scripts/module_sweep.py)

# Only the programs a run of the suite asked for and did not find stored.
oracle-programs:
	$(ORACLE_PYTHON) scripts/oracle.py --requested

# Differential fuzzing against CPython 3.11 for FUZZ_MINUTES; findings go to build/fuzz.
# FUZZ_SOURCE=chains runs the deep wrapper chains instead (scripts/hostile_chains.py),
# FUZZ_SOURCE=loops the native loops and hidden memory (scripts/hostile_loops.py),
# FUZZ_SOURCE=nesting the deeply nested sources and values (scripts/hostile_nesting.py),
# FUZZ_SOURCE=containers the container state machines (scripts/fuzz_containers.py),
# FUZZ_SOURCE=classes the machines of classes, slots, special methods, deque iterators and sets
# (tests/class_machines.py; FUZZ_MACHINES=A,B runs only those named, for either),
# FUZZ_SOURCE=growth the growth patterns against the memory limit (scripts/hostile_growth.py).
FUZZ_MINUTES ?= 60
FUZZ_SOURCE ?= both
fuzz: build
	@$(ENV) fuzz
	$(VPY) scripts/fuzz.py --build $(BUILD) --minutes $(FUZZ_MINUTES) --source $(FUZZ_SOURCE) \
	  --out build/fuzz --host-python $(ORACLE_PYTHON) $(if $(FUZZ_MACHINES),--machines $(FUZZ_MACHINES))

# A wheel for any Linux of glibc as new as this one's: abi3, its shared libraries bundled and
# its tag the manylinux one auditwheel finds, checked in fresh environments of CPython 3.11,
# 3.12 and 3.13 (WHEEL_PYTHONS names others).
WHEEL_DIR := build/wheel
# The build runs JOBS compiles at once and shows its progress (pip's -v); the settings are
# spelled out as --config-settings, which pip 23.0 (Debian 12's) knows but not its -C.
wheel: $(STAMP)/deps
	@$(ENV) build wheel
	rm -rf $(WHEEL_DIR)/raw $(WHEEL_DIR)/*.whl
	@$(call FRESH_CACHE,$(WHEEL_DIR)/cmake)
	PATH="$(VENV)/bin:$$PATH" CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) $(VPY) -m pip wheel . -v \
	  --no-deps --no-build-isolation -w $(WHEEL_DIR)/raw \
	  --config-settings=build-dir=$(WHEEL_DIR)/cmake \
	  --config-settings=cmake.define.QUORVANE_WHEEL=ON
	PATH="$(VENV)/bin:$$PATH" auditwheel repair -w $(WHEEL_DIR) $(WHEEL_DIR)/raw/*.whl
	$(VPY) scripts/check-wheel.py $(WHEEL_DIR)/*.whl $(WHEEL_PYTHONS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp' '*.h')

clean:
	rm -rf build $(STAMP)
