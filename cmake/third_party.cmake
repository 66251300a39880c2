# FreeType, libpng, zlib, liblzma and Mbed TLS, compiled from Debian's source packages. Debian's binaries will not do
# for the firmware: they use the red zone, which timer interrupts overwrite. The host uses the same sources and settings,
# but for the optimisation: the firmware's copy is optimised for size, to fit its share of the flash chip.
set(sources ${OVANI_BUILD_DIR}/sources)
set(config ${CMAKE_CURRENT_LIST_DIR}/config)

# third_party(NAME ROOT FOLDER FILES STEM... INCLUDE FOLDER... [PRIVATE_INCLUDE ...] [DEFINE ...] [LINK ...])
function(third_party name)
    cmake_parse_arguments(arg "" "ROOT" "FILES;INCLUDE;PRIVATE_INCLUDE;DEFINE;LINK" ${ARGN})
    list(TRANSFORM arg_FILES REPLACE ".+" "${arg_ROOT}/\\0.c")
    list(TRANSFORM arg_PRIVATE_INCLUDE PREPEND ${arg_ROOT}/)
    add_library(${name} STATIC ${arg_FILES})
    target_include_directories(${name} SYSTEM PUBLIC ${config} ${arg_INCLUDE})
    target_include_directories(${name} PRIVATE ${arg_PRIVATE_INCLUDE})
    target_compile_definitions(${name} PUBLIC ${arg_DEFINE})
    target_compile_options(${name} PRIVATE -w $<IF:$<BOOL:${OVANI_FIRMWARE}>,-Os,-O2>)
    target_link_libraries(${name} PUBLIC ${arg_LINK} $<TARGET_NAME_IF_EXISTS:runtime>)
    if(NOT OVANI_FIRMWARE)
        target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    endif()
endfunction()

third_party(zlib ROOT ${sources}/zlib INCLUDE ${sources}/zlib
    FILES adler32 crc32 inffast inflate inftrees zutil)
if(NOT OVANI_FIRMWARE)  # tests write pictures and archives
    target_sources(zlib PRIVATE ${sources}/zlib/compress.c ${sources}/zlib/deflate.c ${sources}/zlib/trees.c)
endif()

# libpng's stock configuration, less what needs files or, in the firmware, writes.
file(READ ${sources}/libpng1.6/scripts/pnglibconf.h.prebuilt png_settings)
if(OVANI_FIRMWARE)
    string(REGEX REPLACE "#define PNG_(STDIO|CONSOLE_IO|CONVERT_tIME|WRITE|SIMPLIFIED_WRITE)[A-Za-z0-9_]*_SUPPORTED\n" ""
        png_settings "${png_settings}")
endif()
file(CONFIGURE OUTPUT ${OVANI_GENERATED_DIR}/png/pnglibconf.h CONTENT "${png_settings}" @ONLY)
third_party(png ROOT ${sources}/libpng1.6 INCLUDE ${sources}/libpng1.6 ${OVANI_GENERATED_DIR}/png LINK zlib
    FILES png pngerror pngget pngmem pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil)

third_party(freetype ROOT ${sources}/freetype/src INCLUDE ${sources}/freetype/include
    FILES base/ftbase base/ftbbox base/ftbitmap base/ftdebug base/ftglyph base/ftinit base/ftstroke base/ftsystem
        sfnt/sfnt smooth/smooth truetype/truetype
    DEFINE "FT_CONFIG_OPTIONS_H=<freetype_options.h>" "FT_CONFIG_MODULES_H=<freetype_modules.h>")
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY)

third_party(lzma ROOT ${sources}/xz-utils/src/liblzma INCLUDE ${sources}/xz-utils/src/liblzma/api
    FILES common/alone_decoder common/common lz/lz_decoder lzma/lzma_decoder
    PRIVATE_INCLUDE ../common check common lz lzma rangecoder
    DEFINE LZMA_API_STATIC)
target_compile_definitions(lzma PRIVATE NDEBUG HAVE_STDBOOL_H HAVE_STDINT_H HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_STRING_H)

third_party(mbedtls ROOT ${sources}/mbedtls/library INCLUDE ${sources}/mbedtls/include
    FILES bignum constant_time md md5 oid platform_util rsa rsa_internal sha256
    DEFINE "MBEDTLS_CONFIG_FILE=<mbedtls_options.h>")

# Only uthash's own header is offered: the rest of the host's include folder must not reach the firmware compiler.
configure_file(/usr/include/uthash.h ${OVANI_GENERATED_DIR}/uthash/uthash.h COPYONLY)
add_library(uthash INTERFACE)
target_include_directories(uthash SYSTEM INTERFACE ${OVANI_GENERATED_DIR}/uthash)
