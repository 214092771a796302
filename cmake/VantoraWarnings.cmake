# The checked build that scripts/test runs (clang with the sanitizers) fails on any warning in the
# program's own code, so a new one cannot land unnoticed; Qt's and the other libraries' headers
# come in as system headers and are not held to it.
if(VANTORA_SANITIZE AND NOT VANTORA_FUZZ)
    set(vantora_werror_default ON)
else()
    set(vantora_werror_default OFF)
endif()
option(VANTORA_WERROR "Fail the build on a compiler warning in the program's own code"
    ${vantora_werror_default})

function(vantora_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
    if(VANTORA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
