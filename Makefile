# The two commands of the README (run, test) and the benchmarks; each installs what it needs first.
.PHONY: run test bench figures build programs bootstrap unit e2e asan fuzz format clean

XVFB := xvfb-run -a -s "-screen 0 1280x1024x24"
FUZZ_SECONDS ?= 30

run: programs
	./build/programs/bin/zellnetz

test: format unit e2e asan fuzz

# The window's figures need a display: without one, all of them run under one Xvfb.
bench: build
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	    $(XVFB) $(MAKE) --no-print-directory figures; \
	else $(MAKE) --no-print-directory figures; fi

figures:
	@for b in build/release/bin/bench_*; do "$$b" || exit 1; done
	@for s in bench/*.sh; do [ -e "$$s" ] || continue; bash "$$s" || exit 1; done

bootstrap:
	@scripts/bootstrap

# The two programs alone (no tests, no benchmarks), so configuring needs no GoogleTest.
programs: bootstrap
	cmake --preset programs >/dev/null
	cmake --build --preset programs

build: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release

unit: build
	ctest --preset release -L unit --no-tests=error

e2e: build
	$(XVFB) ctest --preset release -L e2e

asan: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan -L unit --no-tests=error

# A short run of each fuzz target, where clang is there to build them.
fuzz: bootstrap
	@if command -v clang++ >/dev/null; then \
	    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz && \
	    FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers build/fuzz/bin; \
	else echo "fuzz: clang++ not found, skipped"; fi

# Every tracked C++ source as .clang-format says.
format: bootstrap
	@scripts/check-format

clean:
	rm -rf build
