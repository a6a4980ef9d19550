/*
 * Checks the media library's work on pixels and films: scaling and rotating raw buffers, reading
 * and writing JPEG and TGA, making thumbnails and covers, and walking the chunks of an AVI file.
 * Inputs are built in memory, mostly as a colour gradient whose values reveal their position, and
 * results are checked by size or at chosen pixels. Buffers returned by ScaleBuffer and the Extract
 * functions for JPEG and TGA belong to the caller, who frees them with delete[].
 */
#include "MediaTestDevice.h"

namespace {

// Rows follow each other without padding. Red grows with x and green with y, so a single pixel
// tells whether it came from the right place: at x = 320 of 640, red is 320 * 255 / 640 = 127.
std::vector<uint8_t> Gradient(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = 128;
    }
  return rgb;
}

std::string Le(uint32_t value) { return Words({value}); }

}  // namespace

// The target size comes before the source size. The third argument is 1 for the three-byte pixels
// here and 2 for the four-byte ones below.
TEST(MediaCenterImage, ScaleBuffer) {
  MediaDevice device;
  MediaCenter& media = *device.media;
  std::vector<uint8_t> source = Gradient(80, 80);
  uint8_t* copy = media.ScaleBuffer(80, 80, 1, 80, 80, source.data());
  EXPECT_TRUE(std::equal(source.begin(), source.end(), copy));
  delete[] copy;

  // 2 x 2 to 4 x 4: the outer columns and rows take the last source column and row alone.
  const uint8_t small[12] = {0, 0, 0, 100, 100, 100, 40, 40, 40, 200, 200, 200};
  std::vector<uint8_t> exact(small, small + 12);  // exactly sized, so ASan sees any read past it
  uint8_t* big = media.ScaleBuffer(4, 4, 1, 2, 2, exact.data());
  // Column 1 of 4 falls on source position 0.5, midway between 0 and 100. Column 3 falls on 1.5,
  // where there is no further neighbour, so it repeats source column 1.
  EXPECT_EQ(big[(0 * 4 + 1) * 3], 50);   // half way along row 0
  EXPECT_EQ(big[(0 * 4 + 2) * 3], 100);  // column 2 is source column 1
  EXPECT_EQ(big[(0 * 4 + 3) * 3], 100);
  EXPECT_EQ(big[(3 * 4 + 0) * 3], 40);  // row 3 is source row 1
  EXPECT_EQ(big[(3 * 4 + 3) * 3], 200);
  delete[] big;

  const uint8_t rgba[16] = {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 0};
  std::vector<uint8_t> alpha(rgba, rgba + 16);
  // The centre pixel draws on all four source pixels, one of which has alpha 0. An averaged alpha
  // would stay above zero.
  uint8_t* half = media.ScaleBuffer(3, 3, 2, 2, 2, alpha.data());
  EXPECT_EQ(half[(1 * 3 + 1) * 4 + 3], 0) << "alpha is the AND of the four neighbours";
  delete[] half;
}

// Positive angles turn clockwise: at 90 degrees the rows "abc" and "def" become "da", "eb" and
// "fc", two wide and three high. 270 must give the same result as -90. The new width and height
// come back through w and h.
TEST(MediaCenterImage, RotateBuf) {
  MediaDevice device;
  const std::string source = "abcdef";  // rows "abc" and "def", one byte used of each 3-byte pixel
  std::vector<uint8_t> src;
  for (char c : source) src.insert(src.end(), {static_cast<uint8_t>(c), 0, 0});
  struct Case {
    int angle;
    const char* rows;
    int width;
  };
  for (const Case& c :
       {Case{90, "daebfc", 2}, Case{-90, "cfbead", 2}, Case{180, "fedcba", 3}, Case{270, "cfbead", 2}}) {
    std::vector<uint8_t> dst(src.size());
    int w = 0, h = 0;
    device.media->RotateBuf(dst.data(), src.data(), w, h, 3, 2, c.angle, 3);
    std::string got;
    for (size_t i = 0; i < dst.size(); i += 3) got.push_back(static_cast<char>(dst[i]));
    EXPECT_EQ(got, c.rows) << c.angle;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(w * h, 6);
  }
  // The cubic B-spline weights at distances -1, 0 and 1 are 1/6, 4/6 and 1/6, which add up to 1;
  // beyond distance 2 the kernel is zero.
  EXPECT_FLOAT_EQ(device.media->KernelBSpline(0), 4.0f / 6);
  EXPECT_FLOAT_EQ(device.media->KernelBSpline(1), 1.0f / 6);
  EXPECT_EQ(device.media->KernelBSpline(3), 0.0f);
}

TEST(MediaCenterImage, JpegRoundTripAndScaledDecoding) {
  MediaDevice device;
  MediaCenter& media = *device.media;
  std::vector<uint8_t> rgb = Gradient(640, 480);
  std::string path = device.folder / "big.jpg";
  ASSERT_TRUE(media.GenerateJpgFromRGB8(path, rgb.data(), 640, 480, 1.0f));
  int w = 0, h = 0;
  ASSERT_TRUE(media.GetJpgInfo(path, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);

  uint8_t* pixels = nullptr;
  // The last argument divides the size: 640 x 480 by 16 gives 40 x 30.
  ASSERT_TRUE(media.ExtractJpgToRGB8(path, pixels, w, h, 16));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  delete[] pixels;
  ASSERT_TRUE(media.ExtractJpgToRGBA8(path, pixels, w, h, 2));
  EXPECT_EQ(w, 320);
  // Column 160 of the halved picture is column 320 of the source, with red 127. The tolerance
  // allows for JPEG loss and for averaging while scaling.
  EXPECT_NEAR(pixels[(100 * 320 + 160) * 4 + 0], 127, 6);
  EXPECT_EQ(pixels[(100 * 320 + 160) * 4 + 3], 255);
  delete[] pixels;

  std::string half = device.folder / "half.jpg", twice = device.folder / "twice.jpg";
  // Here the factor multiplies the size, unlike the divisor used for decoding: 0.5 turns 640 into
  // 320, and 2.0 turns a height of 6 into 12.
  ASSERT_TRUE(media.GenerateJpgFromRGB8(half, rgb.data(), 640, 480, 0.5f));
  ASSERT_TRUE(media.GetJpgInfo(half, w, h));
  EXPECT_EQ(w, 320);
  std::vector<uint8_t> tiny = Gradient(10, 6);
  ASSERT_TRUE(media.GenerateJpgFromRGB8(twice, tiny.data(), 10, 6, 2.0f));
  ASSERT_TRUE(media.GetJpgInfo(twice, w, h));
  EXPECT_EQ(h, 12);
}

TEST(MediaCenterImage, DamagedPicturesFail) {
  MediaDevice device;
  MediaCenter& media = *device.media;
  std::vector<uint8_t> rgb = Gradient(64, 64);
  std::string path = device.folder / "cut.jpg";
  ASSERT_TRUE(media.GenerateJpgFromRGB8(path, rgb.data(), 64, 64, 1.0f));
  const std::string whole = ReadAll(path);
  uint8_t* pixels = nullptr;
  int w = -1, h = -1;
  // A picture cut after 200 bytes, plain text, and a valid start marker followed only by 0xff
  // bytes. The null pointer and the -1 set above show that a failed decode leaves its outputs
  // alone.
  for (const std::string& bytes :
       {whole.substr(0, 200), std::string("not a picture"), whole.substr(0, 2) + std::string(300, '\xff')}) {
    WriteAll(path, bytes);
    EXPECT_FALSE(media.ExtractJpgToRGB8(path, pixels, w, h, 1));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(w, -1) << "outputs untouched";
  }
  std::string missing = device.folder / "missing.jpg";
  EXPECT_FALSE(media.GetJpgInfo(missing, w, h));

  std::string tga = device.folder / "p.tga";
  // The explicit length 18 is needed because the header contains zero bytes, which would otherwise
  // end the string. TGA stores blue first, so the bytes 1, 2, 3, 4 come out as 3, 2, 1, 4.
  WriteAll(tga, std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x20", 18) + "\x01\x02\x03\x04");
  ASSERT_TRUE(media.ExtractTgaToRGBA8(tga, pixels, w, h));
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{3, 2, 1, 4}));
  delete[] pixels;
  // The header now announces two pixels, or 8 bytes, but only 4 follow.
  WriteAll(tga, std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x20\x20", 18) + "\x01\x02\x03\x04");
  EXPECT_FALSE(media.ExtractTgaToRGBA8(tga, pixels, w, h)) << "fewer pixels than the header says";
}

TEST(MediaCenterImage, ThumbnailsCoversAndStoryPages) {
  MediaDevice device;
  MediaCenter& media = *device.media;
  ResInfo video;
  video.mResType = eRT_Video;
  video.mResId = 3;
  video.mName = "mvwgvideo_3.avi";
  int w = 0, h = 0;
  std::string cover = media.GetCoverPhotoName(device.archive.mVideoPath + video.mName);
  std::vector<uint8_t> frame = Gradient(640, 480);
  media.StoreCoverToDisk(&video, frame.data(), 640, 480);
  ASSERT_TRUE(media.GetJpgInfo(cover, w, h));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // The first cover is removed so that a file found after the 400 x 300 frame could only have come
  // from that call.
  std::filesystem::remove(cover);
  std::vector<uint8_t> odd = Gradient(400, 300);
  media.StoreCoverToDisk(&video, odd.data(), 400, 300);
  EXPECT_FALSE(Exists(cover));

  ResInfo* photo = media.CreateNewRes(eRT_Photo);
  std::vector<uint8_t> picture = Gradient(200, 100);
  ASSERT_TRUE(media.StoreImageToDisk(photo, picture.data(), 200, 100, 1.0f));
  ASSERT_NE(media.ExtractThumb(photo)->mThumbBuf, nullptr);
  // The thumbnail is 80 x 80 although the picture is 200 x 100, so its proportions are not kept.
  EXPECT_EQ(photo->mThumbWidth, 80);
  EXPECT_EQ(photo->mThumbHeight, 80);
  media.ReturnThumb(photo);
  EXPECT_EQ(photo->mThumbBuf, nullptr);
  ASSERT_EQ(media.ExtractMedia(eRT_Photo, photo->mResId), photo);
  EXPECT_EQ(photo->mMediaWidth, 200);
  EXPECT_EQ(ReadAll(device.archive.mPhotoPkgPath + "UploadPhotoList.txt"),
            device.archive.mPhotoPath + photo->mName + "\n");

  ResInfo book;
  book.mResType = eRT_ScrapBook;
  book.mResId = 1;
  // Page names are appended directly, so the name has to end with a slash.
  book.mName = device.folder / "book/";
  std::filesystem::create_directories(book.mName);
  std::vector<uint8_t> page = Gradient(480, 272);
  media.StoreStoryBookToDisk(&book, page.data(), 480, 272, 2);
  EXPECT_TRUE(Exists(book.mName + "Page2.jpg"));
  // Page 2 was stored without touching the thumbnail; only page 1 makes one. 480 x 272 divided by
  // 3 gives 160 x 90, with the fraction of 90.67 dropped.
  EXPECT_FALSE(Exists(book.mName + "Page1_thumb.jpg"));
  media.StoreStoryBookToDisk(&book, page.data(), 480, 272, 1);
  std::string thumb = book.mName + "Page1_thumb.jpg";
  ASSERT_TRUE(media.GetJpgInfo(thumb, w, h));
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
}

TEST(MediaCenterVideo, LengthAndFirstFrame) {
  MediaDevice device;
  MediaCenter& media = *device.media;
  std::string header(56, '\0');
  // The AVI main header starts with the microseconds per frame and has the frame count at offset
  // 16: 250 frames of 40000 microseconds last 10 seconds.
  header.replace(0, 4, Le(40000));
  header.replace(16, 4, Le(250));
  const std::string frame = "\xff\xd8 frame bytes \xff\xd9";
  // A list's size counts its four-byte type and everything after it: here the type, two 8-byte
  // chunk headers, 8 bytes of audio and the frame. The audio chunk comes first, so the search has
  // to skip it.
  const std::string movi = "LIST" + Le(4 + 8 + 8 + 8 + static_cast<uint32_t>(frame.size())) + "movi" + "01wb" + Le(8) +
                           "audio!!!" + "00dc" + Le(static_cast<uint32_t>(frame.size())) + frame;
  const std::string hdrl = "LIST" + Le(4 + 8 + 56) + "hdrl" + "avih" + Le(56) + header;
  // The RIFF size is left at 0 and a JUNK block precedes the headers; the reader has to cope with
  // both.
  const std::string avi = "RIFF" + Le(0) + "AVI " + "JUNK" + Le(4) + "...." + hdrl + movi;
  ResInfo* res = media.CreateNewRes(eRT_Video);
  WriteAll(device.archive.mVideoPath + res->mName, avi);
  EXPECT_FLOAT_EQ(media.GetVideoLengthByResId(res->mResId), 10.0f);
  EXPECT_EQ(media.GetVideoLengthByResId(res->mResId + 1), 0.0f);

  std::string source = device.folder / "clip.avi", output = device.folder / "frame.jpg";
  WriteAll(source, avi);
  EXPECT_TRUE(media.ExtractAVIFrame(source, output));
  // The frame's bytes are copied out as they are. They are not a decodable picture, so no decoding
  // can be involved.
  EXPECT_EQ(ReadAll(output), frame);

  struct Case {
    std::string bytes;
    const char* message;
  };
  for (const Case& c :
       {Case{"RIFF" + Le(0) + "AVI " + "idx1" + Le(0), "Unknown block type. Expect JUNK or LIST."},
        Case{"RIFX" + Le(0) + "AVI ", "Not a RIFF file."}, Case{"RIFF" + Le(0) + "WAVE", "Not an AVI file."},
        Case{"RIFF" + Le(0) + "AVI " + "LIST" + Le(4) + "movi01wb", "Error reading MOVI item type."}}) {
    WriteAll(source, c.bytes);
    testing::internal::CaptureStdout();
    // The output file from the successful run still exists, so failure is judged by the return
    // value and the printed reason, not by a missing file.
    EXPECT_FALSE(media.ExtractAVIFrame(source, output));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(std::string("Extract failed: ") + c.message),
              std::string::npos)
        << c.message;
  }
}
