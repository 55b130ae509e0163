# Drives the CMake presets; everything else lives in CMakeLists.txt.

PRESETS := native native-cp866 sanitize package dos windows

# Debian packages each preset needs, as PACKAGE=PROBE (see tools/require-packages).
HOST_PACKAGES := cmake=cmake make=make g++=g++ libgtest-dev=/usr/include/gtest/gtest.h clang-format=clang-format \
  groff-base=groff
PACKAGES_native := $(HOST_PACKAGES) musl-tools=musl-gcc binutils=readelf
PACKAGES_native-cp866 := $(PACKAGES_native)
PACKAGES_sanitize := $(HOST_PACKAGES)
PACKAGES_package := $(HOST_PACKAGES) dpkg-dev=dpkg-shlibdeps binutils=readelf lintian=lintian
PACKAGES_dos := cmake=cmake make=make g++=g++ dosbox=dosbox unzip=unzip \
  python3-unicorn=/usr/lib/python3/dist-packages/unicorn/__init__.py \
  python3-capstone=/usr/lib/python3/dist-packages/capstone/__init__.py
PACKAGES_windows := cmake=cmake make=make g++-mingw-w64-x86-64=x86_64-w64-mingw32-g++ wine=wine wine64=/usr/lib/wine/wine64 tmux=tmux \
  unzip=unzip
BENCH_PACKAGES := valgrind=valgrind binutils=size
SCREENSHOT_PACKAGES := xvfb=Xvfb xdotool=xdotool xterm=xterm imagemagick=/usr/bin/import

# The presets that make a package, and where the packages land.
PACKAGE_PRESETS := native package dos windows
# Where make install puts the native program; DESTDIR stages it.
PREFIX ?= /usr/local

.PHONY: run test bench package install uninstall screenshots $(addprefix build-,$(PRESETS)) $(addprefix test-,$(PRESETS))

run: build-native
	./build/native/variant3

test: $(addprefix test-,$(PRESETS))

bench: build-native build-native-cp866 build-package build-dos
	@tools/require-packages $(BENCH_PACKAGES)
	bench/instructions
	bench/heap
	bench/size

package: $(addprefix build-,$(PACKAGE_PRESETS))
	@for preset in $(PACKAGE_PRESETS); do \
	  log=build/$$preset/cpack.log; \
	  cpack --preset $$preset >$$log || { cat $$log; exit 1; }; \
	  sed -n 's/^CPack: - package: \(.*\) generated\.$$/made \1/p' $$log; \
	done

install: build-native
	DESTDIR=$(DESTDIR) cmake --install build/native --prefix $(PREFIX) --strip

# Removes what install puts there, for the same DESTDIR and PREFIX.
uninstall: build-native
	DESTDIR=$(DESTDIR) cmake -D BUILD=build/native -D PREFIX=$(PREFIX) -P cmake/uninstall.cmake

screenshots: build-native build-dos
	@tools/require-packages $(SCREENSHOT_PACKAGES)
	tools/screenshots

$(addprefix build-,$(PRESETS)): build-%:
	@tools/require-packages $(PACKAGES_$*)
	cmake --preset $* >/dev/null
	cmake --build --preset $* --parallel

$(addprefix test-,$(PRESETS)): test-%: build-%
	ctest --preset $* --parallel 8
