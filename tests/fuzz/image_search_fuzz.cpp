// The search for the update driver in a firmware image from a drive or the network.
#include "include/protocols/flash_update.h"
#include "update/flash/image_search.h"
#include "update/flash/update_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovani::ImageSearch search;
    const ovani::ByteSpan image = ovani::ImageBehindCapsuleHeader({data, size});
    static_cast<void>(search.FindSection(image, ovani::FlashUpdateProtocol::kDriverFile, efi::SectionType::Pe32));
    return 0;
}
