# Warnings are on for our own targets, in both the native and the mingw-w64 build. The test
# command makes them errors; a user's build with a newer compiler still succeeds.
option(LEXIWEAVE_WERROR "Treat compiler warnings as errors" OFF)

function(lexiweave_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(LEXIWEAVE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports std::string concatenation at -O3 as an overlapping memcpy (GCC bug
  # 105329); the warning is wrong there and would fail the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
