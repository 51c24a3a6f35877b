# Builds KERVO.COM, a tiny-model .COM for a 386 or later, from com_sources into KERVO_COM_DIR and
# sets kervo_com to it. Custom commands rather than a library: the build's own compiler may be
# GCC or Emscripten, and 16-bit code needs clang (KERVO_DOS_CLANG), with the LLVM linker
# (KERVO_DOS_LLD) and llvm-objcopy (KERVO_DOS_OBJCOPY). Each object is made again when its source
# or any header its depfile names changes. The linker script places the start first and fails
# the link when the program and its data pass 60 KB of the 64 KB segment.

# Freestanding 16-bit code with 32-bit offsets in one segment: no library, no exceptions, no
# run-time type information, no static constructors (the linker script refuses them).
set(com_cxx_flags
  -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-stack-protector -Os -ffunction-sections -fdata-sections
  -std=c++20 -nostdlib -nostdinc++ -nostdlibinc -isystem ${PROJECT_SOURCE_DIR}/platform/com/include
  -I ${PROJECT_SOURCE_DIR} -Wall -Wextra)
# Warnings are errors there too when they are here.
if(KERVO_WERROR)
  list(APPEND com_cxx_flags -Werror)
endif()
list(APPEND com_cxx_flags "-DKERVO_VERSION=\"${PROJECT_VERSION}\"")
set(com_asm_flags -m16 -march=i386)

set(com_objects_dir ${CMAKE_BINARY_DIR}/dos/obj)
file(MAKE_DIRECTORY ${com_objects_dir} ${KERVO_COM_DIR})
set(com_objects)
foreach(source ${com_sources})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  string(REPLACE / _ stem ${name})
  set(object ${com_objects_dir}/${stem}.o)
  set(flags ${com_cxx_flags})
  if(source MATCHES "\\.S$")
    set(flags ${com_asm_flags})
  endif()
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${KERVO_DOS_CLANG} ${flags} -MD -MF ${object}.d
            -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Compiling ${name} for KERVO.COM"
    VERBATIM)
  list(APPEND com_objects ${object})
endforeach()

set(kervo_com ${KERVO_COM_DIR}/KERVO.COM)
set(com_elf ${CMAKE_BINARY_DIR}/dos/kervo.elf)
set(com_script ${PROJECT_SOURCE_DIR}/platform/com/kervo.ld)
add_custom_command(OUTPUT ${kervo_com}
  COMMAND ${KERVO_DOS_LLD} -m elf_i386 -T ${com_script} --gc-sections -o ${com_elf} ${com_objects}
  COMMAND ${KERVO_DOS_OBJCOPY} -O binary ${com_elf} ${kervo_com}
  DEPENDS ${com_objects} ${com_script}
  BYPRODUCTS ${com_elf}
  COMMENT "Linking KERVO.COM"
  VERBATIM)
add_custom_target(kervo_com ALL DEPENDS ${kervo_com})
