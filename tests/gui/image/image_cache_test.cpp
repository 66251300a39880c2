/*
 * Looks pictures up by path, by package and id, by firmware file and from raw pixels, and checks
 * which lookups reach the source and which the cache answers. The fake drive, volume and package
 * let a test take the source away or record the requests; getting the same image after that shows
 * that it was kept.
 */
#include "gui/image/image_cache.h"

#include <gmock/gmock.h>

#include "board/image_package.h"
#include "platform/base/format.h"
#include "tests/gui/board_artwork.h"
#include "tests/support/paths.h"

namespace ovani {
namespace {

using testing::ElementsAre;

constexpr Guid kOtherGuid = MakeGuid("0BADCAFE-0000-4000-8000-000000000001");
constexpr uint16_t kCursorImage = 2560;

Bytes Sample(const std::string& name) {
    return test::ReadHostFile(test::SourcePath("tests/gui/image/samples/" + name));
}

class ImageCache : public testing::Test {
protected:
    fake::Firmware& firmware = fake::PowerOn();
    fake::FileSystem& drive = firmware.AddUsbDrive().files;
};

TEST_F(ImageCache, DecodesAPathOnceAndRetriesAFailure) {
    // The failure is not remembered: once the file is there, the same path gives the image.
    EXPECT_EQ(GetCachedImageByPath(u"file://a.bmp"), nullptr);
    drive.Put(u"a.bmp", Sample("depth8.bmp"));
    const Image image = GetCachedImageByPath(u"file://a.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 37);
    EXPECT_EQ(drive.OpenFiles(), 0u);

    // With the drive gone the image has to come from the cache, and both kinds of lookup share its
    // entry.
    drive.present = false;
    EXPECT_EQ(GetCachedImage(ImageSource::FromPath(u"file://a.bmp")), image);
}

TEST_F(ImageCache, ThePlaceholderStandsInForEveryFailure) {
    drive.Put(u"invalid.png", Sample("palette.png"));
    drive.Put(u"broken.jpg", Sample("progressive.jpg"));
    // The drive holds invalid.png here, so failures give a picture; the test above, without that
    // file, gets null.
    const Image placeholder = GetPlaceholderImage();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(GetCachedImageByPath(u"file://broken.jpg"), placeholder);
    EXPECT_EQ(GetCachedImageByPath(u"file://" + std::u16string(5000, u'x')), placeholder);
    EXPECT_EQ(GetCachedImage(kDefaultImagePackage, kCursorImage), placeholder);
    EXPECT_EQ(GetCachedImage(kOtherGuid, 0), placeholder);
    EXPECT_EQ(AddRawImage({}, 2, 2, kOtherGuid), placeholder);
    EXPECT_EQ(AddRawImage(Bytes(4), -1, 2, kOtherGuid), placeholder);
    EXPECT_EQ(GetCachedImage(ImageSource{}), nullptr);
}

TEST_F(ImageCache, IdZeroNamesAFirmwareFile) {
    firmware.volume.AddSection(kOtherGuid, efi::SectionType::Raw, Sample("420.jpg"));
    const Image image = GetCachedImage(kOtherGuid, 0);
    ASSERT_NE(image, nullptr);
    // From here on the file is gone, so the second lookup has to find the entry that id 0 made.
    firmware.volume.Remove(kOtherGuid);
    EXPECT_EQ(GetCachedImage(ImageSource::FromFirmwareFile(kOtherGuid)), image);
}

TEST_F(ImageCache, AsksThePackageOncePerPackageAndIdAndForFramesByIndex) {
    static const Bytes png = Sample("palette.png");
    // Static because the lambdas become plain function pointers and so cannot capture.
    static std::vector<std::string> requests;
    ImagePackageProtocol packages{
        .GetImage =
            [](auto*, const Guid*, uint16_t id, const uint8_t** data, size_t* size) {
                requests.push_back(Format("image %d", id));
                *data = png.data();
                *size = png.size();
                return Status::Success;
            },
        .GetSubImage =
            [](auto*, const Guid*, uint16_t id, uint32_t kind, uint32_t index, const uint8_t**, size_t*) {
                requests.push_back(Format("%d: %d, %d", id, kind, index));
                return Status::Success;
            }};
    InstallProtocol(packages);

    // 2385 to 2414 and 2415 to 2444 are two runs of 30 frames, asked for by index: 2400 - 2385 =
    // 15 and 2444 - 2415 = 29. The ids next to them, 2384 and 2445, are plain images. The repeated
    // 2445 causes no request; the other package accounts for its second entry in the list.
    for (const uint16_t id : {2384, 2385, 2400, 2414, 2415, 2444, 2445, 2445}) GetCachedImage(kDefaultImagePackage, id);
    EXPECT_NE(GetCachedImage(kOtherGuid, 2445), GetCachedImage(kDefaultImagePackage, 2445));
    EXPECT_THAT(requests, ElementsAre("image 2384", "2385: 28, 0", "2400: 28, 15", "2414: 28, 29", "2415: 28, 0",
                                      "2444: 28, 29", "image 2445", "image 2445"));
}

TEST_F(ImageCache, ARawImageIsCutToSizeAndOutlivesItsReplacementWhileShown) {
    const uint32_t pixels[] = {0xFF000001, 0xFF000002, 0xFF000003};
    Image shown = AddRawImage(BytesOf(pixels), 2, 1, kOtherGuid);
    const std::weak_ptr<const kit2d::Bitmap> replaced = shown;
    // Three pixels are more than 2 x 1 needs and fewer than 2 x 2 does, so the fourth becomes 0.
    // Weak pointers keep nothing alive: that lock succeeds shows the cache holds the new image,
    // and that replaced expires shows it let go of the old one.
    const std::weak_ptr<const kit2d::Bitmap> cached = AddRawImage(BytesOf(pixels), 2, 2, kOtherGuid);
    EXPECT_THAT(shown->Pixels(), ElementsAre(0xFF000001, 0xFF000002));
    EXPECT_THAT(cached.lock()->Pixels(), ElementsAre(0xFF000001, 0xFF000002, 0xFF000003, 0));
    shown = nullptr;
    EXPECT_TRUE(replaced.expired());
}

TEST_F(ImageCache, EveryPictureOfTheBoardDecodes) {
    test::InstallBoardArtwork(firmware);
    const Bytes package = test::ReadHostFile(test::AssetPath("images.pkg"));
    ByteReader directory(package);
    // The entries follow the header directly, so a read in the loop moves on to the next id.
    for (uint32_t left = directory.Read<board::ImagePackageHeader>().count; left > 0; --left) {
        const auto id = static_cast<uint16_t>(directory.Read<board::ImagePackageEntry>().id);
        EXPECT_NE(GetCachedImage(kDefaultImagePackage, id), nullptr) << id;
    }

    auto* packages = LocateProtocol<ImagePackageProtocol>();
    EXPECT_EQ(packages->ReleasePackage(packages, &kDefaultImagePackage), Status::Success);
    EXPECT_EQ(GetCachedImage(kDefaultImagePackage, kCursorImage)->Bounds(), (kit2d::IntRect{0, 0, 32, 32}));
    EXPECT_EQ(GetCachedImage(kDefaultImagePackage, 0xFFFF), nullptr);
    EXPECT_EQ(packages->LoadPackage(packages, &kOtherGuid), Status::NotFound);
}

}  // namespace
}  // namespace ovani
