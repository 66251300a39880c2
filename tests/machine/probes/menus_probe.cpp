// Runs a long menu, an edit box and a progress box through the POST services, as a platform's driver of POST errors
// would while the POST flow reports them, and logs what the user chose.
#include <array>

#include "include/protocols/post_services.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "post/flow/post_errors.h"
#include "strings/boot_manager.h"

namespace ovani {
namespace {

constexpr size_t kMenuItems = 30;
constexpr size_t kGrayedItem = 2;
constexpr size_t kSeparator = 4;
// Stands for the setup's own strings, where a handle is required.
const efi::HiiHandle kSetupStrings = reinterpret_cast<efi::HiiHandle>(~uintptr_t{0});

Status ShowMenu(PostServicesProtocol& services, uint16_t& selected) {
    std::array<PopupMenuItem, kMenuItems> items{};
    for (size_t i = 0; i < items.size(); ++i) items[i].text = static_cast<StringId>(str::kPrimaryMaster + i % 4);
    items[kGrayedItem].type = MenuItemType::Grayed;
    items[kSeparator].type = MenuItemType::Separator;
    return services.PostMenu(nullptr, str::kHardDiskDevice, str::kUsbDevice, items.data(), items.size(), &selected);
}

void RunMenu(PostServicesProtocol& services) {
    uint16_t selected = 0;
    DebugPrint("menu\n");
    const Status status = ShowMenu(services, selected);
    DebugPrint("menu: %r %d\n", status, selected);
}

void RunEditBox(PostServicesProtocol& services) {
    char16_t number[5] = u"";
    char16_t secret[9] = u"";
    PostEditField fields[] = {
        {.label = str::kSataConnection, .maximumLength = 4, .characters = CharacterClass::Digits, .text = number},
        {.label = str::kUsbDevice, .maximumLength = 8, .masked = 1, .text = secret},
    };
    DebugPrint("edit\n");
    const Status status = services.PostEditBox(kSetupStrings, str::kDriverHealth, fields, 2, nullptr);
    DebugPrint("edit: %r %s %s\n", status, number, secret);
}

void RunProgressBox(PostServicesProtocol& services) {
    void* box = nullptr;
    AcceptedKey key;
    services.PostProgressBox(ProgressAction::Open, u"Copying", u"Copying the files", nullptr, 0, &box, &key);
    DebugPrint("progress 0\n");
    while (!key.unicodeChar) services.PostProgressBox(ProgressAction::Update, nullptr, nullptr, nullptr, 0, &box, &key);
    key = {};
    services.PostProgressBox(ProgressAction::Update, nullptr, nullptr, nullptr, 100, &box, &key);
    DebugPrint("progress 100\n");
    while (!key.unicodeChar)
        services.PostProgressBox(ProgressAction::Update, nullptr, nullptr, nullptr, 100, &box, &key);
    services.PostProgressBox(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &box, &key);
    DebugPrint("progress closed\n");
}

PostServicesProtocol* services = nullptr;

Status ReportErrors() {
    RunMenu(*services);
    RunEditBox(*services);
    RunProgressBox(*services);
    return Status::Success;
}

// Nothing here sends the user to setup.
Status CheckErrors(PostErrorReportProtocol*) { return Status::NotFound; }

PostErrorReportProtocol report{.Report = ReportErrors};
PostErrorCheckProtocol check{.Check = CheckErrors};

}  // namespace

Status ImageMain() {
    services = LocateProtocol<PostServicesProtocol>();
    if (!services) return Status::NotFound;
    // Before the POST flow runs, a menu has no place on the screen yet.
    uint16_t selected = 0;
    DebugPrint("early menu: %r\n", ShowMenu(*services, selected));
    RETURN_IF_FAILED(InstallProtocol(report));
    return InstallProtocol(check);
}

}  // namespace ovani
