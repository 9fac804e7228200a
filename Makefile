# Set-up, build and test. `make demo` and `make test` do the whole set-up on a fresh machine;
# a second run skips it and rebuilds only what changed.
PYTHON ?= python3
BUILD := build/py
ASAN_BUILD := build/asan
STAMP := .stamp
JOBS ?= $(shell nproc)
PLATLIB = $(shell $(PYTHON) -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')

.PHONY: all build demo test dev-test bench asan-build asan asan-slice fuzz oracle format clean

all: build

$(STAMP)/deps: scripts/install-deps
	scripts/install-deps
	@mkdir -p $(STAMP) && touch $@

$(STAMP)/pip: pyproject.toml $(STAMP)/deps
	$(PYTHON) -m pip install -q 'scikit-build-core>=0.10' cmake ninja
	$(PYTHON) -m pip install -q --no-build-isolation \
	  -Cbuild-dir=$(BUILD) -Ccmake.define.QUORVANE_TESTS=ON -e '.[test]'
	@touch $@

build: $(STAMP)/pip
	cmake --build $(BUILD) -j $(JOBS)
	@cmake --install $(BUILD) --prefix $(PLATLIB) > /dev/null

demo: build
	$(PYTHON) examples/demo.py

test: build
	ctest --test-dir $(BUILD) --output-on-failure
	QUORVANE_BUILD_DIR=$(BUILD) $(PYTHON) -m pytest -q

bench: build
	$(PYTHON) bench/run.py --build $(BUILD)
	$(PYTHON) bench/re_text.py --build $(BUILD)
	$(PYTHON) bench/startup.py --build $(BUILD)
	$(PYTHON) bench/sorting.py --build $(BUILD)

# Builds and tests in a build directory of its own, without installing: for a second work tree.
DEV_BUILD ?= build/dev
dev-test:
	cmake -S . -B $(DEV_BUILD) -G Ninja -DQUORVANE_TESTS=ON > /dev/null
	cmake --build $(DEV_BUILD) -j $(JOBS)
	ctest --test-dir $(DEV_BUILD) --output-on-failure
	$(PYTHON) scripts/pytest-build.py $(DEV_BUILD) -q

SANITIZED_PYTHON = ASAN_OPTIONS=detect_leaks=0 \
  LD_PRELOAD="$$(g++ -print-file-name=libasan.so) $$(g++ -print-file-name=libubsan.so)" $(PYTHON)

asan-build: $(STAMP)/pip
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUORVANE_TESTS=ON -DQUORVANE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure

asan: asan-build
	$(SANITIZED_PYTHON) scripts/pytest-build.py $(ASAN_BUILD) -q -x

# The part of `make asan` that CI runs: the C++ tests, the adversarial table and the fuzz slice.
asan-slice: asan-build
	$(SANITIZED_PYTHON) scripts/pytest-build.py $(ASAN_BUILD) -q -x \
	  tests/test_adversarial.py tests/test_fuzz_slice.py

# Differential fuzzing against the host for FUZZ_MINUTES; findings go to build/fuzz.
FUZZ_MINUTES ?= 60
fuzz: build
	$(PYTHON) -m pip install -q hypothesmith
	$(PYTHON) scripts/fuzz.py --minutes $(FUZZ_MINUTES) --out build/fuzz --host-python $(ORACLE_PYTHON)

# The outputs of CPython 3.11 that the tests compare with: `make oracle` rewrites them all (the
# module sweep's among them), `make oracle CASES="tests/conformance/cases/AREA/NAME.py ..."`
# those of the cases named.
ORACLE_PYTHON ?= $(shell command -v python3.11 || echo python3)
oracle:
	$(ORACLE_PYTHON) scripts/oracle.py $(CASES)
	$(if $(CASES),,$(ORACLE_PYTHON) scripts/module_sweep.py)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp' '*.h')

clean:
	rm -rf build $(STAMP)
