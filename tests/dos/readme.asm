; README.COM: docs/dos-programs.md's NASM lines that hand a table and its hot spot to the mouse
; driver's function 9, for each pointer of the gallery in turn, the tables and hot spots from one
; include that kervo-msh export wrote. run.sh writes readme_lines.inc, docs/dos-programs.md's lines
; made for each pointer, each followed by "shown", and pointers.inc, the export. Over a screen all
; in colour 7 each pointer is shown until a key, then the next; after the last it goes back to text
; mode.

        cpu 8086
        org 100h

%macro shown 0                  ; the pointer just installed, until a key
        mov ax, 1
        int 33h
        xor ah, ah
        int 16h
        mov ax, 2
        int 33h
%endmacro

        mov ax, 0012h           ; 640 x 480, 16 colours
        int 10h
        mov ax, 0600h           ; the whole screen in colour 7: the BIOS's scroll fills it
        mov bh, 7
        xor cx, cx
        mov dx, 1D4Fh           ; to row 29, column 79
        int 10h
        xor ax, ax              ; reset the driver: the hot spot in the middle of the screen
        int 33h
        cmp ax, 0FFFFh
        jne done

%include "readme_lines.inc"

done:   mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h

%include "pointers.inc"
