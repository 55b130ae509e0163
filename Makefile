# Drives the CMake presets; everything else lives in CMakeLists.txt.

PRESETS := native native-cp866 sanitize package dos windows

# Debian packages, as PACKAGE=PROBE (see tools/require-packages). The
# native program alone needs only its compiler, CMake and musl; the tests
# of each preset need the rest.
PROGRAM_PACKAGES := cmake=cmake make=make g++=g++ musl-tools=musl-gcc
HOST_PACKAGES := cmake=cmake make=make g++=g++ libgtest-dev=/usr/include/gtest/gtest.h clang-format=clang-format \
  groff-base=groff
PACKAGES_native := $(HOST_PACKAGES) musl-tools=musl-gcc binutils=readelf man-db=man less=less
PACKAGES_native-cp866 := $(PACKAGES_native)
PACKAGES_sanitize := $(HOST_PACKAGES)
PACKAGES_package := $(HOST_PACKAGES) dpkg-dev=dpkg-shlibdeps binutils=readelf lintian=lintian
PACKAGES_dos := cmake=cmake make=make g++=g++ dosbox=dosbox unzip=unzip \
  python3-unicorn=/usr/lib/python3/dist-packages/unicorn/__init__.py \
  python3-capstone=/usr/lib/python3/dist-packages/capstone/__init__.py \
  python3-pkg-resources=/usr/lib/python3/dist-packages/pkg_resources/__init__.py
PACKAGES_windows := cmake=cmake make=make g++-mingw-w64-x86-64=x86_64-w64-mingw32-g++ wine=wine wine64=/usr/lib/wine/wine64 tmux=tmux \
  unzip=unzip
BENCH_PACKAGES := valgrind=valgrind binutils=size
SCREENSHOT_PACKAGES := xvfb=Xvfb xdotool=xdotool xterm=xterm imagemagick=/usr/bin/import

# The presets that make a package, and where the packages land.
PACKAGE_PRESETS := native package dos windows
# Where make install puts the native program; DESTDIR stages it.
PREFIX ?= /usr/local

.PHONY: help run test bench package install uninstall clean screenshots program \
  $(addprefix build-,$(PRESETS)) $(addprefix test-,$(PRESETS))

run: program
	./build/native/variant3

help:
	@echo 'make run         build the native program alone and run it'
	@echo 'make test        build every preset and run every test'
	@echo 'make install     install the native program under PREFIX (default /usr/local); DESTDIR stages it'
	@echo 'make uninstall   remove what make install put there, for the same PREFIX and DESTDIR'
	@echo 'make package     make the tarball, the .deb and the DOS and Windows ZIP archives in build/packages'
	@echo 'make bench       measure instructions, heap and sizes (bench/)'
	@echo 'make screenshots take doc/dos.png and doc/native.png anew'
	@echo 'make clean       remove build/'
	@echo 'make help        this list'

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

install: program
	DESTDIR=$(DESTDIR) cmake --install build/native --prefix $(PREFIX) --strip

# Removes what install puts there, for the same DESTDIR and PREFIX.
uninstall: program
	DESTDIR=$(DESTDIR) cmake -D BUILD=build/native -D PREFIX=$(PREFIX) -P cmake/uninstall.cmake

clean:
	rm -rf build

screenshots: build-native build-dos
	@tools/require-packages $(SCREENSHOT_PACKAGES)
	tools/screenshots

# The native preset without its tests, so that none of the test tools is
# needed; make test configures them in again.
program:
	@tools/require-packages $(PROGRAM_PACKAGES)
	cmake --preset native -D VARIANT3_TESTS=OFF >/dev/null
	cmake --build --preset native --parallel

$(addprefix build-,$(PRESETS)): build-%:
	@tools/require-packages $(PACKAGES_$*)
	cmake --preset $* >/dev/null
	cmake --build --preset $* --parallel

$(addprefix test-,$(PRESETS)): test-%: build-%
	ctest --preset $* --parallel 8
