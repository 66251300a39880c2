/*
 * Runs the internet update from bring-up to the copy on a USB stick against a fake machine, whose
 * DNS and web servers are lambdas in the main fixture. Its helpers follow the order that the
 * update needs: BringUp, then Check for an offer, then a download, with KeepCopy as a separate
 * last step. Tests steer the servers by assigning fixture members, which the lambdas read at each
 * request. Further tests put faults on the stick during KeepCopy, compute point-to-point routes,
 * and bring up PPPoE sessions on adapters of their own.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "include/protocols/image_verification.h"
#include "include/protocols/post_services.h"
#include "include/variables/event_log.h"
#include "platform/base/strings.h"
#include "tests/fake/devices/ethernet.h"
#include "tests/fake/devices/replace_faults.h"
#include "tests/fake/firmware.h"
#include "tests/update/net/dns_server.h"
#include "tests/update/net/zip_writer.h"
#include "tests/update/pppoe/concentrator.h"
#include "update/internet/connection.h"
#include "update/internet/download_progress.h"

namespace ovani {
namespace {

using net::Ipv4Address;
using test::AnswerWith;

// Both the address of the fixture's DNS server and the answer that it gives to every name.
constexpr Ipv4Address kServer{{10, 0, 2, 2}};
// Lower than all three versions in the default index (1301, 1401, 1350), so each of them would be
// an update and the newest has to be picked.
constexpr uint64_t kRunning = 1200;
constexpr std::string_view kModel = "Brask-M100-ORBIT";
// The model's name makes the file name. The fake web server answers 404 to paths it does not know,
// so a wrong folder or model shows as a failed check.
constexpr std::string_view kIndexPath = "/firmware/index/factory/Brask-M100-ORBIT.idx";

// The path is written with backslashes, as in \fw\bd\B1401.zip, while the offer is expected to
// hold /fw/bd/B1401.zip. The releases keep the order of the argument, so an unsorted list shows
// that the newest is searched for and not just taken from one end.
std::string IndexOf(std::initializer_list<int> versions) {
    std::string text = "<?xml?>\r\n";
    for (const int version : versions)
        text += "<version>\t" + std::to_string(version) + "\r\n<release-date> 28/12/2026\r\n<path>\\fw\\bd\\B" +
                std::to_string(version) + ".zip\r\n";
    return text;
}

/// What the POST services' progress box was asked to do.
std::vector<std::pair<ProgressAction, uint64_t>> progressCalls;
/// The box reports Esc on the update of this number of calls, if any, at this time.
size_t escapeAtCall = 0;
// Set by the box in firmware milliseconds; 0 means that no Esc has been reported.
uint64_t escapedAt = 0;

// Stands in for the board's progress box. It is a free function with no fixture to write to, which
// is why its record and the Esc settings are file-wide.
Status RecordProgress(ProgressAction action, const char16_t*, const char16_t*, const char16_t*, uint64_t percent,
                      void** box, AcceptedKey* pressed) {
    progressCalls.emplace_back(action, percent);
    // Any address does as the handle of the box, since nothing here reads through it.
    if (action == ProgressAction::Open) *box = &progressCalls;
    // The call has been recorded already, so it counts itself: Open is call 1 and the first update
    // is call 2. An escapeAtCall of 0 never matches, because the record then holds at least one
    // entry.
    if (action == ProgressAction::Update && pressed && progressCalls.size() == escapeAtCall) {
        *pressed = {.scanCode = efi::kScanEsc};
        escapedAt = fake::Current().Milliseconds();
    }
    return Status::Success;
}

// The server lambdas capture this fixture and look at its members when a request arrives, so a
// test changes the servers' behaviour between two calls without installing new lambdas. The
// firmware is declared first because the adapter and the drives are added to it.
class InternetUpdateRoad : public testing::Test {
protected:
    InternetUpdateRoad() {
        net.lease = fake::Lease{};
        net.dnsAddress = kServer;
        net.dns = [this](ByteSpan query) -> std::optional<Bytes> {
            // No reply at all, which the client can only notice by timing out; noAddress below is
            // the other failure, a prompt reply with nothing in it.
            if (dnsSilent) return std::nullopt;
            auto answer = AnswerWith(query, kServer);
            // Bytes 6 and 7 of a DNS header count the answer records, high byte first, so clearing
            // the low byte turns a count of 1 into 0.
            if (noAddress) (*answer)[7] = 0;  // no answer records
            return answer;
        };
        // A xorshift generator: the fixed seed gives the same image on every run. The seed must
        // not be 0, since the shifts and XORs would then yield nothing but zeros.
        uint32_t noise = 1401;  // an image that does not compress, so that the archive is as large as a real one
        for (uint8_t& byte : image) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            byte = uint8_t(noise);
        }
        // Two entries end in .cap, and the real image lies in a folder. The download has to pick
        // the right entry, and the file name that it reports later is B1401.cap without the
        // folder.
        archive = test::MakeZip({{"EFI\\B1401.cap", image}, {"notes.cap", Bytes(10)}});
        net.web = [this](std::string_view request) {
            // The space after the path belongs to the match: it ends the path in the request line,
            // so a longer path that merely starts the same does not match.
            if (request.starts_with("GET " + std::string(kIndexPath) + " "))
                return fake::WebFile(AsBytes(index.data(), index.size()), 500);
            if (request.starts_with("GET /fw/bd/B1401.zip ")) {
                // The server takes the request but sends no head, which leaves the client waiting
                // until it gives up or is cancelled.
                if (archiveUnanswered) return fake::WebReply{.stall = true};
                fake::WebReply reply = fake::WebFile(archive);
                reply.gapMilliseconds = archiveGap;
                return reply;
            }
            return fake::WebStatus("HTTP/1.1 404 Not Found");
        };
    }

    fake::Firmware& firmware = fake::PowerOn();
    fake::NetworkAdapter& net = firmware.AddNetworkAdapter();
    fake::Drive& stick = firmware.AddUsbDrive();
    // Here only to show that no copy lands on a drive that is not a USB stick.
    fake::Drive& disk = firmware.AddSataDrive();
    NetworkConnection connection;
    std::string index = IndexOf({1301, 1401, 1350});
    // 3 MiB of zeros at first; the constructor's body, which runs after all members are
    // initialised, fills them with noise and builds the archive from them.
    Bytes image = Bytes(3 << 20);
    Bytes archive;
    bool dnsSilent = false;
    uint64_t archiveGap = 0;
    bool archiveUnanswered = false;
    bool noAddress = false;

    // Installs the protocols anew on each call, so a test that brings the connection up twice
    // calls TearDown in between. The ASSERT leaves only the lambda: if it fails, the caller gets a
    // default outcome.
    BringUpOutcome BringUp(ConnectionMode mode = ConnectionMode::Dhcp, const FixedAddresses& fixed = {}) {
        BringUpOutcome outcome;
        firmware.Run([&] {
            ASSERT_EQ(connection.InstallProtocols(), Status::Success);
            outcome = connection.Connect(mode, fixed, ChooseUpdateServer().host);
        });
        return outcome;
    }

    // An empty return means that there is no offer, and result then says whether the release is up
    // to date or the check failed.
    std::optional<UpdateOffer> Check(NetResult& result, uint64_t running = kRunning) {
        std::optional<UpdateOffer> offer;
        firmware.Run([&] { offer = connection.CheckIndex(ChooseUpdateServer(), kModel, running, result); });
        return offer;
    }

    /// The offer of a connection made with the recording progress box in place.
    std::optional<UpdateOffer> OfferUnderProgressBox() {
        // Static, because the installed protocol is used by downloads long after this function has
        // returned.
        static PostServicesProtocol post{};
        post.PostProgressBox = RecordProgress;
        InstallProtocol(post);
        const Status connected = BringUp().status;
        // EXPECT with a return of its own, since ASSERT can only be used in functions that return
        // void.
        EXPECT_EQ(connected, Status::Success);
        if (Failed(connected)) return std::nullopt;
        NetResult result{};
        return Check(result);
    }

    /// The download as the page makes it: under the progress box, whose Esc cancels it.
    Bytes DownloadUnderProgressBox(const UpdateOffer& offer) {
        DownloadProgressBox box;
        // Starts with one byte, so that an empty result can only come from Download and not from a
        // run that never got that far.
        Bytes downloaded = Bytes(1);
        // Download does not return before it has ended. The two callbacks therefore run in the
        // middle of it, when the box updates itself: one reads the progress, the other cancels on
        // Esc.
        firmware.Run([&] {
            ASSERT_EQ(box.Open(
                          u"OVANI Network", u"Downloading file from the internet...",
                          [this] { return connection.Progress(); }, [this] { connection.CancelDownload(); }),
                      Status::Success);
            downloaded = connection.Download(ChooseUpdateServer(), offer);
            EXPECT_EQ(box.Close(), Status::Success);
        });
        return downloaded;
    }
};

TEST_F(InternetUpdateRoad, OffersTheNewestImageAndTheStickKeepsACopyOnlyOnceItIsChecked) {
    // Longer than the new image by 4096 bytes: writing over it in place without cutting it would
    // leave a tail, and the comparison with the image at the end would fail.
    const Bytes older(image.size() + 4096, 0xEE);  // the user's own copy of that release, longer
    stick.files.Put(u"B1401.cap", older);
    ASSERT_EQ(BringUp().status, Status::Success);
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(net.dnsQueries.size(), 1u);  // asked of the fallback server, not of the lease's
    NetResult result{};
    const auto offer = Check(result);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, 1401u);
    EXPECT_EQ(offer->name, u"B1401.zip");
    EXPECT_EQ(offer->path, "/fw/bd/B1401.zip");

    Bytes downloaded;
    // Download returns the unpacked image and leaves the stick alone; only KeepCopy writes there,
    // so the caller can have the image checked in between.
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), *offer); });
    EXPECT_EQ(downloaded, image);
    ASSERT_TRUE(stick.files.Find(u"B1401.cap"));
    EXPECT_EQ(*stick.files.Find(u"B1401.cap"), older) << "nothing is copied before the board's check";

    EXPECT_EQ(connection.DownloadedFileName(), u"B1401.cap");
    firmware.Run([&] { EXPECT_EQ(KeepCopy(connection.DownloadedFileName(), downloaded), Status::Success); });
    EXPECT_EQ(*stick.files.Find(u"B1401.cap"), image);
    EXPECT_THAT(stick.files.List(), testing::ElementsAre(u"B1401.cap"));
    EXPECT_TRUE(disk.files.List().empty());  // no copy on a drive that is not a USB stick
    // The index and the archive came over the same TCP connection.
    EXPECT_EQ(net.connections, 1u);
    // A total of 0 means that no download is under way; the finished one leaves no stale numbers
    // behind.
    EXPECT_EQ(connection.Progress().total, 0u);
}

TEST_F(InternetUpdateRoad, TheUsersCopyStaysWhenTheNewOneCannotBeWrittenWhole) {
    const Bytes older(1000, 0xEE);
    stick.files.Put(u"B1401.cap", older);
    // Room for the old file and half of the new one, so that the write breaks off midway with the
    // old file still in place.
    stick.files.capacity = older.size() + image.size() / 2;
    firmware.Run([&] { EXPECT_EQ(KeepCopy(u"B1401.cap", image), Status::VolumeFull); });
    ASSERT_TRUE(stick.files.Find(u"B1401.cap"));
    EXPECT_EQ(*stick.files.Find(u"B1401.cap"), older);
    EXPECT_THAT(stick.files.List(), testing::ElementsAre(u"B1401.cap"));  // no half-written file either

    // Exactly the two sizes together, which is the most that a replacement needs: the old file
    // stays until the new one is whole.
    stick.files.capacity = older.size() + image.size();  // room for the new copy beside the old one
    firmware.Run([&] { EXPECT_EQ(KeepCopy(u"B1401.cap", image), Status::Success); });
    EXPECT_EQ(*stick.files.Find(u"B1401.cap"), image);
    EXPECT_THAT(stick.files.List(), testing::ElementsAre(u"B1401.cap"));
}

TEST_F(InternetUpdateRoad, TheNewCopyTakesANameBesideItThatNoFileOfTheUsersHas) {
    // Files of the user's own under names that a copy on its way might take: neither a failed copy nor a whole one
    // overwrites or deletes any of them.
    const Bytes own(100, 0xEE);
    // The second name is the one that a copy takes first on its way, as the rename fault further
    // down shows. Here it is occupied, so the copy has to find another.
    const std::vector<std::u16string> names = {u"B1401.cap.new", u"B1401.cap.~0", u"B1401.cap.tmp"};
    for (const auto& name : names) stick.files.Put(name, own);
    const auto expectOwnFilesKept = [&] {
        for (const auto& name : names) {
            ASSERT_TRUE(stick.files.Find(name)) << Narrow(name);
            EXPECT_EQ(*stick.files.Find(name), own) << Narrow(name);
        }
    };

    // The three files of 100 bytes and half an image fit, so this copy fails after it has begun to
    // write under its temporary name.
    stick.files.capacity = own.size() * names.size() + image.size() / 2;
    firmware.Run([&] { EXPECT_EQ(KeepCopy(u"B1401.cap", image), Status::VolumeFull); });
    expectOwnFilesKept();
    EXPECT_EQ(stick.files.List().size(), names.size());

    // Now exactly one whole image fits beside the three files. Anything left over from the failed
    // try would make this copy fail too.
    stick.files.capacity = own.size() * names.size() + image.size();
    firmware.Run([&] { EXPECT_EQ(KeepCopy(u"B1401.cap", image), Status::Success); });
    expectOwnFilesKept();
    ASSERT_TRUE(stick.files.Find(u"B1401.cap"));
    EXPECT_EQ(*stick.files.Find(u"B1401.cap"), image);
    // The user's three files and the new copy, with no temporary file among them.
    EXPECT_EQ(stick.files.List().size(), names.size() + 1);
}

// Whatever step of a copy fails, the user's file stays whole under its name with nothing left beside it, the copy says
// it failed, and once the fault is gone the next copy takes the name.
TEST(UsbCopy, AFailedStepKeepsTheUsersFileAndLeavesNoTrial) {
    // A fault set up before the copy. Lasting ones are a state of the stick itself, such as a
    // read-only file, and not a switch that the test can turn back.
    struct Fault {
        const char* what;
        std::u16string_view kept;  // the user's file
        std::function<void(fake::FileSystem&)> inject;
        bool lasting = false;  // it stays when the injection is undone
    };
    const Fault faults[] = {
        {"no file can be renamed", u"B1401.cap",
         [](fake::FileSystem& files) { files.renameFailure = Status::Unsupported; }},
        {"the new copy cannot take the name", u"B1401.cap",
         [](fake::FileSystem& files) {
             // Only the rename of the temporary file fails, at the point where the new copy is
             // already written whole. The user's file must still end up under its own name.
             files.renameFailure = Status::DeviceError;
             files.renameFailureName = u"B1401.cap.~0";
         }},
        {"the user's file is read-only", u"B1401.cap",
         [](fake::FileSystem& files) { files.MakeReadOnly(u"B1401.cap"); }, true},
        {"a folder has the name", u"B1401.cap\\notes.txt", [](fake::FileSystem&) {}, true},
    };
    const Bytes own(100, 0xEE);
    const Bytes image(5000, 0x42);
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        fake::Firmware& firmware = fake::PowerOn();
        fake::FileSystem& files = firmware.AddUsbDrive().files;
        files.Put(fault.kept, own);
        fault.inject(files);
        firmware.Run([&] { EXPECT_TRUE(Failed(KeepCopy(u"B1401.cap", image))); });
        ASSERT_TRUE(files.Find(fault.kept));
        EXPECT_EQ(*files.Find(fault.kept), own);
        // Holds for the folder case too: there the single entry in the root is the folder named
        // B1401.cap, with the user's file inside it.
        EXPECT_THAT(files.List(), testing::ElementsAre(u"B1401.cap"));
        // A failed copy must close its files as well; an open handle would be left for good.
        EXPECT_EQ(files.OpenFiles(), 0u);
        // The read-only file or the folder is still there, so a second copy could not succeed
        // either.
        if (fault.lasting) continue;

        // Success stands for no fault. The retry also shows that the failed copy left nothing in
        // its own way.
        files.renameFailure = Status::Success;
        firmware.Run([&] { EXPECT_EQ(KeepCopy(u"B1401.cap", image), Status::Success); });
        EXPECT_EQ(*files.Find(u"B1401.cap"), image);
        EXPECT_THAT(files.List(), testing::ElementsAre(u"B1401.cap"));
    }
}

// Each step of the copy failed in turn by the stick: the name holds the user's file or the whole new copy, the copy
// says which, and the stick keeps nothing else but the user's file where it would not delete that.
TEST(UsbCopy, EachStepFailingLeavesTheUsersFileOrTheWholeCopy) {
    const Bytes own(100, 0xEE);
    const Bytes image(5000, 0x42);
    for (const fake::ReplaceStepFault& fault : fake::ReplaceStepFaults()) {
        SCOPED_TRACE(fault.step);
        fake::Firmware& firmware = fake::PowerOn();
        fake::FileSystem& files = firmware.AddUsbDrive().files;
        files.Put(u"B1401.cap", own);
        fault.inject(files, u"B1401.cap", u"B1401.cap");
        // Taken after the injection, so that whatever the injection itself changes in the folder
        // counts as the state before the copy.
        const fake::FolderSnapshot before = fake::SnapshotRoot(files);
        // A failure value to begin with, so that a run which never reaches KeepCopy does not pass
        // for a successful copy.
        Status status = Status::NotStarted;
        firmware.Run([&] { status = KeepCopy(u"B1401.cap", image); });
        // Lifted before the stick is examined, so that the fault cannot strike the check itself.
        files.fault = nullptr;
        fake::ExpectReplaced(files, u"B1401.cap", before, own, image, Succeeded(status), fault.givingUp);
    }
}

TEST_F(InternetUpdateRoad, ShowsTheDownloadsProgressEveryTenthOfASecond) {
    const auto offer = OfferUnderProgressBox();
    ASSERT_TRUE(offer);
    DownloadProgressBox box;
    // Counted with the connection already up, so that the connection's own events are part of the
    // baseline and only those of the box and the download could make a difference.
    const size_t openEvents = firmware.events.OpenCount();
    Bytes downloaded;
    firmware.Run([&] {
        ASSERT_EQ(box.Open(u"OVANI Network", u"Downloading file from the internet...",
                           [this] { return connection.Progress(); }),
                  Status::Success);
        // A second Open on an open box is refused and must not disturb the first, whose updates
        // are checked below. Close is refused in the same way once the box is closed.
        EXPECT_EQ(box.Open(u"", u"", {}), Status::InvalidParameter);
        downloaded = connection.Download(ChooseUpdateServer(), *offer);
        EXPECT_EQ(box.Close(), Status::Success);
        EXPECT_EQ(box.Close(), Status::InvalidParameter);
    });
    EXPECT_EQ(downloaded, image);
    // Open, at least two updates, and Close.
    ASSERT_GE(progressCalls.size(), 4u);
    EXPECT_EQ(progressCalls.front().first, ProgressAction::Open);
    EXPECT_EQ(progressCalls.back().first, ProgressAction::Close);
    uint64_t last = 0;
    // Leaves out the first and the last call, Open and Close. The percentages may repeat but never
    // fall, so the bound of 100 on the last one holds for all of them.
    for (size_t i = 1; i + 1 < progressCalls.size(); ++i) {
        EXPECT_EQ(progressCalls[i].first, ProgressAction::Update);
        EXPECT_GE(progressCalls[i].second, last);
        last = progressCalls[i].second;
    }
    EXPECT_LE(last, 100u);
    EXPECT_EQ(firmware.events.OpenCount(), openEvents);  // no timer outlives the box
}

TEST_F(InternetUpdateRoad, EscOnTheProgressBoxEndsTheDownload) {
    // Open is call 1, so Esc comes with the third update.
    escapeAtCall = 4;
    // The archive of about 3 MiB goes out in pieces of some 1460 bytes, roughly 2150 of them; at
    // half a second each that makes 18 minutes. A download that ends within 2 seconds was
    // therefore cut off and not completed.
    archiveGap = 500;  // some 18 minutes for the whole archive
    const auto offer = OfferUnderProgressBox();
    ASSERT_TRUE(offer);
    const uint64_t start = firmware.Milliseconds();
    Bytes downloaded = DownloadUnderProgressBox(*offer);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_LT(firmware.Milliseconds() - start, 2'000u);
    EXPECT_THAT(firmware.debugLog, testing::HasSubstr("HTTP download cancelled"));
    // Open, three updates and Close.
    EXPECT_EQ(progressCalls.size(), 5u) << "no update after the one that reported Esc";

    // The next download is not cancelled by the Esc of the one before.
    archiveGap = 0;
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), *offer); });
    EXPECT_EQ(downloaded, image);
}

TEST_F(InternetUpdateRoad, EscEndsTheDownloadAtOnceBeforeTheServerHasAnswered) {
    const auto offer = OfferUnderProgressBox();
    ASSERT_TRUE(offer);
    // With the offer made, the TCP child of the kept connection is among the live ones. Taking it
    // off gives the number that must remain once a cancel has dropped the connection.
    const size_t childrenWithoutTcp = net.LiveChildren() - 1;
    // Each on the connection that the one before left: the first cancel drops it, so that the second connects anew.
    struct Case {
        const char* phase;
        bool answered, link;
    };
    // The order matters. The first case waits on the connection left by the index check; its
    // cancel drops that, so the second has to connect, and the link that is down keeps it in that
    // phase.
    const Case cases[] = {
        {"waiting for the head", false, true},
        {"connecting to a server that does not answer", true, false},
    };
    for (const Case& c : cases) {
        archiveUnanswered = !c.answered;
        net.link = c.link;
        progressCalls.clear();
        // The record was emptied just above, so call 1 is Open. Only the box's own update can
        // bring the Esc here, since no data arrive that could end the wait.
        escapeAtCall = 2;  // the first update after the box opened
        escapedAt = 0;
        EXPECT_TRUE(DownloadUnderProgressBox(*offer).empty()) << c.phase;
        ASSERT_NE(escapedAt, 0u) << c.phase << ": the box was never asked for a key";
        // Measured from the Esc and not from the start of the download, so that the time before
        // the key does not count.
        EXPECT_LT(firmware.Milliseconds() - escapedAt, 1'000u) << c.phase;
        EXPECT_EQ(progressCalls.size(), 3u) << c.phase << ": no update after the one that reported Esc";
        EXPECT_EQ(net.LiveChildren(), childrenWithoutTcp) << c.phase << ": the connection is dropped";
    }
    // One log line for each of the two cases.
    EXPECT_THAT(firmware.debugLog, testing::ContainsRegex("HTTP download cancelled(.|\n)*HTTP download cancelled"));

    archiveUnanswered = false;
    net.link = true;
    escapeAtCall = 0;
    // With the servers answering again and no Esc, the download connects anew and is complete:
    // neither cancel carries over.
    EXPECT_EQ(DownloadUnderProgressBox(*offer), image);
}

TEST_F(InternetUpdateRoad, RefusesWhatTheVerifierWouldNotTakeBeforeHoldingIt) {
    ASSERT_EQ(BringUp().status, Status::Success);
    // One byte over the limit, and only the head is sent. The refusal has to come from the
    // announced length, as no body ever follows.
    const std::string announced =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(ImageVerificationProtocol::kLargestCapsule + 1) +
        "\r\n\r\n";
    Bytes unpacksTooLarge = archive;
    const uint32_t tooLarge = uint32_t(ImageVerificationProtocol::kLargestCapsule + 1);
    // Changes only the size that the archive claims for its entry; the data still unpack to 3 MiB.
    // The refusal thus rests on the claim, before memory is taken for the image.
    CopyBytes(MutableByteSpan(unpacksTooLarge).subspan(test::kZipUncompressedSizeOffset), BytesOf(tooLarge));
    struct Case {
        const char* what;
        fake::WebReply reply;
    };
    const Case cases[] = {
        {"an archive announced larger", {.segments = {ToBytes(AsBytes(announced.data(), announced.size()))}}},
        {"an image that unpacks larger", fake::WebFile(unpacksTooLarge)},
    };
    for (const Case& test : cases) {
        net.web = [&](std::string_view) { return test.reply; };
        // Calls the download interface directly, because NetworkConnection::Download returns only
        // the bytes, empty on failure, and not the status that is checked here.
        net::DownloadProtocol& download = net::DownloadInterface();
        const uint8_t* data = nullptr;
        size_t size = 0;
        firmware.Run([&] {
            EXPECT_EQ(download.Download_File(&download, "h", "/fw/bd/B1401.zip", true, false, &data, &size),
                      Status::BadBufferSize)
                << test.what;
        });
        EXPECT_EQ(size, 0u) << test.what;
    }
}

TEST_F(InternetUpdateRoad, SaysUpToDateAndKeepsTheConnection) {
    ASSERT_EQ(BringUp().status, Status::Success);
    // The newest release in the index is 1401: a machine that runs it and one that runs a later
    // version both get no offer.
    for (const uint64_t running : {1401, 1500}) {
        NetResult result{};
        EXPECT_FALSE(Check(result, running));
        EXPECT_EQ(result, NetResult::UpToDate);
    }
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(net.connections, 1u);
}

// A server that compresses what a client accepts compressed, and one that compresses whatever it is asked.
TEST_F(InternetUpdateRoad, ACompressedIndexIsNeverReadAsUpToDate) {
    // In the first round the server compresses only for a request that mentions gzip, and the
    // offer shows that the client does not ask for it. In the second it compresses regardless,
    // which must be reported as a failed index.
    for (const bool always : {false, true}) {
        net.web = [&](std::string_view request) {
            if (!always && request.find("gzip") == std::string_view::npos)
                return fake::WebFile(AsBytes(index.data(), index.size()));
            const std::string text =
                "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\n\x1F\x8B\x08";
            // The + 1 sends the string's terminating zero as well: the body is then 1F 8B 08 00,
            // four bytes as the Content-Length says.
            return fake::WebReply{.segments = {ToBytes(AsBytes(text.data(), text.size() + 1))}};
        };
        ASSERT_EQ(BringUp().status, Status::Success);
        NetResult result{};
        const auto offer = Check(result);
        EXPECT_EQ(bool(offer), !always);
        if (always) EXPECT_EQ(result, NetResult::IndexFailed);
        connection.TearDown();
    }
    EXPECT_THAT(firmware.debugLog, testing::HasSubstr("content coding gzip"));
}

TEST_F(InternetUpdateRoad, UsesTheReleaseFolderOutsideTheFactory) {
    // A stored 0 selects the release server and a 1 the factory server. The other tests store no
    // flag and are served from the factory folder, so that is also the choice without the
    // variable.
    firmware.variables.Put(u"FTMActiveFlag", kSetupHistoryGuid, Bytes{0});
    EXPECT_EQ(ChooseUpdateServer().host, "update.ovani.test");
    EXPECT_EQ(ChooseUpdateServer().folder, "/release/");
    firmware.variables.Put(u"FTMActiveFlag", kSetupHistoryGuid, Bytes{1});
    EXPECT_EQ(ChooseUpdateServer().host, "factory.ovani.test");
}

TEST_F(InternetUpdateRoad, EachFailureEndsInItsResultAndASecondTryWorks) {
    net.link = false;
    const uint64_t start = firmware.Milliseconds();
    BringUpOutcome outcome = BringUp();
    EXPECT_EQ(outcome.result, NetResult::LinkNotFound);
    EXPECT_EQ(outcome.statusLine, "ovanicable->Start = EFI_TIMEOUT");
    // An upper bound on the wait for the link, in the firmware's own clock, so the test itself
    // does not take that long.
    EXPECT_LT(firmware.Milliseconds() - start, 12'000u);
    // Each failed try is torn down before the next, which installs the protocols again.
    connection.TearDown();

    net.link = true;
    noAddress = true;  // the server knows the name, but has no IPv4 address for it
    outcome = BringUp();
    EXPECT_EQ(outcome.result, NetResult::ConnectionFailed);
    EXPECT_EQ(outcome.statusLine, "ovanidns->GetIPbyName = EFI_NOT_FOUND");
    EXPECT_TRUE(Failed(outcome.status));
    connection.TearDown();

    noAddress = false;
    dnsSilent = true;
    // The round before has left its query in the list, and the count below is to hold only this
    // round's.
    net.dnsQueries.clear();
    outcome = BringUp();
    EXPECT_EQ(outcome.result, NetResult::ConnectionFailed);
    EXPECT_EQ(outcome.statusLine, "ovanidns->GetIPbyName = EFI_TIMEOUT");
    EXPECT_EQ(net.dnsQueries.size(), 3u);  // the first try and two more
    connection.TearDown();

    dnsSilent = false;
    index = "not an index";
    ASSERT_EQ(BringUp().status, Status::Success);
    NetResult result{};
    EXPECT_FALSE(Check(result));
    EXPECT_EQ(result, NetResult::ConnectionFailed) << "an answer that names no release is never up to date";

    // A path that the web server does not know, so the download meets a 404 and has to return
    // nothing instead of the error page.
    UpdateOffer missing{1401, u"B1401.zip", "/fw/bd/gone.zip"};
    Bytes downloaded = Bytes(1);
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), missing); });
    EXPECT_TRUE(downloaded.empty());
    // Flips one bit of the checksum stored in the archive. The image unpacks as before but no
    // longer matches it, so the download must be refused. The same XOR further down restores the
    // bit.
    archive[test::kZipCrcOffset] ^= 1;
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), {1401, u"", "/fw/bd/B1401.zip"}); });
    EXPECT_TRUE(downloaded.empty());
    EXPECT_TRUE(stick.files.List().empty());  // nothing unchecked reaches the stick
    connection.TearDown();
    // After TearDown the adapter has no child left, whatever the failures before it had opened.
    EXPECT_EQ(net.LiveChildren(), 0u);

    archive[test::kZipCrcOffset] ^= 1;
    index = IndexOf({1401});
    ASSERT_EQ(BringUp().status, Status::Success);
    const auto offer = Check(result);
    ASSERT_TRUE(offer);
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), *offer); });
    EXPECT_EQ(downloaded, image);
}

TEST_F(InternetUpdateRoad, ConnectsWithFixedAddressesWhereTheBoardOffersThem) {
    const FixedAddresses fixed{{{10, 0, 2, 20}}, {{255, 255, 255, 0}}, kServer, kServer};
    // Fixed addresses need the adapter's IPv4 configuration protocol, which the fake does not
    // carry by default.
    EXPECT_EQ(BringUp(ConnectionMode::FixedAddresses, fixed).result, NetResult::LinkNotFound);
    connection.TearDown();

    efi::Handle handle = net.handle;
    // The null interface will do here: the presence of the protocol on the adapter's handle is
    // enough for the connection to go ahead.
    InstallProtocol(handle, efi::Ip4ConfigProtocol::kGuid, nullptr);
    // Without a lease DHCP could not succeed, so this bring-up can only rest on the fixed
    // addresses.
    net.lease.reset();  // no DHCP: the addresses are the user's
    ASSERT_EQ(BringUp(ConnectionMode::FixedAddresses, fixed).status, Status::Success);
    EXPECT_THAT(net.routesAdded, testing::Contains(kServer));
    NetResult result{};
    EXPECT_TRUE(Check(result));
}

// The platform takes a gateway only on its own network: the link's route makes the peer one, whatever the two ends.
TEST(PointToPointRoute, PutsThePeerOnTheStationsOwnNetwork) {
    struct Case {
        Ipv4Address station, peer, mask, gateway;
    };
    const Case cases[] = {
        {{{10, 0, 0, 2}}, {{10, 0, 0, 1}}, {{255, 255, 255, 252}}, {{10, 0, 0, 1}}},
        // .3 is the broadcast of a /30, .4 its network
        {{{10, 0, 0, 3}}, {{10, 0, 0, 4}}, {{255, 255, 255, 248}}, {{10, 0, 0, 4}}},
        {{{100, 64, 0, 5}}, {{100, 64, 3, 1}}, {{255, 255, 252, 0}}, {{100, 64, 3, 1}}},
        // Far apart: a neighbour of the station stands in.
        {{{203, 0, 113, 45}}, {{192, 0, 2, 1}}, {{255, 255, 255, 252}}, {{203, 0, 113, 46}}},
        {{{203, 0, 113, 44}}, {{192, 0, 2, 1}}, {{255, 255, 255, 248}}, {{203, 0, 113, 43}}},
    };
    for (const Case& c : cases) {
        NetRouteEntry gateway{};
        const NetRouteInfo route = PointToPointRoute(c.station, c.peer, gateway);
        EXPECT_EQ(route.stationAddress, c.station);
        EXPECT_EQ(route.subnetMask, c.mask);
        ASSERT_EQ(route.routeCount, 1u);
        // The route points to the caller's entry and does not hold one of its own, so the entry
        // must live as long as the route is used.
        EXPECT_EQ(route.routes, &gateway);
        EXPECT_EQ(gateway.gatewayAddress, c.gateway);
        // A mask of zeros matches every destination, which makes this the default route.
        EXPECT_EQ(gateway.subnetMask, Ipv4Address{});
    }
}

// PPPoE adapters alone: the road stops at the resolver, which needs a UDP adapter, and shows what came before it.
struct PppoeRoad {
    fake::Firmware& firmware = fake::PowerOn();
    NetworkConnection connection;

    // The fixed addresses stay empty, since in this mode only the account counts.
    BringUpOutcome BringUp(const PppoeAccount& account) {
        BringUpOutcome outcome;
        firmware.Run([&] {
            ASSERT_EQ(connection.InstallProtocols(), Status::Success);
            outcome = connection.Connect(ConnectionMode::Pppoe, {}, "factory.ovani.test", account);
        });
        return outcome;
    }
};

TEST(InternetUpdateOverPppoe, NarrowsTheAccountToLowBytesAndCutsItAt40) {
    using net::pppoe::AuthChoice;
    // 19 characters and 21 more make 40, exactly the limit; the password below gets there with 9
    // and 31.
    const std::string name = "someone@isp.example" + std::string(21, 'n');
    const std::string password = "pass-word" + std::string(31, 'p');
    // Past 40 characters nothing counts; a wide character gives its low byte ('A' of U+0141).
    const std::pair<std::u16string, std::string> cases[] = {
        {Widen(name) + u"\u0141more", name},
        {u"ab\u0141", "abA"},
    };
    for (const auto& [typed, seen] : cases) {
        PppoeRoad road;
        fake::EthernetAdapter nic;
        net::pppoe::testing::Concentrator concentrator(nic, AuthChoice::Pap, password);
        // The concentrator knows the 40 characters alone, so the login works only if the typed
        // tail is cut off.
        const BringUpOutcome outcome = road.BringUp({typed, Widen(password) + u"-and-more"});
        EXPECT_EQ(concentrator.nameSeen, seen);
        EXPECT_EQ(outcome.result, NetResult::ConnectionFailed);
        // The resolver comes after the login, so its error shows that the account was accepted.
        EXPECT_EQ(outcome.statusLine, "ovanidns->DNSDeviceHandle = EFI_NOT_FOUND") << "the session came up";
        EXPECT_EQ(nic.LiveChildren(), 0U) << "a failed bring-up ends the session";
        // Looks for the password's first nine characters, so that a part of it in the log would be
        // found too.
        EXPECT_EQ(road.firmware.debugLog.find("pass-word"), std::string::npos);
    }
}

TEST(InternetUpdateOverPppoe, TriesTheSecondAdapterWhenTheFirstFindsNoConcentrator) {
    using net::pppoe::AuthChoice;
    struct Case {
        std::vector<bool> answering;
        NetResult result;
        std::string line;
    };
    // A lone adapter without an answer counts as a missing link. With two, the second is tried: if
    // it answers, the road gets as far as the resolver, and if it is silent too, the result is a
    // failed connection that names the discovery.
    const Case cases[] = {
        {{false}, NetResult::LinkNotFound, "ovanipppoe->Discovery = EFI_UNSUPPORTED"},
        {{false, true}, NetResult::ConnectionFailed, "ovanidns->DNSDeviceHandle = EFI_NOT_FOUND"},
        {{false, false}, NetResult::ConnectionFailed, "ovanipppoe->Discovery = EFI_UNSUPPORTED"},
    };
    for (const Case& c : cases) {
        PppoeRoad road;
        // Held by pointer, so that an adapter stays at its address while the vector grows and its
        // concentrator still uses it. The concentrators are declared later and so are destroyed
        // first.
        std::vector<std::unique_ptr<fake::EthernetAdapter>> nics;
        std::vector<std::unique_ptr<net::pppoe::testing::Concentrator>> concentrators;
        for (const bool answering : c.answering) {
            nics.push_back(std::make_unique<fake::EthernetAdapter>());
            concentrators.push_back(
                std::make_unique<net::pppoe::testing::Concentrator>(*nics.back(), AuthChoice::Chap, "secret"));
            concentrators.back()->answersDiscovery = answering;
        }
        const BringUpOutcome outcome = road.BringUp({u"someone", u"secret"});
        EXPECT_EQ(outcome.result, c.result) << c.answering.size();
        EXPECT_EQ(outcome.statusLine, c.line) << c.answering.size();
        for (size_t i = 0; i < c.answering.size(); ++i) {
            // A PADI is the broadcast that opens PPPoE discovery. It reached every adapter,
            // including the silent first one, so none was skipped.
            EXPECT_EQ(concentrators[i]->discoverySeen.front(), net::pppoe::Code::Padi);
            // The name arrives only with the login, so a silent concentrator has seen none.
            EXPECT_EQ(concentrators[i]->nameSeen, c.answering[i] ? "someone" : "");
            EXPECT_EQ(nics[i]->LiveChildren(), 0U);
        }
    }
}

}  // namespace
}  // namespace ovani
