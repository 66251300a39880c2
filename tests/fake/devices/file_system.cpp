#include "tests/fake/devices/file_system.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

constexpr uint32_t kClusterSize = 4096;
constexpr uint64_t kEndOfFilePosition = UINT64_MAX;

Status HandOut(ByteSpan record, size_t* size, void* buffer) {
    if (std::exchange(*size, record.size()) < record.size()) return Status::BufferTooSmall;
    CopyBytes({static_cast<uint8_t*>(buffer), *size}, record);
    return Status::Success;
}

/// The folder and the last name of a path.
std::pair<std::u16string_view, std::u16string_view> SplitPath(std::u16string_view path) {
    const size_t nameStart = path.rfind(u'\\') + 1;
    return {path.substr(0, nameStart), path.substr(nameStart)};
}

}  // namespace

struct FileSystem::Node : std::enable_shared_from_this<Node> {
    Node* Child(std::u16string_view wanted) {
        if (!isFolder) return nullptr;
        if (wanted.empty() || wanted == u".") return this;
        if (wanted == u"..") return parent;
        for (const auto& child : children) {
            if (EqualsIgnoringCase(child->name, wanted)) return child.get();
        }
        return nullptr;
    }

    Node* Add(std::u16string_view childName, bool folder) {
        Node& child = *children.emplace_back(std::make_shared<Node>());
        child.name = childName;
        child.isFolder = folder;
        child.parent = this;
        child.modified = Current().clock.Now();
        return &child;
    }

    Node* Walk(std::u16string_view path, bool makeFolders = false) {
        if (path.empty()) return this;
        const std::u16string_view first = path.substr(0, path.find(u'\\'));
        Node* next = Child(first);
        if (!next && makeFolders) next = Add(first, true);
        return next ? next->Walk(path.substr(std::min(first.size() + 1, path.size())), makeFolders) : nullptr;
    }

    uint64_t UsedBytes() const {
        uint64_t used = data.size();
        for (const auto& child : children) used += child->UsedBytes();
        return used;
    }

    Bytes Describe(std::u16string_view as) const {
        const Bytes text = TerminatedBytes(as);
        const uint64_t size = isFolder ? kClusterSize : data.size();
        const efi::FileInfo info{
            sizeof info + text.size(),
            size,
            AlignUp(size, kClusterSize),
            modified,
            modified,
            modified,
            isFolder ? efi::kFileDirectory : efi::kFileArchive | (readOnly ? efi::kFileReadOnly : 0)};
        return ByteWriter().Write(info).Append(text).Take();
    }

    std::u16string name;
    bool isFolder = true;
    bool readOnly = false;
    efi::Time modified{};
    Bytes data;
    Node* parent = nullptr;
    std::vector<std::shared_ptr<Node>> children;
};

class FileSystem::OpenFile {
public:
    OpenFile(FileSystem& volume, Node& node, bool writable)
        : volume_(volume), node_(node.shared_from_this()), writable_(writable) {
        protocol.revision = 0x00010000;
        protocol.Open = Thunk<&OpenFile::Open>::Member;
        protocol.Close = Thunk<&OpenFile::Close>::Member;
        protocol.Delete = Thunk<&OpenFile::Delete>::Member;
        protocol.Read = Thunk<&OpenFile::Read>::Member;
        protocol.Write = Thunk<&OpenFile::Write>::Member;
        protocol.GetPosition = Thunk<&OpenFile::GetPosition>::Member;
        protocol.SetPosition = Thunk<&OpenFile::SetPosition>::Member;
        protocol.GetInfo = Thunk<&OpenFile::GetInfo>::Member;
        protocol.SetInfo = Thunk<&OpenFile::SetInfo>::Member;
        protocol.Flush = Thunk<&OpenFile::Flush>::Member;
        ++volume_.openFiles_;
    }

    Bound<efi::FileProtocol, OpenFile> protocol{this};

private:
    Status Open(efi::FileProtocol** file, const char16_t* name, uint64_t mode, uint64_t attributes) {
        constexpr uint64_t kReadWrite = efi::kFileModeRead | efi::kFileModeWrite;
        if (!file || !name) return Status::InvalidParameter;
        if (mode != efi::kFileModeRead && (mode & ~efi::kFileModeCreate) != kReadWrite) return Status::InvalidParameter;
        if (!volume_.present) return Status::NoMedia;
        const bool writable = mode != efi::kFileModeRead;
        if (writable && volume_.readOnly) return Status::WriteProtected;

        const auto [folderPath, leaf] = SplitPath(name);
        if (leaf.find_first_of(u"\"*/:<>?|") != leaf.npos) return Status::InvalidParameter;
        Node* folder = (*name == u'\\' ? volume_.root_ : node_)->Walk(folderPath);
        Node* node = folder ? folder->Child(leaf) : nullptr;
        if (!node && folder && folder->isFolder && (mode & efi::kFileModeCreate) != 0) {
            RETURN_IF_FAILED(volume_.Fault(Operation::Create, leaf));
            node = folder->Add(leaf, (attributes & efi::kFileDirectory) != 0);
        }
        if (!node) return Status::NotFound;
        if (writable && node->readOnly) return Status::AccessDenied;
        *file = &(new OpenFile(volume_, *node, writable))->protocol;
        return Status::Success;
    }

    Status Close() {
        --volume_.openFiles_;
        delete this;
        return Status::Success;
    }

    Status Delete() {
        if (const Status status = volume_.Fault(Operation::Delete, node_->name); status != Status::Success) {
            Close();
            return status;
        }
        // FAT deletes only through a handle opened for writing.
        const bool possible =
            volume_.present && !volume_.readOnly && writable_ && node_->parent && node_->children.empty();
        if (possible) std::erase(std::exchange(node_->parent, nullptr)->children, node_);
        Close();
        return possible ? Status::Success : Status::WarnDeleteFailure;
    }

    Status Read(size_t* size, void* buffer) {
        if (!volume_.present) return Status::NoMedia;
        if (node_->isFolder) return ReadEntry(size, buffer);
        RETURN_IF_FAILED(volume_.readFailure);
        if (position_ > node_->data.size()) return Status::DeviceError;
        *size = CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteSpan(node_->data).subspan(position_));
        position_ += *size;
        return Status::Success;
    }

    Status ReadEntry(size_t* size, void* buffer) {
        const size_t dotEntries = node_->parent ? 2 : 0;
        if (position_ >= dotEntries + node_->children.size()) {
            *size = 0;
            return Status::Success;
        }
        const bool isDot = position_ < dotEntries;
        const Node& entry = isDot ? *node_ : *node_->children[position_ - dotEntries];
        RETURN_IF_FAILED(
            HandOut(entry.Describe(isDot ? std::u16string(position_ + 1, u'.') : entry.name), size, buffer));
        ++position_;
        return Status::Success;
    }

    Status CheckWritable() {
        if (!volume_.present) return Status::NoMedia;
        if (volume_.readOnly) return Status::WriteProtected;
        if (!writable_) return Status::AccessDenied;
        const bool failing = volume_.writeFailureName.empty() || node_->name == volume_.writeFailureName;
        return failing ? volume_.writeFailure : Status::Success;
    }

    Status Flush() {
        RETURN_IF_FAILED(CheckWritable());
        return volume_.Fault(Operation::Flush, node_->name);
    }

    Status Resize(uint64_t size) {
        if (volume_.root_->UsedBytes() - node_->data.size() + size > volume_.capacity) return Status::VolumeFull;
        node_->data.resize(size);
        node_->modified = Current().clock.Now();
        return Status::Success;
    }

    Status Write(size_t* size, const void* buffer) {
        const size_t count = std::exchange(*size, 0);
        if (node_->isFolder) return Status::Unsupported;
        RETURN_IF_FAILED(CheckWritable());
        RETURN_IF_FAILED(volume_.Fault(Operation::Write, node_->name));
        RETURN_IF_FAILED(Resize(std::max<uint64_t>(node_->data.size(), position_ + count)));
        *size = CopyBytes(MutableByteSpan(node_->data).subspan(position_), AsBytes(buffer, count));
        position_ += count;
        return Status::Success;
    }

    Status GetPosition(uint64_t* position) {
        *position = position_;
        return node_->isFolder ? Status::Unsupported : Status::Success;
    }

    Status SetPosition(uint64_t position) {
        if (node_->isFolder && position != 0) return Status::Unsupported;
        position_ = position == kEndOfFilePosition ? node_->data.size() : position;
        return Status::Success;
    }

    Status GetInfo(const Guid* type, size_t* size, void* buffer) {
        if (!volume_.present) return Status::NoMedia;
        if (*type == efi::FileInfo::kGuid) return HandOut(node_->Describe(node_->name), size, buffer);
        const Bytes label = TerminatedBytes(volume_.label);
        if (*type == efi::kVolumeLabelInfoGuid) return HandOut(label, size, buffer);
        if (*type != efi::FileSystemInfo::kGuid) return Status::Unsupported;
        const uint64_t free = volume_.capacity - std::min(volume_.capacity, volume_.root_->UsedBytes());
        const efi::FileSystemInfo info{
            sizeof info + label.size(), volume_.readOnly, {}, volume_.capacity, free, kClusterSize};
        return HandOut(ByteWriter().Write(info).Append(label).View(), size, buffer);
    }

    /// Resizes, and renames within the folder.
    Status SetInfo(const Guid* type, size_t size, const void* buffer) {
        if (*type != efi::FileInfo::kGuid) return Status::Unsupported;
        ByteReader record(AsBytes(buffer, size));
        const auto info = record.Read<efi::FileInfo>();
        const std::u16string name(SplitPath(TextFromBytes(record.Rest())).second);
        if (name.empty()) return Status::BadBufferSize;
        RETURN_IF_FAILED(CheckWritable());
        const Node* namesake = node_->parent ? node_->parent->Child(name) : nullptr;
        if (namesake && namesake != node_.get()) return Status::AccessDenied;
        const bool failing = volume_.renameFailureName.empty() || node_->name == volume_.renameFailureName;
        if (name != node_->name && failing) RETURN_IF_FAILED(volume_.renameFailure);
        if (name != node_->name) RETURN_IF_FAILED(volume_.Fault(Operation::Rename, node_->name, name));
        node_->name = name;
        return node_->isFolder ? Status::Success : Resize(info.fileSize);
    }

    FileSystem& volume_;
    std::shared_ptr<Node> node_;
    bool writable_;
    uint64_t position_ = 0;
};

FileSystem::FileSystem() : root_(std::make_shared<Node>()) {
    protocol.revision = 0x00010000;
    protocol.OpenVolume = Thunk<&FileSystem::OpenVolume>::Member;
}

Status FileSystem::OpenVolume(efi::FileProtocol** root) {
    if (!present) return Status::NoMedia;
    *root = &(new OpenFile(*this, *root_, true))->protocol;
    return Status::Success;
}

Status FileSystem::Fault(Operation operation, std::u16string_view name, std::u16string_view newName) const {
    return fault ? fault(operation, name, newName) : Status::Success;
}

void FileSystem::Put(std::u16string_view path, ByteSpan contents) {
    const auto [folderPath, name] = SplitPath(path);
    Node* folder = root_->Walk(folderPath, true);
    (folder->Child(name) ? folder->Child(name) : folder->Add(name, false))->data = ToBytes(contents);
}

void FileSystem::MakeFolder(std::u16string_view path) { root_->Walk(path, true); }

void FileSystem::MakeReadOnly(std::u16string_view path) {
    if (Node* node = root_->Walk(path)) node->readOnly = true;
}

const Bytes* FileSystem::Find(std::u16string_view path) const {
    const Node* node = root_->Walk(path);
    return node && !node->isFolder ? &node->data : nullptr;
}

std::vector<std::u16string> FileSystem::List(std::u16string_view folder) const {
    std::vector<std::u16string> names;
    if (const Node* node = root_->Walk(folder)) {
        for (const auto& child : node->children) names.push_back(child->name);
    }
    return names;
}

}  // namespace ovani::fake
