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
    app)                                  # construction and start modes, no widgets
# The widgets sit over them in three layers of their own, set up below: the kit, the screens,
# and the shell that puts the screens together.
set(VANTORA_UI_SCREENS account apppage competitors explore keywords performance plan publish
    rankings settings watch)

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
            Qt6::Core Qt6::Sql Qt6::Concurrent Qt6::DBus QCoro6::Core)
        # OpenSSL's libcrypto is loaded when first used (LibCrypto), not at every start: only its
        # headers are compiled against.
        target_link_libraries(${target} PRIVATE
            ZLIB::ZLIB ICU::uc ICU::i18n PkgConfig::PLIST $<LINK_ONLY:qt6keychain>
            ${CMAKE_DL_LIBS})
        target_include_directories(${target} PUBLIC
            $<TARGET_PROPERTY:OpenSSL::Crypto,INTERFACE_INCLUDE_DIRECTORIES>)
        # The keyring library's usage requirements are kept out of the others' flags; D-Bus
        # itself is everyone's, so every folder compiles with the same definitions and can share
        # the precompiled header.
        target_include_directories(${target} PRIVATE
            $<TARGET_PROPERTY:qt6keychain,INTERFACE_INCLUDE_DIRECTORIES>)
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/pch/CorePch.h)
    else()
        target_precompile_headers(${target} REUSE_FROM vantora_platform)
    endif()
    vantora_warnings(${target})
    set(previous ${folder})
endforeach()


# The network library: the program's use of Qt's network module, over the platform's headers
# alone and sharing none of its compiled code. The program loads it from beside the executable
# when a request first needs it (NetworkLibrary), so that no start pays for loading Qt's network
# module and what that loads; the test programs link it in. Its root holds the platform and
# itself.
set(root ${VANTORA_INCLUDE_ROOTS}/network)
file(MAKE_DIRECTORY ${root})
foreach(seen platform network)
    if(NOT IS_SYMLINK ${root}/${seen})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${seen} ${root}/${seen} SYMBOLIC)
    endif()
endforeach()
file(GLOB network_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/network/*.cpp ${CMAKE_SOURCE_DIR}/src/network/*.h)
list(REMOVE_ITEM network_sources ${CMAKE_SOURCE_DIR}/src/network/NetworkModule.cpp)
add_library(vantora_network STATIC ${network_sources})
target_include_directories(vantora_network PUBLIC ${root})
target_link_libraries(vantora_network PUBLIC Qt6::Core Qt6::Network QCoro6::Core QCoro6::Network)
set_target_properties(vantora_network PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
vantora_warnings(vantora_network)
# The two sides are built with one identity: a hash of the headers their calls cross and of how
# they were compiled. A change to any of those headers configures the build again, so the hash
# follows it, and a program refuses a library of another identity, read from the file's note,
# before loading it.
set(network_interface NetworkLibrary.h NetworkIdentityNote.h WireClient.h WireOutcome.h
    WireRequest.h WireStop.h NetworkError.h)
list(TRANSFORM network_interface PREPEND ${CMAKE_SOURCE_DIR}/src/platform/)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${network_interface})
set(network_identity "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE} sanitize=${VANTORA_SANITIZE}")
foreach(header IN LISTS network_interface)
    file(SHA256 ${header} digest)
    string(APPEND network_identity " ${digest}")
endforeach()
string(SHA256 network_identity "${network_identity}")
string(SUBSTRING ${network_identity} 0 32 network_identity)
# The program also knows the folder its library is built into, where a program of the build in
# a folder inside it (a benchmark) finds it.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/NetworkLibrary.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON
    COMPILE_DEFINITIONS "VANTORA_NETWORK_IDENTITY=\"${network_identity}\";VANTORA_NETWORK_BUILD_FOLDER=\"${CMAKE_BINARY_DIR}\"")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/network/NetworkModule.cpp PROPERTIES
    COMPILE_DEFINITIONS "VANTORA_NETWORK_IDENTITY=\"${network_identity}\"")
add_library(vantora-network MODULE ${CMAKE_SOURCE_DIR}/src/network/NetworkModule.cpp)
target_link_libraries(vantora-network PRIVATE vantora_network)
set_target_properties(vantora-network PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(NOT VANTORA_SANITIZE)
    # Nothing of the program's own may be left for the executable to provide. (A sanitized
    # build's runtime is in the executable.)
    target_link_options(vantora-network PRIVATE -Wl,--no-undefined)
endif()
vantora_warnings(vantora-network)

# The user interface: ui/kit (tokens, controls, surfaces, charts, layout helpers: plain widgets
# that know nothing of the program's data) < ui/domain (widgets and texts that draw a value of the
# program's own data: a storefront row, a rank trend, a score gauge) < each screen folder <
# ui/shell (windows, menus, the commands, the factory that puts the screens together). The kit's
# include root holds the platform and the kit only, so a kit widget that reaches for the data or
# for a level above fails with "No such file"; the domain level's root holds the folders below
# the widgets, the kit and itself; a screen's root holds those, the domain level and the screen
# itself, so a screen that reaches for another screen or for the shell fails; only the shell's
# root holds every folder of ui. Each is a static library of its own, all over one precompiled
# header.
set(VANTORA_UI_ROOTS)
# vantora_ui_root(NAME FOLDERS UI_PARTS...): NAME's include root, holding the named folders of
# src and the named parts of src/ui, or all of ui for "everything".
function(vantora_ui_root name folders)
    set(root ${VANTORA_INCLUDE_ROOTS}/ui_${name})
    file(MAKE_DIRECTORY ${root})
    # A link left by an earlier layout would let an include through that the layout forbids.
    set(wanted ${folders} ui)
    file(GLOB present RELATIVE ${root} ${root}/*)
    foreach(entry IN LISTS present)
        if(NOT entry IN_LIST wanted)
            file(REMOVE ${root}/${entry})
        endif()
    endforeach()
    if(IS_DIRECTORY ${root}/ui AND NOT IS_SYMLINK ${root}/ui)
        file(GLOB present RELATIVE ${root}/ui ${root}/ui/*)
        foreach(entry IN LISTS present)
            if(NOT entry IN_LIST ARGN OR ARGN STREQUAL "everything")
                file(REMOVE ${root}/ui/${entry})
            endif()
        endforeach()
        if(ARGN STREQUAL "everything")
            file(REMOVE_RECURSE ${root}/ui)
        endif()
    elseif(IS_SYMLINK ${root}/ui AND NOT ARGN STREQUAL "everything")
        file(REMOVE ${root}/ui)
    endif()
    foreach(seen IN LISTS folders)
        if(NOT IS_SYMLINK ${root}/${seen})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${seen} ${root}/${seen} SYMBOLIC)
        endif()
    endforeach()
    if(ARGN STREQUAL "everything")
        if(NOT IS_SYMLINK ${root}/ui)
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/ui ${root}/ui SYMBOLIC)
        endif()
    else()
        file(MAKE_DIRECTORY ${root}/ui)
        foreach(part IN LISTS ARGN)
            if(NOT IS_SYMLINK ${root}/ui/${part})
                file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/ui/${part} ${root}/ui/${part} SYMBOLIC)
            endif()
        endforeach()
    endif()
    set(VANTORA_UI_ROOT_${name} ${root} PARENT_SCOPE)
endfunction()

function(vantora_ui_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/ui/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/${name}/*.h)
    set(target vantora_ui_${name})
    add_library(${target} STATIC ${sources})
    # Each library sees its own root only; those it links are reached through their code, not
    # their headers.
    target_include_directories(${target} PRIVATE ${VANTORA_UI_ROOT_${name}})
    vantora_warnings(${target})
endfunction()

# The kit compiles without the app layer: it links the platform and Qt's widget modules only.
vantora_ui_root(kit platform kit)
vantora_ui_library(kit)
target_link_libraries(vantora_ui_kit PUBLIC vantora_platform Qt6::Widgets Qt6::Svg Qt6::Charts)
target_precompile_headers(vantora_ui_kit PRIVATE ${CMAKE_SOURCE_DIR}/src/pch/UiPch.h)
vantora_ui_root(domain "${VANTORA_FOLDERS_SO_FAR}" kit domain)
vantora_ui_library(domain)
target_link_libraries(vantora_ui_domain PUBLIC vantora_app vantora_ui_kit)
target_precompile_headers(vantora_ui_domain REUSE_FROM vantora_ui_kit)
foreach(screen IN LISTS VANTORA_UI_SCREENS)
    vantora_ui_root(${screen} "${VANTORA_FOLDERS_SO_FAR}" kit domain ${screen})
    vantora_ui_library(${screen})
    target_link_libraries(vantora_ui_${screen} PUBLIC vantora_ui_domain)
    target_precompile_headers(vantora_ui_${screen} REUSE_FROM vantora_ui_kit)
endforeach()
vantora_ui_root(shell "${VANTORA_FOLDERS_SO_FAR}" everything)
vantora_ui_library(shell)
target_link_libraries(vantora_ui_shell PUBLIC vantora_ui_domain)
foreach(screen IN LISTS VANTORA_UI_SCREENS)
    target_link_libraries(vantora_ui_shell PUBLIC vantora_ui_${screen})
endforeach()
# Whatever builds on the whole interface (the program, its tests and benchmarks) sees every
# folder, as the shell does.
target_include_directories(vantora_ui_shell PUBLIC ${VANTORA_UI_ROOT_shell})
target_precompile_headers(vantora_ui_shell REUSE_FROM vantora_ui_kit)
add_library(vantora_ui INTERFACE)
target_link_libraries(vantora_ui INTERFACE vantora_ui_shell)
set(VANTORA_UI_LIBRARIES kit domain ${VANTORA_UI_SCREENS} shell)

# Everything below the user interface, for benchmarks and tools.
add_library(vantora_core INTERFACE)
target_link_libraries(vantora_core INTERFACE vantora_app)

include(cmake/VantoraChecks.cmake)

# The widgets' folder counts as one layer above app for the tests: its tests link the whole
# interface.
list(APPEND VANTORA_LAYERS ui)
