/*
 * Reads the fonts and the image package from the host's assets and stores each as a raw section
 * under its own file GUID.
 */
#include "tests/gui/board_artwork.h"

#include "board/image_package.h"
#include "include/font_files.h"
#include "include/protocols/image_package.h"
#include "tests/support/paths.h"

namespace ovani::test {

void AddArtworkFiles(fake::Firmware& firmware) {
    const std::pair<Guid, const char*> files[] = {{kRegularFontFile, "regular.ttf"},
                                                  {kBoldFontFile, "bold.ttf"},
                                                  {kCjkFontFile, "cjk.ttf"},
                                                  {kDefaultImagePackage, "images.pkg"}};
    for (const auto& [guid, name] : files) {
        firmware.volume.AddSection(guid, efi::SectionType::Raw, ReadHostFile(AssetPath(name)));
    }
}

void InstallBoardArtwork(fake::Firmware& firmware) {
    // The files go in first, so that the image package is in the volume when the installation
    // runs.
    AddArtworkFiles(firmware);
    board::InstallImagePackages();
}

}  // namespace ovani::test
