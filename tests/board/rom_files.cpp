#include "tests/board/rom_files.h"

#include "board/forms/board_forms.h"
#include "engine/forms/setup_data_format.h"
#include "include/firmware_identity.h"
#include "tests/support/paths.h"

namespace ovani::test {

void AddFormFiles(fake::Firmware& firmware) {
    for (const char* name : {"forms.hii", "variables.bin", "console_font.hii"})
        firmware.volume.AddSection(board::kFormsFile, efi::SectionType::Raw, ReadHostFile(AssetPath(name)));
    firmware.volume.AddFreeformSection(fake::Firmware::kImageFile, setup_data::kSectionGuid,
                                       ReadHostFile(AssetPath("setup_data.bin")));
    firmware.volume.AddSection(FirmwareIdentity::kFile, efi::SectionType::Raw,
                               BytesOf(FirmwareIdentity{"Brask M100-ORBIT", "12", "00", "01/15/2026"}));
}

}  // namespace ovani::test
