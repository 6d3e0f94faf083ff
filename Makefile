# Wraps CMake: `make run` builds, creates the demo company when missing and
# starts the menu; `make test` builds and runs every test.
JOBS  ?= $(shell nproc)
SAN   ?= 0
DATA  ?= data
ifeq ($(SAN),1)
BUILD ?= build-san
CMAKE_FLAGS += -DDESK_SAN=ON
else
BUILD ?= build
endif

.PHONY: all build run test fuzz bench clean pdf-tools

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@test -f $(DATA)/COMPANY.D01 || ./$(BUILD)/desk demo --data $(DATA)
	./$(BUILD)/desk --data $(DATA)

test: build fuzz pdf-tools
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

# Short bounded runs of the libFuzzer targets, built with clang.
fuzz:
	cmake -S . -B build-fuzz -DDESK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	ctest --test-dir build-fuzz -j $(JOBS) --output-on-failure

# The PDF tests render PDFs back with poppler's pdftotext, pdftoppm and
# pdfinfo; without them those tests are skipped.
pdf-tools:
	@command -v pdftotext >/dev/null || apt-get install -y poppler-utils || echo "poppler-utils not installed: the PDF rendering tests are skipped"

bench:
	@test -f /usr/include/lmdb.h || apt-get install -y liblmdb-dev || echo "LMDB not installed: the benchmark runs without it"
	cmake -S . -B build-bench -DDESK_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	./build-bench/bench/recfile_bench $(BENCH_ARGS)

clean:
	rm -rf build build-san build-fuzz build-bench
