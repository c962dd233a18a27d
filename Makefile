# The two commands: `make run` plays the game, `make test` runs every test.
# Code health: `make format` rewrites our sources in the house layout, `make lint` checks layout and
# runs clang-tidy, `make sanitize` runs every test under ASan + UBSan, `make tsan` runs the tests that
# use threads under ThreadSanitizer. Each installs missing packages first, like the others.
JOBS ?= $(shell nproc)
# bash for `set -o pipefail`: a failing step in a pipe must fail the target.
SHELL := bash
.SHELLFLAGS := -eu -o pipefail -c

# Our own sources; third-party code never goes through format or lint.
SOURCE_DIRS := engine packages game app tests bench fuzz
SOURCES = $(shell find $(SOURCE_DIRS) -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
SOURCE_PATHS_RE := ^$(CURDIR)/(engine|packages|game|app|tests|bench|fuzz)/
# The tests `make tsan` runs: a ctest regex over "Suite.Test" names. When a new suite starts threads
# (or talks to code that does), add its name here with another `|Name`.
TSAN_TESTS ?= Analytics|Thread|Ad|Startup|Audio|SoundComponents|StoreFaults
# Options for the benchmark program, e.g. BENCH_ARGS='--benchmark_filter=Routines --benchmark_repetitions=5'.
BENCH_ARGS ?=

.PHONY: deps run test bench configure-debug configure-release clean format lint sanitize tsan soak fuzz

deps:
	@scripts/install-deps

configure-debug: deps
	@cmake --preset debug >/dev/null

configure-release: deps
	@cmake --preset release >/dev/null

test: configure-debug
	cmake --build --preset debug -j $(JOBS)
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

run: configure-release
	cmake --build --preset release -j $(JOBS) --target missiondrive
	scripts/run-game build/release/app/missiondrive

bench: configure-release
	cmake --build --preset release -j $(JOBS) --target md_bench missiondrive
	./build/release/bench/md_bench $(BENCH_ARGS)
	scripts/bench-levels build/release/app/missiondrive

format: deps
	clang-format -i $(SOURCES)

# Layout first (cheap), then clang-tidy over every project .cpp in the debug compile database.
# clang-tidy's "N warnings generated" counts are dropped: they count the silenced ones.
lint: configure-debug
	clang-format --dry-run --Werror $(SOURCES)
	python3 -c 'import json; print("\n".join(e["file"] for e in json.load(open("build/debug/compile_commands.json"))))' \
	  | grep -E '$(SOURCE_PATHS_RE)' | sort -u \
	  | xargs -r -n 1 -P $(JOBS) clang-tidy -p build/debug --quiet 2>&1 \
	  | { grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$$' || true; }
	@echo "lint: clean"

# Stops at the first report. Options and suppressions (third-party code only) live in the
# "sanitize" test preset and tools/sanitizers/.
# Mesa's software renderer runs without worker threads there (LP_NUM_THREADS=0 in the preset):
# LeakSanitizer stops every thread for its end-of-run check, and a driver thread ending under it
# once crashed the check.
sanitize: deps
	@cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

tsan: deps
	@cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS) -R '$(TSAN_TESTS)'

# Long fault tests, not in CI: a thousand kills of a process writing both stores, a few hundred
# monkey sessions over every scene, the stores on a small full file system (needs root to mount
# it; skipped otherwise), all in the sanitizer build. Counts: SOAK_KILLS, SOAK_SESSIONS,
# SOAK_SECONDS (of play a session).
SOAK_KILLS ?= 1000
SOAK_SESSIONS ?= 300
SOAK_SECONDS ?= 30
soak: deps
	@cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS) --target md_tests
	LP_NUM_THREADS=0 \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:suppressions=$(CURDIR)/tools/sanitizers/asan.supp \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizers/lsan.supp \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tools/sanitizers/ubsan.supp \
	MD_KILL_RUNS=$(SOAK_KILLS) MD_SOAK_SESSIONS=$(SOAK_SESSIONS) MD_SOAK_SECONDS=$(SOAK_SECONDS) \
	  build/sanitize/tests/md_tests --gtest_filter='KillSoak.*:MonkeySoak.*:SmallDiskTest.*:StoreFaultsTest.*'

# libFuzzer targets (clang, the "fuzz" preset) for the scene and template reader, the timeline
# parser, build.json and the database files; FUZZ_SECONDS each (default 600), side by side.
fuzz: deps
	JOBS=$(JOBS) scripts/fuzz

clean:
	rm -rf build
