; TIMING.COM: runs KERVO.COM with the loader's own command tail and times it in the emulated PC's
; own time, then writes BENCH.TXT: a line "NAME COUNT" for each figure, COUNT in the PIT's counts
; (1,193,182 a second) from the BIOS tick count and the PIT's channel 0, which the loader puts in
; mode 2 so that it counts down once each tick (mode 3, the BIOS's, counts down twice).
;   start    the program's start (the loader's EXEC) -> its first look for a key: the start-up
;            screen, with an opened file its grid, is complete
;   click    a press and release of the left button on a cell -> the next look for a key: the
;            cell painted
;   menu     Alt+F put in the keyboard's buffer -> the menu's first look for a key
;   save     a click on Save in the Save File dialog -> the file renamed into place (DOS 56h
;            returned), the last the save does before the editor looks for a key again
; The loader drives the editor through its own looks: at each look that finds no key, the step
; under way is done and the next starts. Keys go into the BIOS's buffer (16h function 5); a click
; is the mouse driver's button status (33h function 3) made to say pressed once at the cell, then
; released there. The last step, Alt+X, ends the editor.
; With -DSTART_ONLY the only step is Alt+X: the start alone.
; nasm -f bin -i tests/dos/ [-DSTART_ONLY] bench/dos/timing.asm -o TIMING.COM

        cpu 386
        org 100h
%include "exec.inc"

; The time of the EXEC, which the start is counted from.
%macro stamp_exec 0
        call now
        mov [exec_at], edx
%endmacro

start:  mov sp, stack_top
        exec_keep (the_end - $$ + 100h + 15) / 16 ; only the loader

        mov al, 34h             ; channel 0, mode 2, the same divisor (65536)
        out 43h, al
        xor al, al
        out 40h, al
        out 40h, al

        mov ax, 3516h
        int 21h
        mov [bios16], bx
        mov [bios16 + 2], es
        mov ax, 3521h
        int 21h
        mov [dos21], bx
        mov [dos21 + 2], es
        mov ax, 3533h
        int 21h
        mov [driver33], bx
        mov [driver33 + 2], es
        mov ax, 2516h
        mov dx, hook16
        int 21h
        mov ax, 2521h
        mov dx, hook21
        int 21h
        mov ax, 2533h
        mov dx, hook33
        int 21h

        exec_run program, stamp_exec

        push ds                 ; the vectors and the PIT's mode back
        lds dx, [bios16]
        mov ax, 2516h
        int 21h
        pop ds
        push ds
        lds dx, [dos21]
        mov ax, 2521h
        int 21h
        pop ds
        push ds
        lds dx, [driver33]
        mov ax, 2533h
        int 21h
        pop ds
        mov al, 36h
        out 43h, al
        xor al, al
        out 40h, al
        out 40h, al

        ; BENCH.TXT: each figure that was measured.
        mov di, text
        mov si, figures
.figure:
        lodsw                   ; the figure's count's address
        or ax, ax
        jz .write
        mov bx, ax
        mov eax, [bx]
        or eax, eax
        jz .skip
.name:  movsb
        cmp byte [si - 1], 0
        jne .name
        mov byte [di - 1], ' '
        call decimal
        mov ax, 0A0Dh
        stosw
        jmp .figure
.skip:  lodsb
        or al, al
        jnz .skip
        jmp .figure
.write: mov ah, 3Ch
        xor cx, cx
        mov dx, bench_name
        int 21h
        jc .end
        mov bx, ax
        mov cx, di
        sub cx, text
        mov dx, text
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h
.end:   mov ax, 4C00h
        int 21h

; EAX in decimal to [DI].
decimal:
        mov ebx, 10
        xor cx, cx
.digit: xor edx, edx
        div ebx
        push dx
        inc cx
        or eax, eax
        jnz .digit
.out:   pop ax
        add al, '0'
        stosb
        loop .out
        ret

; The time in EDX: the BIOS tick count times 65536 plus the PIT's counts into this tick. A tick
; that the PIT has ended but whose interrupt is still pending counts.
now:    push ax
        push cx
        push es
        pushf
        cli
        xor al, al              ; latch channel 0
        out 43h, al
        in al, 40h
        mov cl, al
        in al, 40h
        mov ch, al
        xor ax, ax
        mov es, ax
        mov edx, [es:46Ch]
        mov al, 0Ah             ; the PIC's requests
        out 20h, al
        in al, 20h
        test al, 1
        jz .counted
        cmp cx, 8000h
        jb .counted
        inc edx
.counted:
        neg cx                  ; counted down from 65536
        shl edx, 16
        mov dx, cx
        popf
        pop es
        pop cx
        pop ax
        ret

; Interrupt 16h: a look for a key (function 1) that finds none ends the step under way and starts
; the next.
hook16:
        cmp ah, 01h
        je .look
        jmp far [cs:bios16]
.look:  pushf
        call far [cs:bios16]
        jnz .back               ; a key: the editor is busy with it
        pushf
        push ds
        push edx
        push ax
        push bx
        push cx
        push si
        push cs
        pop ds
        call now
        mov ebx, edx
        sub edx, [step_at]
        mov si, [step]
        or si, si
        jnz .done
        mov edx, ebx            ; the first look: the start is done
        sub edx, [exec_at]
        mov [start_count], edx
        mov si, steps
        jmp .begin
.done:  cmp byte [si], 0
        je .out                 ; no step left
        mov ax, [si + 1]        ; where the step's count goes, if anywhere
        or ax, ax
        jz .next
        push bx
        mov bx, ax
        mov [bx], edx
        pop bx
.next:  add si, 7
.begin: mov [step], si
        mov [step_at], ebx
        mov al, [si]
        cmp al, 'K'
        je .key
        cmp al, 'C'
        je .click
        jmp .out
.key:   mov cx, [si + 3]
        mov ah, 05h
        pushf
        call far [bios16]
        jmp .out
.click: mov ax, [si + 3]
        mov [mouse_x], ax
        mov ax, [si + 5]
        mov [mouse_y], ax
        mov byte [pressed], 1
        mov byte [placed], 1
        cmp si, save_step
        jne .out
        mov [save_at], ebx
.out:   pop si
        pop cx
        pop bx
        pop ax
        pop edx
        pop ds
        popf
.back:  sti                     ; the editor's interrupts on, as at its call
        retf 2                  ; with the flags of the look

; Interrupt 21h: the end of a rename (56h) is the save's file on disk.
hook21:
        cmp ah, 56h
        je .rename
        jmp far [cs:dos21]
.rename:
        pushf
        call far [cs:dos21]
        pushf
        push edx
        call now
        sub edx, [cs:save_at]
        mov [cs:save_count], edx
        pop edx
        popf
        sti
        retf 2                  ; with DOS's flags

; Interrupt 33h: once a step has clicked, the button status says where, and pressed once.
hook33:
        cmp ax, 3
        je .status
        jmp far [cs:driver33]
.status:
        pushf
        call far [cs:driver33]
        cmp byte [cs:placed], 0
        je .real
        mov cx, [cs:mouse_x]
        mov dx, [cs:mouse_y]
        xor bx, bx
        cmp byte [cs:pressed], 0
        je .real
        mov bx, 1
        mov byte [cs:pressed], 0
.real:  iret

; The steps, 7 bytes each: 'K' and where its count goes (0: nowhere) and the key (scan code and
; character), or 'C', where its count goes, and the cell's x and y; a zero ends them.
%macro key 2
        db 'K'
        dw %1, %2, 0
%endmacro
%macro click 3
        db 'C'
        dw %1, %2, %3
%endmacro
steps:
%ifndef START_ONLY
        click click_count, 207, 157
        key menu_count, 2100h   ; Alt+F
        key 0, 011Bh            ; Escape
        key 0, 2100h            ; Alt+F
        key 0, 5000h            ; Down
        key 0, 1C0Dh            ; Return: the Save File dialog
        key 0, 3062h            ; b
        key 0, 1265h            ; e
        key 0, 316Eh            ; n
        key 0, 2E63h            ; c
        key 0, 2368h            ; h
        key 0, 1C0Dh            ; Return: the name entered
save_step:
        click 0, 280, 310
%else
save_step equ 0
%endif
        key 0, 2D00h            ; Alt+X
        db 0

; The figures, in the order written: where the count is, then its name.
figures:
        dw start_count
        db "start", 0
        dw click_count
        db "click", 0
        dw menu_count
        db "menu", 0
        dw save_count
        db "save", 0
        dw 0

start_count:   dd 0
click_count:   dd 0
menu_count:    dd 0
save_count:    dd 0
exec_at:       dd 0
step_at:       dd 0
save_at:       dd 0
step:          dw 0
mouse_x:       dw 0
mouse_y:       dw 0
pressed:       db 0
placed:        db 0
bios16:        dd 0
dos21:         dd 0
driver33:      dd 0

program:       db "KERVO.COM", 0
bench_name:    db "BENCH.TXT", 0
        exec_data 80h               ; the command tail: the loader's own
text:          times 160 db 0

        align 2
        times 256 db 0
stack_top:
the_end:
