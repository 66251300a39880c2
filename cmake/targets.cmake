# The kinds of target that the folders are made of.

# Everything in OVANI_ASSETS_DIR. A folder adds to it with add_dependencies in the host build.
add_custom_target(assets ALL)

# ovani_sources(VARIABLE [EXCLUDE REGEX]): every .cpp below the current folder.
function(ovani_sources variable)
    cmake_parse_arguments(arg "" "EXCLUDE" "" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

function(ovani_own_code target)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${OVANI_GENERATED_DIR})
    target_compile_options(${target} PRIVATE ${OVANI_WARNINGS})
endfunction()

# ovani_library(NAME [FAST] [EXCLUDE REGEX] [LINK TARGET...]): a library of the current folder's sources.
# FAST is for code that loops over pixels: it is optimised on the host too, and for speed in the firmware, where the
# rest is optimised for size (it runs at the pace of a key press, and the driver must fit in the flash chip's share).
function(ovani_library name)
    cmake_parse_arguments(arg "FAST" "EXCLUDE" "LINK" ${ARGN})
    ovani_sources(sources EXCLUDE "${arg_EXCLUDE}")
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_LINK})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    ovani_own_code(${name})
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    if(arg_FAST AND NOT OVANI_FIRMWARE)
        target_compile_options(${name} PRIVATE -O1)
    elseif(NOT arg_FAST AND OVANI_FIRMWARE)
        target_compile_options(${name} PRIVATE -Os)
    endif()
endfunction()

# ovani_image(NAME DRIVER|APPLICATION SOURCES FILE... [HII PACKAGE_LIST] [LINK TARGET...]): build/firmware/NAME.efi.
# The sources define ImageMain. The package list becomes the image handle's HII Package List protocol.
function(ovani_image name kind)
    cmake_parse_arguments(arg "" "HII" "SOURCES;LINK" ${ARGN})
    set(subsystem_APPLICATION 10)
    set(subsystem_DRIVER 11)
    if(arg_HII)
        set(resource ${CMAKE_CURRENT_BINARY_DIR}/${name}_hii)
        file(CONFIGURE OUTPUT ${resource}.rc CONTENT "1 HII \"${arg_HII}\"\n")
        add_custom_command(OUTPUT ${resource}.o DEPENDS ${arg_HII}
            COMMAND x86_64-w64-mingw32-windres --preprocessor=cat ${resource}.rc ${resource}.o)
        list(APPEND arg_SOURCES ${resource}.o)
    endif()
    add_executable(${name}_efi ${arg_SOURCES} $<TARGET_OBJECTS:libc>)
    ovani_own_code(${name}_efi)
    set_target_properties(${name}_efi PROPERTIES OUTPUT_NAME ${name} SUFFIX .efi
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_link_options(${name}_efi PRIVATE -nostdlib -static -s
        LINKER:--gc-sections,--dynamicbase,--no-insert-timestamp,-e,ImageEntry,--subsystem,${subsystem_${kind}}
        LINKER:-Map,${PROJECT_BINARY_DIR}/${name}.map)
    target_link_libraries(${name}_efi PRIVATE ${arg_LINK} platform)
    add_custom_command(TARGET ${name}_efi POST_BUILD
        COMMAND ${PROJECT_SOURCE_DIR}/tools/refuse-imports $<TARGET_FILE:${name}_efi>)
endfunction()

# ovani_strings(NAME FOLDER HEADERS NAMESPACE [TOOL ARGUMENT...]): compiles the language files of FOLDER into
# OVANI_GENERATED_DIR/NAME.hii and one header a section under OVANI_GENERATED_DIR/HEADERS. It runs while configuring,
# because the files decide which headers there are.
function(ovani_strings name folder headers namespace)
    set(tool ${PROJECT_SOURCE_DIR}/tools/make_strings.py)
    file(GLOB languages CONFIGURE_DEPENDS ${folder}/*.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${languages} ${tool})
    execute_process(COMMAND_ERROR_IS_FATAL ANY
        COMMAND ${OVANI_PYTHON} ${tool} ${folder} --output ${OVANI_GENERATED_DIR}/${name}.hii
            --headers ${OVANI_GENERATED_DIR}/${headers} --namespace ${namespace} ${ARGN})
endfunction()

# ovani_embed(TARGET FUNCTION FILE): defines `ByteSpan FUNCTION()`, a qualified name, as the bytes of FILE.
function(ovani_embed target function file)
    string(MAKE_C_IDENTIFIER ${function} stem)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${stem}.cpp)
    set(tool ${PROJECT_SOURCE_DIR}/tools/embed.py)
    add_custom_command(OUTPUT ${source} DEPENDS ${file} ${tool}
        COMMAND ${OVANI_PYTHON} ${tool} ${file} ${function} ${source})
    target_sources(${target} PRIVATE ${source})
endfunction()

# ovani_tests(NAME LINK TARGET...): the program NAME_tests from the *_test.cpp below the current folder, each test in a
# process of its own. The folder's other sources make the library NAME_fixtures, which other tests may link.
function(ovani_tests name)
    cmake_parse_arguments(arg "" "" "LINK" ${ARGN})
    ovani_library(${name}_fixtures EXCLUDE "_test\\.cpp$" LINK ${arg_LINK} fake test_support GTest::gmock)
    ovani_sources(sources)
    list(FILTER sources INCLUDE REGEX "_test\\.cpp$")
    if(NOT sources OR OVANI_FUZZ)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    ovani_own_code(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE ${name}_fixtures GTest::gmock_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_PREFIX ${name}. PROPERTIES TIMEOUT 600)
endfunction()
