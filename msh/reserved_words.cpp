#include "msh/reserved_words.h"

#include <cctype>

namespace kervo::msh {

namespace {

// C89, C99 and C23 keywords that begin with a letter, C++'s (the header is C++ too), and the
// words the DOS C compilers (Turbo C, Microsoft C, Open Watcom) added.
constexpr const char* kC =
    "alignas alignof and and_eq asm auto bitand bitor bool break case catch cdecl char "
    "char16_t char32_t char8_t class co_await co_return co_yield compl concept const "
    "const_cast consteval constexpr constinit continue decltype default delete do double "
    "dynamic_cast else enum explicit export extern false far float for fortran friend goto "
    "huge if inline int interrupt long mutable namespace near new noexcept not not_eq "
    "nullptr operator or or_eq pascal private protected public register reinterpret_cast "
    "requires restrict return short signed sizeof static static_assert static_cast struct "
    "switch template this thread_local throw true try typedef typeid typename typeof "
    "typeof_unqual union unsigned using virtual void volatile wchar_t while xor xor_eq";

// What NASM 2.16 refuses as a label used as an operand ("NAME: dw 0" then "mov dx, NAME"):
// registers, size and segment words, prefixes and directives. Instruction names are taken.
constexpr const char* kNasm =
    "a16 a32 a64 abs absolute ah al align alignb asp at ax bh bits bl bnd bnd0 bnd1 bnd2 "
    "bnd3 bp bpl bx byte ch cl common cpu cr0 cr1 cr10 cr11 cr12 cr13 cr14 cr15 cr2 cr3 cr4 "
    "cr5 cr6 cr7 cr8 cr9 cs cx default dh di dil dl dr0 dr1 dr10 dr11 dr12 dr13 dr14 dr15 "
    "dr2 dr3 dr4 dr5 dr6 dr7 dr8 dr9 ds dword dx eax ebp ebx ecx edi edx es esi esp extern "
    "far float fs global gs incbin istruc k0 k1 k2 k3 k4 k5 k6 k7 lock mm0 mm1 mm2 mm3 mm4 "
    "mm5 mm6 mm7 near nobnd nosplit o16 o32 o64 org osp oword qword r10 r10b r10d r10w r11 "
    "r11b r11d r11w r12 r12b r12d r12w r13 r13b r13d r13w r14 r14b r14d r14w r15 r15b r15d "
    "r15w r8 r8b r8d r8w r9 r9b r9d r9w rax rbp rbx rcx rdi rdx rel rep repe repne repnz "
    "repz required rsi rsp sectalign section seg segment segr6 segr7 short si sil sp spl ss "
    "st0 st1 st2 st3 st4 st5 st6 st7 static strict struc times tmm0 tmm1 tmm2 tmm3 tmm4 tmm5 "
    "tmm6 tmm7 to tr0 tr1 tr2 tr3 tr4 tr5 tr6 tr7 tword wait word wrt xacquire xmm0 xmm1 "
    "xmm10 xmm11 xmm12 xmm13 xmm14 xmm15 xmm16 xmm17 xmm18 xmm19 xmm2 xmm20 xmm21 xmm22 "
    "xmm23 xmm24 xmm25 xmm26 xmm27 xmm28 xmm29 xmm3 xmm30 xmm31 xmm4 xmm5 xmm6 xmm7 xmm8 "
    "xmm9 xrelease ymm0 ymm1 ymm10 ymm11 ymm12 ymm13 ymm14 ymm15 ymm16 ymm17 ymm18 ymm19 "
    "ymm2 ymm20 ymm21 ymm22 ymm23 ymm24 ymm25 ymm26 ymm27 ymm28 ymm29 ymm3 ymm30 ymm31 ymm4 "
    "ymm5 ymm6 ymm7 ymm8 ymm9 yword zmm0 zmm1 zmm10 zmm11 zmm12 zmm13 zmm14 zmm15 zmm16 "
    "zmm17 zmm18 zmm19 zmm2 zmm20 zmm21 zmm22 zmm23 zmm24 zmm25 zmm26 zmm27 zmm28 zmm29 zmm3 "
    "zmm30 zmm31 zmm4 zmm5 zmm6 zmm7 zmm8 zmm9 zword";

// MASM 6.1's reserved words (instructions to the Pentium and 387, registers, directives,
// operators and their operands) and those TASM adds.
constexpr const char* kMasm =
    "aaa aad aam aas adc add addr ah al alias align and arg arpl assume at ax basic bh bl "
    "bound bp bsf bsr bswap bt btc btr bts bx byte c call carry catstr cbw cdq ch cl clc cld "
    "cli clts cmc cmp cmps cmpsb cmpsd cmpsw cmpxchg cmpxchg8b codeseg comm comment common "
    "compact const cpuid cr0 cr2 cr3 cr4 cs cwd cwde cx daa das dataseg db dd dec df dh di "
    "display div dl dosseg dq dr0 dr1 dr2 dr3 dr4 dr5 dr6 dr7 ds dt dup dw dword dx eax ebp "
    "ebx echo ecx edi edx else elseif elseif1 elseif2 elseifb elseifdef elseifdif elseifdifi "
    "elseife elseifidn elseifidni elseifnb elseifndef emul end endif endm endp ends enter "
    "enum eq equ err es esc esi esp even exitcode exitm export extern externdef extrn f2xm1 "
    "fabs fadd faddp far far16 far32 fardata fbld fbstp fchs fclex fcom fcomp fcompp fcos "
    "fdecstp fdisi fdiv fdivp fdivr fdivrp feni ffree fiadd ficom ficomp fidiv fidivr fild "
    "fimul fincstp finit fist fistp fisub fisubr flat fld fld1 fldcw fldenv fldenvd fldenvw "
    "fldl2e fldl2t fldlg2 fldln2 fldpi fldz fmul fmulp fnclex fndisi fneni fninit fnop "
    "fnsave fnsaved fnsavew fnstcw fnstenv fnstenvd fnstenvw fnstsw for forc fortran fpatan "
    "fprem fprem1 fptan frndint frstor frstord frstorw fs fsave fsaved fsavew fscale fsetpm "
    "fsin fsincos fsqrt fst fstcw fstenv fstenvd fstenvw fstp fstsw fsub fsubp fsubr fsubrp "
    "ftst fucom fucomp fucompp fwait fword fxam fxch fxtract fyl2x fyl2xp1 ge global goto "
    "group gs gt high highword hlt huge ideal idiv if if1 if2 ifb ifdef ifdif ifdifi ife "
    "ifidn ifidni ifnb ifndef imul in inc include includelib ins insb insd instr insw int "
    "into invd invlpg invoke iret iretd iretdf iretf irp irpc ja jae jb jbe jc jcxz je jecxz "
    "jg jge jl jle jmp jna jnae jnb jnbe jnc jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe "
    "jpo js jumps jz label lahf lar large largestack lds le lea leave length lengthof les "
    "lfs lgdt lgs lidt lldt lmsw local locals lock lods lodsb lodsd lodsw loop loopd loope "
    "looped loopew loopne loopned loopnew loopnz loopnzd loopnzw loopw loopz loopzd loopzw "
    "low lowword lroffset lsl lss lt ltr macro mask masm masm51 medium memory mod model mov "
    "movs movsb movsd movsw movsx movzx mul multerrs name ne near near16 near32 neg noemul "
    "nojumps nolocals nomasm51 nomulterrs nop nosmart not nothing nowarn offset opattr "
    "option or org out outs outsb outsd outsw p186 p286 p286n p286p p287 p386 p386n p386p "
    "p387 p486 p486n p8086 p8087 page para pascal pno87 pop popa popad popcontext popf popfd "
    "private proc procdesc proto ptr public publicdll purge push pusha pushad pushcontext "
    "pushd pushf pushfd pushw quirks qword radix rcl rcr rdmsr rdtsc readonly real10 real4 "
    "real8 record rep repe repeat repne repnz rept repz ret retf retn rol ror rsm sahf sal "
    "sar sbb sbyte scas scasb scasd scasw sdword seg segment seta setae setb setbe setc sete "
    "setg setge setl setle setna setnae setnb setnbe setnc setne setng setnge setnl setnle "
    "setno setnp setns setnz seto setp setpe setpo sets setz sgdt shl shld short shr shrd si "
    "sidt size sizeof sizestr sldt small smallstack smart smsw sp ss st stack startupcode "
    "stc std stdcall sti stos stosb stosd stosw str struc struct sub substr subtitle subttl "
    "sword syscall table tblptr tbyte test textequ this tiny title tr3 tr4 tr5 tr6 tr7 type "
    "typedef udataseg ufardata union use16 use32 uses vararg verr version verw wait warn "
    "wbinvd while width word wrmsr xadd xchg xlat xlatb xor";

// Turbo Pascal 7's reserved words, those Free Pascal adds in its modes, and Word, the type
// of the exported table, which a constant of that name would hide.
constexpr const char* kPascal =
    "and array as asm begin case class const constructor destructor dispinterface div do "
    "downto else end except exports file finalization finally for function goto if "
    "implementation in inherited initialization inline interface is label library mod nil "
    "not object of on operator or out packed procedure program property raise record "
    "reintroduce repeat resourcestring self set shl shr string then threadvar to try type "
    "unit until uses var while with word xor";

// QuickBASIC 4.5's reserved words, less those ending in '$', which no name here can be.
constexpr const char* kBasic =
    "abs access alias and any append as asc atn base beep binary bload bsave byval call "
    "calls case cdbl cdecl chain chdir cint circle clear clng close cls color com common "
    "const cos csng csrlin cvd cvdmbf cvi cvl cvs cvsmbf data declare def defdbl defint "
    "deflng defsng defstr dim do double draw else elseif end endif environ eof eqv erase "
    "erdev erl err error exit exp field fileattr files fix fn for fre freefile function get "
    "gosub goto if imp input instr int integer ioctl is key kill lbound len let line list "
    "loc local locate lock lof log long loop lpos lprint lset mkdir mod name next not off on "
    "open option or out output paint palette pcopy peek pen play pmap point poke pos preset "
    "print pset put random randomize read redim rem reset restore resume return rmdir rnd "
    "rset run sadd screen seek seg select setmem sgn shared shell signal sin single sleep "
    "sound spc sqr static step stick stop strig string sub swap system tab tan then timer to "
    "troff tron type ubound uevent unlock until using val varptr varseg view wait wend while "
    "width window write xor";

// Whether `name` is one of the space-separated words, all lower-case.
bool among(std::string_view words, std::string_view name, bool ignore_case) {
  for (size_t at = 0; at < words.size();) {
    size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(at, end - at);
    bool same = word.size() == name.size();
    for (size_t i = 0; same && i < name.size(); ++i) {
      const char ch = ignore_case
                          ? static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])))
                          : name[i];
      same = ch == word[i];
    }
    if (same) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

const char* reserved_by(std::string_view name) {
  if (among(kC, name, false)) return "C";
  if (among(kNasm, name, true)) return "NASM";
  if (among(kMasm, name, true)) return "MASM";
  if (among(kPascal, name, true)) return "Pascal";
  if (among(kBasic, name, true)) return "QuickBASIC";
  return nullptr;
}

}  // namespace kervo::msh
