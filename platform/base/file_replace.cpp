#include "platform/base/file_replace.h"

#include <optional>
#include <string>

#include "platform/base/debug.h"

namespace ovani {
namespace {

constexpr uint64_t kCreate = efi::kFileModeRead | efi::kFileModeWrite | efi::kFileModeCreate;
constexpr uint64_t kReadWrite = efi::kFileModeRead | efi::kFileModeWrite;
/// How many names beside the file are tried for the trial while it is written, and for the old file as it steps
/// aside.
constexpr int kTrialNames = 10;

std::u16string_view LeafOf(std::u16string_view path) { return path.substr(path.rfind(u'\\') + 1); }

class Replacer {
public:
    Replacer(const File& root, std::u16string_view path, const ReplaceOptions& options)
        : root_(root), path_(path), options_(options) {
        const size_t dot = LeafOf(path).rfind(u'.');
        trialBase_ = options.trialDropsExtension && dot != path.npos
                         ? path.substr(0, path.size() - LeafOf(path).size() + dot)
                         : path;
    }

    Replacement Run(ByteSpan contents) {
        File old;
        if (const Status status = OpenReplaceable(old); Failed(status)) return {status, true};
        const auto trialPath = FreeName();
        if (const Status status = Logged(trialPath ? Status::Success : Status::AccessDenied, "find a free name");
            Failed(status))
            return {status};
        File trial;
        if (const Status status = Logged(root_.Open(*trialPath, kCreate, trial), "create the new copy"); Failed(status))
            return {status, true};
        if (const Status status = Logged(WriteAll(trial, contents), "write the new copy"); Failed(status)) {
            (void)trial.Delete();
            return {status};
        }
        bool oldAside = false;
        if (const Status status = TakeName(old, trial, oldAside); Failed(status)) {
            if (options_.rewriteWithoutRename && !oldAside) return {Rewrite(contents, old, trial)};
            (void)trial.Delete();
            return {status};
        }
        // The new file has the name; the old one, when there was one, lies beside it until it goes.
        return {old ? Logged(old.Delete(), "delete the old copy") : Status::Success};
    }

private:
    Status Logged(Status status, const char* step) const {
        if (Failed(status) && options_.logTag) DebugPrint("%a: %a: %r\n", options_.logTag, step, status);
        return status;
    }

    static Status WriteAll(File& file, ByteSpan contents) {
        RETURN_IF_FAILED(file.Write(contents));
        return file.Flush();
    }

    /// A name beside the file that no file on the drive has, so that the trial overwrites nothing of the user's
    /// while it is written, nor deletes anything when it fails. None when every name is taken or cannot be told free.
    std::optional<std::u16string> FreeName() const {
        for (int number = 0; number < kTrialNames; ++number) {
            std::u16string name = std::u16string(trialBase_).append(u".~").append(1, char16_t(u'0' + number));
            File existing;
            if (root_.Open(name, efi::kFileModeRead, existing) == Status::NotFound) return name;
        }
        return std::nullopt;
    }

    /// The old file, open for writing so that it can step aside and go; `old` stays closed when there is none.
    Status OpenReplaceable(File& old) const {
        const Status status = root_.Open(path_, kReadWrite, old);
        if (status == Status::NotFound) return Status::Success;
        RETURN_IF_FAILED(Logged(status, "open the old copy"));
        FileDetails details;
        RETURN_IF_FAILED(Logged(old.GetDetails(details), "read the old copy"));
        return Logged(details.IsDirectory() ? Status::AccessDenied : Status::Success, "a folder has the name");
    }

    /// Gives the trial the name. The file system cannot put one file in place of another, and renames one at a
    /// time: the old file first steps aside under a free name, and comes back when the trial cannot take its place.
    /// `oldAside` tells that it could not come back.
    Status TakeName(File& old, File& trial, bool& oldAside) const {
        const std::u16string_view name = LeafOf(path_);
        if (!old) return Logged(trial.Rename(name), "name the new copy");
        const auto aside = FreeName();
        RETURN_IF_FAILED(Logged(aside ? Status::Success : Status::AccessDenied, "find a free name"));
        RETURN_IF_FAILED(Logged(old.Rename(LeafOf(*aside)), "move the old copy aside"));
        const Status status = Logged(trial.Rename(name), "name the new copy");
        if (Failed(status)) oldAside = Failed(Logged(old.Rename(name), "restore the old copy"));
        return status;
    }

    /// Where no rename goes through, the old file goes and the bytes are written again under the name; until they
    /// stand there, the trial is the one copy of them.
    Status Rewrite(ByteSpan contents, File& old, File& trial) const {
        if (old) {
            if (const Status status = Logged(old.Delete(), "delete the old copy"); Failed(status)) {
                (void)trial.Delete();
                return status;
            }
        }
        File named;
        Status status = Logged(root_.Open(path_, kCreate, named), "create the copy under the name");
        if (Succeeded(status)) status = Logged(WriteAll(named, contents), "write the copy under the name");
        if (Failed(status)) {
            (void)named.Delete();
            return status;
        }
        (void)trial.Delete();
        return Status::Success;
    }

    const File& root_;
    std::u16string_view path_;
    std::u16string_view trialBase_;
    const ReplaceOptions& options_;
};

}  // namespace

Replacement ReplaceFileWhole(const File& root, std::u16string_view path, ByteSpan contents,
                             const ReplaceOptions& options) {
    return Replacer(root, path, options).Run(contents);
}

}  // namespace ovani
