#include "engine/forms/setup_data.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

namespace flat = setup_data;

// Records may be shared, so a few offsets could name far more than the data holds.
constexpr size_t kMaxExpansion = 4;

ControlFlags ReadControlFlags(uint32_t bits) {
    using Flat = flat::Control;
    return {.shown = (bits & Flat::kShown) != 0,
            .access = static_cast<ControlAccess>((bits & Flat::kAccessMask) >> Flat::kAccessShift),
            .resetRequired = (bits & Flat::kResetRequired) != 0,
            .readOnly = (bits & Flat::kReadOnly) != 0,
            .callback = (bits & Flat::kCallback) != 0,
            .expressionDefault = (bits & Flat::kExpressionDefault) != 0,
            .refreshTicks = static_cast<uint8_t>(bits >> Flat::kRefreshShift),
            .refreshByEvent = (bits & Flat::kRefreshByEvent) != 0,
            .valueExpressions = (bits & Flat::kValueExpressions) != 0};
}

VariableRecord ToRecord(const flat::Variable& stored) {
    using Flat = flat::Variable;
    return {.guid = stored.guid,
            .name = std::u16string(FieldText(stored.name)),
            .attributes = stored.attributes,
            .varstoreId = stored.varstoreId,
            .flags = {.neverWritten = (stored.flags & Flat::kNeverWritten) != 0,
                      .cacheOnly = (stored.flags & Flat::kCacheOnly) != 0,
                      .efiStore = (stored.flags & Flat::kEfiStore) != 0,
                      .nameValue = (stored.flags & Flat::kNameValue) != 0},
            .varstoreInfo = stored.varstoreInfo,
            .size = stored.size};
}

SpecialControlEntry ToRecord(const flat::SpecialControl& stored) {
    using Flat = flat::SpecialControl;
    return {.guid = stored.guid,
            .paths = std::u16string(FieldText(stored.paths)),
            .hasKind = (stored.flags & Flat::kHasKind) != 0,
            .launchesVolumeFile = (stored.flags & Flat::kLaunchesVolumeFile) != 0,
            .launchesPath = (stored.flags & Flat::kLaunchesPath) != 0,
            .callbackBeforeExpansion = (stored.flags & Flat::kCallbackBeforeExpansion) != 0,
            .kind = SpecialKind{stored.kind}};
}

FormsetInfoRecord ToRecord(const flat::FormsetInfo& stored) {
    return {stored.guid, stored.formsetClass, stored.subclass};
}

/// After the first fault every read gives zeros, so each list ends and the result is checked once.
class SetupDataReader {
public:
    explicit SetupDataReader(ByteSpan data) : data_(data), budget_(data.size() * kMaxExpansion) {}

    std::optional<SetupData> Read() {
        header_ = Record<flat::Header>(0);
        result_.rootFormsetGuid = header_.rootFormsetGuid;
        const auto layout = Record<flat::Layout>(header_.layout);
        result_.tables.layout = {layout.title, layout.secondLine};
        ReadList<flat::Variable>(header_.variableList, result_.tables.variables);
        ReadList<flat::SpecialControl>(header_.specialControlList, result_.tables.specialControls);
        ReadList<flat::FormsetInfo>(header_.formsetInfoList, result_.tables.formsetInfos);
        ReadPackageLengths();
        ReadPages();
        if (faulty_) return std::nullopt;
        return std::move(result_);
    }

private:
    void Require(bool condition) { faulty_ |= !condition; }

    ByteSpan Take(uint64_t offset, uint64_t size) {
        const auto bytes = Slice(data_, offset, size);
        Require(bytes && size <= budget_);
        if (faulty_) return {};
        budget_ -= size;
        return *bytes;
    }

    template <typename Flat>
    Flat Record(uint64_t offset) {
        return ReadAt<Flat>(Take(offset, sizeof(Flat))).value_or(Flat{});
    }

    std::vector<uint32_t> Offsets(uint64_t first, uint64_t count) {
        std::vector<uint32_t> offsets;
        for (ByteReader reader(Take(first, count * sizeof(uint32_t))); !reader.AtEnd();)
            offsets.push_back(reader.U32());
        return offsets;
    }

    std::vector<uint32_t> ListOffsets(uint64_t list) {
        return Offsets(list + sizeof(uint32_t), Record<uint32_t>(list));
    }

    template <typename Flat, typename Table>
    void ReadList(uint64_t list, Table& table) {
        for (const uint32_t offset : ListOffsets(list)) {
            if (!faulty_) table.push_back(ToRecord(Record<Flat>(list + offset)));
        }
    }

    void ReadPackageLengths() {
        ByteReader lengths(Take(header_.packageLengths, uint64_t{header_.specialControlList} - header_.packageLengths));
        result_.packageLengths = {0};
        while (result_.packageLengths.size() < result_.tables.formsetInfos.size()) {
            result_.packageLengths.push_back(lengths.U64());
        }
    }

    void ReadPages() {
        const auto offsets = ListOffsets(header_.pageList);
        pageCount_ = offsets.size();
        Require(pageCount_ > 0 && pageCount_ < kNoPage);
        for (const uint32_t offset : offsets) {
            if (!faulty_) ReadPage(offset);
        }
    }

    void ReadPage(uint64_t offset) {
        const auto stored = Record<flat::Page>(offset);
        Require(stored.index == result_.tables.pages.size() && stored.parent < pageCount_ &&
                stored.formsetInfo < result_.tables.formsetInfos.size());

        PageRecord& page = result_.tables.pages.emplace_back();
        page.formsetInfo = stored.formsetInfo;
        page.formId = stored.formId;
        page.title = stored.title;
        page.index = stored.index;
        page.parent = stored.parent;
        page.flags = {.noTab = (stored.flags & flat::Page::kNoTab) != 0,
                      .modal = (stored.flags & flat::Page::kModal) != 0,
                      .runtimeTop = (stored.flags & flat::Page::kRuntimeTop) != 0,
                      .standardFormMap = (stored.flags & flat::Page::kStandardFormMap) != 0};

        result_.ifrOffsets.emplace_back();
        for (const uint32_t control : Offsets(offset + sizeof stored, stored.controlCount)) {
            if (!faulty_) ReadControl(uint64_t{header_.controlBase} + control, page);
        }
    }

    void ReadControl(uint64_t offset, PageRecord& page) {
        const auto stored = Record<flat::Control>(offset);
        Require(stored.destination < pageCount_ || stored.destination == kNoPage);
        result_.ifrOffsets.back().push_back({stored.opcode, stored.condition ? stored.opcode + stored.condition : 0});

        ControlRecord& control = page.controls.emplace_back();
        control.type = static_cast<ControlType>(stored.type & flat::Control::kTypeMask);
        control.flags = ReadControlFlags(stored.flags);
        control.page = page.index;
        control.questionId = stored.questionId;
        control.prompt = stored.prompt;
        control.help = stored.help;
        control.variable = stored.variable < result_.tables.variables.size() ? stored.variable : kNoVariable;
        control.devicePath = stored.devicePath;
        control.destination = stored.destination;
        control.targetQuestionId = stored.targetQuestionId;
        control.positionKey = stored.positionKey;
        control.subKey = stored.subKey;
        ReadDefaults(offset + sizeof stored, stored.standardWidth, stored.defaultCount, control);
    }

    void ReadDefaults(uint64_t offset, size_t width, size_t entryCount, ControlRecord& control) {
        ByteReader reader(Take(offset, 2 * width + entryCount * (sizeof(uint16_t) + width)));
        control.manufacturingDefault = ToBytes(reader.Bytes(width));
        control.standardDefault = ToBytes(reader.Bytes(width));
        while (width != 0 && !reader.AtEnd()) control.defaults.push_back({reader.U16(), ToBytes(reader.Bytes(width))});
    }

    ByteSpan data_;
    size_t budget_;
    bool faulty_ = false;
    flat::Header header_{};
    size_t pageCount_ = 0;
    SetupData result_;
};

}  // namespace

std::optional<SetupData> ReadSetupData(ByteSpan data) { return SetupDataReader(data).Read(); }

}  // namespace ovani
