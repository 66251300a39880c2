/*
 * Holds a table of drive faults, one for each step of replacing a file through a trial copy, and
 * the check of what such a replace leaves in the root folder. A test calls a row's `inject`, takes
 * a snapshot, runs its replace and hands the outcome to ExpectReplaced with the row's expectation.
 * The snapshot has to come after `inject`, because one row puts files of its own on the drive, and
 * these would otherwise count as left behind. The faults share the one `fault` hook of the file
 * system, so a new fault takes the place of the last.
 */
#include "tests/fake/devices/replace_faults.h"

#include <gtest/gtest.h>

#include "platform/base/strings.h"

namespace ovani::fake {
namespace {

using Operation = FileSystem::Operation;

/// Fails every operation of a kind, or every one for which `when` holds.
void FailEvery(FileSystem& files, Operation failed, Status answer,
               std::function<bool(std::u16string_view name, std::u16string_view newName)> when = {}) {
    // All three are captured by value, since the hook stays in `files` after this call has
    // returned.
    files.fault = [failed, answer, when](Operation operation, std::u16string_view name, std::u16string_view newName) {
        return operation == failed && (!when || when(name, newName)) ? answer : Status::Success;
    };
}

const ReplaceStepFault kFaults[] = {
    {"create the trial",
     [](FileSystem& files, std::u16string_view, std::u16string_view) {
         FailEvery(files, Operation::Create, Status::AccessDenied);
     },
     Replaced::Old, Replaced::Old},
    {"write the trial",
     [](FileSystem& files, std::u16string_view, std::u16string_view) {
         FailEvery(files, Operation::Write, Status::VolumeFull);
     },
     Replaced::Old, Replaced::Old},
    {"flush the trial",
     [](FileSystem& files, std::u16string_view, std::u16string_view) {
         FailEvery(files, Operation::Flush, Status::DeviceError);
     },
     Replaced::Old, Replaced::Old},
    // As an older firmware left a stick: nine of the ten names beside the file are taken, so one is left for the
    // trial and none for the old file to step aside; and a copy written under the name would not stand.
    {"find a name aside",
     [](FileSystem& files, std::u16string_view name, std::u16string_view trialBase) {
         // Takes ".~0" to ".~8" and leaves ".~9". The digit in the contents makes the nine files
         // differ, so ExpectReplaced also notices two that were swapped.
         for (char16_t number = u'0'; number < u'9'; ++number)
             files.Put(std::u16string(trialBase) + u".~" + number, Bytes{'U', 'S', 'E', 'R', uint8_t(number)});
         FailEvery(files, Operation::Write, Status::DeviceError,
                   [name = std::u16string(name)](std::u16string_view file, auto) { return file == name; });
     },
     Replaced::Old, Replaced::Old},
    {"move the old aside",
     [](FileSystem& files, std::u16string_view name, std::u16string_view) {
         FailEvery(files, Operation::Rename, Status::AccessDenied,
                   [name = std::u16string(name)](std::u16string_view file, auto) { return file == name; });
     },
     Replaced::Old, Replaced::New},
    {"name the new",
     [](FileSystem& files, std::u16string_view name, std::u16string_view) {
         FailEvery(files, Operation::Rename, Status::DeviceError,
                   [name = std::u16string(name), first = true](auto, std::u16string_view newName) mutable {
                       // The name is compared first, so moving the old file aside does not use up
                       // `first`. The trial's rename to the name then fails, and a second one,
                       // which brings the old file back, goes through.
                       return newName == name && std::exchange(first, false);
                   });
     },
     Replaced::Old, Replaced::New},
    // Each rename to the name fails: the new copy cannot take it, nor can the old one come back.
    {"restore the old",
     [](FileSystem& files, std::u16string_view name, std::u16string_view) {
         // Giving up here would leave the name without a file, which ExpectReplaced does not
         // accept, so both kinds of caller are expected to end with the new one.
         FailEvery(files, Operation::Rename, Status::DeviceError,
                   [name = std::u16string(name)](auto, std::u16string_view newName) { return newName == name; });
     },
     Replaced::New, Replaced::New},
    {"delete the old",
     [](FileSystem& files, std::u16string_view, std::u16string_view) {
         FailEvery(files, Operation::Delete, Status::WarnDeleteFailure);
     },
     Replaced::NewOldBeside, Replaced::NewOldBeside},
};

}  // namespace

std::span<const ReplaceStepFault> ReplaceStepFaults() { return kFaults; }

FolderSnapshot SnapshotRoot(const FileSystem& files) {
    FolderSnapshot snapshot;
    for (const std::u16string& name : files.List()) {
        if (const Bytes* contents = files.Find(name)) snapshot[name] = *contents;
    }
    return snapshot;
}

void ExpectReplaced(const FileSystem& files, std::u16string_view name, const FolderSnapshot& before, ByteSpan old,
                    ByteSpan replacement, bool succeeded, Replaced expected) {
    const Bytes* named = files.Find(name);
    // ASSERT_NE returns from the function, which has to be void for that, before the null pointer
    // is read below.
    ASSERT_NE(named, nullptr) << "the name holds no file";
    // The two contents have to differ: with equal ones `isNew` would hold even where the old file
    // stayed.
    const bool isNew = *named == ToBytes(replacement);
    EXPECT_TRUE(isNew || *named == ToBytes(old)) << "the name holds neither file whole";
    EXPECT_EQ(isNew, expected != Replaced::Old) << "the name holds the other file";
    EXPECT_EQ(succeeded, isNew) << "the report says otherwise than the name holds";

    FolderSnapshot after = SnapshotRoot(files);
    after.erase(std::u16string(name));
    size_t oldBeside = 0;
    for (const auto& [file, contents] : after) {
        const auto kept = before.find(file);
        if (kept != before.end()) {
            EXPECT_EQ(contents, kept->second) << Narrow(file) << " is changed";
        } else if (contents == ToBytes(old)) {
            // An added file is told by its contents, as the name that the caller chose for the old
            // file is not known here.
            ++oldBeside;
        } else {
            ADD_FAILURE() << Narrow(file) << " is left on the drive";
        }
    }
    for (const auto& [file, contents] : before) {
        if (file != name && !after.contains(file)) ADD_FAILURE() << Narrow(file) << " is gone";
    }
    // Under NewOldBeside exactly one added copy of the old file is due; under Old and New a single
    // one is already a failure.
    EXPECT_EQ(oldBeside, expected == Replaced::NewOldBeside ? 1u : 0u);
    EXPECT_EQ(files.OpenFiles(), 0u);
}

}  // namespace ovani::fake
