#include "engine/forms/setup_data_writer.h"

#include <algorithm>

#include "engine/forms/formset_parser.h"
#include "engine/forms/package.h"
#include "engine/forms/root_page.h"
#include "engine/forms/setup_data.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

namespace flat = setup_data;

constexpr uint32_t Bit(bool set, uint32_t bit) { return set ? bit : 0; }

uint32_t FlatFlags(const ControlFlags& flags) {
    using Flat = flat::Control;
    return Bit(flags.shown, Flat::kShown) | static_cast<uint32_t>(flags.access) << Flat::kAccessShift |
           Bit(flags.resetRequired, Flat::kResetRequired) | Bit(flags.readOnly, Flat::kReadOnly) |
           Bit(flags.callback, Flat::kCallback) | Bit(flags.expressionDefault, Flat::kExpressionDefault) |
           uint32_t{flags.refreshTicks} << Flat::kRefreshShift | Bit(flags.refreshByEvent, Flat::kRefreshByEvent) |
           Bit(flags.valueExpressions, Flat::kValueExpressions);
}

uint32_t FlatFlags(const PageFlags& flags) {
    using Flat = flat::Page;
    return Bit(flags.noTab, Flat::kNoTab) | Bit(flags.modal, Flat::kModal) | Bit(flags.runtimeTop, Flat::kRuntimeTop) |
           Bit(flags.standardFormMap, Flat::kStandardFormMap);
}

flat::FormsetInfo FlatRecord(const FormsetInfoRecord& info) { return {info.guid, info.formsetClass, info.subclass}; }

/// Pads to a boundary that suits every record, and gives the offset reached.
uint32_t Align(ByteWriter& out) {
    out.Fill(AlignUp(out.Size(), flat::Control::kAlignment) - out.Size());
    return static_cast<uint32_t>(out.Size());
}

void WriteControl(ByteWriter& out, const ControlRecord& control, SetupData::IfrOffsets ifr) {
    flat::Control stored{};
    stored.variable = control.variable == kNoVariable ? 0 : control.variable;
    stored.questionId = control.questionId;
    stored.devicePath = control.devicePath;
    stored.defaultCount = static_cast<uint8_t>(control.defaults.size());
    stored.targetQuestionId = control.targetQuestionId;
    stored.type = static_cast<uint16_t>(control.type);
    stored.page = control.page;
    stored.destination = control.destination;
    stored.flags = FlatFlags(control.flags);
    stored.help = control.help;
    stored.subKey = control.subKey;
    stored.positionKey = control.positionKey;
    stored.opcode = ifr.opcode;
    stored.condition = ifr.condition ? ifr.condition - ifr.opcode : 0;
    stored.manufacturingWidth = stored.standardWidth = static_cast<uint16_t>(control.DefaultWidth());
    stored.prompt = control.prompt;
    out.Write(stored).Append(control.manufacturingDefault).Append(control.standardDefault);
    for (const DefaultEntry& entry : control.defaults) out.U16(entry.id).Append(entry.value);
}

void WritePage(ByteWriter& out, ByteWriter& controls, const PageRecord& page,
               std::span<const SetupData::IfrOffsets> ifrOffsets) {
    flat::Page stored{};
    stored.formsetInfo = page.formsetInfo;
    stored.formId = page.formId;
    stored.title = page.title;
    stored.index = page.index;
    stored.parent = page.parent;
    stored.flags = FlatFlags(page.flags);
    stored.controlCount = static_cast<uint32_t>(page.controls.size());
    out.Write(stored);
    for (size_t i = 0; i < page.controls.size(); ++i) {
        out.U32(Align(controls));
        WriteControl(controls, page.controls[i], ifrOffsets[i]);
    }
    out.Fill(page.controls.empty() ? 2 * sizeof(uint32_t) : sizeof(uint32_t));
}

/// Writes a list and, through `writeRecord`, its records behind it. Offsets count from `base`.
template <typename Table, typename WriteRecord>
void WriteList(ByteWriter& out, size_t base, const Table& table, WriteRecord writeRecord) {
    out.U32(static_cast<uint32_t>(table.size()));
    size_t slot = out.Size();
    out.Fill(table.size() * sizeof(uint32_t));
    for (const auto& record : table) {
        out.Patch(slot, static_cast<uint32_t>(out.Size() - base));
        slot += sizeof(uint32_t);
        writeRecord(record);
    }
}

template <typename Table>
uint32_t WriteRecordList(ByteWriter& out, const Table& table) {
    const uint32_t list = Align(out);
    WriteList(out, list, table, [&out](const auto& record) { out.Write(FlatRecord(record)); });
    return list;
}

/// There is no HII database at build time, so a package's handle is its position, counted from 1.
efi::HiiHandle HandleOf(size_t position) { return reinterpret_cast<efi::HiiHandle>(position + 1); }
size_t PositionOf(efi::HiiHandle handle) { return reinterpret_cast<uintptr_t>(handle) - 1; }

bool ParsePackages(const SetupDataSource& source, SetupData& data) {
    bool withinLimits = true;
    ParseContext context{
        .getString =
            [&source](efi::HiiHandle handle, StringId id) {
                return source.getString ? source.getString(PositionOf(handle), id) : std::nullopt;
            },
        .reportLimit = [&withinLimits](std::u16string_view) { withinLimits = false; },
    };
    for (size_t i = 0; i < source.packages.size(); ++i) {
        if (!IsWellFormedFormset(source.packages[i])) return false;
        FormsetListEntry formset{.handle = HandleOf(i)};
        SetFormsetPackage(formset, std::make_shared<const Bytes>(source.packages[i]));
        context.builtInFormsets.push_back(formset.info.guid);
        if (Failed(ParseFormset(data.tables, formset, context))) return false;
        data.packageLengths.resize(data.tables.formsetInfos.size(), source.packages[i].size());
    }
    return withinLimits;
}

void LocateOpcodes(SetupData& data) {
    for (const PageRecord& page : data.tables.pages) {
        auto& offsets = data.ifrOffsets.emplace_back();
        size_t rootRefs = 0;
        for (const ControlRecord& control : page.controls) {
            const auto offsetOf = [&control](IfrOpcode opcode) {
                return opcode ? static_cast<uint64_t>(opcode.Stream().data() - control.ifr->data()) : 0;
            };
            const bool isRootRef = page.index == kRootPage && control.type == ControlType::Ref;
            offsets.push_back(
                {isRootRef ? flat::RootRefOffset(rootRefs++) : offsetOf(control.opcode), offsetOf(control.condition)});
        }
    }
}

/// One REF for each page without a parent, in place of the parser's one for each form set.
void FillRootPage(EngineTables& tables) {
    tables.pages[kRootPage].controls.clear();
    for (const PageRecord& page : tables.pages) {
        if (page.IsLive() && page.parent == kRootPage) AddRootRef(tables, page.handle, page.index);
    }
}

bool NamesFit(const EngineTables& tables) {
    const auto fits = [](const std::u16string& text) { return text.size() <= VariableRecord::kMaxNameLength; };
    return std::all_of(tables.variables.begin(), tables.variables.end(), [&](auto& v) { return fits(v.name); }) &&
           std::all_of(tables.specialControls.begin(), tables.specialControls.end(),
                       [&](auto& s) { return fits(s.paths); });
}

}  // namespace

flat::Variable FlatRecord(const VariableRecord& variable) {
    using Flat = flat::Variable;
    Flat stored{};
    stored.guid = variable.guid;
    CopyText(stored.name, variable.name);
    stored.attributes = variable.attributes;
    stored.varstoreId = variable.varstoreId;
    stored.flags = Bit(variable.flags.neverWritten, Flat::kNeverWritten) |
                   Bit(variable.flags.cacheOnly, Flat::kCacheOnly) | Bit(variable.flags.efiStore, Flat::kEfiStore) |
                   Bit(variable.flags.nameValue, Flat::kNameValue);
    stored.varstoreInfo = variable.varstoreInfo;
    stored.handle = reinterpret_cast<uintptr_t>(variable.handle);
    stored.size = variable.size;
    return stored;
}

flat::SpecialControl FlatRecord(const SpecialControlEntry& entry) {
    using Flat = flat::SpecialControl;
    Flat stored{};
    stored.guid = entry.guid;
    CopyText(stored.paths, entry.paths);
    stored.flags = Bit(entry.hasKind, Flat::kHasKind) | Bit(entry.launchesVolumeFile, Flat::kLaunchesVolumeFile) |
                   Bit(entry.launchesPath, Flat::kLaunchesPath) |
                   Bit(entry.callbackBeforeExpansion, Flat::kCallbackBeforeExpansion);
    stored.kind = static_cast<uint32_t>(entry.kind);
    return stored;
}

Bytes WriteSetupData(const SetupData& data) {
    const EngineTables& tables = data.tables;
    flat::Header header{};
    header.rootFormsetGuid = data.rootFormsetGuid;
    ByteWriter out;
    out.Write(header);

    header.layout = Align(out);
    out.Write(flat::Layout{{}, tables.layout.title, tables.layout.secondLine});

    ByteWriter controls;
    header.pageList = Align(out);
    WriteList(out, 0, tables.pages,
              [&](const PageRecord& page) { WritePage(out, controls, page, data.ifrOffsets[page.index]); });
    header.controlBase = Align(out);
    out.Append(controls.View());

    header.variableList = WriteRecordList(out, tables.variables);
    header.packageLengths = Align(out);
    out.Append(BytesOfElements(std::span(data.packageLengths).subspan(1)));
    header.specialControlList = WriteRecordList(out, tables.specialControls);
    header.formsetInfoList = WriteRecordList(out, tables.formsetInfos);

    out.Patch(0, header);
    return out.Take();
}

std::optional<Bytes> BuildSetupData(const SetupDataSource& source) {
    SetupData data;
    EngineTables& tables = data.tables;
    data.rootFormsetGuid = source.rootGuid;
    data.packageLengths = {0};
    tables.pages.emplace_back();
    tables.formsetInfos.push_back({.guid = source.rootGuid});
    tables.variables.assign(source.variables.begin(), source.variables.end());
    tables.specialControls = source.specialControls;
    if (!ParsePackages(source, data) || !NamesFit(tables)) return std::nullopt;

    FillRootPage(tables);
    for (PageRecord& page : tables.pages) {
        if (!page.IsLive() || !source.adjustControl) continue;
        for (ControlRecord& control : page.controls) source.adjustControl(page, control);
    }
    for (VariableRecord& variable : tables.variables) variable.handle = nullptr;
    LocateOpcodes(data);
    return WriteSetupData(data);
}

}  // namespace ovani
