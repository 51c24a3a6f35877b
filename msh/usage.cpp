#include "msh/usage.h"

namespace kervo::msh {

const char* const kToolUsage =
    "Usage: kervo-msh COMMAND [ARGUMENT]...\n"
    "       kervo-msh --help | --version\n"
    "Checks, previews, tries out and converts the mouse pointers that KERVO saves\n"
    "(.msh files: C source of the 32 words the DOS mouse driver's function 9 takes).\n"
    "\n"
    "Commands:\n"
    "  check FILE.msh...                     read each file strictly; say what is wrong\n"
    "  preview FILE.msh -o OUT.png           the pointer over the palette and the editor\n"
    "  try FILE.msh                          use the pointer in a window, as DOS draws it\n"
    "  export FILE.msh... --format F -o OUT  write it as XBM, Xcursor, PNG or DOS source\n"
    "  import IN -o FILE.msh                 make a pointer file from a PNG, an X bitmap,\n"
    "                                        an X cursor or a Windows cursor\n"
    "  com FILE.msh -o SHOW.COM              a DOS program that shows the pointer\n"
    "\n"
    "Run 'kervo-msh COMMAND --help' for a command's options.\n"
    "Exit status: 0 on success, 1 on a bad or unreadable file, 2 on bad usage.\n";

const char* const kCheckUsage =
    "Usage: kervo-msh check FILE.msh...\n"
    "Reads each pointer file strictly and prints 'FILE: ok' for a good one. A broken one\n"
    "gets one line on standard error, 'kervo-msh: FILE:LINE:COLUMN: what is wrong'.\n"
    "Besides the editor's own layout, any C array of exactly 32 words from 0 to 0xffff\n"
    "is taken, with comments, other spacing and number forms, and a declaration such as\n"
    "'unsigned short arrow[32] ='. Exit status 1 when any file is bad.\n";

const char* const kPreviewUsage =
    "Usage: kervo-msh preview FILE.msh -o OUT.png [--scale N] [--hotspot X,Y]\n"
    "Draws the pointer as the DOS driver does, (screen AND screen mask) XOR cursor mask,\n"
    "at full size over each of the 16 colours of the editor's palette, over stripes of\n"
    "all 16 and over a corner of the editor's own screen; then enlarged over the stripes\n"
    "and the editor's screen, with the hot spot's pixel outlined in red.\n"
    "\n"
    "  -o, --output OUT.png   the picture to write; - for standard output\n"
    "  --scale N              how much the enlarged views are enlarged, 2 to 32 (8)\n"
    "  --hotspot X,Y          the hot spot, from the top-left pixel, 0 to 15 (0,0)\n";

const char* const kTryUsage =
    "Usage: kervo-msh try FILE.msh [--hotspot X,Y]\n"
    "Opens a window on a test screen (the 16 colours, some text, a panel) with the file\n"
    "installed as the mouse pointer through the emulated driver, so that you see it as\n"
    "DOS draws it under your own mouse. Esc or closing the window ends it.\n"
    "\n"
    "  --hotspot X,Y          the hot spot, from the top-left pixel, 0 to 15 (0,0)\n";

const char* const kExportUsage =
    "Usage: kervo-msh export FILE.msh --format xbm|xcursor|png -o OUT [--hotspot X,Y]\n"
    "                        [--invert-colour RRGGBB]\n"
    "       kervo-msh export FILE.msh... --format c|nasm|masm|pascal|basic -o OUT\n"
    "                        [--name NAME] [--hotspot X,Y | --hotspot NAME=X,Y]...\n"
    "Writes the pointer in a format that desktops take, or as the source of a table for\n"
    "a DOS program to hand to the mouse driver's function 9.\n"
    "\n"
    "  xbm      an X bitmap pair as X11 cursor tools take it: OUT for the pointer and,\n"
    "           for the mask, OUT with '_mask' before its extension (or '-mask' added\n"
    "           when it has none). Black and white pixels are in the mask, the pointer\n"
    "           bit set for black and clear for white; transparent pixels are not in\n"
    "           the mask. XBM cannot invert the screen: inverted pixels become black.\n"
    "           The hot spot goes in the pointer file's _x_hot and _y_hot.\n"
    "  xcursor  an Xcursor file with one 16 x 16 image and the hot spot. Xcursor\n"
    "           cannot invert the screen either: inverted pixels become opaque in the\n"
    "           invert colour.\n"
    "  png      a 16 x 16 RGBA picture: black, white, fully transparent, and inverted\n"
    "           pixels in the invert colour; 'kervo-msh import' reads it back.\n"
    "  c        a C header: 'unsigned short pontr[32] = { 0x7fff, ... };' inside an\n"
    "           include guard, 16 bits a word under every DOS compiler, 16- or 32-bit\n"
    "  nasm     'pontr:  dw 0x7fff, ...', four words a line, for NASM\n"
    "  masm     'pontr   dw 07FFFh, ...', four words a line, for MASM and TASM\n"
    "  pascal   'const pontr: array[0..31] of Word = ($7FFF, ...);' for Turbo Pascal\n"
    "  basic    'DATA &H7FFF, ...' lines of eight words under the label 'pontr:', for\n"
    "           QuickBASIC to RESTORE and READ\n"
    "           The DOS formats hold the 32 words in the driver's order (16 screen-mask\n"
    "           rows, then 16 cursor-mask rows, bit 15 leftmost) after a comment line\n"
    "           naming the file, with CR LF line ends. With a hot spot, two constants\n"
    "           stand before the table: NAME_HOTX and NAME_HOTY ('#define' in C, 'equ'\n"
    "           in NASM and MASM, 'const' in Pascal; QuickBASIC's CONST NAMEHOTX and\n"
    "           NAMEHOTY, as it takes no '_'). Several files give one table each, in\n"
    "           order, each named after its file without the extension ('hand.msh'\n"
    "           gives 'hand'; characters other than letters and digits become '_',\n"
    "           and in QuickBASIC are left out).\n"
    "\n"
    "  --format F              xbm, xcursor, png, c, nasm, masm, pascal or basic\n"
    "  -o, --output OUT        the file to write; - for standard output (xbm: the\n"
    "                          pointer, then the mask, named after FILE.msh)\n"
    "  --name NAME             the DOS table's name, one file only (pontr): a letter,\n"
    "                          then letters, digits or '_', at most 31 characters, no\n"
    "                          word that C, NASM, MASM, Pascal or QuickBASIC reserves,\n"
    "                          and for basic no '_' and no 'FN' first\n"
    "  --hotspot X,Y           the hot spot, from the top-left pixel, 0 to 15 (0,0; a\n"
    "                          DOS table has no constants without it)\n"
    "  --hotspot NAME=X,Y      the hot spot of the DOS table NAME; once for each table\n"
    "  --invert-colour RRGGBB  the colour of inverted pixels in xcursor and png (FF00FF)\n"
    "\n"
    "A note on standard error tells when inverted pixels had to be changed. A name that\n"
    "breaks these rules, a hot spot out of range or for no table, and two tables or\n"
    "constants of one name (case not counting) are bad usage: nothing is written.\n";

const char* const kImportUsage =
    "Usage: kervo-msh import IN -o FILE.msh [--mask MASK.xbm] [--resize] [--threshold P]\n"
    "                        [--invert-colour RRGGBB]\n"
    "Makes the pointer file the editor would save from a 16 x 16 pointer in another\n"
    "format, which is told by the file's contents:\n"
    "\n"
    "  PNG             black (000000), white (FFFFFF), fully transparent (alpha 0), or\n"
    "                  the invert colour for inverted pixels; any other pixel is\n"
    "                  refused, naming the first one.\n"
    "  XBM             an X bitmap, as X11's own cursors come (left_ptr, and its mask\n"
    "                  left_ptrmsk). With --mask, X's cursor rule: inside the mask a\n"
    "                  set bit is black and a clear one white, outside it transparent.\n"
    "                  Without a mask a set bit is black and the rest transparent.\n"
    "  Xcursor         a cursor theme's file: its 16 x 16 image, pixels under half\n"
    "                  opacity transparent and the rest black or white by brightness.\n"
    "  Windows cursor  a .cur with a 16 x 16 image of 1 bit a pixel: its AND and XOR\n"
    "                  masks are the driver's screen and cursor masks.\n"
    "\n"
    "The saved file holds no hot spot: the one the file gives is reported, for\n"
    "--hotspot of preview, try and export.\n"
    "\n"
    "  -o, --output FILE.msh   the pointer file to write (298 bytes, CR LF line ends);\n"
    "                          - for standard output\n"
    "  --mask MASK.xbm         XBM: the mask\n"
    "  --resize                Xcursor: with no 16 x 16 image, reduce the nearest\n"
    "                          larger one\n"
    "  --threshold P           Xcursor: the brightness, in percent, from which a pixel\n"
    "                          is white (50)\n"
    "  --invert-colour RRGGBB  PNG: the colour that stands for inverted pixels (FF00FF)\n";

const char* const kComUsage =
    "Usage: kervo-msh com FILE.msh [--hotspot X,Y] -o SHOW.COM\n"
    "Writes a DOS .COM program that shows the pointer as the real mouse driver draws it:\n"
    "it sets the 640 x 480 16-colour mode, draws 16 bars of 40 pixels in the 16 colours,\n"
    "resets the driver, installs the pointer with its function 9 and the hot spot, shows\n"
    "it and waits for a key; then it goes back to text mode. Without a mouse driver it\n"
    "says so and ends with errorlevel 1.\n"
    "\n"
    "  -o, --output SHOW.COM  the program to write; - for standard output\n"
    "  --hotspot X,Y          the hot spot, from the top-left pixel, 0 to 15 (0,0)\n";

std::string see_help(const std::string& command) {
  return " (see 'kervo-msh " + (command.empty() ? "" : command + " ") + "--help')";
}

}  // namespace kervo::msh
