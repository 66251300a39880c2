#include "tests/fake/hii/database.h"

#include <algorithm>

#include "platform/base/device_path.h"
#include "platform/base/events.h"
#include "platform/base/strings.h"

namespace ovani::fake {
namespace {

using efi::HiiNotifyType;
using efi::HiiPackageType;

Status HandOut(ByteSpan data, size_t* size, void* buffer) {
    if (!size || (*size != 0 && !buffer)) return Status::InvalidParameter;
    if (std::exchange(*size, data.size()) < data.size()) return Status::BufferTooSmall;
    CopyBytes({static_cast<uint8_t*>(buffer), *size}, data);
    return Status::Success;
}

std::optional<std::vector<Bytes>> PackagesOf(const efi::HiiPackageListHeader* header) {
    return header ? SplitPackageList(AsBytes(header, header->length)) : std::nullopt;
}

const efi::HiiPackageListHeader* AsHeader(ByteSpan list) {
    return reinterpret_cast<const efi::HiiPackageListHeader*>(list.data());
}

}  // namespace

std::vector<Bytes> HiiDatabase::List::AllPackages() const {
    std::vector<Bytes> all = packages;
    for (const LanguageStrings& table : languages) all.push_back(StringPackage(table.language, table.strings));
    std::stable_sort(all.begin(), all.end(), [](const Bytes& a, const Bytes& b) { return TypeOf(a) < TypeOf(b); });
    return all;
}

LanguageStrings* HiiDatabase::List::Language(std::string_view tag) {
    // "en" finds "en-US".
    for (LanguageStrings& table : languages) {
        if (EqualsIgnoringCase(std::string_view(table.language).substr(0, tag.size()), tag)) return &table;
    }
    return nullptr;
}

HiiDatabase::HiiDatabase() {
    database.NewPackageList = Thunk<&HiiDatabase::NewPackageList>::Member;
    database.RemovePackageList = Thunk<&HiiDatabase::RemovePackageList>::Member;
    database.UpdatePackageList = Thunk<&HiiDatabase::UpdatePackageList>::Member;
    database.ListPackageLists = Thunk<&HiiDatabase::ListPackageLists>::Member;
    database.ExportPackageLists = Thunk<&HiiDatabase::ExportPackageLists>::Member;
    database.RegisterPackageNotify = Thunk<&HiiDatabase::RegisterNotify>::Member;
    database.UnregisterPackageNotify = Thunk<&HiiDatabase::UnregisterNotify>::Member;
    database.GetPackageListHandle = Thunk<&HiiDatabase::GetPackageListHandle>::Member;
    strings.NewString = Thunk<&HiiDatabase::NewString>::Member;
    strings.GetString = Thunk<&HiiDatabase::GetString>::Member;
    strings.SetString = Thunk<&HiiDatabase::SetString>::Member;
    strings.GetLanguages = Thunk<&HiiDatabase::GetLanguages>::Member;
    strings.GetSecondaryLanguages = Thunk<&HiiDatabase::GetSecondaryLanguages>::Member;
}

efi::HiiHandle HiiDatabase::Add(ByteSpan list, efi::Handle driver) {
    efi::HiiHandle handle = nullptr;
    if (Failed(NewPackageList(AsHeader(list), driver, &handle)))
        Fail("the package list is malformed, or there already");
    return handle;
}

efi::HiiHandle HiiDatabase::AddStrings(const StringTable& table) {
    return Add(PackageList({static_cast<uint32_t>(lastHandle_), 0, 0, {}}, {StringPackage("en-US", table)}));
}

void HiiDatabase::Update(efi::HiiHandle handle, const std::vector<Bytes>& packages) {
    if (Failed(UpdatePackageList(handle, AsHeader(PackageList({}, packages))))) Fail("cannot update the package list");
}

void HiiDatabase::Remove(efi::HiiHandle handle) {
    if (Failed(RemovePackageList(handle))) Fail("no such package list");
}

std::u16string HiiDatabase::String(efi::HiiHandle handle, StringId id, const char* language) {
    const LanguageStrings* table = Find(handle) ? Find(handle)->Language(language) : nullptr;
    return table && table->strings.contains(id) ? table->strings.at(id) : u"";
}

StringId HiiDatabase::LastStringId(efi::HiiHandle handle) { return Find(handle) ? Find(handle)->lastStringId : 0; }

std::vector<Bytes> HiiDatabase::FormsOf(efi::Handle driver) const {
    std::vector<Bytes> forms;
    for (const List& list : lists_) {
        for (const Bytes& package : list.packages) {
            if (list.driver == driver && TypeOf(package) == HiiPackageType::Forms) forms.push_back(package);
        }
    }
    return forms;
}

HiiDatabase::List* HiiDatabase::Find(efi::HiiHandle handle) {
    const auto found = std::find_if(lists_.begin(), lists_.end(), [&](const List& l) { return l.handle == handle; });
    return found == lists_.end() ? nullptr : &*found;
}

void HiiDatabase::Notify(const List& list, const Bytes& package, HiiNotifyType notifyType) {
    for (const Registration& wanted : std::list(registrations_)) {
        if (wanted.packageType != TypeOf(package) || wanted.notifyType != notifyType) continue;
        const auto* header = reinterpret_cast<const efi::HiiPackageHeader*>(package.data());
        wanted.notify(TypeOf(package), nullptr, header, list.handle, notifyType);
    }
}

// Listeners hear of each package as it comes: the later ones of its list are not there yet.
Status HiiDatabase::AddPackages(List& list, const std::vector<Bytes>& packages, HiiNotifyType notifyType) {
    for (const Bytes& package : packages) {
        if (TypeOf(package) == HiiPackageType::Strings) {
            auto table = ParseStringPackage(package);
            if (!table) return Status::InvalidParameter;
            if (!table->strings.empty())
                list.lastStringId = std::max(list.lastStringId, table->strings.rbegin()->first);
            list.languages.push_back(std::move(*table));
        } else {
            list.packages.push_back(package);
        }
        Notify(list, package, notifyType);
    }
    return Status::Success;
}

void HiiDatabase::RemovePackages(List& list, HiiPackageType type) {
    const auto isMeant = [&](const Bytes& package) { return type == HiiPackageType::All || TypeOf(package) == type; };
    for (const Bytes& package : list.AllPackages()) {
        if (isMeant(package)) Notify(list, package, HiiNotifyType::Remove);
    }
    std::erase_if(list.packages, isMeant);
    if (type != HiiPackageType::Strings) return;
    list.languages.clear();
    list.lastStringId = 0;
}

Status HiiDatabase::NewPackageList(const efi::HiiPackageListHeader* header, efi::Handle driver,
                                   efi::HiiHandle* handle) {
    auto packages = PackagesOf(header);
    if (!packages || !handle) return Status::InvalidParameter;
    for (const List& list : lists_) {
        if (list.guid == header->guid && list.driver == driver) return Status::InvalidParameter;
    }
    if (const auto path = DevicePath::Of(driver))
        packages->push_back(Package(HiiPackageType::DevicePath, path->View()));

    const RaisedTpl lock(efi::Tpl::Notify);
    List& list = lists_.emplace_back();
    list.handle = reinterpret_cast<efi::HiiHandle>(lastHandle_ += 0x10);
    list.guid = header->guid;
    RETURN_IF_FAILED(AddPackages(list, *packages, HiiNotifyType::New));
    list.driver = driver;
    *handle = list.handle;
    return Status::Success;
}

Status HiiDatabase::RemovePackageList(efi::HiiHandle handle) {
    List* list = Find(handle);
    if (!list) return Status::NotFound;
    const RaisedTpl lock(efi::Tpl::Notify);
    RemovePackages(*list, HiiPackageType::All);
    lists_.remove_if([&](const List& other) { return other.handle == handle; });
    return Status::Success;
}

Status HiiDatabase::UpdatePackageList(efi::HiiHandle handle, const efi::HiiPackageListHeader* header) {
    const auto packages = PackagesOf(header);
    if (!packages) return Status::InvalidParameter;
    List* list = Find(handle);
    if (!list) return Status::NotFound;
    const RaisedTpl lock(efi::Tpl::Notify);
    for (const Bytes& package : *packages) RemovePackages(*list, TypeOf(package));
    return AddPackages(*list, *packages, HiiNotifyType::Add);
}

Status HiiDatabase::ListPackageLists(HiiPackageType type, const Guid*, size_t* size, efi::HiiHandle* handles) {
    std::vector<efi::HiiHandle> found;
    const auto hasType = [&](const Bytes& package) { return TypeOf(package) == type; };
    for (const List& list : lists_) {
        if (type == HiiPackageType::All || (type == HiiPackageType::Strings && !list.languages.empty()) ||
            std::any_of(list.packages.begin(), list.packages.end(), hasType))
            found.push_back(list.handle);
    }
    return found.empty() ? Status::NotFound : HandOut(BytesOfElements(found), size, handles);
}

Status HiiDatabase::ExportPackageLists(efi::HiiHandle handle, size_t* size, void* buffer) {
    ByteWriter exported;
    for (const List& list : lists_) {
        if (!handle || list.handle == handle) exported.Append(PackageList(list.guid, list.AllPackages()));
    }
    return exported.Size() == 0 ? Status::NotFound : HandOut(exported.View(), size, buffer);
}

Status HiiDatabase::RegisterNotify(HiiPackageType type, const Guid* guid, efi::HiiPackageNotify notify,
                                   HiiNotifyType notifyType, efi::Handle* registration) {
    if (!registration || (type == HiiPackageType::Guid) != (guid != nullptr)) return Status::InvalidParameter;
    *registration = reinterpret_cast<efi::Handle>(&registrations_.emplace_back(Registration{type, notifyType, notify}));
    return Status::Success;
}

Status HiiDatabase::UnregisterNotify(efi::Handle registration) {
    const auto isMeant = [&](Registration& other) { return reinterpret_cast<efi::Handle>(&other) == registration; };
    return registrations_.remove_if(isMeant) != 0 ? Status::Success : Status::NotFound;
}

Status HiiDatabase::GetPackageListHandle(efi::HiiHandle handle, efi::Handle* driver) {
    const List* list = Find(handle);
    if (!list || !driver) return Status::InvalidParameter;
    *driver = list->driver;
    return Status::Success;
}

Status HiiDatabase::NewString(efi::HiiHandle handle, StringId* id, const char* language, const char16_t* languageName,
                              const char16_t* text, const efi::FontInfo*) {
    if (!handle || !id || !language || !text) return Status::InvalidParameter;
    List* list = Find(handle);
    if (!list) return Status::NotFound;
    if (!list->Language(language)) {
        if (!languageName) return Status::InvalidParameter;
        list->languages.push_back({language, {{1, languageName}}});
        list->lastStringId = std::max<StringId>(list->lastStringId, 1);
    }
    if (list->lastStringId == UINT16_MAX) Fail("the package list has run out of string ids");
    *id = ++list->lastStringId;
    // The other languages get an empty string under the id, so nothing falls back to this one.
    for (LanguageStrings& table : list->languages) table.strings[*id] = u"";
    list->Language(language)->strings[*id] = text;
    return Status::Success;
}

Status HiiDatabase::GetString(const char* language, efi::HiiHandle handle, StringId id, char16_t* text, size_t* size,
                              efi::FontInfo** font) {
    if (!handle || !language || id == 0 || !size || (*size != 0 && !text)) return Status::InvalidParameter;
    List* list = Find(handle);
    if (!list) return Status::NotFound;
    if (font) *font = nullptr;
    const auto hasIt = [id](const LanguageStrings& table) { return table.strings.contains(id); };
    // As the real database, it copies nothing of a string that does not fit, and makes no copy to hand out.
    if (const LanguageStrings* table = list->Language(language); table && hasIt(*table)) {
        const std::u16string& found = table->strings.at(id);
        return HandOut(BytesOfElements(std::u16string_view(found.c_str(), found.size() + 1)), size, text);
    }
    return std::any_of(list->languages.begin(), list->languages.end(), hasIt) ? Status::InvalidLanguage
                                                                              : Status::NotFound;
}

Status HiiDatabase::SetString(efi::HiiHandle handle, StringId id, const char* language, const char16_t* text,
                              const efi::FontInfo*) {
    if (!handle || !language || id == 0 || !text) return Status::InvalidParameter;
    List* list = Find(handle);
    if (!list || !list->Language(language) || id > list->lastStringId) return Status::NotFound;
    list->Language(language)->strings[id] = text;
    return Status::Success;
}

Status HiiDatabase::GetLanguages(efi::HiiHandle handle, char* languages, size_t* size) {
    if (!handle) return Status::InvalidParameter;
    const List* list = Find(handle);
    if (!list || list->languages.empty()) return Status::NotFound;
    std::string tags;
    for (const LanguageStrings& table : list->languages) tags += table.language + ';';
    tags.back() = '\0';
    // Unlike GetString, this leaves the size of a buffer that is large enough as it is.
    size_t room = size ? *size : 0;
    const Status status = HandOut(BytesOfElements(tags), size ? &room : nullptr, languages);
    if (status == Status::BufferTooSmall) *size = room;
    return status;
}

Status HiiDatabase::GetSecondaryLanguages(efi::HiiHandle handle, const char* primary, char*, size_t*) {
    List* list = Find(handle);
    return list && !list->Language(primary) ? Status::InvalidLanguage : Status::NotFound;
}

}  // namespace ovani::fake
