/* KERVO.COM: one 64 KB segment from offset 100h, code first, then constants, data and the
   uninitialised data, then the heap up to the stack at the top. */
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .text : { *(.startup) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  __bss_start = .;
  .bss : { *(.bss .bss.* COMMON) }
  __bss_end = .;
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
ASSERT(SIZEOF(.init_array) == 0, "KERVO.COM has static constructors, which nothing runs");
ASSERT(__bss_end - 0x100 <= 60 * 1024, "KERVO.COM and its data pass 60 KB");
