# The sanitizer build (scripts/sanitize_and_fuzz.sh): every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, any finding fatal; with LEXIWEAVE_FUZZ also the libFuzzer
# targets of tests/fuzz (clang only), for which all code is instrumented for coverage.
option(LEXIWEAVE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LEXIWEAVE_FUZZ "Build the fuzz targets (clang, with LEXIWEAVE_SANITIZE)" OFF)

if(LEXIWEAVE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(LEXIWEAVE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  # jemalloc would take over the allocations the sanitizer watches, so the command-line
  # tool keeps the system allocator here (its huge-page setting is then read by nobody).
  function(_lexiweave_without_jemalloc)
    foreach(_allocator lexiweave_huge_pages lexiweave_one_run_allocator)
      if(TARGET ${_allocator})
        set_property(TARGET ${_allocator} PROPERTY INTERFACE_LINK_LIBRARIES "")
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _lexiweave_without_jemalloc)
endif()
