// The start of KERVO.COM. DOS loads it at offset 100h with CS = DS = ES = SS, the program
// segment prefix at offset 0, and gives it all free memory. It keeps one 64 KB segment, so
// that DOS has memory to give out (48h), clears the uninitialised data, puts the stack at the
// top of the segment and runs dos_start, whose status ends the program.
        .code16
        .section .startup, "ax"
        .globl _start
_start:
        cld
        movw    $0x4a00, %ax            // resize the program's block to 64 KB
        movw    $0x1000, %bx
        int     $0x21
        jc      no_memory
        movl    $0xfffc, %esp           // 32-bit code addresses the stack through ESP
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        calll   dos_start
        movb    $0x4c, %ah
        int     $0x21
no_memory:
        movb    $0x09, %ah
        movw    $memory_message, %dx
        int     $0x21
        movw    $0x4c01, %ax
        int     $0x21
memory_message:
        .ascii  "kervo: not enough memory (64 KB)\r\n$"
