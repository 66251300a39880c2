#include "post/platform/platform_values.h"

#include <optional>
#include <utility>

#include "engine/forms/tables.h"
#include "engine/variables/cache.h"
#include "include/variables/setup.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"
#include "platform/hardware/hardware.h"
#include "post/platform/cpu.h"

namespace ovani {
namespace {

constexpr Guid kTpmInformationGuid = MakeGuid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7");
constexpr Guid kPcrBitmapGuid = MakeGuid("70FFF0FF-A543-45B9-8BE3-1BDB90412080");
constexpr Guid kCpuSetupGuid = MakeGuid("3A997502-647A-4C82-998E-52EF9486A247");
constexpr uint64_t kTpmAccessRegister = 0xFED40000;
constexpr size_t kTpmEnabledByte = 40;
constexpr size_t kPcrBitmapMaxSize = 20;
constexpr size_t kTpmRecordSize = 28;
constexpr size_t kCpuSetupSize = 1553;

// Engine variable 0 holds the trusted-computing page's values.
constexpr uint32_t kTpmValuesVariable = 0;
struct FieldFromRecord {
    uint8_t field;
    uint8_t recordByte;
};
constexpr FieldFromRecord kRecordFields[] = {{20, 19}, {17, 3},  {9, 4},   {16, 8},  {10, 9},
                                             {11, 10}, {12, 11}, {14, 12}, {15, 13}, {19, 14}};
constexpr uint8_t kMissingField = 18;
constexpr uint8_t kPcrBankFields[] = {28, 29, 30, 31, 32};  // SHA-1, SHA-256, SHA-384, SHA-512, SM3
constexpr uint8_t kRecordByte23Field = 25;
constexpr size_t kRecordFlagsOffset = 24;
constexpr uint8_t kFlagFields[] = {33, 34, 35, 36};
constexpr uint8_t kFlagBit4Field = 37;

Bytes cpuSetupValues;
bool cpuProbeDone = false;

void SetField(uint8_t offset, uint8_t value) {
    static_cast<void>(VariableFieldSet(kTpmValuesVariable, offset, BytesOf(value)));
}

void BindCpuSetupVariable(CpuGeneration generation) {
    if (cpuProbeDone || GetCpuGeneration() != generation) return;
    const auto& variables = Tables().variables;
    for (VariableIndex index = 0; index < variables.size(); ++index) {
        if (variables[index].guid != kCpuSetupGuid) continue;
        cpuSetupValues = VariableCacheCopy(index);
        cpuProbeDone = true;
        return;
    }
}

}  // namespace

void PublishTpmStateToSetup() {
    const std::optional<VariableIndex> setupIndex = Tables().FindVariable(u"Setup", kSetupVariableGuid);
    const ByteSpan setup = setupIndex ? WorkingCache().View(*setupIndex) : ByteSpan();
    const bool tpmMissing = setup.size() > kTpmEnabledByte && setup[kTpmEnabledByte] != 0 &&
                            GetHardware().ReadMmio8(kTpmAccessRegister) == 0xFF;

    const auto* record = static_cast<const uint8_t*>(LocateProtocol(kTpmInformationGuid));
    if (!record || !Tables().Variable(kTpmValuesVariable)) return;
    const ByteSpan tpm(record, kTpmRecordSize);

    Bytes bitmap = ReadVariable(u"PCRBitmap", kPcrBitmapGuid).value_or(Bytes{});
    const uint8_t banks = bitmap.empty() || bitmap.size() > kPcrBitmapMaxSize ? 0 : bitmap[0];

    for (const FieldFromRecord& field : kRecordFields) SetField(field.field, tpm[field.recordByte]);
    SetField(kMissingField, tpmMissing ? 1 : 0);
    for (size_t bit = 0; bit < std::size(kPcrBankFields); ++bit) {
        SetField(kPcrBankFields[bit], static_cast<uint8_t>(banks & (1u << bit)));
    }
    SetField(kRecordByte23Field, tpm[23]);
    const uint32_t flags = ReadAt<uint32_t>(tpm, kRecordFlagsOffset).value_or(0);
    for (size_t bit = 0; bit < std::size(kFlagFields); ++bit) {
        SetField(kFlagFields[bit], static_cast<uint8_t>(flags & (1u << bit)));
    }
    SetField(kFlagBit4Field, (flags >> 4) & 1);
}

void BindCpuSetupVariable800F00() { BindCpuSetupVariable(CpuGeneration::Second); }
void BindCpuSetupVariable810F00() { BindCpuSetupVariable(CpuGeneration::Third); }
void BindCpuSetupVariable870F00() { BindCpuSetupVariable(CpuGeneration::Fifth); }

void ReadCpuSetupBeforeReset() {
    if (GetCpuGeneration() != CpuGeneration::Fifth) return;
    if (std::optional<Bytes> values = ReadVariable(u"AmdSetup", kCpuSetupGuid);
        values && values->size() == kCpuSetupSize) {
        cpuSetupValues = std::move(*values);
    }
}

const Bytes& CpuSetupValues() { return cpuSetupValues; }

}  // namespace ovani
