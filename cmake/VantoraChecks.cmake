# Checks that compile each header and each source on its own, which no build does: the checked
# build compiles its sources in batches, where one source quietly lends its includes to the
# next. They only check (the compiler writes no code), and they read the outside libraries'
# headers from a header precompiled once per family of targets, so their time goes to the
# program's own headers, whose every missing include still fails.

# The Qt, QCoro, test-library and standard headers that the given files include. Other outside
# headers (the C library's, OpenSSL's, ...) are left to each file: some of them define macros
# that would reach files that never asked for them.
function(vantora_outside_includes out)
    set(found)
    foreach(file IN LISTS ARGN)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>]+>")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" name "${line}")
            if(name MATCHES "^(Q[A-Za-z]*|Qt[A-Za-z]*/Q[A-Za-z]*|q[a-z0-9]*\\.h|[a-z_]+|g(test|mock)/g(test|mock)\\.h)$")
                list(APPEND found ${name})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES found)
    list(SORT found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes the precompiled header of a family: core (the folders below the widgets), ui (and the
# widgets), coretest and uitest (and their tests). Each header is taken only where the family's
# targets can find it.
function(vantora_check_family family)
    vantora_outside_includes(names ${ARGN})
    set(text "// Generated: the outside headers the ${family} checks share, parsed once.\n")
    foreach(name IN LISTS names)
        string(APPEND text "#if __has_include(<${name}>)\n#include <${name}>\n#endif\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/check_pch/${family}.h CONTENT "${text}" @ONLY)
endfunction()

set(core_files)
foreach(folder IN LISTS VANTORA_LAYERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.h ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND core_files ${files})
endforeach()
file(GLOB_RECURSE ui_files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/ui/*.h ${CMAKE_SOURCE_DIR}/src/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/main.cpp)
file(GLOB_RECURSE test_files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp)
set(ui_test_files ${test_files})
list(FILTER test_files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/(ui|support/ui)/")
vantora_check_family(core ${core_files})
vantora_check_family(ui ${core_files} ${ui_files})
vantora_check_family(coretest ${core_files} ${test_files})
vantora_check_family(uitest ${core_files} ${ui_files} ${ui_test_files})

# Makes a target a check: its compiles only check, over its family's precompiled header. The
# first target of a family precompiles it; the others reuse it, as their flags are the same.
set(VANTORA_CHECK_LAUNCHER sh ${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh)
function(vantora_check_only target family)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF
        CXX_COMPILER_LAUNCHER "${VANTORA_CHECK_LAUNCHER}")
    get_property(owner GLOBAL PROPERTY VANTORA_CHECK_PCH_${family})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${CMAKE_BINARY_DIR}/check_pch/${family}.h)
        set_property(GLOBAL PROPERTY VANTORA_CHECK_PCH_${family} ${target})
    endif()
endfunction()

# Every header compiles on its own with only its folder's include root: a header that forgets
# an include, or reaches up the stack, fails here even when every source that includes it builds.
set(header_checks)
function(vantora_header_check target folder library family)
    file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    set(check_sources)
    foreach(header IN LISTS headers)
        string(MAKE_C_IDENTIFIER ${header} stem)
        set(check ${CMAKE_BINARY_DIR}/header_checks/${stem}.cpp)
        if(NOT EXISTS ${check})
            file(WRITE ${check} "#include \"${header}\"\n")
        endif()
        list(APPEND check_sources ${check})
    endforeach()
    if(check_sources)
        add_library(${target} OBJECT EXCLUDE_FROM_ALL ${check_sources})
        target_link_libraries(${target} PRIVATE ${library})
        vantora_check_only(${target} ${family})
        set(header_checks ${header_checks} ${target} PARENT_SCOPE)
    endif()
endfunction()
foreach(folder IN LISTS VANTORA_LAYERS)
    vantora_header_check(vantora_headers_${folder} ${folder} vantora_${folder} core)
endforeach()
# The interface's headers, each with only its own library's root.
foreach(name IN LISTS VANTORA_UI_LIBRARIES)
    vantora_header_check(vantora_headers_ui_${name} ui/${name} vantora_ui_${name} ui)
    if(TARGET vantora_headers_ui_${name})
        target_include_directories(vantora_headers_ui_${name} PRIVATE ${VANTORA_UI_ROOT_${name}})
    endif()
endforeach()
add_custom_target(vantora_headers DEPENDS ${header_checks})

# Every source of the targets defined so far in the calling folder compiles on its own, with
# its target's includes, definitions and libraries: the target_alone check of each. The family
# follows the precompiled header the target itself builds with.
function(vantora_source_checks)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "INTERFACE|UTILITY" OR target MATCHES "^vantora_headers|_alone$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_BINARY_DIR}/")
        get_target_property(pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(NOT pch)
            set(pch ${target})
        endif()
        if(NOT sources OR NOT pch MATCHES "^vantora_(platform|ui_kit|testsupport_ui)$")
            continue()
        endif()
        if(pch STREQUAL "vantora_ui_kit")
            set(family ui)
        elseif(pch STREQUAL "vantora_testsupport_ui")
            set(family uitest)
        elseif(CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}")
            set(family core)
        else()
            set(family coretest)
        endif()
        set(check ${target}_alone)
        add_library(${check} OBJECT EXCLUDE_FROM_ALL ${sources})
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(libraries)
            target_link_libraries(${check} PRIVATE ${libraries})
        endif()
        foreach(property IN ITEMS INCLUDE_DIRECTORIES COMPILE_DEFINITIONS)
            get_target_property(values ${target} ${property})
            if(values)
                set_property(TARGET ${check} APPEND PROPERTY ${property} ${values})
            endif()
        endforeach()
        # A source that includes its own moc output finds it where its target's build put it.
        target_include_directories(${check} PRIVATE
            ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
        add_dependencies(${check} ${target}_autogen)
        vantora_check_only(${check} ${family})
        set_property(GLOBAL APPEND PROPERTY VANTORA_SOURCE_CHECKS ${check})
    endforeach()
endfunction()

# vantora_sources runs every source check; called once every folder has made its checks.
function(vantora_sources_target)
    get_property(checks GLOBAL PROPERTY VANTORA_SOURCE_CHECKS)
    add_custom_target(vantora_sources)
    add_dependencies(vantora_sources ${checks})
endfunction()
