#include "platform/font.h"

namespace kervo::font {
namespace {

// Glyphs for 32..126 on the 5 x 10 design grid. Most use x 0..3 so that neighbours keep a blank
// column between them at every size; only M W m w # & @ need x = 4. Capitals and digits stand
// from y = 1 to the baseline y = 7, lower case has its x-height at 3 and descenders at 9.
//
// Rows scale unevenly (one or two pixels a design row), so round shapes are octagons and the
// direction of each diagonal is chosen: Bresenham doubles the last pixel of a steep step, so a
// corner's diagonal is written from the horizontal stroke towards the vertical one, where the
// extra pixel merges into the stem. Pointed letters (V W X Y v w x y) run top-down instead, and
// mirrored strokes always run the same way up, so symmetric glyphs stay symmetric.
constexpr const char* kGlyphs[95] = {
    "",                                                       // space
    "1115 17",                                                // exclamation mark
    "1113 3133",                                              // double quote
    "0343 0545 1117 3137",                                    // number sign
    "062628 1403 14243526 2122 321203",                       // dollar sign
    "0102 3107 3637",                                         // percent sign
    "110203 112132231403 140506 1447 1706 172736 4536",       // ampersand
    "1113",                                                   // apostrophe
    "271612 2738 302112",                                     // left parenthesis
    "00112226 1726 1708",                                     // right parenthesis
    "0335 1216 3305",                                         // asterisk
    "0434 1216",                                              // plus sign
    "091817",                                                 // comma
    "0434",                                                   // hyphen, minus
    "17",                                                     // full stop
    "3107",                                                   // slash
    "11213236 110206 172736 1706 2415",                       // zero, slashed to tell it from O
    "1203 122127 1737",                                       // one, flag and foot unlike l and I
    "1102 11213233 2433 2415060737",                          // 2
    "1102 11213233 142433 17273635 1706 2435",                // 3
    "2721030535",                                             // 4
    "17273635 1706 3101042435",                               // 5
    "04243536 112132 110206 1706 172736",                     // 6
    "0131321517",                                             // 7
    "11213233 110203 142433 1403 140506 1706 17273635 2435",  // 8
    "11213236 110203 1706 172736 341403",                     // 9
    "13 17",                                                  // colon
    "091817 13",                                              // semicolon
    "320436",                                                 // less-than sign
    "0333 0535",                                              // equals sign
    "023406",                                                 // greater-than sign
    "1102 11213233 2433 2415 17",                             // question mark
    "110206 11314245252343 371706",                           // at sign
    "0434 110207 11213237",                                   // A
    "0107273635 01213233 042433 2435",                        // B
    "112132 110206 1706 172736",                              // C
    "01213236 01072736",                                      // D
    "0424 31010737",                                          // E
    "0424 070131",                                            // F
    "112132 110206 1706 1727363424",                          // G
    "0107 0434 3137",                                         // H
    "1131 1737 2127",                                         // I, serifs unlike 1 and l
    "1727363121 170605",                                      // J
    "0107 1337 3104",                                         // K
    "010737",                                                 // L
    "120107 1223 3223 324147",                                // M
    "0107 1213 2425 3137",                                    // N
    "11213236 110206 172736 1706",                            // O
    "04243332 07012132",                                      // P
    "11213236 110206 172736 1706 2438",                       // Q
    "04243332 07012132 243537",                               // R
    "112132 110203 1403 14243536 172736 1706",                // S
    "0131 1117",                                              // T
    "170601 17273631",                                        // U
    "01041727 313427",                                        // V
    "010617 2417 2437 414637",                                // W
    "010314243537 140507 313324",                             // X
    "0103142427 313324",                                      // Y
    "013132060737",                                           // Z
    "20101828",                                               // left square bracket
    "0137",                                                   // backslash
    "10202818",                                               // right square bracket
    "1102 112132",                                            // circumflex
    "0838",                                                   // underscore
    "1021",                                                   // grave accent
    "132334371706 351506",                                    // a
    "0107273634 1304 132334",                                 // b
    "33130406 371706",                                        // c
    "132334 130406 31371706",                                 // d
    "1323343505 130406 371706",                               // e
    "0323 31211217",                                          // f
    "09293833130406 371706",                                  // g
    "0107 1304 13233437",                                     // h
    "132327 1737 21",                                         // i
    "1929383323 1908 31",                                     // j
    "0107 051533 1537",                                       // k
    "37262111",                                               // l, foot turned unlike 1 and I
    "0307 1304 132427 3324 334447",                           // m
    "0307 1304 13233437",                                     // n
    "13233436 130406 172736 1706",                            // o
    "0309 07273634 1304 132334",                              // p
    "132334 130406 3339 371706",                              // q
    "0307 331304",                                            // r
    "072736 1504 152536 331304",                              // s
    "0323 37271611",                                          // t
    "172736 170603 3337",                                     // u
    "03041727 333427",                                        // v
    "030617 2517 2537 434637",                                // w
    "030415253637 150607 333425",                             // x
    "03061737 33382909",                                      // y
    "033334060737",                                           // z
    "142321 142527 3021 3827",                                // left curly bracket
    "1018",                                                   // vertical bar
    "001113 081715 2413 2415",                                // right curly bracket
    "1304 1324 3324",                                         // tilde
};

}  // namespace

const char* glyph(unsigned char c) {
  if (c < 32 || c > 126) return "";
  return kGlyphs[c - 32];
}

}  // namespace kervo::font
