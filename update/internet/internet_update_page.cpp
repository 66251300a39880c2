/*
 * Runs the setup dialog for an internet update, from the choice of connection to handing the image
 * to the flash utility. One popup holds five step groups in the same place, and SwitchNetStep
 * shows one of them at a time. The chosen connection type leads, directly or through a form, to
 * BringUpNetwork and on to CheckBiosIndex; an offer found there leads to DownloadAndFlashBios, and
 * failures lead to ShowNetResult. The handlers share one static Page. Its connection outlives the
 * popup, so a later opening can go straight to the index.
 */
#include "update/internet/internet_update_page.h"

#include <optional>

#include "engine/hii/strings.h"
#include "gui/containers/page_container.h"
#include "gui/controls/control.h"
#include "gui/core/application.h"
#include "gui/core/updatable.h"
#include "gui/image/image_source.h"
#include "include/firmware_identity.h"
#include "platform/base/debug.h"
#include "platform/base/strings.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/internet_update.h"
#include "update/flash/flash_utility.h"
#include "update/internet/connection.h"
#include "update/internet/download_progress.h"
#include "update/internet/network_stack.h"

namespace ovani {
namespace {

using Type = GuiControlType;

// Becomes the file name of the index that CheckIndex asks for, so it has to match the name used on
// the server.
constexpr std::string_view kModel = "Brask-M100-ORBIT";
/// What the page's edit boxes take: the PPPoE client cuts both at 40 characters.
constexpr uint16_t kCredentialLength = 255;
// Limits the first octet of the station, gateway and DNS addresses: from 224 upwards IPv4 has
// multicast and reserved ranges. The mask's first octet is not held to it.
constexpr uint64_t kFirstOctetMaximum = 223;
constexpr uint64_t kOctetMaximum = 255;
constexpr uint32_t kDownloadingColour = 0xFFFFF100;

enum : NodeId {
    // Starts at 1 because 0 is what rows without an id of their own carry.
    kTypeGroup = 1,
    kDhcpButton,
    kPppoeButton,
    kFixedButton,
    kPppoeGroup,
    kAccount,
    kPassword,
    kFixedGroup,
    kDownloadGroup,
    kFileName,
    kDownloading,
    kDownloadOk,
    kResultGroup,
    kResultTitle,
    kResultText,
    kResultOk,
    // Must stay last: the boxes take the ids kOctets to kOctets + 15, so a name added after it
    // would share its id with the second octet.
    kOctets,  // sixteen: address, mask, gateway and DNS server, four each
};
constexpr NodeId kOctetCount = 16;
// SwitchNetStep and OpenInternetUpdate hide groups by going through this list. A step that is
// missing from it would stay visible on top of the others.
constexpr NodeId kGroups[] = {kTypeGroup, kPppoeGroup, kFixedGroup, kDownloadGroup, kResultGroup};

// Declared ahead because the constant row table needs the handlers' addresses, while the handlers
// need the page built from that table.
void OnConnTypeAutomatic();
void OnConnTypePppoe();
void OnConnTypeStaticIp();
void OnConnTypeNext();
void OnNetConnect();
void OnNetBack();
void OnNetResultOk();
void ReturnToCurrentPage();
void DownloadAndFlashBios();

// The steps are panels of one size in the middle of the band; their rows are placed within them.
constexpr Box kStepBox{256, kDialogTop, 512, 340};
constexpr int kButtonTop = 290;
constexpr int kLeftButton = 236;
constexpr int kRightButton = 382;
constexpr int kLabelWidth = 512;

/// Arrows and Tab go round the step's own rows: the other steps are hidden.
constexpr Style kStepGroup{nullptr, {{Attribute::NavigationMode, NavigationMode::Wrap}}};

constexpr PageRow Group(NodeId id) {
    return {.id = id, .control = Type::Page, .box = kStepBox, .style = {&kStepGroup}};
}

constexpr PageRow StepTitle(NodeId group, efi::StringId text) {
    return {
        .parent = group, .control = Type::Label, .box = {0, 14, kLabelWidth}, .style = {&theme::kTitle}, .text = text};
}

constexpr PageRow StepText(NodeId group, int top, efi::StringId text, NodeId id = 0) {
    return {.id = id,
            .parent = group,
            .control = Type::Label,
            .box = {0, top, kLabelWidth},
            .style = {&theme::kBodyText},
            .text = text};
}

constexpr PageRow StepButton(NodeId group, int left, efi::StringId text, ItemHandler handler, NodeId id = 0) {
    return WithId(id, {.parent = group,
                       .control = Type::Button,
                       .box = {left, kButtonTop, kDialogButtonWidth, kDialogButtonHeight},
                       .style = {&theme::kButton},
                       .text = text,
                       .handler = handler});
}

constexpr PageRow TypeButton(NodeId id, int left, efi::StringId text, ItemHandler handler) {
    return {.id = id,
            .parent = kTypeGroup,
            .control = Type::Button,
            .box = {left, 130, 150, 84},
            .style = {&theme::kButton},
            .text = text,
            .handler = handler};
}

// The password's Enter hands the page its text, as the account's does: the page keeps no keystrokes of its own.
constexpr Style kPasswordBox{&theme::kEditBox, {{Attribute::CommitPassword, 1}}};

constexpr PageRow CredentialRow(NodeId id, int top, GuiValueType type) {
    return {.id = id,
            .parent = kPppoeGroup,
            .control = Type::EditBox,
            .box = {170, top, 342, 32},
            .style = {type == GuiValueType::Password ? &kPasswordBox : &theme::kEditBox},
            .valueType = type};
}

constexpr PageRow FieldLabel(NodeId group, int top, efi::StringId text, int width = 170) {
    return {.parent = group,
            .control = Type::Label,
            .box = {0, top + 6, width},
            .style = {&theme::kBodyText},
            .text = text};
}

// The grid has left edges at 200, 278, 356 and 434 and tops at 95, 140, 185 and 230. The last
// column ends at 494 of the panel's 512, and the lowest row at 262, above the buttons at 290.
constexpr int kOctetLeft = 200;
constexpr int kOctetPitch = 78;
constexpr int kOctetWidth = 60;
constexpr int kFirstAddressRow = 95;
constexpr int kAddressRowPitch = 45;

/// The first digit replaces the 0 that an octet box starts with.
constexpr Style kOctetBox{&theme::kEditBox, {{Attribute::CommitOnChange, true}}};

// The index runs from 0 to 15, row by row. Index 6 is the mask's third octet: column 2, row 1, so
// left 356 and top 140.
constexpr PageRow Octet(NodeId index) {
    return {.id = NodeId(kOctets + index),
            .parent = kFixedGroup,
            .control = Type::EditBox,
            .box = {kOctetLeft + int(index % 4) * kOctetPitch, kFirstAddressRow + int(index / 4) * kAddressRowPitch,
                    kOctetWidth, 32},
            .style = {&kOctetBox},
            .valueType = GuiValueType::Signed16};
}

// Four boxes have three gaps, which makes twelve dots for the four rows. Index 4 is the second dot
// of the mask's row, at left 200 + 78 + 60 + 6 = 344, and its width of 12 fills the gap up to the
// next box at 356.
constexpr PageRow Dot(NodeId index) {
    return {.parent = kFixedGroup,
            .control = Type::Label,
            .box = {kOctetLeft + int(index % 3) * kOctetPitch + kOctetWidth + 6,
                    kFirstAddressRow + int(index / 3) * kAddressRowPitch + 6, 12},
            .style = {&theme::kBodyText},
            .text = str::kNetDot};
}

constexpr auto kDownloadPicture = ImageSource::FromPackage(2584);  // 72x72
constexpr Style kPicture{nullptr, {{Attribute::Image, kDownloadPicture}}};
constexpr Style kDownloadingText{&theme::kBodyText, {{Attribute::TextColor, kDownloadingColour}}};
constexpr Style kFileNameText{&theme::kHeading};

// Assembled by a lambda at compile time, since the octet boxes and dots come from loops and the
// other rows are written out.
constexpr std::array kRows = [] {
    constexpr PageRow kFixed[] = {
        DialogRoot(ReturnToCurrentPage),
        kDialogShade,
        DialogBand(kStepBox.height),
        DialogEdge(),

        Group(kTypeGroup),
        StepTitle(kTypeGroup, str::kNetTitle),
        StepText(kTypeGroup, 70, str::kNetConnectionType),
        TypeButton(kDhcpButton, 0, str::kNetDhcp, OnConnTypeAutomatic),
        TypeButton(kPppoeButton, 181, str::kNetPppoe, OnConnTypePppoe),
        TypeButton(kFixedButton, 362, str::kNetFixed, OnConnTypeStaticIp),
        StepButton(kTypeGroup, kLeftButton, str::kNetNext, OnConnTypeNext),
        StepButton(kTypeGroup, kRightButton, str::kNetCancel, ReturnToCurrentPage),

        Group(kPppoeGroup),
        StepTitle(kPppoeGroup, str::kNetPppoe),
        StepText(kPppoeGroup, 70, str::kNetPppoePrompt),
        FieldLabel(kPppoeGroup, 130, str::kNetAccount),
        CredentialRow(kAccount, 130, GuiValueType::Text),
        FieldLabel(kPppoeGroup, 180, str::kNetPassword),
        CredentialRow(kPassword, 180, GuiValueType::Password),
        StepButton(kPppoeGroup, kLeftButton, str::kNetBack, OnNetBack),
        StepButton(kPppoeGroup, kRightButton, str::kNetOk, OnNetConnect),

        Group(kFixedGroup),
        StepTitle(kFixedGroup, str::kNetFixed),
        StepText(kFixedGroup, 55, str::kNetFixedPrompt),
        FieldLabel(kFixedGroup, kFirstAddressRow, str::kNetAddress, kOctetLeft),
        FieldLabel(kFixedGroup, kFirstAddressRow + kAddressRowPitch, str::kNetMask, kOctetLeft),
        FieldLabel(kFixedGroup, kFirstAddressRow + 2 * kAddressRowPitch, str::kNetGateway, kOctetLeft),
        FieldLabel(kFixedGroup, kFirstAddressRow + 3 * kAddressRowPitch, str::kNetDnsServer, kOctetLeft),
        StepButton(kFixedGroup, kLeftButton, str::kNetBack, OnNetBack),
        StepButton(kFixedGroup, kRightButton, str::kNetOk, OnNetConnect),

        Group(kDownloadGroup),
        {.parent = kDownloadGroup, .control = Type::StateImage, .box = {440, 62, 72, 72}, .style = {&kPicture}},
        StepTitle(kDownloadGroup, str::kNetNote),
        StepText(kDownloadGroup, 70, str::kNetLatestFile),
        {.id = kFileName,
         .parent = kDownloadGroup,
         .control = Type::Label,
         .box = {0, 100, kLabelWidth},
         .style = {&kFileNameText}},
        StepText(kDownloadGroup, 140, str::kNetDownloadQuestion),
        {.id = kDownloading,
         .parent = kDownloadGroup,
         .control = Type::Label,
         .box = {0, 230, kLabelWidth},
         .style = {&kDownloadingText},
         .text = str::kNetDownloading},
        StepButton(kDownloadGroup, kLeftButton, str::kNetOk, DownloadAndFlashBios, kDownloadOk),
        StepButton(kDownloadGroup, kRightButton, str::kNetCancel, ReturnToCurrentPage),

        Group(kResultGroup),
        {.id = kResultTitle,
         .parent = kResultGroup,
         .control = Type::Label,
         .box = {0, 14, kLabelWidth},
         .style = {&theme::kTitle}},
        StepText(kResultGroup, 70, 0, kResultText),
        StepButton(kResultGroup, kRightButton, str::kNetOk, OnNetResultOk, kResultOk),
    };
    constexpr size_t kFixedCount = std::size(kFixed);
    // A row added to kFixed is counted by itself, but the 12 must match the loop over the dots.
    // Writing past the end would not compile, because the whole table is a constant expression; a
    // size too large would leave blank rows at the end.
    std::array<PageRow, kFixedCount + kOctetCount + 12> rows{};
    size_t next = 0;
    for (const PageRow& row : kFixed) rows[next++] = row;
    for (NodeId index = 0; index < kOctetCount; ++index) rows[next++] = Octet(index);
    for (NodeId index = 0; index < 12; ++index) rows[next++] = Dot(index);
    return rows;
}();

// `selection` is the type that a first press has marked. `mode` is the type that was acted on,
// which OnNetConnect and BringUpNetwork read later. `offer` is set only while there is an image
// that the user may download.
struct Page {
    WeakNode root;
    ConnectionMode selection = ConnectionMode::None;
    ConnectionMode mode = ConnectionMode::None;
    UpdateServer server;
    std::optional<UpdateOffer> offer;
    NetworkConnection connection;
};
// The button handlers take no arguments, so what they share has to live here.
Page page;

// Neither helper tests for null, so they may be used only after BuildInternetUpdatePage has set
// the root, and only with ids that kRows contains.
ItemNode& Node(NodeId id) { return *FindNodeById(*page.root, id); }
BoardItem& Row(NodeId id) { return BoardItemOf(*page.root, id); }

// Changes made to the rows reach the widgets here. The sync goes first, so that updates it causes
// are processed in the same call.
void Refresh() {
    SyncNodeWidgets(*page.root);
    ProcessUpdateList();
}

void SetVisible(NodeId id, bool visible) { Row(id).SetState(visible ? ControlState::Normal : ControlState::Hidden); }

/// Shows one step group, with the focus on `focus`, and hides the others.
void SwitchNetStep(NodeId group, NodeId focus) {
    for (const NodeId other : kGroups) SetVisible(other, other == group);
    Refresh();
    // The focus moves only after the refresh, when the widgets of the new group are no longer
    // hidden.
    ShowPage(page.root.Get(), &Node(focus));
    if (CView* view = Node(group).View()) view->BringToFront();
}

void ShowNetResult(NetResult kind) {
    // These defaults serve both LinkNotFound and ConnectionFailed; the user gets the same advice
    // for the two.
    efi::StringId title = str::kNetConnectionFailed;
    efi::StringId text = str::kNetCheckConnection;
    if (kind == NetResult::IndexFailed || kind == NetResult::DownloadFailed) {
        title = str::kNetFileNotFound;
        text = str::kNetServerFailed;
    } else if (kind == NetResult::UpToDate) {
        title = str::kNetSmile;
        text = str::kNetUpToDate;
    }
    DebugPrint("net page: result %d: %s\n", int(kind), GetString(text));
    // After "up to date" the connection stays for the next check. A link that never came up may still hold the
    // sessions of a half-made bring-up: they go too.
    if (kind != NetResult::UpToDate && (kind != NetResult::LinkNotFound || !page.connection.IsConnected())) {
        // Read before TearDown clears it: the internet state is switched off only when there was a
        // connection to lose.
        const bool wasConnected = page.connection.IsConnected();
        page.connection.TearDown();
        if (wasConnected) ShowInternetState(false);
    }
    // Forgets any mark, so that the next choice of a type starts with a first press again.
    page.selection = ConnectionMode::None;
    Row(kResultTitle).SetText(title);
    Row(kResultText).SetText(text);
    SwitchNetStep(kResultGroup, kResultOk);
}

// Strings the digits of the version text together and skips everything else, so "1.05" becomes
// 105, a number that can be compared with the index's versions. A text without digits gives 0, and
// any release above 0 then counts as newer.
uint64_t RunningVersion() {
    uint64_t version = 0;
    for (const char digit : RunningFirmware().Version())
        if (digit >= '0' && digit <= '9') version = version * 10 + uint64_t(digit - '0');
    return version;
}

void CheckBiosIndex() {
    NetResult result{};
    page.offer = page.connection.CheckIndex(page.server, kModel, RunningVersion(), result);
    // An offer and "up to date" both prove that the server answered with a usable index. With any
    // other result the state is left to ShowNetResult.
    if (page.offer || result == NetResult::UpToDate) ShowInternetState(true);
    if (!page.offer) return ShowNetResult(result);
    DebugPrint("net page: offer %u %a\n", page.offer->version, page.offer->path);
    // The name comes from the index and has no string id, so it is set as a value and not with
    // SetText.
    Row(kFileName).SetValue(page.offer->name);
    // The line belongs to the group and would appear with it; DownloadAndFlashBios shows it once
    // the download starts.
    SetVisible(kDownloading, false);
    SwitchNetStep(kDownloadGroup, kDownloadOk);
}

/// Enter makes an edit box store what was typed.
void Commit(NodeId id) {
    if (CControl* widget = Node(id).Widget()) widget->OnAction(EngineAction::Enter);
}

// `first` is the index of an address's first box: 0, 4, 8 or 12. The cast loses nothing as long as
// the bounds set in BuildInternetUpdatePage hold each number to 255 at most.
net::Ipv4Address AddressAt(NodeId first) {
    net::Ipv4Address address{};
    for (NodeId octet = 0; octet < 4; ++octet)
        address.octets[octet] = uint8_t(Row(kOctets + first + octet).Value().Number());
    return address;
}

void BringUpNetwork() {
    if (const Status status = page.connection.InstallProtocols(); Failed(status)) {
        // The page shows this as a missing link; the actual status is found only in the log.
        DebugPrint("net page: install = %r\n", status);
        return ShowNetResult(NetResult::LinkNotFound);
    }
    FixedAddresses fixed;
    PppoeAccount account;
    if (page.mode == ConnectionMode::FixedAddresses) {
        fixed = {AddressAt(0), AddressAt(4), AddressAt(8), AddressAt(12)};
    } else if (page.mode == ConnectionMode::Pppoe) {
        account.name = Row(kAccount).Value().Text();
        account.password = Row(kPassword).Value().Text();
    }
    const BringUpOutcome outcome = page.connection.Connect(page.mode, fixed, page.server.host, account);
    // Wiped here and not left to the destructor, because `account` stays in scope while
    // CheckBiosIndex talks to the server and changes the page.
    account.Wipe();
    if (Failed(outcome.status)) {
        // By fixed address every failure counts as a link that was not found.
        return ShowNetResult(page.mode == ConnectionMode::FixedAddresses ? NetResult::LinkNotFound : outcome.result);
    }
    CheckBiosIndex();
}

/// Each connection type acts on its second press, or on Next.
void PressType(ConnectionMode mode) {
    // A first press only marks a type, and a press on another type moves the mark: DHCP, PPPoE,
    // PPPoE ends in the PPPoE form.
    if (page.selection != mode) {
        page.selection = mode;
        return;
    }
    // Cleared before acting, so that a user who comes back to the choice needs two presses again.
    page.selection = ConnectionMode::None;
    page.mode = mode;
    switch (mode) {
        case ConnectionMode::Dhcp:
            return BringUpNetwork();
        case ConnectionMode::Pppoe:
            return SwitchNetStep(kPppoeGroup, kAccount);
        case ConnectionMode::FixedAddresses:
            return SwitchNetStep(kFixedGroup, kOctets);
        default:
            return;
    }
}

void OnConnTypeAutomatic() { PressType(ConnectionMode::Dhcp); }
void OnConnTypePppoe() { PressType(ConnectionMode::Pppoe); }
void OnConnTypeStaticIp() { PressType(ConnectionMode::FixedAddresses); }

void OnConnTypeNext() {
    // PressType sees the marked type once more and takes it as the second press. Without a mark
    // Next does nothing.
    if (page.selection != ConnectionMode::None) PressType(page.selection);
}

void OnNetConnect() {
    // BringUpNetwork reads the rows and not the edit boxes, so text that is still being typed has
    // to be committed first. Only the PPPoE and fixed address forms have this button, so the other
    // branch stands for fixed addresses.
    if (page.mode == ConnectionMode::Pppoe) {
        Commit(kAccount);
        Commit(kPassword);
    } else {
        for (NodeId octet = 0; octet < kOctetCount; ++octet) Commit(kOctets + octet);
    }
    BringUpNetwork();
}

void OnNetBack() {
    page.selection = ConnectionMode::None;
    SwitchNetStep(kTypeGroup, kDhcpButton);
}

// Drops the offer but leaves a live connection alone, so that the next opening can reuse it.
void ReturnToCurrentPage() {
    page.offer.reset();
    ClosePopup();
}

void OnNetResultOk() { ReturnToCurrentPage(); }

void DownloadAndFlashBios() {
    if (!page.offer) return;
    // The download below blocks the foreground, so the note is drawn by an explicit pass;
    // otherwise it would not appear before the download had ended.
    SetVisible(kDownloading, true);
    Refresh();
    GetGuiApplication().RunDrawingPass();
    Bytes image;
    {
        // The inner scope makes the destructor close the box and stop its timer, which reads
        // page.connection, before a result is shown or flashing begins.
        DownloadProgressBox progress;
        // A box that does not open is only logged, and the download goes ahead without it.
        const Status opened = progress.Open(GetString(str::kNetProgressTitle), GetString(str::kNetProgressText),
                                            [] { return page.connection.Progress(); });
        DebugPrint("net page: downloading %a, progress box %r\n", page.offer->path, opened);
        image = page.connection.Download(page.server, *page.offer);
    }
    DebugPrint("net page: downloaded %u bytes\n", image.size());
    if (image.empty()) return ShowNetResult(NetResult::DownloadFailed);
    page.offer.reset();
    // The popup goes before the flash utility takes over. The image is a local by now and needs
    // nothing from the page.
    ClosePopup();
    FlashDownloadedImage(image, GetString(str::kNetDownloadSucceeded));
}

void BuildInternetUpdatePage() {
    page.root = BuildPage(kRows);
    // First octets of the station, gateway and DNS addresses. Index 4, the mask's first, is left
    // out because a mask has to reach 255 there; the loop below gives it the wider bounds.
    for (const NodeId first : {NodeId(0), NodeId(8), NodeId(12)})
        Row(kOctets + first).SetOptions(NumberBounds{.minimum = 0, .maximum = kFirstOctetMaximum});
    for (NodeId octet = 0; octet < kOctetCount; ++octet) {
        if (octet != 0 && octet != 8 && octet != 12)
            Row(kOctets + octet).SetOptions(NumberBounds{.minimum = 0, .maximum = kOctetMaximum});
        Row(kOctets + octet).SetValue(uint64_t{0});
    }
    Row(kAccount).SetOptions(TextLengths{.maximum = kCredentialLength});
    Row(kPassword).SetOptions(TextLengths{.maximum = kCredentialLength});
    Row(kAccount).SetValue(u"");
    Row(kPassword).SetValue(u"");
}

bool AskToEnableNetworkStack() {
    // The first button of a YesNo box is Yes; any other way of leaving the box counts as no.
    return ShowGuiMessageBoxTokens(str::kNetStackTitle, str::kNetStackQuestion, BoxType::YesNo) == kFirstButton;
}

bool EnsureStack() { return EnsureNetworkStackEnabled(AskToEnableNetworkStack); }

}  // namespace

void OpenInternetUpdate() {
    // When the stack stays disabled, nothing is built and the page state remains as it was.
    if (!EnsureStack()) return;
    // Chosen anew at each opening, so a factory flag changed in the meantime takes effect.
    page.server = ChooseUpdateServer();
    page.selection = ConnectionMode::None;
    page.offer.reset();
    BuildInternetUpdatePage();
    // Done before the popup is shown, because the groups share one place and would otherwise
    // appear on top of each other.
    for (const NodeId group : kGroups) SetVisible(group, group == kTypeGroup);
    ShowPopup(*page.root, &Node(kDhcpButton));
    DebugPrint("net page: open, %a\n", page.connection.IsConnected() ? "connected" : "not connected");
    // A connection kept from an earlier opening makes the choice of a type unnecessary. This comes
    // after ShowPopup because CheckBiosIndex switches steps on the page being shown.
    if (page.connection.IsConnected()) CheckBiosIndex();
}

// Setup reaches this page only through these two hooks in InternetUpdate(); the features argument
// is not used.
void BindInternetUpdate(SetupFeatures&) {
    InternetUpdate().ensureNetworkStackEnabled = EnsureStack;
    InternetUpdate().open = OpenInternetUpdate;
}

}  // namespace ovani
