# The build settings: what a board maker changes without touching the code. Override one with -DNAME=VALUE.
# Each becomes the constant `settings::kNAME` of the generated header build_settings.h.

# ovani_setting(NAME TYPE DEFAULT DESCRIPTION). TYPE is a C++ number type, bool, or text for a UCS-2 string.
function(ovani_setting name type default description)
    set(value "${default}")
    if(DEFINED ${name})
        set(value "${${name}}")
    endif()
    set(${name} "${value}" PARENT_SCOPE)
    if(type STREQUAL text)
        set(definition "char16_t k${name}[] = u\"${value}\"")
    else()
        set(definition "${type} k${name} = ${value}")
    endif()
    set_property(GLOBAL APPEND_STRING PROPERTY ovani_settings "/// ${description}\ninline constexpr ${definition};\n")
endfunction()

ovani_setting(FilterHiddenOptions bool true "Leave boot options with the hidden attribute out of lists.")
ovani_setting(PasswordMultiplier uint16_t 0x6D2B "Scrambles stored passwords. Changing it invalidates all of them.")
ovani_setting(FlashInputLockPhrase text "PellUpdate!" "Locks the keyboard while the flash utility writes the ROM.")
ovani_setting(FactoryUpdateHost text "factory.ovani.test" "The update server while the board is in the factory.")
ovani_setting(PublicUpdateHost text "update.ovani.test" "The update server of boards in the field.")
ovani_setting(UpdateIndexHost text "index.ovani.test" "The server of the update index alone, for a resolver that asks for it.")
ovani_setting(FifthGenerationChipsetLink uint16_t 0x0103
    "Device << 8 | function of the first PCI node of the chipset's SATA drives, with a processor 0x00870F00.")
ovani_setting(FallbackDnsServer text "10.0.2.2" "The DNS server asked when none is entered, and after one fails to answer.")

get_property(definitions GLOBAL PROPERTY ovani_settings)
file(CONFIGURE OUTPUT ${OVANI_GENERATED_DIR}/build_settings.h @ONLY CONTENT [[
// Generated from driver/settings.cmake.
#pragma once

#include <cstdint>

namespace ovani::settings {

@definitions@
}  // namespace ovani::settings
]])
