// The progress box of a download: the POST services' box, brought up to date every 0.1 seconds from the download's
// counters while the download runs in the foreground. Esc on the box cancels the download, whatever it is doing.
#pragma once

#include <functional>
#include <string>

#include "platform/base/events.h"
#include "update/net/http_client.h"

namespace ovani {

class DownloadProgressBox {
public:
    using Source = std::function<net::DownloadProgress()>;
    using Cancel = std::function<void()>;

    static constexpr uint64_t kTickMilliseconds = 100;

    DownloadProgressBox() = default;
    DownloadProgressBox(const DownloadProgressBox&) = delete;
    ~DownloadProgressBox() { Close(); }

    /// InvalidParameter while open; NotFound without the POST services. `cancel` runs, from the timer's notify
    /// function, when the box reports Esc.
    Status Open(std::u16string_view title, std::u16string_view text, Source source, Cancel cancel = {});
    /// InvalidParameter while closed.
    Status Close();
    bool IsOpen() const { return bool(timer_); }

private:
    void Tick();

    std::u16string title_;
    std::u16string text_;
    Source source_;
    Cancel cancel_;
    void* box_ = nullptr;
    Event timer_;
};

}  // namespace ovani
