# Entry points for a fresh clone. PRESET picks the CMake preset (release, debug, ci).
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps configure build test demo fuzz clean

deps:
	bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

demo: build
	bash scripts/demo build/$(PRESET)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzzers build/fuzz

clean:
	rm -rf build
