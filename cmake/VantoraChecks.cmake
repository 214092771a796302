# Checks that compile each header and each source on its own, which no build does: the checked
# build compiles its sources in batches, where one source quietly lends its includes to the
# next. They only check (the compiler writes no code), over the build's own precompiled headers
# of Qt and standard headers, so a missing include of the program's own headers still fails.

# Makes a target a check: its compiles only check, over the precompiled header that the build
# made for the checked target (its flags and definitions are the same).
set(VANTORA_CHECK_LAUNCHER sh ${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh)
function(vantora_check_only target pch)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF
        CXX_COMPILER_LAUNCHER "${VANTORA_CHECK_LAUNCHER}")
    if(pch)
        target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
endfunction()

# Every header compiles on its own with only its folder's include root: a header that forgets
# an include, or reaches up the stack, fails here even when every source that includes it builds.
set(header_checks)
function(vantora_header_check target folder library pch)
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
# its target's includes, definitions, libraries and precompiled header: the target_alone check
# of each.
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
        if(NOT sources)
            continue()
        endif()
        get_target_property(pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
        if(NOT pch AND own_pch)
            set(pch ${target})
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
        vantora_check_only(${check} ${pch})
        set_property(GLOBAL APPEND PROPERTY VANTORA_SOURCE_CHECKS ${check})
    endforeach()
endfunction()

# vantora_sources runs every source check; called once every folder has made its checks.
function(vantora_sources_target)
    get_property(checks GLOBAL PROPERTY VANTORA_SOURCE_CHECKS)
    add_custom_target(vantora_sources)
    add_dependencies(vantora_sources ${checks})
endfunction()
