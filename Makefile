# Set-up, build, test and run. Every target installs the Debian packages it
# needs first, so both commands work on a fresh machine.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

PREFIX ?= /usr/local

PACKAGES := cmake ninja-build g++ python3 libgtest-dev qt6-base-dev nlohmann-json3-dev libpng-dev clang libclang-rt-14-dev \
            xvfb xauth xfonts-base fonts-dejavu-core qt6-qpa-plugins qt6-translations-l10n xdg-utils \
            dpkg-dev file desktop-file-utils libxml2-utils shared-mime-info lintian help2man man-db python3-jsonschema git
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run install package package-check test unit sanitize fuzz clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The display is checked first, before anything is installed or built, and
# only the program itself is built.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to show the program on (DISPLAY and WAYLAND_DISPLAY are not set)."; \
	  echo "Start it on a virtual X display instead:"; \
	  echo "    xvfb-run -a -s '-screen 0 1280x1024x24' make run"; \
	  exit 1; \
	fi
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target zemlix
	./$(BUILD)/zemlix

# Copies the programs, the desktop entry, the icons and the template file
# type under PREFIX (through sudo when PREFIX is not writable), then lets the
# desktop know of the entry and the file type.
install: build
	@mkdir -p "$(PREFIX)" 2>/dev/null || true; \
	if [ -w "$(PREFIX)" ]; then as=""; else as="$(SUDO)"; fi; \
	$$as cmake --install $(BUILD) --prefix "$(PREFIX)" && \
	if command -v update-mime-database >/dev/null; then $$as update-mime-database "$(PREFIX)/share/mime"; fi && \
	if command -v update-desktop-database >/dev/null; then $$as update-desktop-database "$(PREFIX)/share/applications"; fi

# The Debian package, into $(BUILD)/.
package: build
	rm -f $(BUILD)/zemlix_*.deb
	cd $(BUILD) && cpack -G DEB

# The package checked without installing it, and an install into a
# temporary prefix run from there.
package-check: package
	tools/check-package.sh $(BUILD)

# The whole check: unit, view and integration tests and the package, then
# the core under the sanitizers, then a short bounded run of every fuzz target.
test: unit package-check sanitize fuzz

unit: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMLIX_GUI=OFF -DZEMLIX_SANITIZE=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMLIX_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@set -e; for f in fuzz/*.cpp; do \
	  [ -e "$$f" ] || continue; name=$$(basename $$f .cpp); \
	  corpus=$(BUILD)-fuzz/corpus/$$name; mkdir -p $$corpus; \
	  seeds=""; [ -d fuzz/seeds/$$name ] && seeds=fuzz/seeds/$$name; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  ./$(BUILD)-fuzz/$$name -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -print_final_stats=0 $$corpus $$seeds 2>&1 | tail -n 3; \
	  test $${PIPESTATUS[0]} -eq 0; \
	done

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
