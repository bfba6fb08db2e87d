# Warnings are on and treated as errors for our own targets, in both the native and the
# mingw-w64 build.
function(lexiweave_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
  # GCC 12 reports std::string concatenation at -O3 as an overlapping memcpy (GCC bug
  # 105329); the warning is wrong there and would fail the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
