/* A .COM program: one flat image that DOS loads at offset 100h of its
   segment and enters at its first byte. */
OUTPUT_FORMAT(binary)
ENTRY(start)
SECTIONS
{
  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  /* An entry that falls through to the code after it says where it must go. */
  PROVIDE(start_end = 0);
  PROVIDE(start_next = 0);
  ASSERT(start_end == start_next, "the code after the entry is not the one it falls into")
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  /* DOS does not clear memory past the image: there must be nothing to clear. */
  .bss : { *(.bss .bss.*) *(COMMON) }
  ASSERT(SIZEOF(.bss) == 0, "a .COM program has no zeroed data")
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) }
}
