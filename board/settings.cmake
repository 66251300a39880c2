# The reference board's choices among the driver's build settings (driver/settings.cmake), where its emulated
# machine is wired otherwise than the board it stands for. A -DNAME=VALUE on the command line still decides.

# The drives sit on the emulated machine's own SATA controller, function 2 of device 0x1F on bus 0.
if(NOT DEFINED FifthGenerationChipsetLink)
    set(FifthGenerationChipsetLink 0x1F02)
endif()
