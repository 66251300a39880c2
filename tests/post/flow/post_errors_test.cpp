// The platform's POST errors: reported when both of its protocols are there, and setup asked for when the user wants.
#include "post/flow/post_errors.h"

#include <gtest/gtest.h>

#include "platform/base/protocols.h"
#include "post/flow/flow_state.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

constexpr Guid kCmosFailFlagGuid = MakeGuid("C89DC9C7-5105-472C-A743-B1621E142B41");

struct FakeErrors {
    static inline int reports = 0;
    static inline int asks = 0;
    static inline uint64_t answer = 0;

    PostErrorReportProtocol report{
        .AskForSetup =
            [](uint8_t*) {
                ++asks;
                return answer;
            },
        .Report =
            [] {
                ++reports;
                return Status::Success;
            },
    };
    PostErrorCheckProtocol check{.Check = [](PostErrorReportProtocol* report) {
        report->errorShown = 1;
        return Status::Success;
    }};
};

class PostErrors : public testing::Test {
protected:
    PostErrors() {
        FakeErrors::reports = FakeErrors::asks = 0;
        FakeErrors::answer = 0;
        PostFlow() = {};
        firmware.variables.Put(u"CMOSfailflag", kCmosFailFlagGuid, Bytes{0, 1});
    }
    void InstallBoth() {
        ASSERT_EQ(InstallProtocol(errors.report), Status::Success);
        ASSERT_EQ(InstallProtocol(errors.check), Status::Success);
    }

    fake::Firmware& firmware = fake::PowerOn();
    FakeErrors errors;
};

TEST_F(PostErrors, NothingHappensWithoutBothProtocols) {
    ASSERT_EQ(InstallProtocol(errors.report), Status::Success);
    HandlePostErrors();
    EXPECT_EQ(FakeErrors::reports, 0);
    EXPECT_EQ(firmware.variables.Data(u"CMOSfailflag", kCmosFailFlagGuid), (Bytes{0, 1}));
}

TEST_F(PostErrors, AnErrorThatTheUserWantsToSeeEntersSetup) {
    for (const bool enter : {false, true}) {
        PostFlow() = {};
        FakeErrors::answer = enter ? PostErrorReportProtocol::kEnterSetup : 0;
        if (!enter) InstallBoth();
        HandlePostErrors();
        EXPECT_EQ(PostFlow().enterSetupRequest, enter);
        EXPECT_EQ(FakeErrors::asks, enter ? 2 : 1);
        EXPECT_EQ(firmware.variables.Data(u"CMOSfailflag", kCmosFailFlagGuid), (Bytes{0, 0}));
    }
}

}  // namespace
}  // namespace ovani
