# Kelvora: every command sets itself up (packages, npm, build, database) before it runs.
SHELL := /bin/bash
BUILD := build
# Build settings given on the command line or in the environment (KELVORA_BACKEND_URL=...) reach CMake.
CMAKE_SETTINGS := $(foreach v,$(filter KELVORA_%,$(.VARIABLES)),-D$(v)="$($(v))")

.PHONY: all setup build db run test bench fuzz format types clean reset
all: build

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G "Unix Makefiles" $(CMAKE_SETTINGS) >/dev/null
	@cmake --build $(BUILD) -j2 -- --no-print-directory

db: setup
	@scripts/db.sh migrate kelvora

run: build db
	@scripts/run.sh

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh

fuzz: setup
	@scripts/fuzz.sh

# The page's database types, rewritten from the migrations (ui/core/banco.tipos.ts).
types: setup
	@scripts/tipos-banco.sh

format:
	@git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i

# Stops the local database and forgets everything under .local/ (data, secret, uploads, outbox).
reset:
	@scripts/db.sh stop
	rm -rf .local

clean:
	rm -rf $(BUILD) ui/dist
