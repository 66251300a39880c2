// The owner of a form set: a handle with a device path and Config Access, and its package list in the HII database.
// Buffer stores are kept in the NVRAM variables of their names.
#pragma once

#include "board/forms/form_variable.h"
#include "platform/base/device_path.h"
#include "platform/uefi/hii_config_access.h"
#include "platform/uefi/ifr.h"

namespace ovani::board {

struct CallbackRequest {
    efi::BrowserAction action;
    efi::QuestionId question;
    efi::IfrType type;
    void* value;
    efi::BrowserActionRequest& next;
};

class FormDriver {
public:
    FormDriver() = default;
    FormDriver(const FormDriver&) = delete;
    FormDriver& operator=(const FormDriver&) = delete;

    /// Creates the variables that are missing and publishes the list, whose GUID also makes the device path.
    [[nodiscard]] Status Install(ByteSpan packageList, std::vector<FormVariable> variables);
    Status Uninstall();

    efi::HiiHandle Forms() const { return forms_; }
    /// The variables of the forms, as the ROM lists them.
    std::span<const FormVariable> Variables() const { return variables_; }
    /// In the platform's language, else in English.
    std::u16string GetString(StringId id) const;
    /// In every language.
    void SetString(StringId id, const std::u16string& text) const;

protected:
    ~FormDriver() = default;

    virtual Status Callback(const CallbackRequest& request) = 0;
    virtual Status ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
    virtual Status RouteConfig(const char16_t* configuration, const char16_t** progress);

    /// Lets `edit` change the browser's unsaved copy of a buffer store. Works only during a callback.
    template <typename Variable, typename Edit>
    Status EditInBrowser(Edit edit) const {
        Variable value{};
        RETURN_IF_FAILED(ReadFromBrowser(Variable::kGuid, Variable::kName, MutableBytesOf(value)));
        edit(value);
        return WriteToBrowser(Variable::kGuid, Variable::kName, BytesOf(value));
    }

private:
    struct Access : efi::HiiConfigAccessProtocol {
        FormDriver* driver;
    };

    static FormDriver& Of(efi::HiiConfigAccessProtocol* access) { return *static_cast<Access*>(access)->driver; }
    const FormVariable* VariableOf(const char16_t* configuration) const;
    static Status ReadFromBrowser(const Guid& guid, const char16_t* name, MutableByteSpan value);
    static Status WriteToBrowser(const Guid& guid, const char16_t* name, ByteSpan value);

    Access access_{};
    DevicePath path_;
    efi::Handle handle_ = nullptr;
    efi::HiiHandle forms_ = nullptr;
    std::vector<FormVariable> variables_;
};

}  // namespace ovani::board
