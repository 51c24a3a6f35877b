; NODRV.COM: runs SHOW.COM (or with -DPROGRAM='"NAME.COM"' that program) as on a PC with no
; mouse driver loaded, then ends with its errorlevel. Interrupt 33h is pointed, for the run, at
; 0000:0000, as it is at power-on, or with -DAT_IRET at an IRET, as DOS leaves it; the driver's
; vector is put back afterwards.
; nasm -f bin [-DAT_IRET] [-DPROGRAM='"NAME.COM"'] no_driver.asm -o NODRV.COM

        cpu 8086
        org 100h

start:  mov sp, stack_top
        mov ah, 4Ah             ; keep 64 KiB, so that DOS has memory for SHOW.COM
        mov bx, 1000h
        int 21h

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

        mov [params + 4], cs    ; the command tail and the FCBs are ours
        mov [params + 8], cs
        mov [params + 12], cs
        mov [saved_sp], sp
        push ds
        pop es
        mov bx, params
        mov dx, program
        mov ax, 4B00h           ; load and run
        int 21h
        cli                     ; DOS 2 gives back no registers but CS:IP
        mov ax, cs
        mov ds, ax
        mov ss, ax
        mov sp, [saved_sp]
        sti
        mov byte [status], 0FFh ; 255 when SHOW.COM could not be run
        jc restore
        mov ah, 4Dh             ; SHOW.COM's errorlevel
        int 21h
        mov [status], al

restore:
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
fcb:    times 16 db 0
params: dw 0                    ; the environment: ours
        dw tail, 0
        dw fcb, 0
        dw fcb, 0
driver: dd 0
saved_sp:
        dw 0
status: db 0

        align 2
        times 128 db 0
stack_top:
