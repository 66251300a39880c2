#include "platform/base/file_replace.h"

#include <string>
#include <vector>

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
        const size_t namesNeeded = old ? 2 : 1;
        const std::vector<std::u16string> names = FreeNames(namesNeeded);
        if (const Status status =
                Logged(names.size() == namesNeeded ? Status::Success : Status::AccessDenied, "find a free name");
            Failed(status))
            return {status};
        File trial;
        if (const Status status = Logged(root_.Open(names[0], kCreate, trial), "create the new copy"); Failed(status))
            return {status, true};
        if (const Status status = Logged(WriteAll(trial, contents), "write the new copy"); Failed(status)) {
            (void)trial.Delete();
            return {status};
        }
        bool oldAside = false;
        if (const Status status = TakeName(old, trial, old ? names[1] : u"", oldAside); Failed(status)) {
            // An old file that stepped aside and cannot come back leaves the name free, and the bytes written there
            // are then the one way left for it to hold a whole file.
            if (options_.rewriteWithoutRename || oldAside) return {Rewrite(contents, old, oldAside, trial)};
            (void)trial.Delete();
            return {status};
        }
        // The new file has the name, whole: an old one that the drive will not delete stays beside it, and that does
        // not undo the replace.
        if (old) (void)Logged(old.Delete(), "delete the old copy");
        return {Status::Success};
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

    /// Names beside the file that no file on the drive has, as many as `count` where there are, so that the trial
    /// overwrites nothing of the user's while it is written, nor deletes anything when it fails, and the old file
    /// steps aside onto none. A name that cannot be told free is taken.
    std::vector<std::u16string> FreeNames(size_t count) const {
        std::vector<std::u16string> names;
        for (int number = 0; number < kTrialNames && names.size() < count; ++number) {
            std::u16string name = std::u16string(trialBase_).append(u".~").append(1, char16_t(u'0' + number));
            File existing;
            if (root_.Open(name, efi::kFileModeRead, existing) == Status::NotFound) names.push_back(std::move(name));
        }
        return names;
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
    /// time: the old file first steps aside under the free name `aside`, and comes back when the trial cannot take
    /// its place. `oldAside` tells that it could not come back.
    Status TakeName(File& old, File& trial, std::u16string_view aside, bool& oldAside) const {
        const std::u16string_view name = LeafOf(path_);
        if (!old) return Logged(trial.Rename(name), "name the new copy");
        RETURN_IF_FAILED(Logged(old.Rename(LeafOf(aside)), "move the old copy aside"));
        const Status status = Logged(trial.Rename(name), "name the new copy");
        if (Failed(status)) oldAside = Failed(Logged(old.Rename(name), "restore the old copy"));
        return status;
    }

    /// The bytes written again under the name, where a rename did not go through. An old file that still has the
    /// name goes first; until the bytes stand there, the trial is the one copy of them.
    Status Rewrite(ByteSpan contents, File& old, bool oldAside, File& trial) const {
        if (old && !oldAside) {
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
        if (old) (void)Logged(old.Delete(), "delete the old copy");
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
