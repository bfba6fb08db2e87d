# Warnings are on and treated as errors for our own targets, in both the native and the
# mingw-w64 build.
function(lexiweave_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
endfunction()
