#include "gui/image/image_cache.h"

#include <cstdlib>

#include "gui/image/image_loaders.h"

#define uthash_fatal(message) std::abort()  // out of memory, as in any other container
#include <uthash.h>

namespace ovani {
namespace {

constexpr size_t kMaxPathLength = 255;

// Images by the bytes of a key. It only ever grows.
class ImageTable {
public:
    Image Find(ByteSpan key) const {
        const Entry* entry = FindEntry(key);
        return entry != nullptr ? entry->image : nullptr;
    }

    void Store(ByteSpan key, Image image) {
        Entry* entry = FindEntry(key);
        if (entry == nullptr) {
            entry = new Entry{.key = ToBytes(key), .image = {}, .hh = {}};
            HASH_ADD_KEYPTR(hh, entries_, entry->key.data(), entry->key.size(), entry);
        }
        entry->image = std::move(image);
    }

private:
    struct Entry {
        Bytes key;
        Image image;
        UT_hash_handle hh;
    };

    Entry* FindEntry(ByteSpan key) const {
        Entry* entry = nullptr;
        HASH_FIND(hh, entries_, key.data(), key.size(), entry);
        return entry;
    }

    Entry* entries_ = nullptr;
};

struct PackageKey {
    Guid package;
    uint16_t id;
} __attribute__((packed));

ImageTable imagesByPath;
ImageTable imagesById;
ImageTable imagesByFile;
ImageTable rawImages;

template <typename Loader>
Image FindOrLoad(ImageTable& table, ByteSpan key, Loader load) {
    if (Image cached = table.Find(key)) return cached;
    Image loaded = load();
    if (!loaded) return GetPlaceholderImage();
    table.Store(key, loaded);
    return loaded;
}

}  // namespace

Image GetPlaceholderImage() {
    static const Image placeholder = LoadImageFromPath(u"file://invalid.png");
    return placeholder;
}

Image GetCachedImage(const ImageSource& source) {
    if (!source) return nullptr;
    return source.kind == ImageSource::Kind::Path ? GetCachedImageByPath(source.path)
                                                  : GetCachedImage(source.guid, source.id);
}

Image GetCachedImage(const Guid& guid, uint16_t id) {
    if (id == 0) return FindOrLoad(imagesByFile, BytesOf(guid), [&] { return LoadImageFromFv(guid); });
    const PackageKey key{guid, id};
    return FindOrLoad(imagesById, BytesOf(key), [&] { return LoadImageFromPackage(guid, id); });
}

Image GetCachedImageByPath(std::u16string_view path) {
    if (path.empty() || path.size() > kMaxPathLength) return GetPlaceholderImage();
    return FindOrLoad(imagesByPath, BytesOfElements(path), [&] { return LoadImageFromPath(path); });
}

Image AddRawImage(ByteSpan pixels, int width, int height, const Guid& key) {
    auto bitmap = std::make_shared<kit2d::Bitmap>();
    if (pixels.empty() || !bitmap->Allocate(width, height)) return GetPlaceholderImage();
    CopyBytes({reinterpret_cast<uint8_t*>(bitmap->Row(0)), bitmap->Pixels().size_bytes()}, pixels);
    rawImages.Store(BytesOf(key), bitmap);
    return bitmap;
}

}  // namespace ovani
