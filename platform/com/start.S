// The start of KERVO.COM. DOS loads it at offset 100h with CS = DS = ES = SS, the program
// segment prefix at offset 0, and gives it all free memory. It keeps one 64 KB segment, so
// that DOS has memory to give out (48h), clears the uninitialised data, puts the stack at the
// top of the segment and runs dos_start, which ends the program. A block that cannot be made
// 64 KB, or too little memory beyond it for the drawing (dos_start asks), ends it at once,
// before anything is changed, with one line on standard error: no_memory.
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
        .globl  no_memory
no_memory:
        movw    $0x4000, %ax
        movw    $2, %bx
        movw    $memory_message, %dx
        movw    $memory_message_end - memory_message, %cx
        int     $0x21
        movw    $0x4c01, %ax
        int     $0x21
memory_message:
        .ascii  "kervo: not enough memory: KERVO.COM needs 118 KB free\r\n"
memory_message_end:
