// What the drivers share that bring forms of their own and open the setup over them, as another vendor's would.
#pragma once

#include <span>
#include <string_view>

#include "board/forms/form_driver.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/hii.h"

namespace ovani {

/// An en-US string package of `texts`, the first of which is the language's name: string ids from 1 on.
inline Bytes EnglishStrings(std::span<const std::u16string_view> texts) {
    static constexpr char kTag[] = "en-US";
    efi::HiiStringPackageHeader header{};
    header.headerSize = header.stringsOffset = sizeof header + sizeof kTag;
    header.languageName = 1;
    ByteWriter package;
    package.Write(header).Append(BytesOf(kTag));
    for (const std::u16string_view text : texts) {
        package.Write(efi::StringBlockType::Ucs2).Append(BytesOfElements(text)).U16(0);
    }
    package.Write(efi::StringBlockType::End);
    package.Patch(0, efi::HiiPackageHeader::Make(efi::HiiPackageType::Strings, package.Size()));
    return package.Take();
}

/// Runs the setup over the driver's forms alone, until the user leaves it.
inline Status SendOwnForms(const board::FormDriver& driver, const Guid& formset) {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    if (!browser) return Status::NotFound;
    const efi::HiiHandle forms = driver.Forms();
    return browser->SendForm(browser, &forms, 1, &formset, 0, nullptr, nullptr);
}

/// A driver whose forms ask nothing of it when they change.
class FormsWithoutCallbacks : public board::FormDriver {
private:
    Status Callback(const board::CallbackRequest&) override { return Status::Unsupported; }
};

/// A probe's whole run: installs the driver's forms, runs the setup over them, and says when the setup has returned.
template <typename Driver>
Status RunOverOwnForms(Driver& driver, const Guid& formset) {
    RETURN_IF_FAILED(driver.Install());
    DebugPrint("probe: setup returned %r\n", SendOwnForms(driver, formset));
    return Status::Success;
}

}  // namespace ovani
