/*
 * Feeds small pictures made byte by byte, or through libpng and libjpeg, to the BMP, TGA, PNG and
 * JPEG readers and compares the decoded texels and return codes with fixed values. Two 2 x 2
 * reference pictures, one RGB and one ARGB, stand for the expected result, and FileRows turns them
 * back into the order a file stores. The tests with hand-made files pin the readers first; the
 * writer test then relies on those readers to judge what was saved. Within a test one record takes
 * the result of load after load, so each result has to be checked before the next load.
 */
#include "RenderSystem/ImageDecoders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/File.h"
#include "ImageTestSupport.h"
#include "ScopedTempFolder.h"

using namespace imagetest;

namespace {

// Copies the texels out as packed rows, so it suits only records without row padding: 2 x 2 at 24
// bits gives 12 bytes. The pixels must be set and at least that long, since the size comes from
// the record's own fields.
std::string Bytes(const BMPData& d) {
  return std::string(reinterpret_cast<const char*>(d.pixels), std::size_t(d.width) * d.height * d.bitsPerPixel / 8);
}

// The 2 x 2 test picture, top row first: red, green / blue, white.
const std::string kRgbTopDown(
    "\xFF\x00\x00"
    "\x00\xFF\x00"
    "\x00\x00\xFF"
    "\xFF\xFF\xFF",
    12);
// The same in A, R, G, B with the white texel half transparent.
const std::string kArgbTopDown(
    "\xFF\xFF\x00\x00"
    "\xFF\x00\xFF\x00"
    "\xFF\x00\x00\xFF"
    "\x80\xFF\xFF\xFF",
    16);

// Rows of the picture as a file stores them: B, G, R(, A), from `top` down or bottom up.
std::string FileRows(bool alpha, bool bottomUp, unsigned rowPadding = 0) {
  const std::string& src = alpha ? kArgbTopDown : kRgbTopDown;
  const unsigned texel = alpha ? 4 : 3;
  std::string out;
  for (int r = 0; r < 2; ++r) {
    const int row = bottomUp ? 1 - r : r;
    for (int x = 0; x < 2; ++x) {
      // The source is packed top down, so row 1, column 0 of the RGB picture starts at (1 * 2 + 0)
      // * 3 = 6. Writing the texel's bytes backwards turns A, R, G, B into B, G, R, A.
      const char* t = src.data() + (row * 2 + x) * texel;
      if (alpha)
        out += {t[3], t[2], t[1], t[0]};
      else
        out += {t[2], t[1], t[0]};
    }
    // Padding follows the last row too; two 24-bit texels with a padding of 2 make 8 bytes a row
    // and 16 in all.
    out.append(rowPadding, '\0');
  }
  return out;
}

// GoogleTest builds a new fixture for each test, so files and decoded texels do not carry over
// from one test to another.
class ImageDecoders : public ::testing::Test {
 protected:
  ScopedTempFolder dir;
  BMPData record;
};

TEST_F(ImageDecoders, ExtensionChoosesTheDecoderWithoutRegardToCase) {
  const std::string png = EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 8, kRgbTopDown);
  const std::string bmp = BmpHeaders(2, 2, 24, 54, 54 + 16) + FileRows(false, true, 2);
  // The bytes stay valid while the name varies, so the code returned depends on the name. A longer
  // extension such as .bmpx still loads as BMP, whereas two letters give -4 and a name without a
  // dot gives -1. In the last three cases the PNG data does not fit the name.
  struct Case {
    std::string name, bytes;
    int expected;
  } cases[] = {
      {"upper.PNG", png, 0}, {"mixed.Png", png, 0},   {"lower.png", png, 0}, {"long.bmpx", bmp, 0},  {"nodot", png, -1},
      {"short.pn", png, -4}, {"photo.jpeg", png, -5}, {"anim.gif", png, -5}, {"wrong.bmp", png, -5},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, c.bytes);
    EXPECT_EQ(LoadImageFromFile(path.c_str(), &record), c.expected) << c.name;
  }
  EXPECT_EQ(LoadImageFromFile("", &record), -6);
  EXPECT_EQ(LoadImageFromFile("x.png", nullptr), -6);
  EXPECT_EQ(LoadPNGFile((dir / "missing.png").c_str(), &record), -3);
}

TEST_F(ImageDecoders, TgaRawAndRunLengthGiveTopDownRgbWhateverTheOrigin) {
  std::string rle = TgaHeader(10, 2, 2, 24, 0);
  // Bottom row: blue then white as two raw texels; top row: one red texel repeated, then a raw green.
  const std::string bottomUp = FileRows(false, true);
  // A packet's low seven bits hold the texel count less one and its top bit marks a run. So 0x01
  // is two raw texels, 0x80 a run of one and 0x00 one raw texel: four in all, exactly the picture.
  rle += '\x01' + bottomUp.substr(0, 6);
  rle += '\x80' + bottomUp.substr(6, 3);
  rle += '\x00' + bottomUp.substr(9, 3);
  // Bit 0x20 of the descriptor says that the top row is stored first. The second file sets it and
  // the other two do not, yet all three must decode to the same bytes.
  const std::string cases[] = {
      TgaHeader(2, 2, 2, 24, 0) + FileRows(false, true),
      TgaHeader(2, 2, 2, 24, 0x20) + FileRows(false, false),
      rle,
  };
  for (const std::string& bytes : cases) {
    ASSERT_EQ(LoadTGAFromMemory(bytes.data(), bytes.size(), &record), 0);
    EXPECT_EQ(record.bitsPerPixel, 24u);
    EXPECT_EQ(record.pixelFormat, 0u);
    EXPECT_EQ(Bytes(record), kRgbTopDown);
  }
  // Descriptor 0x28 is the top-down bit 0x20 plus 8 alpha bits.
  const std::string argb = TgaHeader(2, 2, 2, 32, 0x28) + FileRows(true, false);
  ASSERT_EQ(LoadTGAFromMemory(argb.data(), argb.size(), &record), 0);
  EXPECT_EQ(Bytes(record), kArgbTopDown);
}

TEST_F(ImageDecoders, TgaPacketsThatOverrunOrRunOutFail) {
  std::string overrun = TgaHeader(10, 2, 2, 24, 0);
  overrun += '\x84' + std::string(3, '\x10');  // five texels into four
  std::string cutShort = TgaHeader(10, 2, 2, 24, 0);
  cutShort += '\x03' + std::string(6, '\x10');  // four raw texels announced, two present
  std::string colourMapped = TgaHeader(1, 2, 2, 24, 0) + FileRows(false, true);
  std::string withId = TgaHeader(2, 2, 2, 24, 0) + FileRows(false, true);
  // The first header byte is the length of an ID field before the texels; a file that announces
  // one is expected to fail.
  withId[0] = 3;
  for (const std::string& bytes : {overrun, cutShort, colourMapped, withId}) {
    EXPECT_EQ(LoadTGAFromMemory(bytes.data(), bytes.size(), &record), -2);
  }
}

TEST_F(ImageDecoders, BmpRowsComeTopDownWithPaddingAndPixelOffsetHonoured) {
  // 24 bits, rows padded from 6 to 8 bytes, bottom up.
  const std::string padded = BmpHeaders(2, 2, 24, 54, 70) + FileRows(false, true, 2);
  // The pixel offset points past an 8-byte gap.
  const std::string gap = BmpHeaders(2, 2, 24, 62, 78) + std::string(8, '\x55') + FileRows(false, true, 2);
  // Negative height: rows top down.
  const std::string topDown = BmpHeaders(2, -2, 24, 54, 70) + FileRows(false, false, 2);
  // Unpadded rows as our older writer made them.
  const std::string unpadded = BmpHeaders(2, 2, 24, 54, 66) + FileRows(false, true, 0);
  // The padded and the unpadded file have the same dimensions and pixel offset. Only the sizes
  // tell them apart: 16 bytes of rows against 12.
  for (const std::string& bytes : {padded, gap, topDown, unpadded}) {
    const std::string path = dir.write("p.bmp", bytes);
    ASSERT_EQ(LoadImageFromFile(path.c_str(), &record), 0);
    EXPECT_EQ(record.bitsPerPixel, 24u);
    EXPECT_EQ(Bytes(record), kRgbTopDown);
  }
  const std::string argb = BmpHeaders(2, 2, 32, 54, 70) + FileRows(true, true);
  const std::string path = dir.write("a.bmp", argb);
  ASSERT_EQ(LoadImageFromFile(path.c_str(), &record), 0);
  EXPECT_EQ(Bytes(record), kArgbTopDown);
}

TEST_F(ImageDecoders, BmpOfOtherDepthsOrCutShortFails) {
  // 1024 bytes are a palette of 256 four-byte entries, and the 8 after them are two rows of 2
  // bytes padded to 4.
  const std::string eightBit = BmpHeaders(2, 2, 8, 54 + 1024, 54 + 1024 + 8) + std::string(1024 + 8, '\0');
  // Nine bytes are too few even for unpadded rows, which need 12, so accepting unpadded files must
  // not let this one through.
  const std::string cutShort = BmpHeaders(2, 2, 24, 54, 70) + FileRows(false, true, 0).substr(0, 9);
  EXPECT_EQ(LoadImageFromFile(dir.write("e.bmp", eightBit).c_str(), &record), -2);
  EXPECT_EQ(LoadImageFromFile(dir.write("c.bmp", cutShort).c_str(), &record), -5);
  BMPFile file;
  EXPECT_EQ(LoadBMPFromMemory("XM", 2, &file), -4);
  // Parsing and conversion are separate steps: the 8-bit file parses, and only the request for
  // 24-bit texels fails.
  ASSERT_EQ(LoadBMPFromMemory(eightBit.data(), eightBit.size(), &file), 0);
  EXPECT_EQ(LoadBMPDataBit24(&file, &record), -6);
}

TEST_F(ImageDecoders, PngColourTypesMapToPixelFormats) {
  struct Case {
    int colourType;
    std::string pixels;
    unsigned format, bits;
  } cases[] = {
      {PNG_COLOR_TYPE_GRAY, std::string("\x10\x20\x30\x40", 4), 7, 8},
      {PNG_COLOR_TYPE_GRAY_ALPHA, std::string("\x10\xFF\x20\x80\x30\x00\x40\x01", 8), 5, 16},
      {PNG_COLOR_TYPE_RGB, kRgbTopDown, 6, 24},
      {PNG_COLOR_TYPE_RGB_ALPHA,
       std::string("\xFF\x00\x00\xFF"
                   "\x00\xFF\x00\x80"
                   "\x00\x00\xFF\x00"
                   "\x01\x02\x03\x04",
                   16),
       1, 32},
  };
  for (const Case& c : cases) {
    // Adam7 sends the first texel of a 2 x 2 picture in pass 1, its right neighbour in pass 6 and
    // the lower row in pass 7, so a decoder that stopped after one pass would miss three texels.
    for (bool interlaced : {false, true}) {
      const std::string png = EncodePng(2, 2, c.colourType, 8, c.pixels, interlaced);
      ASSERT_EQ(LoadPNGFromMemory(png.data(), png.size(), &record), 0) << c.format;
      EXPECT_EQ(record.pixelFormat, c.format);
      EXPECT_EQ(record.bitsPerPixel, c.bits);
      EXPECT_EQ(record.paletteMode, 0u);
      // Comparing with the encoder's input shows that the channel order of PNG is kept: RGBA here,
      // not the ARGB that TGA and BMP give.
      EXPECT_EQ(Bytes(record), c.pixels) << "format " << c.format << " interlaced " << interlaced;
    }
  }
}

TEST_F(ImageDecoders, PngOfOtherKindsOrCutShortFails) {
  const std::string deep = EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 16, std::string(24, '\x11'));
  const std::string paletted = EncodePng(2, 2, PNG_COLOR_TYPE_PALETTE, 8, std::string("\x00\x01\x01\x00", 4));
  const std::string good = EncodePng(16, 16, PNG_COLOR_TYPE_RGB, 8, std::string(16 * 16 * 3, '\x42'));
  EXPECT_EQ(LoadPNGFromMemory(deep.data(), deep.size(), &record), -5);
  EXPECT_EQ(LoadPNGFromMemory(paletted.data(), paletted.size(), &record), -5);
  EXPECT_EQ(LoadPNGFromMemory("GIF89a..", 8, &record), -5);
  // The signature and IHDR take 33 bytes. The cuts fall inside IHDR, inside the header of the next
  // chunk, and one byte before the 12-byte IEND, which leaves the last image chunk's CRC
  // incomplete. All keep the signature, hence -2 for damage and not the -5 of a foreign file.
  for (std::size_t cut : {std::size_t(10), std::size_t(40), good.size() - 13}) {
    EXPECT_EQ(LoadPNGFromMemory(good.data(), cut, &record), -2) << cut;
  }
  std::string corrupt = good;
  // After those 33 bytes come 8 for the chunk's length and type, so byte 45 is the fifth byte of
  // compressed data.
  corrupt[45] ^= 0x5A;  // inside the image data: the CRC no longer matches
  EXPECT_EQ(LoadPNGFromMemory(corrupt.data(), corrupt.size(), &record), -2);
}

TEST_F(ImageDecoders, ARefusedFileIsToldInWordsAnAuthorCanActOn) {
  const std::string good = EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 8, kRgbTopDown);
  const std::string jpeg = EncodeJpeg(8, 8, 1, std::string(64, '\x60'));
  // The oversized case has only 5000 texels, so the limit applies to each side and not to the
  // area. The .gif case holds a good PNG, which shows that the name alone can rule a file out.
  struct Case {
    std::string name, bytes, reason;
  } cases[] = {
      {"fine.png", good, ""},
      {"palette.png", EncodePng(2, 2, PNG_COLOR_TYPE_PALETTE, 8, std::string("\x00\x01\x01\x00", 4)),
       "a palette PNG: write 8-bit RGB or RGBA, e.g. ImageMagick's PNG32:"},
      {"deep.png", EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 16, std::string(24, '\x11')),
       "16 bits per channel: write 8-bit RGB or RGBA, e.g. ImageMagick's PNG32:"},
      {"photo.png", jpeg, "a JPEG file named .png"},
      {"picture.jpg", good, "a PNG file named .jpg"},
      {"cut.png", good.substr(0, 40), "its data is cut short or damaged, or of a kind the decoder does not read"},
      {"wide.png", EncodePng(5000, 1, PNG_COLOR_TYPE_RGB, 8, std::string(15000, '\x40')),
       "its 5000 x 1 pixels are more than the 4096 x 4096 the device can hold"},
      {"anim.gif", good, "its name ends in none of .bmp, .tga, .udi, .png, .jpg"},
      {"text.png", "not a picture", "not a PNG file"},
      {"text.jpg", "not a picture", "not a JPEG file"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, c.bytes);
    EXPECT_EQ(ImageFileRefusal(path.c_str()), c.reason) << c.name;
  }
  EXPECT_EQ(ImageFileRefusal((dir / "missing.png").c_str()), "it cannot be opened");
}

TEST_F(ImageDecoders, JpegIsAlwaysRgbAndBadFilesReturnInsteadOfEndingTheProcess) {
  // 16 x 16, left half red, right half blue.
  std::string rgb;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) rgb += x < 8 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3);
  const std::string colour = EncodeJpeg(16, 16, 3, rgb);
  ASSERT_EQ(LoadJPGFromMemory(colour.data(), colour.size(), &record), 0);
  EXPECT_EQ(record.pixelFormat, 6u);
  EXPECT_EQ(record.bitsPerPixel, 24u);
  EXPECT_EQ(record.width, 16u);
  // JPEG is lossy, so values are compared within 12, at columns 2 and 13, well away from the
  // colour edge at column 8.
  EXPECT_NEAR(record.pixels[(5 * 16 + 2) * 3], 255, 12);
  EXPECT_NEAR(record.pixels[(5 * 16 + 2) * 3 + 2], 0, 12);
  EXPECT_NEAR(record.pixels[(5 * 16 + 13) * 3 + 2], 255, 12);

  // A gray file comes out as three equal channels, the whole width x height x 3.
  const std::string gray = EncodeJpeg(8, 8, 1, std::string(64, '\x60'));
  ASSERT_EQ(LoadJPGFromMemory(gray.data(), gray.size(), &record), 0);
  EXPECT_EQ(record.bitsPerPixel, 24u);
  // Texel 63 is the last of 8 x 8, so its channels are bytes 189 to 191 and prove that the whole
  // 192 were filled.
  EXPECT_NEAR(record.pixels[63 * 3], 0x60, 2);
  EXPECT_EQ(record.pixels[63 * 3], record.pixels[63 * 3 + 2]);

  // The default error handler of libjpeg exits the process, and its stock data sources only warn
  // when data ends early, so the decoder has to turn both into -2 itself. In the garbage case the
  // letters "ga" are read as a segment length of 26465, far beyond the 12 bytes given.
  EXPECT_EQ(LoadJPGFromMemory(colour.data(), colour.size() / 2, &record), -2);
  EXPECT_EQ(LoadJPGFromMemory(colour.data(), 2, &record), -2);
  EXPECT_EQ(LoadJPGFromMemory("\xFF\xD8\xFF\xC0garbage", 12, &record), -2);
  EXPECT_EQ(LoadJPGFromMemory(nullptr, 0, &record), -6);
}

TEST_F(ImageDecoders, WritersRoundTripThroughTheReaders) {
  BMPData argb;
  argb.width = argb.height = 2;
  argb.bitsPerPixel = 32;
  argb.pixels = new unsigned char[16];
  std::memcpy(argb.pixels, kArgbTopDown.data(), 16);
  const std::string tga = dir / "out.tga";
  ASSERT_EQ(SaveTGA32Data(tga.c_str(), &argb), 0);
  ASSERT_EQ(LoadTGAFile(tga.c_str(), &record), 0);
  EXPECT_EQ(Bytes(record), kArgbTopDown);
  const std::string bmp32 = dir / "out32.bmp";
  ASSERT_EQ(SaveBMPData(bmp32.c_str(), &argb), 0);
  ASSERT_EQ(LoadBMPFile(bmp32.c_str(), &record), 0);
  EXPECT_EQ(Bytes(record), kArgbTopDown);

  // Width 3 needs row padding.
  BMPData rgb;
  rgb.width = 3;
  rgb.height = 2;
  rgb.bitsPerPixel = 24;
  rgb.pixels = new unsigned char[18];
  // The largest value is 17 * 13 = 221, so nothing wraps and all 18 bytes differ; a swapped row or
  // channel cannot go unnoticed.
  for (int i = 0; i < 18; ++i) rgb.pixels[i] = static_cast<unsigned char>(i * 13);
  const std::string bmp24 = dir / "out24.bmp";
  ASSERT_EQ(SaveBMPData(bmp24.c_str(), &rgb), 0);
  // Rows of 9 bytes are padded to 12, giving 78 bytes with the headers.
  EXPECT_EQ(ScopedTempFolder::read(bmp24).size(), 54u + 2 * 12);
  ASSERT_EQ(LoadBMPFile(bmp24.c_str(), &record), 0);
  EXPECT_EQ(Bytes(record), Bytes(rgb));

  // The TGA writer takes 32-bit records only.
  const std::string none = dir / "none.tga";
  // The result is 0 although nothing is written, so the check for the file is what shows that the
  // record was passed over.
  EXPECT_EQ(SaveTGA32Data(none.c_str(), &rgb), 0);
  EXPECT_FALSE(File::isFileExist(none.c_str()));
  EXPECT_EQ(SaveBMPData((dir / "no/such/folder/x.bmp").c_str(), &rgb), -3);
}

}  // namespace
