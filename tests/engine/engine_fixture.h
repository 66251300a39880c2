// The engine on a fresh fake firmware, without a board.
#pragma once

#include <gtest/gtest.h>

#include "engine/forms/setup_data_writer.h"
#include "engine/forms/tables.h"
#include "tests/fake/firmware.h"

namespace ovani::test {

inline constexpr Guid kTestRootGuid = MakeGuid("5E0C1B7A-3D42-4F68-9A15-C7B2E04D8F31");
inline constexpr Guid kTestSetupGuid = MakeGuid("0B6F92D4-71AE-4C35-8D09-2E5A7C13F6B8");
inline constexpr uint16_t kTestSetupSize = 16;

/// As many records as have fixed indexes. The first is an EFI variable "Setup", DynamicPageCount has its place, and
/// the rest are fillers.
std::vector<VariableRecord> FixedVariables();

/// One line for each page and each control, with all that the tables say of them but handles and addresses.
std::vector<std::string> DescribePages(const EngineTables& tables);

class EngineTest : public testing::Test {
protected:
    /// Gives the engine this setup data and loads its cache. Parsing is left to the test.
    void LoadSetupData(const SetupDataSource& source = {.rootGuid = kTestRootGuid, .variables = FixedVariables()});

    /// Registers a FORMS package with English strings, as a driver would.
    efi::HiiHandle AddFormset(const Bytes& package, const fake::StringTable& strings = {},
                              efi::Handle driver = nullptr);

    /// The live page of a form, and a question anywhere in a form set. Both throw when there is none.
    static PageRecord& PageOf(efi::HiiHandle handle, uint16_t formId);
    static ControlRecord& QuestionOf(efi::HiiHandle handle, uint16_t questionId);

    fake::Firmware& firmware = fake::PowerOn();
};

}  // namespace ovani::test
