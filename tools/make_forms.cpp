// Builds the board's forms, and from that same package the driver's setup data, so that the two cannot differ.
//
//     make_forms STRING_PACKAGES OUTPUT_FOLDER
//
// It writes forms.hii (the package list), variables.bin (names, attributes and defaults) and setup_data.bin.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "board/forms/pages/main_formset.h"
#include "engine/forms/setup_data_writer.h"
#include "include/main_formset.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

/// The engine sends some positions up to this one straight to NVRAM, so no other driver's store may land there.
constexpr size_t kFixedVariableCount = 55;

[[noreturn]] void Fail(const std::string& reason) {
    std::fprintf(stderr, "make_forms: error: %s\n", reason.c_str());
    std::exit(EXIT_FAILURE);
}

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// An unchanged file keeps its date, so that nothing behind it is rebuilt.
void WriteFile(const std::string& path, const Bytes& data) {
    if (ReadFile(path) == data) return;
    std::ofstream file(path, std::ios::binary);
    if (!file.write(reinterpret_cast<const char*>(data.data()), std::ssize(data)).flush()) Fail("cannot write " + path);
}

/// English is the first of the packages.
std::optional<std::u16string> EnglishString(ByteSpan packages, StringId wanted) {
    ByteReader blocks(packages);
    blocks.Seek(blocks.Read<efi::HiiStringPackageHeader>().stringsOffset);
    for (unsigned id = 1; id <= wanted;) {
        const auto type = blocks.Read<efi::StringBlockType>();
        if (type == efi::StringBlockType::Skip2) {
            id += blocks.U16();
            continue;
        }
        if (type != efi::StringBlockType::Ucs2) break;
        std::u16string text;
        while (const char16_t next = blocks.U16()) text += next;
        if (id++ == wanted) return text;
    }
    return std::nullopt;
}

std::vector<VariableRecord> VariableList(const board::BuiltFormset& forms) {
    std::vector<VariableRecord> records(kFixedVariableCount, {.flags = {.neverWritten = true, .cacheOnly = true}});
    for (size_t i = 0; i < forms.stores.size(); ++i) {
        const board::Store& store = forms.stores[i];
        VariableRecord& record = store.index ? records.at(*store.index) : records.emplace_back();
        if (!record.name.empty()) Fail(Format("%s and %s have the same index", record.name, store.name));
        record = {.guid = store.guid,
                  .name = store.name,
                  .attributes = store.attributes,
                  .flags = {.neverWritten = store.keeper == board::Keeper::ReadOnly},
                  .size = static_cast<uint16_t>(forms.variables[i].defaults.size())};
    }
    return records;
}

std::vector<SpecialControlEntry> SpecialControlList(const board::BuiltFormset& forms) {
    std::vector<SpecialControlEntry> entries;
    for (const board::Store& store : forms.stores) {
        const SpecialControlEntry entry{.guid = store.guid,
                                        .paths = store.launchPaths,
                                        .hasKind = store.kind != SpecialKind::None,
                                        .launchesPath = !store.launchPaths.empty(),
                                        .kind = store.kind};
        if (!entry.hasKind && !entry.launchesPath) continue;
        // The engine tells entries apart by nothing but the GUID.
        const auto same =
            std::find_if(entries.begin(), entries.end(), [&](auto& other) { return other.guid == entry.guid; });
        if (same == entries.end()) {
            entries.push_back(entry);
        } else if (*same != entry) {
            Fail(Format("%s shares its GUID with a variable of another kind", store.name));
        }
    }
    return entries;
}

void MakeForms(const std::string& stringsPath, const std::string& folder) {
    const Bytes strings = ReadFile(stringsPath);
    if (strings.empty()) Fail("cannot read " + stringsPath);
    const board::BuiltFormset forms = board::BuildMainFormset();
    if (!forms.error.empty()) Fail(forms.error);

    const auto setupData = BuildSetupData({
        .rootGuid = kMainFormsetGuid,
        .packages = {forms.package},
        .variables = VariableList(forms),
        .specialControls = SpecialControlList(forms),
        .getString = [&](size_t, StringId id) { return EnglishString(strings, id); },
    });
    if (!setupData) Fail("the engine's parser refuses the forms, or a name is too long");

    WriteFile(folder + "/forms.hii", board::MakePackageList(kMainFormsetGuid, forms.package, strings));
    WriteFile(folder + "/variables.bin", board::WriteFormVariables(forms.variables));
    WriteFile(folder + "/setup_data.bin", *setupData);
}

}  // namespace
}  // namespace ovani

int main(int count, char** arguments) {
    if (count != 3) ovani::Fail("usage: make_forms STRING_PACKAGES OUTPUT_FOLDER");
    ovani::MakeForms(arguments[1], arguments[2]);
}
