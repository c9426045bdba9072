# Thin wrapper over CMake. `make run` and `make test` install what is missing,
# configure, build, and then start the editor or run every test.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PACKAGES := cmake g++ make qt6-base-dev qt6-tools-dev libgl-dev fonts-crosextra-carlito \
            libgtest-dev libgmock-dev libbenchmark-dev

.PHONY: all deps configure build run test test-release test-asan bench fuzz clean install

all: build

# Installs those of the given packages that are missing.
install-missing = @missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

deps:
	$(call install-missing,$(PACKAGES))

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEX_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/editor/quorvex

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

# The start-up figures run off-screen and on a real X server (Xvfb).
BENCH_PACKAGES := xvfb xauth

bench: build
	$(call install-missing,$(BENCH_PACKAGES))
	./$(BUILD)/bench/quorvex_bench
	bench/startup.sh $(BUILD) 20 offscreen
	bench/startup.sh $(BUILD) 20 xvfb

# The fuzzer runs for FUZZ_SECONDS on a copy of the seed corpus, so that the
# inputs it adds stay in the build folder.
FUZZ_PACKAGES := clang libclang-rt-dev

fuzz: deps
	$(call install-missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target rom_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus
	cp -n fuzz/corpus/* $(FUZZ_BUILD)/corpus/
	cd $(FUZZ_BUILD) && ./fuzz/rom_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 corpus

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
