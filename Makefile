# A thin front over the CMake presets. Every command first installs what it lacks.
PYTHON := /usr/bin/python3
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
MONKEY_ACTIONS ?= 200000
MACHINE_MONKEY_ACTIONS ?= 2000
OWN_SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

.PHONY: run test firmware bench fuzz monkey monkey-machine sweep-machine host host-test machine-test format format-check deps clean
.NOTPARALLEL:

run: build/host/build.ninja build/firmware/build.ninja
	ninja -C build/host -j$(JOBS) assets
	ninja -C build/firmware -j$(JOBS) machine
	tools/machine

test: format-check host-test machine-test

# The host build makes the assets and the tools that the ROM is put together from.
firmware: build/host/build.ninja build/firmware/build.ninja
	ninja -C build/host -j$(JOBS) assets
	ninja -C build/firmware -j$(JOBS)

host: build/host/build.ninja
	ninja -C build/host -j$(JOBS)

host-test: host
	ctest --test-dir build/host -j$(JOBS) --output-on-failure --no-tests=error

machine-test: firmware
	$(PYTHON) -m pytest -q -n $(JOBS) tests/machine

bench: firmware
	$(PYTHON) bench/run.py

# The monkey's long run: MONKEY_ACTIONS random keys and clicks on the host, under the sanitizers.
monkey: host
	tools/monkey $(MONKEY_ACTIONS) $(JOBS)

# The same under QEMU on the real driver: MACHINE_MONKEY_ACTIONS keys and clicks from POST on.
monkey-machine: firmware
	OVANI_MACHINE_MONKEY_ACTIONS=$(MACHINE_MONKEY_ACTIONS) $(PYTHON) -m pytest -q -s tests/machine/test_monkey.py

# Each variable that the driver reads damaged alone in the machine's store, four ways each: about an hour at -n 2.
sweep-machine: firmware
	OVANI_VARIABLE_SWEEP=full $(PYTHON) -m pytest -q -n $(JOBS) tests/machine/test_variables.py

fuzz: build/fuzz/build.ninja
	ninja -C build/fuzz -j$(JOBS) fuzzers
	tools/fuzz $(FUZZ_SECONDS) $(JOBS) $(FUZZERS)

format: deps
	@clang-format -i $(OWN_SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(OWN_SOURCES)

deps:
	@tools/install-packages
	@tools/fetch-sources build/sources freetype libpng1.6 mbedtls xz-utils zlib

build/%/build.ninja: | deps
	cmake --preset $* --log-level=WARNING

clean:
	rm -rf build/assets build/firmware build/fuzz build/host
