# PUSHKEY.COM: puts the keystroke k into the BIOS keyboard buffer,
# as if typed ahead of the next program.
        .code16
        .section .text.start, "ax"
        .globl start
start:
        movw    $0x0500, %ax            # store keystroke: CH scan code, CL character
        movw    $0x256B, %cx            # k
        int     $0x16
        movw    $0x4C00, %ax
        int     $0x21
