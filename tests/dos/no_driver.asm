; NODRV.COM: runs SHOW.COM (or with -DPROGRAM='"NAME.COM"' that program) as on a PC with no
; mouse driver loaded, then ends with its errorlevel. Interrupt 33h is pointed, for the run, at
; 0000:0000, as it is at power-on, or with -DAT_IRET at an IRET, as DOS leaves it; the driver's
; vector is put back afterwards.
; nasm -f bin -i tests/dos/ [-DAT_IRET] [-DPROGRAM='"NAME.COM"'] tests/dos/no_driver.asm
;      -o NODRV.COM

        cpu 8086
        org 100h
%include "exec.inc"

start:  mov sp, stack_top
        exec_keep 1000h         ; 64 KiB

        mov ax, 3533h           ; the driver's vector, to put back
        int 21h
        mov [driver], bx
        mov [driver + 2], es

%ifdef AT_IRET
        mov dx, iret_here       ; DS:DX at the IRET below
        mov ax, 2533h
        int 21h
%else
        push ds
        xor dx, dx              ; DS:DX = 0000:0000
        mov ds, dx
        mov ax, 2533h
        int 21h
        pop ds
%endif

        exec_run program
        exec_status status

        push ds
        lds dx, [driver]
        mov ax, 2533h
        int 21h
        pop ds
        mov al, [status]
        mov ah, 4Ch
        int 21h

iret_here:
        iret

%ifndef PROGRAM
%define PROGRAM "SHOW.COM"
%endif
program:
        db PROGRAM, 0
tail:   db 0, 13
        exec_data tail
driver: dd 0
status: db 0

        align 2
        times 128 db 0
stack_top:
