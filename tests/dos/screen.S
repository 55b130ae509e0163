# SCREEN.COM: writes SCREEN.BIN, the state the program left behind: the
# text screen (B800:0000, 4000 bytes), the BIOS video mode (0040:0049),
# the cursor of page 0 as column and row (0040:0050), and the keyboard
# buffer's head and tail offsets (0040:001A, 0040:001C).
        .code16
        .section .text.start, "ax"
        .globl start
start:
        movw    $0x3C00, %ax            # create file
        xorw    %cx, %cx
        movw    $name, %dx
        int     $0x21
        jc      fail
        movw    %ax, %bx                # BX: the file from here on

        pushw   %ds
        movw    $0xB800, %ax            # the screen
        movw    %ax, %ds
        movw    $0x4000, %ax            # write 4000 bytes from DS:0000
        movw    $4000, %cx
        xorw    %dx, %dx
        int     $0x21
        movw    $0x0040, %ax            # the BIOS data area
        movw    %ax, %ds
        movw    $0x4000, %ax            # the mode
        movw    $1, %cx
        movw    $0x49, %dx
        int     $0x21
        movw    $0x4000, %ax            # the cursor
        movw    $2, %cx
        movw    $0x50, %dx
        int     $0x21
        movw    $0x4000, %ax            # the keyboard buffer's head and tail
        movw    $4, %cx
        movw    $0x1A, %dx
        int     $0x21
        popw    %ds

        movw    $0x3E00, %ax            # close
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21
fail:
        movw    $0x4C01, %ax
        int     $0x21

name:   .asciz  "SCREEN.BIN"
