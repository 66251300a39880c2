// A driver's FORMS package: parsed, parsed again as an update, and taken through the setup data.
#include <cstdlib>

#include "engine/forms/builtin_pages.h"
#include "engine/forms/form_tree.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/package.h"
#include "engine/forms/setup_data_writer.h"

namespace ovani {
namespace {

// Aborts in every build, unlike assert, which NDEBUG removes.
void Require(bool condition) {
    if (!condition) std::abort();
}

// Depends on the id alone, so that a run can be repeated: 8 has no string, 7 an empty one and 13
// six letters. Parsing thus meets missing, empty and short texts.
std::optional<std::u16string> SomeString(StringId id) {
    if (id % 4 == 0) return std::nullopt;
    return std::u16string(id % 7, u'a');
}

/// What every reader of the tables relies on.
void CheckTables(const EngineTables& tables) {
    size_t topPages = 0;
    for (const PageRecord& page : tables.pages) {
        if (!page.IsLive()) continue;
        topPages += page.flags.runtimeTop;
        // A live page must sit at the position its index names and be reachable under the root
        // page.
        Require(&tables.pages[page.index] == &page && IsWithin(tables, page.index, kRootPage));
        for (const ControlRecord& control : page.controls) {
            Require(control.page == page.index);
            // Either the "none" marker or a valid index; readers use these as subscripts without a
            // further check.
            Require(control.destination == kNoPage || control.destination < tables.pages.size());
            Require(control.variable == kNoVariable || control.variable < tables.variables.size());
            Require(control.manufacturingDefault.size() == control.DefaultWidth());
            // The results do not matter; the calls make the accessors read the opcode's bytes.
            IfrMaximum(control.opcode);
            IfrSuppressIfValue(control.condition, control.opcode);
        }
    }
    // No top page at all is allowed, two are not.
    Require(topPages <= 1);
}

void Fuzz(Bytes package) {
    // The package header is made to fit, so that mutations reach the opcodes.
    CopyBytes(package, BytesOf(efi::HiiPackageHeader::Make(efi::HiiPackageType::Forms, package.size())));
    if (!IsWellFormedFormset(package)) return;
    const ParseContext context{.getString = [](efi::HiiHandle, StringId id) { return SomeString(id); },
                               .reportLimit = [](std::u16string_view) {}};
    // A made-up handle that only has to differ from null.
    FormsetListEntry formset{.handle = reinterpret_cast<efi::HiiHandle>(1)};
    SetFormsetPackage(formset, std::make_shared<const Bytes>(package));

    EngineTables tables{.pages = {{}}, .formsetInfos = {{}}};
    // The second round parses the same package into tables that the first has already filled,
    // which is the update case.
    for (int round = 0; round < 2; ++round) {
        for (PageRecord& page : tables.pages) page.handle = nullptr;
        ParseFormset(tables, formset, context);
        CheckTables(tables);
    }

    const auto stored =
        BuildSetupData({.packages = {package}, .getString = [](size_t, StringId id) { return SomeString(id); }});
    // The builder may refuse a package, but whatever it does build must be readable again.
    if (!stored) return;
    const auto builtIn = ReadSetupData(*stored);
    Require(builtIn.has_value());
    tables = builtIn->tables;
    // The stored tables are bound to the live form set, which holds the same package they were
    // built from.
    tables.formsets = {formset};
    BindBuiltInPages(tables, *builtIn, context);
    CheckTables(tables);
}

}  // namespace
}  // namespace ovani

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovani::Fuzz({data, data + size});
    return 0;
}
