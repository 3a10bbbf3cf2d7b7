# How a folder becomes a library, and a folder of tests an executable.

include(GoogleTest)

# A target that exists only to own a precompiled header.
function(sorvane_add_precompiled_header name header)
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT ${source})
    target_precompile_headers(${name} PRIVATE <${header}>)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    target_link_libraries(${name} PRIVATE Qt6::Gui spdlog::spdlog ${ARGN})
endfunction()

function(sorvane_use_precompiled_header target name)
    target_precompile_headers(${target} REUSE_FROM ${name})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
endfunction()

sorvane_add_precompiled_header(pch_core CorePch.h)
sorvane_add_precompiled_header(pch_widgets WidgetsPch.h Qt6::Widgets)
sorvane_add_precompiled_header(pch_tests TestsPch.h Qt6::Widgets Qt6::Network Qt6::Test GTest::gmock)
# Test code takes longer to optimise than to run.
target_compile_options(pch_tests PRIVATE -O0)

# Adds each folder directly below the current one that has a CMakeLists.txt.
function(sorvane_add_subdirectories)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# The C++ files of the current folder and of the sub-folders named.
function(sorvane_collect_sources result)
    set(patterns *.cpp *.h)
    foreach(folder IN LISTS ARGN)
        list(APPEND patterns ${folder}/*.cpp ${folder}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Whether the module <name> holds windows, and so may link widgets: a feature's panels or editor, the input strip and
# its dialogs (ui), the window (app), the widget kit itself, and the audio engine's two libraries of windows.
function(sorvane_holds_windows name result)
    set(window_modules ui app widgets audio_mixer audio_plugins)
    if(name IN_LIST window_modules OR name MATCHES "_(panels|editor)$")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# sorvane_add_module(<name> [FOLDERS <sub-folder>...] [LINKS <library>...])
# Builds the current folder as the static library sorvane::<name>. A module that holds no windows links nothing that
# brings widgets, so that its files cannot reach them even by accident.
function(sorvane_add_module name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
    sorvane_holds_windows(${name} holds_windows)
    set(links_widgets FALSE)
    foreach(link IN LISTS ARG_LINKS)
        string(REGEX REPLACE "^sorvane::" "" linked ${link})
        sorvane_holds_windows(${linked} linked_holds_windows)
        if(link MATCHES "^Qt6::(Widgets|OpenGLWidgets)$" OR (link MATCHES "^sorvane::" AND linked_holds_windows))
            set(links_widgets TRUE)
            if(NOT holds_windows)
                message(FATAL_ERROR "sorvane_${name} holds no windows, yet links ${link}, which brings widgets: "
                                    "its windows belong in a panels library beside it")
            endif()
        endif()
    endforeach()

    sorvane_collect_sources(sources ${ARG_FOLDERS})
    set(target sorvane_${name})
    add_library(${target} STATIC ${sources})
    add_library(sorvane::${name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    if(links_widgets)
        sorvane_use_precompiled_header(${target} pch_widgets)
    else()
        sorvane_use_precompiled_header(${target} pch_core)
    endif()
    set_property(GLOBAL APPEND PROPERTY SORVANE_MODULES ${target})
endfunction()

# Writes each module's name and the modules it links, one module a line, for the test that holds the architecture
# page to the build.
function(sorvane_write_module_graph file)
    get_property(modules GLOBAL PROPERTY SORVANE_MODULES)
    set(lines "")
    foreach(target IN LISTS modules)
        get_target_property(links ${target} LINK_LIBRARIES)
        set(linked "")
        foreach(link IN LISTS links)
            if(link MATCHES "^sorvane::(.+)$")
                list(APPEND linked ${CMAKE_MATCH_1})
            endif()
        endforeach()
        string(REGEX REPLACE "^sorvane_" "" name ${target})
        list(JOIN linked " " linked)
        string(APPEND lines "${name}:${linked}\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()

add_custom_target(threaded_tests)

# sorvane_add_tests(<name> [THREADED] [RESOURCE_LOCK <lock>] [FOLDERS <sub-folder>...] [LINKS <library>...])
# Builds the current folder as <name>_tests; CTest runs each case in a process of its own, as <name>.Suite.Case.
# A folder whose code starts threads, or whose code other threads read, is THREADED: its tests also run under the thread
# sanitizer, and in scripts/stress. Tests that hold the same RESOURCE_LOCK never run at once.
function(sorvane_add_tests name)
    cmake_parse_arguments(ARG "THREADED" "RESOURCE_LOCK" "FOLDERS;LINKS" ${ARGN})
    sorvane_collect_sources(sources ${ARG_FOLDERS})
    set(target ${name}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE sorvane_test_main ${ARG_LINKS})
    target_compile_options(${target} PRIVATE -O0)
    sorvane_use_precompiled_header(${target} pch_tests)
    add_dependencies(${target} shaders)

    set(label ordinary)
    if(ARG_THREADED)
        set(label threaded)
        add_dependencies(threaded_tests ${target})
    endif()
    set(properties LABELS ${label})
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${target} TEST_PREFIX ${name}. NO_PRETTY_VALUES
        DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
