# DOS .COM programs, built by the host's own g++ as 16-bit real-mode code
# (-m16): freestanding, no exceptions, no RTTI, no standard library, linked
# by cmake/dos.ld into a flat image at 100h. What g++ makes of C++ code here
# needs a 386 (32-bit operand and address prefixes); VARIANT3.COM keeps to
# 8086 code by having only service calls and moves of the compiler's, and
# its passes in 8086 code (src/passes_8086.cpp).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(VARIANT3_PLATFORM dos)

# -Oz with link-time optimisation: the console operations inline into the
# run. gcc prices code as 32-bit, where a call costs less than in 16-bit
# code, so it is told that inlining a few instructions pays.
# -malign-data=abi packs the texts without padding between them.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -Oz -flto --param=max-inline-insns-size=30 -ffreestanding -fno-exceptions -fno-rtti \
-fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-stack-protector -fomit-frame-pointer \
-mpreferred-stack-boundary=2 -malign-data=abi")
set(CMAKE_ASM_FLAGS_INIT "-m16")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -no-pie")
