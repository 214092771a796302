# Fuzz targets for every reader of outside bytes: fuzz/<Name>Fuzz.cpp, each defining
# LLVMFuzzerTestOneInput over the whole stack below the user interface. With VANTORA_FUZZ (a
# clang build, see scripts/fuzz) each becomes a libFuzzer program and the libraries get the
# coverage it steers by; in the ordinary test build each replays its seed corpus
# tests/fuzz/<name>/ through fuzz/ReplayMain.cpp as the test fuzz_<name>.
option(VANTORA_FUZZ "Build the libFuzzer targets (clang only)" OFF)

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*Fuzz.cpp)

if(VANTORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VANTORA_FUZZ needs clang (libFuzzer)")
    endif()
    # Clang's function-type check writes prologue data that its coroutine splitting cannot
    # place, so it is left out; the rest of UndefinedBehaviorSanitizer stays.
    set(VANTORA_FUZZ_FLAGS -fsanitize=fuzzer-no-link -fno-sanitize=function
        -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage-ignore.txt)
    # Only the libraries that compile sources take the flags; a folder that is just a name for
    # others (the whole interface) has none of its own.
    foreach(folder IN LISTS VANTORA_LAYERS)
        get_target_property(kind vantora_${folder} TYPE)
        if(NOT kind STREQUAL "INTERFACE_LIBRARY")
            target_compile_options(vantora_${folder} PRIVATE ${VANTORA_FUZZ_FLAGS})
        endif()
    endforeach()
elseif(NOT VANTORA_TESTS)
    return()
endif()

foreach(source IN LISTS fuzz_sources)
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" stem ${stem})
    string(TOLOWER ${stem} name)
    set(target fuzz_${name})
    if(VANTORA_FUZZ)
        add_executable(${target} ${source})
        target_compile_options(${target} PRIVATE ${VANTORA_FUZZ_FLAGS})
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${target} ${source} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        add_test(NAME ${target} COMMAND ${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name})
        set_tests_properties(${target} PROPERTIES TIMEOUT 300)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
    target_link_libraries(${target} PRIVATE vantora_core)
    target_precompile_headers(${target} REUSE_FROM vantora_platform)
    vantora_warnings(${target})
endforeach()
