/*
 * Keeps a progress box current while a download occupies the foreground. Open stores the texts and
 * callbacks, shows the box and starts a periodic timer; each Tick then fetches the counters and
 * passes on a percentage. Close ends both, and the object can be opened again.
 */
#include "update/internet/download_progress.h"

#include "include/protocols/post_services.h"
#include "platform/base/protocols.h"
#include "platform/uefi/simple_text_input.h"

namespace ovani {

Status DownloadProgressBox::Open(std::u16string_view title, std::u16string_view text, Source source, Cancel cancel) {
    if (IsOpen()) return Status::InvalidParameter;
    auto* post = LocateProtocol<PostServicesProtocol>();
    if (!post) return Status::NotFound;
    title_ = title;
    text_ = text;
    source_ = std::move(source);
    cancel_ = std::move(cancel);
    box_ = nullptr;
    if (const Status status =
            post->PostProgressBox(ProgressAction::Open, title_.c_str(), text_.c_str(), nullptr, 0, &box_, nullptr);
        Failed(status))
        return status;
    timer_ = Event::Notifying([this] { Tick(); });
    // IsOpen follows the timer, so a box without a running one is taken down again.
    if (!timer_ || Failed(timer_.StartPeriodic(kTickMilliseconds))) {
        Close();
        return Status::OutOfResources;
    }
    return Status::Success;
}

void DownloadProgressBox::Tick() {
    // 150 of 600 bytes give 25 percent; more than the announced total still gives 100.
    const net::DownloadProgress progress = source_();
    // Before the answer names its length the box stays at 0: it is updated all the same, since only an update reads
    // the key that cancels.
    const uint64_t percent =
        progress.total == 0 ? 0 : std::min<uint64_t>(progress.received * 100 / progress.total, 100);
    AcceptedKey pressed{};
    if (auto* post = LocateProtocol<PostServicesProtocol>())
        post->PostProgressBox(ProgressAction::Update, title_.c_str(), text_.c_str(), nullptr, percent, &box_, &pressed);
    if (pressed.scanCode == efi::kScanEsc && cancel_) cancel_();
}

Status DownloadProgressBox::Close() {
    // A box without a timer is what a failed Open leaves for this call.
    if (!IsOpen() && !box_) return Status::InvalidParameter;
    // Stopped first, so that no tick updates a box being closed.
    timer_.Close();
    Status status = Status::Success;
    if (auto* post = LocateProtocol<PostServicesProtocol>())
        status =
            post->PostProgressBox(ProgressAction::Close, title_.c_str(), text_.c_str(), nullptr, 0, &box_, nullptr);
    box_ = nullptr;
    return status;
}

}  // namespace ovani
