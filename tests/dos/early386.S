# EARLY386.COM: a 386 instruction before anything else, then return code 0.
# The instruction harness must refuse to run it as an 8086.
        .code16
        .section .text.start, "ax"
        .globl start
start:
        movzwl  %sp, %esp
        movw    $0x4C00, %ax
        int     $0x21
