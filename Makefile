# Front door: make setup, make test, make run, make dist, make fuzz, make bench.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
NATIVE := build/native
ASAN := build/asan
WIN32 := build/win32
CMAKE_FLAGS := -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup build native asan win32 dist test run fuzz bench clean

setup:
	@bash tools/setup.sh

$(NATIVE)/Makefile: | setup
	@cmake -S . -B $(NATIVE) $(CMAKE_FLAGS) >/dev/null

$(ASAN)/Makefile: | setup
	@cmake -S . -B $(ASAN) $(CMAKE_FLAGS) -DVORLIX_SANITIZE=ON >/dev/null

$(WIN32)/Makefile: | setup
	@cmake -S . -B $(WIN32) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null

native: setup $(NATIVE)/Makefile
	@$(MAKE) --no-print-directory -s -C $(NATIVE) -j$(JOBS)

asan: setup $(ASAN)/Makefile
	@$(MAKE) --no-print-directory -s -C $(ASAN) -j$(JOBS)

win32: setup $(WIN32)/Makefile
	@$(MAKE) --no-print-directory -s -C $(WIN32) -j$(JOBS)

build: native asan win32

# The installer, the portable zip and the Debian package, in build/dist/.
dist: native win32
	@bash packaging/make-dist.sh

# Each run starts from a fresh Wine prefix so no registry state leaks between runs. The
# artifacts are made first: both trees install and try them.
test: build dist
	@echo "== native tests"; cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)
	@echo "== native tests under AddressSanitizer and UBSan"; cd $(ASAN) && ctest --output-on-failure -j$(JOBS)
	@echo "== Windows tests under Wine"; rm -rf $(WIN32)/wineprefix $(WIN32)/wineprefix.lock; \
	  bash tools/with-display.sh bash -c 'cd $(WIN32) && ctest --output-on-failure -j$(JOBS)'

run: win32
	@bash tools/run-editor.sh $(FILE)

fuzz: native
	@bash tools/fuzz.sh $(or $(SECONDS),60)

# The real editor under Wine, driven with seeded random input (tools/soak.sh).
.PHONY: soak
soak: native win32
	@bash tools/soak.sh --seconds $(or $(SECONDS),600) --seed $(or $(SEED),1)

bench: native win32
	@bash bench/run.sh

clean:
	rm -rf build
