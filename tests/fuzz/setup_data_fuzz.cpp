// The stored setup data, bound to a form set whose opcodes its offsets may or may not hit.
#include "engine/forms/builtin_pages.h"
#include "engine/forms/package.h"
#include "tests/engine/ifr_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    const auto builtIn = ReadSetupData({data, size});
    if (!builtIn) return 0;

    static const auto package = std::make_shared<const Bytes>(ifr::Formset(
        {},
        {ifr::Varstore(1, {}, "Data", 4),
         ifr::Form(1, {ifr::Ref(2), ifr::SuppressIf({ifr::EqIdVal(1, 1), ifr::Checkbox({.id = 1, .store = 1}, 1)})}),
         ifr::Form(2, {ifr::Numeric({.id = 2}, 2, {ifr::Default(0, 5)})})}));
    EngineTables tables = builtIn->tables;
    SetFormsetPackage(tables.formsets.emplace_back(FormsetListEntry{reinterpret_cast<efi::HiiHandle>(1)}), package);
    BindBuiltInPages(tables, *builtIn, {.reportLimit = [](std::u16string_view) {}});
    return 0;
}
