# The user's commands. Each installs what it needs first (tools/deps.sh).
#   make        builds build/zav alone (optimised, with debug information)
#   make run    builds build/zav alone and runs it on an example program
#   make test   builds everything (the unit tests and the benchmarks too) and
#               runs every test: unit, end-to-end, and the end-to-end cases
#               again under AddressSanitizer and UBSan
#   make bench  builds everything and runs the benchmarks (and installs R,
#               survival and data.table, the anchors they are measured against)
#   make coverage  builds zav and its tests with gcov's counters (Debug, the
#               asserts on) in build-coverage/, runs every test there and
#               prints the line coverage of the four row evaluators side by
#               side (tools/coverage.sh); not part of make test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/lifetimes.zav

.PHONY: all deps configure zav build asan test run bench coverage clean

all: zav

deps:
	@bash tools/deps.sh

configure: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# A build prints one line saying what it builds; the compiler's messages go
# to a log beside the build, which is printed only when the build fails.
# A compiler warning is printed; in the builds of the tests (STRICT = 1) it
# fails the build, so the code stays free of them.
# $(call quiet_build,DIR,WHAT,ARGS,STRICT)
quiet_build = echo "building $(2) in $(1)/ (compiler messages in $(1)/build.log)"; \
	cmake --build $(1) -j $(JOBS) $(3) >$(1)/build.log 2>&1 || \
	{ cat $(1)/build.log; echo "build failed: $(2)"; exit 1; }; \
	if grep -q 'warning:' $(1)/build.log; then \
	  grep -A4 'warning:' $(1)/build.log; echo "compiler warnings: $(2)"; [ "$(4)" != 1 ]; fi

# The program alone: what the example needs, without the tests and benchmarks.
zav: configure
	@$(call quiet_build,build,zav,--target zav)

build: configure
	@$(call quiet_build,build,zav with its tests and benchmarks,,1)

asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZAV_SANITIZE=ON -DZAV_UNIT_TESTS=OFF -DZAV_BENCH=OFF >/dev/null
	@$(call quiet_build,build-asan,zav and the end-to-end runner under the sanitizers,,1)

test: build asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ZAV_E2E_TIMEOUT=180 ctest --output-on-failure -j $(JOBS) -L e2e

run: zav
	@cd examples && ../build/zav $(notdir $(EXAMPLE))

bench: build
	@bash tools/deps.sh --bench
	bench/run

# The counters start from zero at each run; the sweeps' time limit per point
# is raised, as the unoptimised build with counters runs a few times slower.
coverage:
	@bash tools/deps.sh --coverage
	@cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DZAV_COVERAGE=ON -DZAV_BENCH=OFF >/dev/null
	@$(call quiet_build,build-coverage,zav and its tests with coverage counters,,1)
	@find build-coverage -name '*.gcda' -delete
	@cd build-coverage && ZAV_SWEEP_SECONDS=60 ZAV_E2E_TIMEOUT=180 ctest --output-on-failure -j $(JOBS); \
	  status=$$?; cd .. && bash tools/coverage.sh build-coverage && exit $$status

clean:
	rm -rf build build-asan build-coverage
