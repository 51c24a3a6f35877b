; SHOW.COM: a pointer over the 16 colours, as the DOS mouse driver draws it.
;
; Sets the 640 x 480 16-colour mode, draws 16 bars of 40 pixels (bar i in colour i, the default
; palette), installs the pointer with the driver's function 9 and shows it until a key is
; pressed, then goes back to text mode. Without a mouse driver (interrupt 33h unset, or only
; an IRET, or a driver whose reset fails) it says so and ends with errorlevel 1.
;
; kervo-msh com fills in the hot spot and the 32 words, the last 68 bytes of the program.
; Assembled alone it shows an empty (transparent) pointer; the hot spot and the words can also be
; given: nasm -f bin -DHOT_X=1 -DHOT_Y=2 -DPOINTER=0x7fff,...,0x0000 show.asm -o SHOW.COM

        cpu 8086
        org 100h

%ifndef HOT_X
%define HOT_X 0
%endif
%ifndef HOT_Y
%define HOT_Y 0
%endif

start:  cld
        mov ax, 0012h           ; 640 x 480, 16 colours
        int 10h

        ; The bars, a plane at a time: a bar is 5 bytes of each row, all set in the planes of
        ; the bits of its colour and clear in the others.
        mov ax, 0A000h
        mov es, ax
        mov dx, 3C4h            ; the sequencer; its register 2, the map mask, picks the plane
        mov ah, 1
.plane: mov al, 2
        out dx, al
        inc dx
        mov al, ah
        out dx, al
        dec dx
        xor di, di
        mov bp, 480
.row:   xor bx, bx
.bar:   xor al, al
        test bl, ah
        jz .fill
        dec al
.fill:  mov cx, 5
        rep stosb
        inc bx
        cmp bx, 16
        jb .bar
        dec bp
        jnz .row
        shl ah, 1
        cmp ah, 16
        jb .plane
        mov al, 2               ; all four planes again, as the mode set left them
        out dx, al
        inc dx
        mov al, 0Fh
        out dx, al

        ; Without a driver, interrupt 33h is 0000:0000, as at power-on, or points at the IRET
        ; that DOS puts there; calling the first would run the interrupt table as code.
        mov ax, 3533h           ; get the vector into ES:BX
        int 21h
        mov ax, es
        or ax, bx
        jz nomouse
        cmp byte [es:bx], 0CFh  ; IRET
        je nomouse

        xor ax, ax              ; reset the driver; AX is FFFFh when there is one
        int 33h
        cmp ax, 0FFFFh
        jne nomouse
        mov ax, 9               ; define graphics cursor: hot spot in BX, CX; masks at ES:DX
        mov bx, [hot_x]
        mov cx, [hot_y]
        push ds
        pop es
        mov dx, pontr
        int 33h
        mov ax, 1               ; show it
        int 33h

        xor ah, ah              ; wait for a key
        int 16h
        mov ax, 2               ; hide the pointer before the screen goes
        int 33h
        mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h

nomouse:
        mov ax, 0003h
        int 10h
        mov dx, no_driver
        mov ah, 9
        int 21h
        mov ax, 4C01h
        int 21h

no_driver:
        db "No mouse driver is loaded.", 13, 10, "$"

; What kervo-msh com fills in: the hot spot, then the 16 screen-mask and 16 cursor-mask words.
hot_x:  dw HOT_X
hot_y:  dw HOT_Y
pontr:
%ifdef POINTER
        dw POINTER
%else
        times 16 dw 0FFFFh
        times 16 dw 0
%endif
