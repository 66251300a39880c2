// HII Database and HII String.
#pragma once

#include <list>

#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"
#include "tests/fake/core/binding.h"
#include "tests/fake/hii/packages.h"

namespace ovani::fake {

class HiiDatabase {
public:
    HiiDatabase();

    /// As a driver would, notifications included; a failure ends the test.
    efi::HiiHandle Add(ByteSpan list, efi::Handle driver = nullptr);
    /// A new list with nothing but these English strings.
    efi::HiiHandle AddStrings(const StringTable& strings);
    /// Replaces the packages of the types that are among these.
    void Update(efi::HiiHandle handle, const std::vector<Bytes>& packages);
    void Remove(efi::HiiHandle handle);

    /// Empty when there is no such string.
    std::u16string String(efi::HiiHandle handle, StringId id, const char* language = "en-US");
    /// The highest id in use: it tells when strings pile up.
    StringId LastStringId(efi::HiiHandle handle);
    /// The forms packages of all lists of a driver.
    std::vector<Bytes> FormsOf(efi::Handle driver) const;
    size_t NotifyCount() const { return registrations_.size(); }

    Bound<efi::HiiDatabaseProtocol, HiiDatabase> database{this};
    Bound<efi::HiiStringProtocol, HiiDatabase> strings{this};

private:
    struct List {
        efi::HiiHandle handle = nullptr;
        Guid guid{};
        efi::Handle driver = nullptr;
        std::vector<Bytes> packages;  // all but the strings
        std::vector<LanguageStrings> languages;
        StringId lastStringId = 0;

        std::vector<Bytes> AllPackages() const;
        LanguageStrings* Language(std::string_view tag);
    };

    struct Registration {
        efi::HiiPackageType packageType;
        efi::HiiNotifyType notifyType;
        efi::HiiPackageNotify notify;
    };

    Status NewPackageList(const efi::HiiPackageListHeader* header, efi::Handle driver, efi::HiiHandle* handle);
    Status RemovePackageList(efi::HiiHandle handle);
    Status UpdatePackageList(efi::HiiHandle handle, const efi::HiiPackageListHeader* header);
    Status ListPackageLists(efi::HiiPackageType type, const Guid* guid, size_t* size, efi::HiiHandle* handles);
    Status ExportPackageLists(efi::HiiHandle handle, size_t* size, void* buffer);
    Status RegisterNotify(efi::HiiPackageType type, const Guid* guid, efi::HiiPackageNotify notify,
                          efi::HiiNotifyType notifyType, efi::Handle* registration);
    Status UnregisterNotify(efi::Handle registration);
    Status GetPackageListHandle(efi::HiiHandle handle, efi::Handle* driver);

    Status NewString(efi::HiiHandle handle, StringId* id, const char* language, const char16_t* languageName,
                     const char16_t* text, const efi::FontInfo* font);
    Status GetString(const char* language, efi::HiiHandle handle, StringId id, char16_t* text, size_t* size,
                     efi::FontInfo** font);
    Status SetString(efi::HiiHandle handle, StringId id, const char* language, const char16_t* text,
                     const efi::FontInfo* font);
    Status GetLanguages(efi::HiiHandle handle, char* languages, size_t* size);
    Status GetSecondaryLanguages(efi::HiiHandle handle, const char* primary, char* languages, size_t* size);

    List* Find(efi::HiiHandle handle);
    Status AddPackages(List& list, const std::vector<Bytes>& packages, efi::HiiNotifyType notifyType);
    void RemovePackages(List& list, efi::HiiPackageType type);
    void Notify(const List& list, const Bytes& package, efi::HiiNotifyType notifyType);

    std::list<List> lists_;
    std::list<Registration> registrations_;
    uintptr_t lastHandle_ = 0x100000;
};

}  // namespace ovani::fake
