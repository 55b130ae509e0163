# Drives the CMake presets; everything else lives in CMakeLists.txt.

PRESETS := native native-cp866 sanitize package dos windows

# Debian packages each preset needs, as PACKAGE=PROBE (see tools/require-packages).
HOST_PACKAGES := cmake=cmake make=make g++=g++ libgtest-dev=/usr/include/gtest/gtest.h clang-format=clang-format
PACKAGES_native := $(HOST_PACKAGES)
PACKAGES_native-cp866 := $(HOST_PACKAGES)
PACKAGES_sanitize := $(HOST_PACKAGES)
PACKAGES_package := $(HOST_PACKAGES)
PACKAGES_dos := cmake=cmake make=make g++=g++ dosbox=dosbox \
  python3-unicorn=/usr/lib/python3/dist-packages/unicorn/__init__.py \
  python3-capstone=/usr/lib/python3/dist-packages/capstone/__init__.py
PACKAGES_windows := cmake=cmake make=make g++-mingw-w64-x86-64=x86_64-w64-mingw32-g++ wine=wine wine64=/usr/lib/wine/wine64 tmux=tmux
BENCH_PACKAGES := valgrind=valgrind binutils=size

.PHONY: run test bench $(addprefix build-,$(PRESETS)) $(addprefix test-,$(PRESETS))

run: build-native
	./build/native/variant3

test: $(addprefix test-,$(PRESETS))

bench: build-native build-native-cp866 build-package build-dos
	@tools/require-packages $(BENCH_PACKAGES)
	bench/instructions
	bench/heap
	bench/size

$(addprefix build-,$(PRESETS)): build-%:
	@tools/require-packages $(PACKAGES_$*)
	cmake --preset $* >/dev/null
	cmake --build --preset $* --parallel

$(addprefix test-,$(PRESETS)): test-%: build-%
	ctest --preset $* --parallel 8
