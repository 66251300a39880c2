/*
 * Runs POST from its first hook to the booting of an option. RunPostFlow calls RunUntilWaitEnds,
 * which loads the options, settles the stored flow against the keys, handles errors and waits for
 * keys; BootOrSetup then loops over setup, BootNext and the boot order. Keys, hooks and flow
 * callbacks steer it through enterSetupRequest and bootFlowRequest in PostFlow(), which is why the
 * code polls and looks at them again after waiting. The loop returns just for PostOnly, and the
 * outermost flow leaves through ClearBootFlow, so that nesting goes back to 0.
 */
#include "post/flow/post_flow.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/boot_order/legacy_groups.h"
#include "engine/boot_order/load_options.h"
#include "engine/browser/hosts.h"
#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/core/startup.h"
#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/post_state.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "include/engine_variable_index.h"
#include "include/variables/legacy_dev_order.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/legacy_bios.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "post/boot/launcher.h"
#include "post/boot/load_options.h"
#include "post/flow/boot_flows.h"
#include "post/flow/boot_popup.h"
#include "post/flow/flow_state.h"
#include "post/flow/post_errors.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/post_screen.h"
#include "post/security/passwords.h"
#include "strings/post.h"

namespace ovani {
namespace {

constexpr char16_t kEnterPellUpdateName[] = u"EnterPellUpdate";
constexpr Guid kEnterPellUpdateGuid = MakeGuid("96569704-FCF8-4D11-9972-95C0E1FF65B7");
constexpr char16_t kCmosFailFlagName[] = u"CMOSfailflag";
constexpr Guid kCmosFailFlagGuid = MakeGuid("C89DC9C7-5105-472C-A743-B1621E142B41");
constexpr Guid kCmosCheckedEvent = MakeGuid("FEF8E123-4A35-404C-9495-DCCE763711EF");
constexpr Guid kWaitStartEvent = MakeGuid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
constexpr Guid kWaitEndEvent = MakeGuid("CAD40D6E-C871-4398-910D-2D74EE94711A");
constexpr Guid kSetupLeftEvent = MakeGuid("03CCB061-CDA8-4C45-9609-ECDBCFD9E239");
constexpr Guid kFirstBootAttemptEvent = MakeGuid("C48D651C-9D0E-4CE7-AD39-EDD1AB836B30");
constexpr char16_t kBootNextName[] = u"BootNext";

constexpr uint16_t kNoTimeout = 0xFFFF;
constexpr uint16_t kLongestTimeout = 0xFFFE;
constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kKeyByteWaits = 0x01;
constexpr uint64_t kTickMilliseconds = 100;

bool RequestPending() { return PostFlow().enterSetupRequest || PostFlow().bootFlowRequest != BootFlow::Normal; }

// Ends the outermost flow: takes back the count that RunPostFlow added, so that the next call
// starts a full flow again. The check keeps the unsigned count from wrapping below 0. Callers
// return a status of their own and drop this one.
Status ClearBootFlow() {
    PostFlow().bootFlowRequest = BootFlow::Normal;
    if (PostFlow().nesting > 0) --PostFlow().nesting;
    return WriteBootFlow(BootFlow::Normal);
}

// A platform that boots by itself wants to see the keys that were typed before the flow began.
void CatchEarlyKeys() {
    if (PostFlow().enterSetupRequest || StoredBootFlowVariable() != BootFlow::PostOnly) return;
    const uint8_t status = GetHardware().ReadPort8(kKeyboardStatusPort);
    if ((status & kKeyByteWaits) == 0) return;
    // A stall of 1000 ms with a poll every 100 ms leaves room for about ten polls; the call after
    // the stall catches a key that came since the last of them.
    Event poll = Event::Notifying([] { HookPollPostKeys(); });
    static_cast<void>(poll.StartPeriodic(kTickMilliseconds));
    GetHardware().WritePort8(kPostCodePort, status);
    StallMilliseconds(1000);
    HookPollPostKeys();
}

uint16_t ReadTimeoutTenths() {
    Bytes stored = VariableReadCached(var::kBootTimeout);
    uint16_t seconds = kDefaultBootTimeout;
    if (stored.size() >= sizeof(uint16_t)) {
        seconds = ReadAt<uint16_t>(stored).value_or(kDefaultBootTimeout);
    } else {
        // A missing or too short value is replaced both among the cached values and in the stored
        // variable, so that later readers see the default that is used now.
        static_cast<void>(VariableFieldSetQuiet(var::kBootTimeout, 0, BytesOf(seconds)));
        if (const VariableRecord* variable = Tables().Variable(var::kBootTimeout)) {
            WriteVariable(variable->name, variable->guid, variable->attributes, BytesOf(seconds));
        }
    }
    return TimeoutInTenths(seconds);
}

// The stored flow wins over the keys. Returns false when the flow must end here.
bool ReconcileStoredFlow() {
    PostFlowState& flow = PostFlow();
    // A key's flow is stored when no other is, so that RunBootFlow finds it: BootMenu (6) over a
    // stored 0 writes 6, while over a stored 4 it is dropped. A stored PostOnly accepts no other
    // request: a key for setup gives false, and RunUntilWaitEnds clears the flow and returns
    // Unsupported.
    if (flow.bootFlowRequest == BootFlow::Normal && !flow.enterSetupRequest) return true;
    const BootFlow stored = StoredBootFlowVariable();
    if (stored == BootFlow::PostOnly) {
        if (flow.bootFlowRequest != BootFlow::PostOnly || flow.enterSetupRequest) return false;
        flow.bootFlowRequest = BootFlow::Normal;
    } else if (stored != BootFlow::Normal) {
        flow.bootFlowRequest = BootFlow::Normal;
    } else {
        WriteBootFlow(flow.bootFlowRequest);
    }
    return true;
}

void CheckCmos() {
    static_cast<void>(ReadVariable(kCmosFailFlagName, kCmosFailFlagGuid));
    SignalGuidEvent(kCmosCheckedEvent);
}

// Ends when the time is up or a key has asked for something.
void WaitForKeys(uint16_t tenths) {
    bool expired = false;
    Event timer;
    // kNoTimeout arms no timer, so just a request ends the wait. A timer that cannot start counts
    // as expired, or the loop might go on for ever. 30 tenths make 3000 ms; 0 skips the loop, yet
    // both events are signalled.
    if (tenths != kNoTimeout) {
        timer = Event::Notifying([&expired] { expired = true; });
        if (Failed(timer.StartOnce(uint64_t{tenths} * kTickMilliseconds))) expired = true;
    }
    SignalGuidEvent(kWaitStartEvent);
    DebugPrint("POST: waiting %u tenths of a second for keys\n", tenths);
    while (!expired && tenths != 0) {
        if (RequestPending()) break;
        HookPollPostKeys();
        if (RequestPending()) break;
        HookCallAll(hook::kPostWaitStep);
    }
    SignalGuidEvent(kWaitEndEvent);
}

// Steps up to the end of the wait. Nothing when the flow goes on to setup and boot, else the status to return.
std::optional<Status> RunUntilWaitEnds() {
    PostFlowState& flow = PostFlow();
    if (ReadVariableAs<uint8_t>(kEnterPellUpdateName, kEnterPellUpdateGuid) == 1) {
        flow.bootFlowRequest = BootFlow::FlashUpdate;
    }
    HookCallAll(hook::kPostFlowStart);
    EnsureSignOn();
    if (!WorkingCache().Exists()) static_cast<void>(VariableCacheReload());
    CloseHotKeyPollTimer();
    CatchEarlyKeys();
    { const RaisedTpl runPending(efi::Tpl::HighLevel); }

    static_cast<void>(EnumerateLoadOptions());
    BuildLanguageList();
    SetPostState(PostState::FlowRunning);
    uint16_t tenths = ReadTimeoutTenths();

    // The order matters: keys are polled before the stored flow is reconciled with them, and
    // HandlePostErrors runs before RunBootFlow because it may reset the stored flow that
    // RunBootFlow reads.
    HookPollPostKeys();
    if (!ReconcileStoredFlow()) return ClearBootFlow(), Status::Unsupported;
    CheckCmos();
    HandlePostErrors();

    const Status flowStatus = RunBootFlow();
    if (flowStatus == Status::Unsupported) {
        flow.stayInSetup = true;
        tenths = kNoTimeout;
    }
    if (flowStatus == Status::NotStarted) tenths = 0;
    if (flow.bootFlowRequest == BootFlow::PostOnly) {
        // PostOnly needs an access level by now if a user password is set; without one the flow
        // ends before anything is booted.
        const bool asked = CurrentAccessLevel() != AccessLevel::None;
        if (!asked && (PasswordsPresent() & kUserPasswordSet)) return ClearBootFlow(), Status::Unsupported;
    } else {
        flow.bootFlowRequest = BootFlow::Normal;
    }

    WaitForKeys(tenths);
    // A flow chosen during the wait missed the first RunBootFlow, so it is stored and run now. Its
    // status is dropped because the wait that it could change is over.
    if (!flow.stayInSetup && flow.bootFlowRequest != BootFlow::Normal) {
        WriteBootFlow(flow.bootFlowRequest);
        static_cast<void>(RunBootFlow());
    }
    return std::nullopt;
}

// Runs setup when it is asked for and allowed. Gives the setup's status, else `result`. A request refused to the
// first password counts as a setup that failed, so that a flow that stays in setup does not go round unseen.
Status DecideSetup(Status result, bool& setupFailed) {
    PostFlowState& flow = PostFlow();
    setupFailed = false;
    if (!flow.enterSetupRequest) return result;
    if (CurrentAccessLevel() == AccessLevel::User) {
        flow.enterSetupRequest = false;
        setupFailed = true;
        return result;
    }
    SetupHost* setup = Hosts().setup;
    flow.postMessagesEnabled = false;
    flow.setupFromPost = true;
    // BootMenu has to survive here: RequestBootMenu left it to tell the menu from plain setup. It
    // is read into bootMenu before setup runs, so a later change of state does not matter.
    if (CurrentPostState() != PostState::BootMenu) SetPostState(PostState::SetupEntered);
    if (auto* input = System().conIn) input->Reset(input, false);
    const bool bootMenu = CurrentPostState() == PostState::BootMenu;
    result = setup ? setup->RunGraphicalSetup() : Status::NotFound;
    setupFailed = Failed(result);
    // Without the graphical setup the boot menu is a text one.
    if (setupFailed && bootMenu) {
        HookCallAll(hook::kShowBootPopup, RunTextBootPopup);
        HookCallAll(hook::kBootMenuChoice);
    }
    flow.enterSetupRequest = false;
    SignalGuidEvent(kSetupLeftEvent);
    flow.setupFromPost = false;
    flow.postMessagesEnabled = true;
    return result;
}

bool IsBootable(uint16_t number) {
    const LoadOptionEntry* option = FindBootOption(number);
    return option && option->IsActive();
}

// A missing order variable, group or device counts as disabled. Otherwise the high byte of the
// first device decides: 0x0002 is enabled, 0xFF02 is disabled.
bool LegacyGroupDisabled(const LoadOptionEntry& option) {
    const auto order = ReadVariable(kLegacyDevOrderName, kBootManagerGuid);
    if (!order) return true;
    const std::optional<LegacyGroup> group = ReadLegacyGroup(*order, option.legacyGroupOffset);
    return !group || group->devices.empty() || (group->devices.front() >> 8) != 0;
}

std::vector<uint16_t> BootableOrder() {
    std::vector<uint16_t> order = BootOptions().StoredOrder();
    size_t count = 0;
    while (count < order.size() && IsBootable(order[count])) ++count;
    order.resize(count);
    return order;
}

enum class BootResult { NothingBooted, SetupAsked, EndFlow };

// One pass over the order. Returns when every entry has failed.
BootResult TryBootOrder(const std::vector<uint16_t>& order, Status& result, bool& firstAttempt) {
    PostFlowState& flow = PostFlow();
    if (!flow.enterSetupRequest) CancelPostTimer();
    for (size_t i = 0; i < order.size(); ++i) {
        const LoadOptionEntry* option = FindBootOption(order[i]);
        if (!option || !option->IsActive()) continue;
        if (option->IsLegacy() && LegacyGroupDisabled(*option)) continue;
        // The option gets the rest of the order, itself included: with 3, 1, 7 the attempt at 1
        // passes 1, 7.
        result = BootOptionByNumber(order[i], std::span(order).subspan(i));
        // firstAttempt belongs to BootOrSetup, so the event is signalled once in the whole flow
        // and not once a pass. PostOnly ends after this one attempt.
        if (std::exchange(firstAttempt, false)) {
            SignalGuidEvent(kFirstBootAttemptEvent);
            if (flow.bootFlowRequest == BootFlow::PostOnly) return BootResult::EndFlow;
        }
    }
    return BootResult::NothingBooted;
}

void WaitForKeyEvent() {
    efi::SimpleTextInputProtocol* input = System().conIn;
    if (!input) return;
    size_t index = 0;
    Boot().WaitForEvent(1, &input->waitForKey, &index);
}

void ShowOnConsole(std::u16string_view text) {
    if (auto* out = System().conOut) out->OutputString(out, std::u16string(text).c_str());
}

// Nothing can boot and setup will not open: the user may plug in a drive and press a key.
void SayNothingBoots() {
    DebugPrint("POST: nothing to boot, and no setup\n");
    ShowOnConsole(u"\r\n");
    ShowOnConsole(GetString(str::kNothingToBoot));
    ShowOnConsole(u"\r\n");
    WaitForKeyEvent();
    HookPollPostKeys();
}

// When every entry has failed.
void AfterEveryEntryFailed(bool setupFailed) {
    PostFlowState& flow = PostFlow();
    // User access cannot open setup, so a legacy boot is tried and then a key is awaited. For the
    // others, a setup that has just failed is not requested again at once, since that would loop
    // without a pause; if it did not fail, the request set below opens it on the next turn of
    // BootOrSetup.
    if (CurrentAccessLevel() == AccessLevel::User) {
        efi::LegacyBiosProtocol* legacy = LocateLegacyBios();
        if (legacy) legacy->LegacyBoot(legacy, nullptr, 0, nullptr);
        if (!flow.enterSetupRequest) SayNothingBoots();
        return;
    }
    if (setupFailed) return SayNothingBoots();
    flow.enterSetupRequest = true;
}

// With nothing to boot. Returns whether the flow should try the order again.
bool NoOptionToBoot() {
    PostFlowState& flow = PostFlow();
    for (;;) {
        ShowOnConsole(GetString(str::kNoBootOption));
        WaitForKeyEvent();
        HookPollPostKeys();
        if (flow.enterSetupRequest) return false;
        const Status again = BootFlowAfterBoot();
        flow.bootFlowRequest = BootFlow::Normal;
        if (again != Status::NotStarted) return true;
    }
}

Status BootOrSetup(Status result) {
    PostFlowState& flow = PostFlow();
    bool firstAttempt = true;
    for (;;) {
        bool setupFailed = false;
        result = DecideSetup(result, setupFailed);
        // With stayInSetup nothing below is reached, so nothing is booted from here. A failed
        // setup waits for a key first, which keeps the loop from spinning.
        if (flow.stayInSetup) {
            if (setupFailed) SayNothingBoots();
            flow.enterSetupRequest = true;
            continue;
        }
        if (WorkingCache().View(var::kPasswords).size() < sizeof(PasswordRecord)) {
            static_cast<void>(SetupEngineCleanup(InitSetupVariables()));
        }
        SetPostState(PostState::Booting);
        HookCallAll(hook::kBeforeDefaultBoot);

        if (const auto next = ReadVariable(kBootNextName, efi::kGlobalVariableGuid); next && next->size() == 2) {
            // Deleted before the attempt, so that an option that hangs or fails is not picked
            // again at the next start. If the option returns, the normal order follows.
            DeleteVariable(kBootNextName, efi::kGlobalVariableGuid);
            if (flow.bootFlowRequest == BootFlow::PostOnly) return ClearBootFlow(), result;
            result = BootOptionByNumber(ReadAt<uint16_t>(*next).value_or(0));
        }

        const std::vector<uint16_t> order = BootableOrder();
        if (order.empty()) {
            if (BootFlowAfterBoot() == Status::NotStarted && !NoOptionToBoot()) continue;
            AfterEveryEntryFailed(setupFailed);
            continue;
        }
        for (;;) {
            if (TryBootOrder(order, result, firstAttempt) == BootResult::EndFlow) return ClearBootFlow(), result;
            // NotStarted goes over the same order again. Another status, or a setup request found
            // by the poll, leaves for the outer loop, which reads the order anew.
            if (BootFlowAfterBoot() != Status::NotStarted) break;
            HookPollPostKeys();
            if (flow.enterSetupRequest) break;
        }
        if (!flow.enterSetupRequest) AfterEveryEntryFailed(setupFailed);
    }
}

}  // namespace

// 0xFFFF means no limit and stays as it is; long values stop at 0xFFFE so that they never turn
// into it. 5 gives 50, 6552 gives 65520, and from 6553 (65534 / 10) on the result is 65534.
uint16_t TimeoutInTenths(uint16_t seconds) {
    if (seconds == kNoTimeout) return kNoTimeout;
    if (seconds >= kLongestTimeout / 10) return kLongestTimeout;
    return static_cast<uint16_t>(seconds * 10);
}

void WaitForKeyOrTick() {
    efi::SimpleTextInputProtocol* input = HasServices() ? System().conIn : nullptr;
    const Event tick = Event::After(kTickMilliseconds);
    // Boot services allow WaitForEvent at application level only. Elsewhere, or without console
    // input or a tick, a plain stall of the same 100 ms keeps the pace.
    if (!input || !tick || CurrentTpl() != efi::Tpl::Application) return StallMilliseconds(kTickMilliseconds);
    efi::Event events[] = {input->waitForKey, tick.Get()};
    size_t index = 0;
    Boot().WaitForEvent(std::size(events), events, &index);
}

Status RunPostFlow() {
    PostFlowState& flow = PostFlow();
    // A call made while a flow is running opens setup and nothing else, then takes back its own
    // count. The outermost call leaves its count to ClearBootFlow.
    if (++flow.nesting != 1) {
        flow.enterSetupRequest = true;
        bool setupFailed = false;
        const Status result = DecideSetup(Status::Unsupported, setupFailed);
        --flow.nesting;
        return result;
    }
    DebugPrint("POST: flow started\n");
    if (const std::optional<Status> exit = RunUntilWaitEnds()) return *exit;
    return BootOrSetup(Status::Unsupported);
}

size_t PostFlowNesting() { return PostFlow().nesting; }

}  // namespace ovani
