# The program's texts are GBK byte strings. Sources are UTF-8; the files that
# hold the program's own texts have their narrow literals encoded as GBK by the
# compiler, so a literal in them is the text byte for byte.
function(morvane_gbk_literals)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "GBK string literals need GCC's -fexec-charset (files: ${ARGN})")
  endif()
  set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fexec-charset=GBK)
endfunction()
