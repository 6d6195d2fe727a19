# The two commands of the README: `make play` and `make test`.
WERROR ?= OFF
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`; FUZZ_TARGETS picks some (default: all).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
# Also stop each target after this many inputs (empty: only the time counts).
FUZZ_RUNS ?=
CMAKE_FLAGS ?=
# ctest runs at most JOBS tests that compute at once (one "cpus" slot each, from <build>/cpus.json,
# which the build names to ctest, rewritten here with JOBS slots) and, beside them, up to TEST_WAITERS tests that mostly wait on a time-out or on
# the disk (tests/TestSchedule.cmake), so that waiting never leaves a core idle.
TEST_WAITERS ?= 16
define run_ctest
	@printf '{"version":{"major":1,"minor":0},"local":[{"cpus":[{"id":"0","slots":%s}]}]}\n' $(JOBS) > $(1)/cpus.json
	@$(2) ctest --test-dir $(1) --output-on-failure -j $$(($(JOBS) + $(TEST_WAITERS)))
endef

.PHONY: deps configure build play test test-asan bench bench-peer clean format fuzz report

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUNHOUSE_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play $(BUILD)/app/bunhouse $(ARGS)

# Every test, once, in the normal build: the one compile keeps it within ten minutes on two cores.
test: build
	$(call run_ctest,$(BUILD))

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer; CI runs it after `make test`.
test-asan: deps
	@# The sanitizer build is also the headless build: no SDL, no OpenGL.
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUNHOUSE_SANITIZE=ON -DBUNHOUSE_WERROR=$(WERROR) -DBUNHOUSE_BENCH=OFF -DBUNHOUSE_DESKTOP=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(call run_ctest,$(ASAN_BUILD),ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# libFuzzer runs of every fuzz target (fuzz/): a clang build with the fuzzer's coverage and the
# address and undefined-behaviour sanitizers, then FUZZ_SECONDS per target; crashes land in
# $(FUZZ_BUILD)/crashes. `make test` runs the same targets briefly without clang.
fuzz:
	@scripts/install-deps fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
		-DBUNHOUSE_FUZZ=ON -DBUNHOUSE_TESTS=OFF -DBUNHOUSE_BENCH=OFF -DBUNHOUSE_DESKTOP=OFF \
		-DBUNHOUSE_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@FUZZ_RUNS=$(FUZZ_RUNS) scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The balancing report: the bot plays levels 1 to 5 with its trace, then the plots and the page
# (REPORT_DIR/report.md).
REPORT_DIR ?= $(BUILD)/report
# Debian's matplotlib is for the system interpreter, whatever python3 comes first on PATH.
REPORT_PYTHON ?= /usr/bin/python3
report: build
	@scripts/install-deps report
	@$(BUILD)/app/bunhouse --bot --levels 1-5 --report $(REPORT_DIR)
	@$(REPORT_PYTHON) -B tools/balance_report.py $(REPORT_DIR)

# perf (scripts/install-deps bench) comes with it, for profiling the benchmarks.
bench: build
	@scripts/install-deps bench
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# The whole game against a general engine (bench/peer/run.py): our busiest level and a Godot 3
# scene of the same size, CPU time per frame and resident memory side by side. PEER_CPU pins
# both to one core.
PEER_CPU ?=
bench-peer: build
	@scripts/install-deps bench-peer
	@bench/peer/run.py $(BUILD) $(if $(PEER_CPU),--cpu $(PEER_CPU))

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
