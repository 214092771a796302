# Checks that compile a header or a source on its own where no build does. The program's sources
# are compiled one by one in every build, but the checked build compiles the tests in batches,
# where one source quietly lends its includes to the next, and a header is compiled on its own
# only as the first include of its own source (tests/own-header-first.sh holds sources to that).
# So vantora_headers compiles each header without a source of its own, with only its folder's
# include root, and vantora_sources each test source. They only check (the compiler writes no
# code), over precompiled headers of Qt and standard headers, so a missing include of the
# program's own headers still fails.
#
# scripts/test runs them in the checked build, a clang one, whose precompiled headers are read
# lazily. A check takes its target's flags without linking it (a link would build the library
# first) and its precompiled header from a holder of its own.

set(VANTORA_CHECK_LAUNCHER sh ${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh)

# Compiles check with target's include folders and definitions (prefix "" for those target
# compiles with, its own and its libraries'; "INTERFACE_" for those it gives its users). The
# folders are all system ones, as the libraries' are to target: a check reports no warnings.
function(vantora_check_flags check target prefix)
    target_include_directories(${check} SYSTEM PRIVATE
        "$<TARGET_PROPERTY:${target},${prefix}INCLUDE_DIRECTORIES>")
    target_compile_definitions(${check} PRIVATE
        "$<TARGET_PROPERTY:${target},${prefix}COMPILE_DEFINITIONS>")
    set_target_properties(${check} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The holder of the precompiled header that pch makes, for checks: the same header over the
# same flags, beside one empty source, so that a check waits for the header and not for pch's
# library.
function(vantora_check_pch pch)
    set(holder ${pch}_check_pch)
    if(TARGET ${holder})
        return()
    endif()
    set(empty ${CMAKE_BINARY_DIR}/header_checks/empty.cpp)
    if(NOT EXISTS ${empty})
        file(WRITE ${empty} "")
    endif()
    add_library(${holder} OBJECT EXCLUDE_FROM_ALL ${empty})
    get_target_property(headers ${pch} PRECOMPILE_HEADERS)
    target_precompile_headers(${holder} PRIVATE ${headers})
    vantora_check_flags(${holder} ${pch} "")
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF
        CXX_COMPILER_LAUNCHER "${VANTORA_CHECK_LAUNCHER}")
endfunction()

# Makes a target a check: its compiles only check, over the precompiled header that pch makes
# (its flags and definitions are the same).
function(vantora_check_only target pch)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF
        CXX_COMPILER_LAUNCHER "${VANTORA_CHECK_LAUNCHER}")
    if(pch)
        vantora_check_pch(${pch})
        target_precompile_headers(${target} REUSE_FROM ${pch}_check_pch)
    endif()
endfunction()

# Every header compiles on its own with only its folder's include root: a header that forgets
# an include, or reaches up the stack, fails here even when every source that includes it builds.
# A header with a source of its own beside it is checked by that source's check, which compiles it
# first over the same flags (the test own_header_first holds sources to including it first); a
# check of its own would parse it once more for nothing.
set(header_checks)
function(vantora_header_check target folder library pch)
    file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    set(check_sources)
    foreach(header IN LISTS headers)
        string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
        if(EXISTS ${CMAKE_SOURCE_DIR}/src/${source})
            continue()
        endif()
        string(MAKE_C_IDENTIFIER ${header} stem)
        set(check ${CMAKE_BINARY_DIR}/header_checks/${stem}.cpp)
        if(NOT EXISTS ${check})
            file(WRITE ${check} "#include \"${header}\"\n")
        endif()
        list(APPEND check_sources ${check})
    endforeach()
    if(check_sources)
        add_library(${target} OBJECT EXCLUDE_FROM_ALL ${check_sources})
        vantora_check_flags(${target} ${library} INTERFACE_)
        vantora_check_only(${target} ${pch})
        set(header_checks ${header_checks} ${target} PARENT_SCOPE)
    endif()
endfunction()
foreach(folder IN LISTS VANTORA_LAYERS)
    vantora_header_check(vantora_headers_${folder} ${folder} vantora_${folder} vantora_platform)
endforeach()
# The interface's headers, each with only its own library's root.
foreach(name IN LISTS VANTORA_UI_LIBRARIES)
    vantora_header_check(vantora_headers_ui_${name} ui/${name} vantora_ui_${name} vantora_ui_kit)
    if(TARGET vantora_headers_ui_${name})
        target_include_directories(vantora_headers_ui_${name} PRIVATE ${VANTORA_UI_ROOT_${name}})
    endif()
endforeach()
add_custom_target(vantora_headers DEPENDS ${header_checks})

# Every source of the targets defined so far in the calling folder compiles on its own, with
# its target's includes, definitions and precompiled header: the target_alone check of each.
# Called for the tests' folder, whose programs the checked build compiles in batches.
function(vantora_source_checks)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "INTERFACE|UTILITY" OR target MATCHES "^vantora_headers|_alone$|_check_pch$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_BINARY_DIR}/")
        # A source many targets share (a test program's main) is checked once.
        get_property(checked GLOBAL PROPERTY VANTORA_CHECKED_SOURCES)
        list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
        if(checked)
            list(REMOVE_ITEM sources ${checked})
        endif()
        if(NOT sources)
            continue()
        endif()
        set_property(GLOBAL APPEND PROPERTY VANTORA_CHECKED_SOURCES ${sources})
        get_target_property(pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
        if(NOT pch AND own_pch)
            set(pch ${target})
        endif()
        set(check ${target}_alone)
        add_library(${check} OBJECT EXCLUDE_FROM_ALL ${sources})
        vantora_check_flags(${check} ${target} "")
        vantora_check_only(${check} ${pch})
        # A source that includes its own moc output gets it from the check's own moc run: the
        # target's would wait for the target's libraries.
        foreach(source IN LISTS sources)
            file(STRINGS ${source} moc_includes REGEX "^#include \"(moc_[^\"]*|[^\"]*\\.moc)\"")
            if(moc_includes)
                set_target_properties(${check} PROPERTIES AUTOMOC ON)
                break()
            endif()
        endforeach()
        set_property(GLOBAL APPEND PROPERTY VANTORA_SOURCE_CHECKS ${check})
    endforeach()
endfunction()

# vantora_sources runs every source check; called once every folder has made its checks.
function(vantora_sources_target)
    get_property(checks GLOBAL PROPERTY VANTORA_SOURCE_CHECKS)
    add_custom_target(vantora_sources)
    # A build without the tests (the fuzz build) has no checks to run.
    if(checks)
        add_dependencies(vantora_sources ${checks})
    endif()
endfunction()
