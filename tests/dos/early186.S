# EARLY186.COM: an 80186 instruction before anything else, then return
# code 0. The instruction harness must refuse to run it as an 8086.
        .code16
        .section .text.start, "ax"
        .globl start
start:
        pushw   $0x4C00
        popw    %ax
        int     $0x21
