; RULES.COM: runs KERVO.COM (or with -DPROGRAM='"NAME.COM"' that program) with the loader's own
; command tail, under the parts of MS-DOS that DOSBox leaves out, then ends with its errorlevel.
; Before the run it points interrupts 1Bh, 23h and 24h at handlers that stand for DOS's and
; COMMAND.COM's own and turns BREAK ON; after it, VECTORS.TXT says "kept" when the program left
; all three and BREAK so, else which it changed. The program's standard error goes to STDERR.TXT.
;   -DLEAVE=KB   the loader holds all conventional memory but KB kilobytes (the program's
;                environment comes out of them too)
;   -DEVENTS     the interrupts, raised where the program creates its files:
;     mfile.$$$     DOS's look for a Ctrl+C typed during the call, by its BREAK rule: with BREAK
;                   ON it echoes ^C and raises 23h
;     meffects.$$$  Ctrl+Break as the BIOS gives it: 1Bh, then a key of 0 into its buffer. DOS's
;                   own 1Bh has DOS take a ^C, with the echo and 23h, which here it does at once
;     tempsav.$$$   23h itself, as DOS raises it after its echo (left out here)
;     KERVOTMP.$$$  a critical error: the disk is write-protected (24h). Fail fails the call
;                   (error 53h), Retry tries again, Ignore lets the call through, Abort ends the
;                   program
; DOS's stand-ins: 1Bh notes the break; 23h ends the program (RETF with CF set); 24h prints
; "Abort, Retry, Fail?" and aborts.
; nasm -f bin -i tests/dos/ [-DLEAVE=KB] [-DEVENTS] [-DPROGRAM='"NAME.COM"']
;      tests/dos/dos_rules.asm -o RULES.COM

        cpu 386
        org 100h
%include "exec.inc"

start:  mov sp, stack_top
        mov [cs_copy], cs
        exec_keep (the_end - $$ + 100h + 15) / 16 ; only the loader
%ifdef LEAVE
        mov ah, 48h             ; fails, with the largest block in BX
        mov bx, 0FFFFh
        int 21h
        sub bx, LEAVE * 64
        jbe held
        mov ah, 48h
        int 21h
held:
%endif
        mov ax, 3300h           ; BREAK, to put back
        int 21h
        mov [break_before], dl
        mov ax, 3301h
        mov dl, 1
        int 21h

        mov si, stand_ins       ; each vector saved, and pointed at its stand-in
        mov di, saved
next_vector:
        lodsb
        or al, al
        jz vectors_set
        mov cl, al
        mov ah, 35h
        int 21h
        mov [di], bx
        mov [di + 2], es
        add di, 4
        mov al, cl
        mov ah, 25h
        mov dx, [si]
        int 21h
        add si, 2
        jmp next_vector
vectors_set:
%ifdef EVENTS
        mov ax, 3521h
        int 21h
        mov [dos], bx
        mov [dos + 2], es
        mov ax, 2521h
        mov dx, hook
        int 21h
%endif

        mov ah, 3Ch             ; the program's standard error into STDERR.TXT
        xor cx, cx
        mov dx, stderr_name
        int 21h
        jc no_stderr
        mov bx, ax
        mov ah, 45h             ; the loader's own, to put back
        push bx
        mov bx, 2
        int 21h
        mov [stderr_copy], ax
        pop bx
        mov cx, 2
        mov ah, 46h
        int 21h
        mov ah, 3Eh
        int 21h
no_stderr:

        exec_run program
        exec_status status
        mov bx, [stderr_copy]
        or bx, bx
        jz stderr_back
        mov cx, 2
        mov ah, 46h
        int 21h
        mov ah, 3Eh
        int 21h
stderr_back:
%ifdef EVENTS
        push ds
        lds dx, [dos]
        mov ax, 2521h
        int 21h
        pop ds
%endif

        ; What the program left: each vector against its stand-in, then BREAK.
        mov si, stand_ins
        mov di, verdict
check_vector:
        lodsb
        or al, al
        jz check_break
        mov cl, al
        mov ah, 35h
        int 21h
        mov ax, es
        cmp ax, [cs_copy]
        jne changed
        cmp bx, [si]
        je vector_kept
changed:
        mov al, cl              ; its number, in hex, and a space
        shr al, 4
        call hex_digit
        mov al, cl
        and al, 0Fh
        call hex_digit
        mov byte [di], ' '
        inc di
vector_kept:
        add si, 2
        jmp check_vector
check_break:
        mov ax, 3300h
        int 21h
        cmp dl, 1
        je write_verdict
        mov si, break_word
        mov cx, break_word_end - break_word
        rep movsb
write_verdict:
        cmp di, verdict
        jne verdict_done
        mov si, kept_word
        mov cx, kept_word_end - kept_word
        rep movsb
verdict_done:
        mov word [di], 0A0Dh
        add di, 2
        mov ah, 3Ch
        xor cx, cx
        mov dx, vectors_name
        int 21h
        jc put_back
        mov bx, ax
        mov cx, di
        sub cx, verdict
        mov dx, verdict
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h

put_back:
        mov si, stand_ins
        mov di, saved
restore_vector:
        lodsb
        or al, al
        jz vectors_back
        add si, 2
        mov ah, 25h
        push ds
        lds dx, [di]
        int 21h
        pop ds
        add di, 4
        jmp restore_vector
vectors_back:
        mov ax, 3301h
        mov dl, [break_before]
        int 21h
        mov al, [status]
        mov ah, 4Ch
        int 21h

; The hex digit of AL (0-15) to [DI].
hex_digit:
        add al, '0'
        cmp al, '9'
        jbe .digit
        add al, 'A' - '9' - 1
.digit: mov [di], al
        inc di
        ret

; The stand-ins for DOS's and COMMAND.COM's handlers.
dos_break:
        mov byte [cs:break_noted], 1
        iret
command_break:
        stc                     ; end the program
        retf
command_critical:
        push si
        mov si, prompt
        call teletype
        pop si
        mov al, 2               ; Abort
        iret

; The text at CS:SI, to the end of its zero, through the BIOS's teletype, as DOS's console
; writes it (over whatever the screen shows).
teletype:
        push ax
        push bx
.next:  mov al, [cs:si]
        or al, al
        jz .done
        mov ah, 0Eh
        mov bx, 000Fh
        int 10h
        inc si
        jmp .next
.done:  pop bx
        pop ax
        ret

%ifdef EVENTS
; Interrupt 21h: a create (3Ch) of one of the names above meets its event first; all else is
; DOS's.
hook:
        cmp ah, 3Ch
        je .create
.dos:   jmp far [cs:dos]
.create:
        push si
        push di
        mov di, name_mfile
        call same_name
        je .ctrl_c
        mov di, name_meffects
        call same_name
        je .ctrl_break
        mov di, name_tempsav
        call same_name
        je .break
        mov di, name_kervotmp
        call same_name
        je .critical
        pop di
        pop si
        jmp .dos

.ctrl_c:                        ; DOS looks at every call only with BREAK ON
        push ax
        push dx
        mov ax, 3300h
        pushf
        call far [cs:dos]
        cmp dl, 1
        pop dx
        pop ax
        jne .go_on
        jmp .echoed_break
.ctrl_break:
        int 1Bh
        push ax                 ; then, as the BIOS does, a key of 0 into its buffer
        push cx
        mov ah, 05h
        xor cx, cx
        int 16h
        pop cx
        pop ax
        cmp byte [cs:break_noted], 0
        je .go_on
        mov byte [cs:break_noted], 0
.echoed_break:
        push si
        mov si, echo
        call teletype
        pop si
.break:
        mov [cs:sp_before], sp
        int 23h
        pushf
        pop word [cs:flags_after]
        cmp sp, [cs:sp_before]
        je .go_on               ; IRET: the call goes on
        add sp, 2               ; RETF leaves the flags
        test word [cs:flags_after], 1
        jz .go_on
        mov ax, 4C23h           ; CF set: the program ends
        jmp .dos
.go_on:
        pop di
        pop si
        jmp .dos

.critical:
        pop di
        pop si
.ask:   push ax
        push bx
        push bp
        push si
        push di
        mov ax, 3D02h           ; a write to the directory of drive C:, all answers allowed
        xor di, di              ; write-protected
        mov bp, cs
        mov si, disk_header
        int 24h
        mov bl, al
        pop di
        pop si
        pop bp
        cmp bl, 1
        je .retry
        cmp bl, 2
        je .abort
        cmp bl, 3
        je .fail
        pop bx                  ; Ignore
        pop ax
        jmp .dos
.retry: pop bx
        pop ax
        jmp .ask
.abort: mov ax, 4C24h
        jmp .dos
.fail:  pop bx
        pop ax
        mov ax, 53h             ; "fail on interrupt 24h", with CF set in the caller's flags
        push bp
        mov bp, sp
        or word [bp + 6], 1
        pop bp
        iret

; Whether the name at DS:DX is the one at CS:DI (upper case, zero-ended), in any case: ZF.
same_name:
        push ax
        mov si, dx
.char:  mov al, [si]
        cmp al, 'a'
        jb .upper
        cmp al, 'z'
        ja .upper
        sub al, 'a' - 'A'
.upper: cmp al, [cs:di]
        jne .out
        inc si
        inc di
        or al, al
        jnz .char
.out:   pop ax
        ret

name_mfile:    db "MFILE.$$$", 0
name_meffects: db "MEFFECTS.$$$", 0
name_tempsav:  db "TEMPSAV.$$$", 0
name_kervotmp: db "KERVOTMP.$$$", 0
echo:          db "^C", 13, 10, 0
disk_header:   dd -1                ; a block device's header: the next, then its attribute
               dw 0
dos:           dd 0
sp_before:     dw 0
flags_after:   dw 0
%endif

prompt:        db 13, 10, "Abort, Retry, Fail?", 0
break_noted:   db 0

%ifndef PROGRAM
%define PROGRAM "KERVO.COM"
%endif
program:       db PROGRAM, 0
stderr_name:   db "STDERR.TXT", 0
vectors_name:  db "VECTORS.TXT", 0
kept_word:     db "kept"
kept_word_end:
break_word:    db "BREAK"
break_word_end:
; Each vector's number and its stand-in; a zero ends the list.
stand_ins:     db 1Bh
               dw dos_break
               db 23h
               dw command_break
               db 24h
               dw command_critical
               db 0
cs_copy:       dw 0
        exec_data 80h               ; the command tail: the loader's own
saved:         times 3 dd 0
stderr_copy:   dw 0
break_before:  db 0
status:        db 0
verdict:       times 32 db 0

        align 2
        times 256 db 0
stack_top:
the_end:
