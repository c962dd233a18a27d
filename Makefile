# The two commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps run test bench configure-debug configure-release clean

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
	./build/release/app/missiondrive

bench: configure-release
	cmake --build --preset release -j $(JOBS) --target md_bench
	./build/release/bench/md_bench

clean:
	rm -rf build
