function(trolleon_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>)
  if(TROLLEON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
