#include "update/flash/update_driver.h"

#include "include/firmware_capsule.h"
#include "include/protocols/image_verification.h"
#include "platform/base/debug.h"
#include "platform/base/format.h"
#include "platform/base/hob.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "update/flash/image_search.h"

namespace ovani {
namespace {

/// The variable that may name the wrapper in which the platform passes the capsule.
constexpr char16_t kWrapperGuidName[] = u"FwUpdCapGuid";
constexpr Guid kWrapperGuidVendor = MakeGuid("8E99C26B-2C18-44CE-9F89-1D934857CEA2");
constexpr Guid kDefaultWrapperGuid = MakeGuid("A691221B-760A-534C-BC26-9FEC7D54B16E");

/// The fields of any capsule header that the lookup reads.
struct CapsuleHeader {
    Guid guid;
    uint32_t headerSize;
    uint32_t flags;
    uint32_t imageSize;
} __attribute__((packed));
static_assert(sizeof(CapsuleHeader) == 28);

constexpr size_t kImageOffsetField = 28;

/// One search serves every try. What it decompressed holds the driver's code only until LoadImage has copied it; the
/// next try's search frees it.
ImageSearch& Search() {
    static ImageSearch search(LocateProtocol<efi::DecompressProtocol>());
    return search;
}

std::optional<ByteSpan> Unwrapped(ByteSpan capsule, const Guid& wrapper) {
    const auto header = ReadAt<CapsuleHeader>(capsule);
    if (!header) return std::nullopt;
    if (header->guid != wrapper) return capsule;
    if (header->headerSize < sizeof(CapsuleHeader) || header->headerSize > capsule.size()) return std::nullopt;
    return capsule.subspan(header->headerSize);
}

void UninstallEveryUpdateDriver() {
    for (efi::Handle handle : HandlesWith<FlashUpdateProtocol>()) {
        if (auto* driver = ProtocolOn<FlashUpdateProtocol>(handle)) (void)UninstallProtocol(handle, *driver);
    }
}

Status VerifySignature(ByteSpan image) {
    auto* verifier = LocateProtocol<ImageVerificationProtocol>();
    if (!verifier) {
        DebugPrint("flash: the board has no verifier; no image is accepted\n");
        return Status::SecurityViolation;
    }
    const Status status = verifier->Verify(verifier, image.data(), image.size());
    DebugPrint("flash: signature of %d bytes: %r\n", image.size(), status);
    return Failed(status) ? Status::SecurityViolation : Status::Success;
}

void NothingToReport() {}

const FlashProgress* activeProgress = nullptr;
uint32_t* counter = nullptr;
uint32_t counterStart = 0;

void ReportProgress() {
    if (!activeProgress || !counter) return;
    const uint32_t now = *counter;
    if (now > counterStart) return;  // a driver that counts up is not followed
    if (activeProgress->advance) activeProgress->advance(counterStart - now);
}

}  // namespace

std::optional<ByteSpan> FindFlashCapsule() {
    Guid wrapper = kDefaultWrapperGuid;
    if (const auto named = ReadVariableAs<Guid>(kWrapperGuidName, kWrapperGuidVendor)) wrapper = *named;
    for (const efi::CapsuleHob* hob : FindHobs<efi::CapsuleHob>()) {
        if (hob->baseAddress == 0 || hob->length > SIZE_MAX) continue;
        const ByteSpan whole = AsBytes(reinterpret_cast<const void*>(hob->baseAddress), hob->length);
        const auto capsule = Unwrapped(whole, wrapper);
        if (!capsule || capsule->empty()) continue;
        const auto header = ReadAt<CapsuleHeader>(*capsule);
        if (!header || header->guid != FirmwareCapsuleHeader::kGuid || header->imageSize > capsule->size()) continue;
        return capsule->first(header->imageSize);
    }
    return std::nullopt;
}

ByteSpan ImageBehindCapsuleHeader(ByteSpan image) {
    const auto header = ReadAt<CapsuleHeader>(image);
    const auto offset = ReadAt<uint16_t>(image, kImageOffsetField);
    if (!header || !offset || header->guid != FirmwareCapsuleHeader::kGuid || header->imageSize != image.size() ||
        *offset > image.size()) {
        return image;
    }
    return image.subspan(*offset);
}

Status StartUpdateDriverFromImage(ByteSpan image) {
    RETURN_IF_FAILED(VerifySignature(image));
    const auto section =
        Search().FindSection(ImageBehindCapsuleHeader(image), FlashUpdateProtocol::kDriverFile, efi::SectionType::Pe32);
    if (!section) {
        DebugPrint("flash: the image carries no update driver\n");
        return Status::NotFound;
    }
    UninstallEveryUpdateDriver();
    efi::Handle driver = nullptr;
    Status status =
        Boot().LoadImage(false, ImageHandle(), nullptr, section->data.data(), section->data.size(), &driver);
    if (Succeeded(status)) status = Boot().StartImage(driver, nullptr, nullptr);
    DebugPrint("flash: the image's update driver: %r\n", status);
    return status;
}

FlashUpdateProtocol* LocateFlashUpdate() { return LocateProtocol<FlashUpdateProtocol>(); }

Status CheckBiosImage(ByteSpan image, FlashUpdateProtocol& driver) {
    if (driver.info && driver.info->flags) *driver.info->flags = kFlashFlags;
    const uint32_t result = driver.Check(image.data(), NothingToReport, kFlashMode);
    DebugPrint("flash: the driver's check: %d\n", result);
    return result == 0 ? Status::Success : Status::Unsupported;
}

Status FlashBiosImage(ByteSpan image, const FlashProgress& progress, std::u16string& error) {
    FlashUpdateProtocol* driver = LocateFlashUpdate();
    if (!driver || !driver->info || !driver->info->counter || !driver->info->flags) {
        error = u"Updating failed!";
        return Status::NotFound;
    }
    counter = driver->info->counter;
    counterStart = *counter;
    activeProgress = &progress;
    if (progress.begin) progress.begin(counterStart);
    *driver->info->flags = kFlashFlags;
    const uint32_t result = driver->Update(image.data(), ReportProgress, kFlashMode);
    activeProgress = nullptr;
    counter = nullptr;
    if (result != 0) {
        const char* text = driver->info->errorText;
        error = text ? Format(u"%a", text) : std::u16string(u"Updating failed!");
        DebugPrint("flash: the update failed: %s\n", error);
        return Status::Unsupported;
    }
    DebugPrint("flash: the update has been written\n");
    StallMilliseconds(500);
    return Status::Success;
}

}  // namespace ovani
