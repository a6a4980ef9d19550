// The media library's loaders over a scratch device: the per-type index (the
// first byte picks the type), the id file, the journal replayed over a small
// library (the first byte picks the type, the second which files exist), the
// AVI walkers and the JPEG decoder.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "MediaCenter/MediaCenter.h"
#include "src/MediaCenter/TestArchive.h"
#include "TempFolder.h"

// Macros rather than an enum because #if compares them: the preprocessor cannot see enumerators.
// With MEDIA_FUZZ_KIND undefined it counts as 0, matches no branch, and the entry point just
// returns.
#define MEDIA_FUZZ_INDEX 1
#define MEDIA_FUZZ_RESID 2
#define MEDIA_FUZZ_JOURNAL 3
#define MEDIA_FUZZ_AVI 4
#define MEDIA_FUZZ_JPEG 5

namespace {

// Replaces any earlier content; size 0 still creates an empty file. If the path cannot be opened
// nothing is written and no error is raised, so the folder must already exist.
void Put(const std::string& path, const uint8_t* data, size_t size) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
}

[[maybe_unused]] void Put(const std::string& path, const std::string& text) {
  Put(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Packs each word as four bytes, lowest first, whatever the host's byte order: 640 (0x280) becomes
// 80 02 00 00.
[[maybe_unused]] std::string Words(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (uint32_t word : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
  return bytes;
}

// folder must stay declared before root, whose initializer calls it.
struct Scratch {
  TempFolder folder;
  std::string root = folder.Path() + "/device";
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// A fresh device folder for each input.
TestArchive* FreshDevice() {
  // Wipes what the previous input left, so files for this input go under the root only after this
  // call. The error_code overload keeps a failed removal from throwing. The caller owns the
  // returned archive and deletes it.
  Scratch& scratch = TheScratch();
  std::error_code error;
  std::filesystem::remove_all(scratch.root, error);
  return new TestArchive(scratch.root);
}

}  // namespace

// The library reports every refused file on standard output; the fuzzer's
// own reports go to standard error.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if MEDIA_FUZZ_KIND == MEDIA_FUZZ_INDEX
  if (size < 1) return 0;
  const EResType type = static_cast<EResType>(data[0] % eRT_Num);
  ResInfoList parsed;
  // The bytes are parsed twice: here straight from memory, then below as the index file on the
  // device.
  MediaCenter::ParseIndex(type, data + 1, size - 1, parsed);
  TestArchive* archive = FreshDevice();
  MediaCenter media(nullptr);
  media.Initialize(archive);
  Put(media.IndexPath(type), data + 1, size - 1);
  // eRT_SpecificFolderPhoto is not initialised itself; audio stands in for it, and the journal
  // branch passes over the same type.
  media.InitResInfo(type == eRT_SpecificFolderPhoto ? eRT_Audio : type, "");
  for (ResInfo& res : media.GetResInfoList(type)) (void)res.mName.size();
  delete archive;
#elif MEDIA_FUZZ_KIND == MEDIA_FUZZ_RESID
  uint32_t counters[eRT_Num] = {};
  MediaCenter::ParseResId(data, size, counters);
  TestArchive* archive = FreshDevice();
  MediaCenter media(nullptr);
  media.Initialize(archive);
  Put(media.ResIdPath(eRT_Audio), data, size);
  media.InitResInfo(eRT_Audio, "");
  // Asks for a new id once the input has been put in place as the audio id file.
  media.GenerateNewResId(eRT_Audio);
  delete archive;
#elif MEDIA_FUZZ_KIND == MEDIA_FUZZ_JOURNAL
  if (size < 2) return 0;
  const EResType type = static_cast<EResType>(data[0] % eRT_Num);
  // A bit mask of the files to create: bits 1 to 3 are the records' own files, bits 0, 4, 5 and 6
  // the extra ones below. With 0x0A, f1.wav and f3.wav exist and f2.wav is missing.
  const int files = data[1];
  if (type == eRT_SpecificFolderPhoto) return 0;
  TestArchive* archive = FreshDevice();
  MediaCenter media(nullptr);
  media.Initialize(archive);
  // A small library: records 1 to 3 of each stored kind, with some of their files.
  for (int t = 0; t < eRT_Num; ++t) {
    if (t == eRT_SpecificFolderPhoto) continue;
    const EResType kind = static_cast<EResType>(t);
    // The header's count of 3 must match the number of records the loop below appends.
    std::string index = Words({MediaCenter::IndexVersion(kind), 3});
    for (uint32_t id = 1; id <= 3; ++id) {
      const std::string name = archive->mPlayerDataPath + "f" + std::to_string(id) + ".wav";
      // Three common words, then fields that depend on the type; the order of these ifs is the
      // byte order of the record. An audio record takes 4 words (16 bytes), a photo record 5 (20
      // bytes). Names are stored as a length word followed by the characters.
      index += Words({id, static_cast<uint32_t>(t), 0});
      if (t == eRT_Photo || t == eRT_Art) index += Words({640, 480});
      if (t == eRT_Audio || t == eRT_Video) index += Words({0});
      if (t == eRT_ScrapBook) index += Words({1}) + Words({static_cast<uint32_t>(name.size())}) + name;
      if (t == eRT_UnSharePhoto || t == eRT_SpecificFolderArt) index += Words({1, 1});
      if (t == eRT_UnSharePhoto || t == eRT_SpecificFolderArt || t == eRT_SpecificFolderAudio)
        index += Words({static_cast<uint32_t>(name.size())}) + name;
      if (files & (1 << id)) Put(name, "x");
    }
    Put(media.IndexPath(kind), index);
  }
  const std::string photo = archive->mPhotoPath + "mvwgphoto_1.jpg";
  if (files & 1) Put(photo, "x");
  if (files & 16) Put(media.GetThumbImageName(photo), "x");
  if (files & 32) Put(media.temporaryAudioName(), "x");
  if (files & 64) Put(archive->mMusicPath + "mvwgaudio_2.wav", "x");
  // The journal is written once the indexes and files are in place, because InitResInfo comes next
  // and is to replay it over that library.
  Put(media.JournalPath(type), data + 2, size - 2);
  media.InitResInfo(type, "");
  delete archive;
#elif MEDIA_FUZZ_KIND == MEDIA_FUZZ_AVI
  TestArchive* archive = FreshDevice();
  MediaCenter media(nullptr);
  media.Initialize(archive);
  ResInfo* video = media.CreateNewRes(eRT_Video);
  const std::string source = archive->mVideoPath + video->mName;
  // The input is stored under the name the library gave the new record, so the length query by id
  // and the frame extraction by path concern the same video.
  Put(source, data, size);
  media.GetVideoLengthByResId(video->mResId);
  media.ExtractAVIFrame(source, TheScratch().folder.Path() + "/frame.jpg");
  delete archive;
#elif MEDIA_FUZZ_KIND == MEDIA_FUZZ_JPEG
  if (size < 1) return 0;
  const int denominators[] = {1, 2, 4, 8, 16};
  // Sits beside the device root, not inside it, so the wipe in FreshDevice below leaves it alone.
  std::string path = TheScratch().folder.Path() + "/input.jpg";
  Put(path, data + 1, size - 1);
  TestArchive* archive = FreshDevice();
  MediaCenter media(nullptr);
  media.Initialize(archive);
  int width = 0, height = 0;
  media.GetJpgInfo(path, width, height);
  uint8_t* pixels = nullptr;
  // The first byte picks the denominator: 7 % 5 = 2 selects 4. On success the buffer is read at
  // three bytes per pixel, 192 for 8 by 8, and freed here with delete[].
  if (media.ExtractJpgToRGB8(path, pixels, width, height, denominators[data[0] % 5])) {
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(width) * height * 3; ++i) sum = sum + pixels[i];
    delete[] pixels;
  }
  delete archive;
#endif
  return 0;
}
