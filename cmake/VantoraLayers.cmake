# The program is a stack of static libraries, one per source folder, each built over the one
# below it. Lower folders come first; a folder may include its own headers and those of the
# folders before it, never those after it.
set(VANTORA_LAYERS
    platform                              # stand-ins for the platform services
    model                                 # values, stored models, tables
    plan                                  # pure rules
    account appstore scoring connect      # clients and stores
    reports tracking publish explore analysis   # sessions
    assistant                             # MCP server, tools, command line
    app                                   # construction and start modes, no widgets
    ui)                                   # widgets

# Each folder's include root holds links to itself and the folders below it and nothing else,
# so an include that runs up the stack fails with "No such file" instead of quietly compiling.
set(VANTORA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

set(VANTORA_FOLDERS_SO_FAR)
set(previous)
foreach(folder IN LISTS VANTORA_LAYERS)
    list(APPEND VANTORA_FOLDERS_SO_FAR ${folder})
    set(root ${VANTORA_INCLUDE_ROOTS}/${folder})
    file(MAKE_DIRECTORY ${root})
    foreach(seen IN LISTS VANTORA_FOLDERS_SO_FAR)
        if(NOT IS_SYMLINK ${root}/${seen})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${seen} ${root}/${seen} SYMBOLIC)
        endif()
    endforeach()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    set(target vantora_${folder})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    if(previous)
        target_link_libraries(${target} PUBLIC vantora_${previous})
    endif()
    if(folder STREQUAL "platform")
        # Only the platform layer talks to these libraries directly; Qt and QCoro are everyone's.
        target_link_libraries(${target} PUBLIC
            Qt6::Core Qt6::Network Qt6::Sql Qt6::Concurrent Qt6::DBus QCoro6::Core QCoro6::Network)
        target_link_libraries(${target} PRIVATE
            OpenSSL::Crypto ZLIB::ZLIB ICU::uc ICU::i18n PkgConfig::PLIST
            $<LINK_ONLY:qt6keychain>)
        # The keyring library's usage requirements are kept out of the others' flags; D-Bus
        # itself is everyone's, so every folder compiles with the same definitions and can share
        # the precompiled header.
        target_include_directories(${target} PRIVATE
            $<TARGET_PROPERTY:qt6keychain,INTERFACE_INCLUDE_DIRECTORIES>)
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/pch/CorePch.h)
    elseif(folder STREQUAL "ui")
        target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::Svg Qt6::Charts)
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/pch/UiPch.h)
    else()
        target_precompile_headers(${target} REUSE_FROM vantora_platform)
    endif()
    vantora_warnings(${target})
    set(previous ${folder})
endforeach()

# App Store Connect signs its tokens with OpenSSL directly (ES256 over its own key record).
target_link_libraries(vantora_connect PRIVATE OpenSSL::Crypto)

# Everything below the user interface, for benchmarks and tools.
add_library(vantora_core INTERFACE)
target_link_libraries(vantora_core INTERFACE vantora_app)

# Every header compiles on its own with only its folder's include root: a header that forgets
# an include, or reaches up the stack, fails here even when every source that includes it builds.
set(header_checks)
foreach(folder IN LISTS VANTORA_LAYERS)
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
        add_library(vantora_headers_${folder} OBJECT EXCLUDE_FROM_ALL ${check_sources})
        target_link_libraries(vantora_headers_${folder} PRIVATE vantora_${folder})
        set_target_properties(vantora_headers_${folder} PROPERTIES
            UNITY_BUILD OFF AUTOMOC OFF)
        list(APPEND header_checks vantora_headers_${folder})
    endif()
endforeach()
add_custom_target(vantora_headers DEPENDS ${header_checks})
