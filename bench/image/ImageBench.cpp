// Decoding a 512 x 512 PNG and a zlib UDI through the player's decoders
// against calling libpng and zlib directly; prints the two ratios (goal: at
// most 1.1 each). Then every PNG of the sample art, mostly small, each from
// its own file, through the player against a single-header decoder (goal: at
// most 1.2); and the same files from memory, those smaller than the screen
// apart from the screen-sized ones, and a 1 x 1 picture, which tell the
// files' reading, a picture's set-up and its pixels apart; and the same
// pictures' image data inflated by zlib and by the single-header decoder's
// inflater, which bounds what any decode through zlib can reach.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include <malloc.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UDImage.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

namespace {

const unsigned kSide = 512;
const std::size_t kRgbaBytes = std::size_t(kSide) * kSide * 4;

// A picture that compresses like art: smooth gradients with some noise.
std::vector<unsigned char> MakePicture() {
  std::vector<unsigned char> rgba(kRgbaBytes);
  unsigned seed = 12345;
  for (unsigned y = 0; y < kSide; ++y)
    for (unsigned x = 0; x < kSide; ++x) {
      seed = seed * 1103515245u + 12345u;
      unsigned char* p = &rgba[(std::size_t(y) * kSide + x) * 4];
      p[0] = static_cast<unsigned char>(x / 2);
      p[1] = static_cast<unsigned char>(y / 2);
      p[2] = static_cast<unsigned char>((x + y) / 4 + (seed >> 29));
      p[3] = 255;
    }
  return rgba;
}

struct Inputs {
  std::string png;
  std::string udi;
  std::size_t udiTexelStart = 36;
};

const Inputs& Fixtures() {
  static Inputs inputs = [] {
    Inputs in;
    std::vector<unsigned char> rgba = MakePicture();
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    in.png.resize(size);
    png_image_write_to_memory(&image, &in.png[0], &size, 0, rgba.data(), 0, nullptr);
    in.png.resize(size);

    BMPData record;
    record.width = record.height = kSide;
    record.pixelFormat = 1;
    record.bitsPerPixel = 32;
    record.pixels = new unsigned char[kRgbaBytes];
    std::copy(rgba.begin(), rgba.end(), record.pixels);
    char path[] = "/tmp/bench-image-XXXXXX.udi";
    const int fd = mkstemps(path, 4);
    if (fd >= 0) close(fd);
    if (UDImage::SaveUDIFile(path, record, true) != 0) std::abort();
    std::ifstream file(path, std::ios::binary);
    in.udi.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::remove(path);
    return in;
  }();
  return inputs;
}

void BM_PngThroughPlayer(benchmark::State& state) {
  const std::string& png = Fixtures().png;
  for (auto _ : state) {
    BMPData record;
    if (LoadPNGFromMemory(png.data(), png.size(), &record) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(record.pixels);
  }
}

struct Reader {
  const std::string* data;
  std::size_t offset;
};

void ReadDirect(png_structp png, png_bytep out, png_size_t length) {
  Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
  std::copy_n(r->data->data() + r->offset, length, out);
  r->offset += length;
}

void BM_PngLibpngDirect(benchmark::State& state) {
  const std::string& png = Fixtures().png;
  for (auto _ : state) {
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(read);
    Reader reader{&png, 0};
    png_set_read_fn(read, &reader, ReadDirect);
    png_set_option(read, PNG_IGNORE_ADLER32, PNG_OPTION_ON);  // as the player does
    png_read_info(read, info);
    const std::size_t rowBytes = png_get_rowbytes(read, info);
    const png_uint_32 height = png_get_image_height(read, info);
    // Uninitialised, as the decoder's own output is.
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * height]);
    std::unique_ptr<png_bytep[]> rows(new png_bytep[height]);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.get() + y * rowBytes;
    png_read_image(read, rows.get());
    png_destroy_read_struct(&read, &info, nullptr);
    benchmark::DoNotOptimize(pixels.get());
  }
}

void BM_UdiThroughPlayer(benchmark::State& state) {
  const std::string& udi = Fixtures().udi;
  for (auto _ : state) {
    BMPData record;
    if (LoadUDIFromMemory(udi.data(), udi.size(), &record) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(record.pixels);
  }
}

void BM_UdiUncompressDirect(benchmark::State& state) {
  const Inputs& in = Fixtures();
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[kRgbaBytes]);
    uLongf length = kRgbaBytes;
    uncompress(pixels.get(), &length, reinterpret_cast<const Bytef*>(in.udi.data() + in.udiTexelStart),
               in.udi.size() - in.udiTexelStart);
    benchmark::DoNotOptimize(pixels.get());
  }
}

// The sample art's PNG files, in a fixed order.
const std::vector<std::string>& SamplePngs() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SAMPLES))
      if (entry.is_regular_file() && entry.path().extension() == ".png") found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
  }();
  return files;
}

void BM_SampleArtThroughPlayer(benchmark::State& state) {
  if (SamplePngs().empty()) state.SkipWithError("no sample PNGs");
  for (auto _ : state)
    for (const std::string& file : SamplePngs()) {
      BMPData record;
      if (LoadPNGFile(file.c_str(), &record) != 0) state.SkipWithError(("cannot decode " + file).c_str());
      benchmark::DoNotOptimize(record.pixels);
    }
  state.counters["pictures"] = double(SamplePngs().size());
}

void BM_SampleArtSingleHeader(benchmark::State& state) {
  if (SamplePngs().empty()) state.SkipWithError("no sample PNGs");
  for (auto _ : state)
    for (const std::string& file : SamplePngs()) {
      int width = 0, height = 0, channels = 0;
      stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 0);
      if (!pixels) state.SkipWithError(("cannot decode " + file).c_str());
      benchmark::DoNotOptimize(pixels);
      stbi_image_free(pixels);
    }
}

// The sample art's files read into memory: those smaller than the screen
// (argument 0) or those the screen's size or larger (1).
const std::vector<std::string>& SampleBytes(int screenSized) {
  static const std::array<std::vector<std::string>, 2> sets = [] {
    const std::size_t screen =
        std::size_t(Morvanta::Zuli::ZuliOpenGLConfig::kWidth) * Morvanta::Zuli::ZuliOpenGLConfig::kHeight;
    std::array<std::vector<std::string>, 2> split;
    for (const std::string& file : SamplePngs()) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      png_uint_32 width = 0, height = 0;
      if (bytes.size() >= 24) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
          width = image.width;
          height = image.height;
        }
        png_image_free(&image);
      }
      split[std::size_t(width) * height >= screen ? 1 : 0].push_back(std::move(bytes));
    }
    return split;
  }();
  return sets[screenSized];
}

void BM_SampleBytesThroughPlayer(benchmark::State& state) {
  const std::vector<std::string>& pictures = SampleBytes(int(state.range(0)));
  if (pictures.empty()) state.SkipWithError("no sample PNGs");
  for (auto _ : state)
    for (const std::string& png : pictures) {
      BMPData record;
      if (LoadPNGFromMemory(png.data(), png.size(), &record) != 0) state.SkipWithError("cannot decode a sample");
      benchmark::DoNotOptimize(record.pixels);
    }
  state.counters["pictures"] = double(pictures.size());
}

void BM_SampleBytesSingleHeader(benchmark::State& state) {
  const std::vector<std::string>& pictures = SampleBytes(int(state.range(0)));
  if (pictures.empty()) state.SkipWithError("no sample PNGs");
  for (auto _ : state)
    for (const std::string& png : pictures) {
      int width = 0, height = 0, channels = 0;
      stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()), &width,
                                              &height, &channels, 0);
      if (!pixels) state.SkipWithError("cannot decode a sample");
      benchmark::DoNotOptimize(pixels);
      stbi_image_free(pixels);
    }
}

// Each sample picture's image data, its data chunks joined: what any PNG
// decoder inflates, with the size it inflates to and the bytes of one
// filtered row (all the samples are 8-bit RGB or RGBA and not interlaced).
struct ImageData {
  std::string deflated;
  std::size_t inflated;
  std::size_t row;
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

const std::vector<ImageData>& SampleImageData(int screenSized) {
  static const std::array<std::vector<ImageData>, 2> sets = [] {
    std::array<std::vector<ImageData>, 2> split;
    for (int set = 0; set < 2; ++set)
      for (const std::string& png : SampleBytes(set)) {
        const std::uint32_t width = BigEndian(png, 16), height = BigEndian(png, 20);
        const unsigned channels = png[25] == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
        ImageData data{std::string(), 0, std::size_t(width) * channels + 1};
        data.inflated = data.row * height;
        for (std::size_t at = 8; at + 12 <= png.size();) {
          const std::size_t length = BigEndian(png, at);
          if (png.compare(at + 4, 4, "IDAT") == 0) data.deflated.append(png, at + 8, length);
          at += length + 12;
        }
        split[set].push_back(std::move(data));
      }
    return split;
  }();
  return sets[screenSized];
}

// Zlib inflating the image data into a buffer of its own, the stream's
// checksum not checked (as the player reads it): in one call (argument 1),
// or one filtered row a call as libpng asks for it (argument 0).
void BM_SampleInflateZlib(benchmark::State& state) {
  const std::vector<ImageData>& pictures = SampleImageData(int(state.range(0)));
  const bool oneCall = state.range(1) == 1;
  for (auto _ : state)
    for (const ImageData& data : pictures) {
      std::unique_ptr<unsigned char[]> out(new unsigned char[data.inflated]);
      z_stream stream = {};
      inflateInit(&stream);
      inflateValidate(&stream, 0);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.deflated.data()));
      stream.avail_in = uInt(data.deflated.size());
      stream.next_out = out.get();
      int result = Z_OK;
      if (oneCall) {
        stream.avail_out = uInt(data.inflated);
        result = inflate(&stream, Z_FINISH);
      } else {
        for (std::size_t done = 0; result == Z_OK && done < data.inflated; done += data.row) {
          stream.avail_out = uInt(data.row);
          result = inflate(&stream, Z_SYNC_FLUSH);
        }
      }
      if (result != Z_STREAM_END || stream.total_out != data.inflated) state.SkipWithError("cannot inflate a sample");
      inflateEnd(&stream);
      benchmark::DoNotOptimize(out.get());
    }
}

void BM_SampleInflateSingleHeader(benchmark::State& state) {
  const std::vector<ImageData>& pictures = SampleImageData(int(state.range(0)));
  for (auto _ : state)
    for (const ImageData& data : pictures) {
      int length = 0;
      char* out = stbi_zlib_decode_malloc_guesssize(data.deflated.data(), int(data.deflated.size()), int(data.inflated),
                                                    &length);
      if (!out || std::size_t(length) != data.inflated) state.SkipWithError("cannot inflate a sample");
      benchmark::DoNotOptimize(out);
      std::free(out);
    }
}

// A 1 x 1 RGBA picture: a decode that is all set-up.
const std::string& OnePixel() {
  static const std::string png = [] {
    const unsigned char rgba[4] = {10, 20, 30, 255};
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, &out[0], &size, 0, rgba, 0, nullptr);
    out.resize(size);
    return out;
  }();
  return png;
}

void BM_OnePixelThroughPlayer(benchmark::State& state) {
  const std::string& png = OnePixel();
  for (auto _ : state) {
    BMPData record;
    if (LoadPNGFromMemory(png.data(), png.size(), &record) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(record.pixels);
  }
}

void BM_OnePixelSingleHeader(benchmark::State& state) {
  const std::string& png = OnePixel();
  for (auto _ : state) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()), &width,
                                            &height, &channels, 0);
    if (!pixels) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
}

BENCHMARK(BM_PngThroughPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibpngDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UdiThroughPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UdiUncompressDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleArtThroughPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleArtSingleHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleBytesThroughPlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleBytesSingleHeader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleInflateZlib)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleInflateSingleHeader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePixelThroughPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnePixelSingleHeader)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Large blocks kept in the heap and the heap never trimmed: otherwise the
  // heap's thresholds move as the first large blocks are freed, and which
  // side runs first pays the page faults of its pictures' memory (the
  // single-header decoder grows its output by realloc).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const std::string& player, const std::string& direct) { return reporter.ratio(player, direct); };
  std::printf("PNG 512 x 512: player / libpng = %.3f (goal <= 1.1)\n",
              ratio("BM_PngThroughPlayer", "BM_PngLibpngDirect"));
  std::printf("UDI zlib 512 x 512: player / uncompress = %.3f (goal <= 1.1)\n",
              ratio("BM_UdiThroughPlayer", "BM_UdiUncompressDirect"));
  std::printf("PNG sample art (%zu files): player / stb_image = %.3f (goal <= 1.2)\n", SamplePngs().size(),
              ratio("BM_SampleArtThroughPlayer", "BM_SampleArtSingleHeader"));
  std::printf("  from memory, the %zu smaller than the screen: %.3f; the %zu screen-sized: %.3f\n",
              SampleBytes(0).size(), ratio("BM_SampleBytesThroughPlayer/0", "BM_SampleBytesSingleHeader/0"),
              SampleBytes(1).size(), ratio("BM_SampleBytesThroughPlayer/1", "BM_SampleBytesSingleHeader/1"));
  // Any decode through this zlib inflates the same data: its inflate alone
  // against the single-header decoder's whole decode is the least the ratio
  // above can be, whatever libpng does around it.
  for (int set = 0; set < 2; ++set) {
    const std::string arg = "/" + std::to_string(set);
    std::printf(
        "  %s, zlib's inflate alone / the single-header decoder's whole decode: %.3f in one call, %.3f a row "
        "a call as libpng asks; / its inflater alone: %.3f\n",
        set ? "screen-sized" : "smaller than the screen",
        ratio("BM_SampleInflateZlib" + arg + "/1", "BM_SampleBytesSingleHeader" + arg),
        ratio("BM_SampleInflateZlib" + arg + "/0", "BM_SampleBytesSingleHeader" + arg),
        ratio("BM_SampleInflateZlib" + arg + "/1", "BM_SampleInflateSingleHeader" + arg));
  }
  std::printf("  a 1 x 1 picture, the set-up alone: %.3f\n",
              ratio("BM_OnePixelThroughPlayer", "BM_OnePixelSingleHeader"));
  benchmark::Shutdown();
  return 0;
}
