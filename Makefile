# The two commands of the README (run, test) and the benchmarks; each installs what it needs first.
.PHONY: run test bench figures build programs bootstrap unit e2e asan fuzz format neuron clean web \
        web-serve web-fonts web-test web-screenshot python python-test deb deb-test

XVFB := xvfb-run -a -s "-screen 0 1280x1024x24"
FUZZ_SECONDS ?= 30

run: programs
	./build/programs/bin/zellnetz

test: format unit e2e asan fuzz web-test neuron python-test deb-test

# The window's figures need a display: without one, all of them run under one Xvfb.
bench: build web python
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

# The unit tests, then their names: the same in every build (scripts/check-test-names).
unit: build
	ctest --preset release -L unit --no-tests=error
	scripts/check-test-names build/release

e2e: build
	$(XVFB) ctest --preset release -L e2e

asan: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan -L unit --no-tests=error

# The NEURON export run on 1, 2 and 4 ranks against the batch program's own record.
neuron: build
	ctest --preset release -L neuron --output-on-failure --no-tests=error

# A short run of each fuzz target, where clang is there to build them.
fuzz: bootstrap
	@if command -v clang++ >/dev/null; then \
	    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz && \
	    FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers build/fuzz/bin; \
	else echo "fuzz: clang++ not found, skipped"; fi

# Every tracked C++ source as .clang-format says.
format: bootstrap
	@scripts/check-format

# The browser version in build/web (page, JS, wasm, and zellnetz-single.html for file://).
web: bootstrap
	scripts/build-web

web-serve: web
	node scripts/serve-web.mjs

# Bakes the page's glyph table again from the installed font (commit the result).
web-fonts: build
	./build/release/bin/bake-fonts src/platform/web/FontTable.cpp

# The page in headless chromium, against the native pictures (needs the release build's tools).
web-test: build web
	cd tests/web && node --test --test-concurrency=1 ./*.test.mjs

# The README's picture of the inspector and the timeline (commit the result).
web-screenshot: web
	cd tests/web && node screenshot.mjs ../../docs/page-inspector.png

# The Python module for Debian's python3 in build/package/python (PYTHONPATH names it), with the
# programs beside it: every library position-independent, installed under /usr.
python: bootstrap
	cmake --preset package >/dev/null
	cmake --build --preset package

# pytest over tests/python, the notebook examples/python/tour.ipynb, and pip install into a
# fresh virtual environment.
python-test: python
	scripts/test-python build/package

# build/package/zellnetz_VERSION_ARCH.deb: both programs, the module, the page and the guides.
deb: python web
	cd build/package && cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }
	@ls build/package/*.deb

# The package installed into a fresh root and run from there, and lintian.
deb-test: deb
	scripts/test-deb build/package

clean:
	rm -rf build
