# The hardening Debian builds its packages with: stack protector, fortified libc
# calls, stack clash protection, position-independent executables, read-only
# relocations and immediate binding. On in every build but a sanitizer build (AddressSanitizer does its own
# checking and does not go with _FORTIFY_SOURCE). Included once, from the top level.
option(GAMES_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT GAMES_HARDENING OR GAMES_SANITIZE)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
check_cxx_compiler_flag(-fstack-clash-protection GAMES_HAS_STACK_CLASH_PROTECTION)
if(GAMES_HAS_STACK_CLASH_PROTECTION)
  add_compile_options(-fstack-clash-protection)
endif()
# Fortified libc calls need the optimiser; a flag set from outside (dpkg-buildflags'
# CXXFLAGS) is kept as it is.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(LINKER:-z,relro LINKER:-z,now)
