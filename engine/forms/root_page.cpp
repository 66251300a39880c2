#include "engine/forms/root_page.h"

namespace ovani {
namespace {

// A gap comes before each REF, and a double one before the REF that follows this many.
constexpr size_t kRefsBeforeWideGap = 7;

void AddGap(PageRecord& root) { root.controls.emplace_back().flags.shown = false; }

ControlRecord& FreeRefSlot(PageRecord& root) {
    size_t refCount = 0;
    for (ControlRecord& control : root.controls) {
        if (control.type != ControlType::Ref) continue;
        if (!control.handle && control.destination == kNoPage) return control;
        ++refCount;
    }
    AddGap(root);
    if (refCount == kRefsBeforeWideGap) AddGap(root);
    return root.controls.emplace_back();
}

}  // namespace

ControlRecord& AddRootRef(EngineTables& tables, efi::HiiHandle handle, PageIndex destination) {
    ControlRecord& ref = FreeRefSlot(tables.pages[kRootPage]);
    ref = {};
    ref.handle = handle;
    ref.type = ControlType::Ref;
    ref.destination = destination;
    return ref;
}

void RemoveRootRefs(EngineTables& tables, efi::HiiHandle handle) {
    for (ControlRecord& control : tables.pages[kRootPage].controls) {
        if (control.handle != handle) continue;
        control.handle = nullptr;
        control.destination = kNoPage;
    }
}

void SynthesizeRefOpcode(ControlRecord& ref, StringId prompt, StringId help) {
    efi::IfrRef fields{};
    fields.question.header = {efi::IfrOp::Ref, efi::kIfrRefLength};
    fields.question.prompt = prompt;
    fields.question.help = help;
    ref.ifr = std::make_shared<const Bytes>(ToBytes(BytesOf(fields).first(efi::kIfrRefLength)));
    ref.opcode = IfrOpcode(*ref.ifr);
    ref.prompt = prompt;
    ref.help = help;
}

}  // namespace ovani
