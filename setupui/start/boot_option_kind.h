// What kind of device a boot option starts from, as the Boot Order page and the easy mode's boot list draw it.
#pragma once

#include <cstdint>

namespace ovani {

/// The numbers of the easy mode's style data, which holds a picture for each.
enum class BootOptionKind : uint8_t { Floppy = 1, Drive = 2, Disc = 3, Usb = 5 };

/// Drive for an option that is not there, or says nothing of its device.
BootOptionKind BootOptionIconKind(uint16_t number);

}  // namespace ovani
