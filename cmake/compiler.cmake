# Flags and folders that all targets share.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(OVANI_BUILD_DIR ${PROJECT_SOURCE_DIR}/build)
set(OVANI_ASSETS_DIR ${OVANI_BUILD_DIR}/assets)  # made by the host build; used by the ROM and by the tests
set(OVANI_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(OVANI_PYTHON /usr/bin/python3)  # Debian's modules belong to Debian's interpreter
file(MAKE_DIRECTORY ${OVANI_ASSETS_DIR} ${OVANI_GENERATED_DIR})

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Tables with designated initialisers leave members out on purpose.
set(OVANI_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

if(OVANI_FIRMWARE)
    add_compile_options(-O2 -mno-stack-arg-probe -mno-ms-bitfields -fno-math-errno -ffunction-sections -fdata-sections
        -fno-asynchronous-unwind-tables -fno-ident
        "$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-rtti;-fno-threadsafe-statics>")
    add_compile_definitions(_CRTIMP= OVANI_FIRMWARE)
    # GCC 12 reports impossible sizes from inside its own containers when it optimises.
    list(APPEND OVANI_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds
        -Wno-maybe-uninitialized)
else()
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
    add_compile_options(-g1 -fno-omit-frame-pointer ${sanitizers})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fuse-ld=mold ${sanitizers})
    if(OVANI_FUZZ)
        add_compile_options(-O1 -fsanitize=fuzzer-no-link)
    endif()
endif()
