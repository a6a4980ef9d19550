/*
 * Checks what the media library keeps on disk: the index and the journal of each type, the shared
 * id counters, the upload lists and the folder's meta information. Most tests write exact bytes,
 * call Restart to load them as a start-up would, and compare both the list in memory and the files
 * left behind. A journal names an operation in progress; start-up either finishes it or drops what
 * it describes. Byte offsets matter throughout, since the files are sequences of four-byte words.
 */
#include <sys/stat.h>

#include "MediaTestDevice.h"

namespace {

// Twelve bytes: operation, resource type and id. The type is repeated inside although the file
// name already depends on it, and the two have to agree.
std::string Journal(int operation, int type, int id) {
  return Words({static_cast<uint32_t>(operation), static_cast<uint32_t>(type), static_cast<uint32_t>(id)});
}

// A stored photo: its record in the index, the picture, its thumbnail and its upload line.
void PutPhoto(MediaDevice& device, int id, bool withThumb = true) {
  // Writes no index record; tests add one with PhotoIndex where they need it. Without the
  // thumbnail, start-up treats the photo as corrupted.
  const std::string file = device.archive.mPhotoPath + "mvwgphoto_" + std::to_string(id) + ".jpg";
  WriteAll(file, "jpeg");
  if (withThumb) WriteAll(device.media->GetThumbImageName(file), "thumb");
  WriteAll(device.archive.mPhotoPkgPath + "UploadPhotoList.txt", file + "\n");
}

// An 8-byte header of version and count, then 20 bytes for each photo; with no ids it is the
// header alone, which is what a cleaned index looks like.
std::string PhotoIndex(std::initializer_list<uint32_t> ids) {
  std::string bytes = Words({0x8C95F2, static_cast<uint32_t>(ids.size())});
  for (uint32_t id : ids) bytes += Words({id, eRT_Photo, 0, 640, 480});
  return bytes;
}

}  // namespace

TEST(MediaCenterIndex, TwoRecordingsGiveAFortyByteIndex) {
  MediaDevice device;
  ASSERT_EQ(RecordAudio(device), 1);
  ASSERT_EQ(RecordAudio(device), 2);
  const std::string index = ReadAll(device.Index(eRT_Audio));
  // The 8-byte header plus two records of 16 bytes. The second record therefore starts at offset
  // 24 with its id, and its type follows at 28.
  ASSERT_EQ(index.size(), 40u);
  EXPECT_EQ(WordAt(index, 0), 0x8C95F2u);
  EXPECT_EQ(WordAt(index, 4), 2u);
  EXPECT_EQ(WordAt(index, 24), 2u);  // second record's id
  EXPECT_EQ(WordAt(index, 28), static_cast<uint32_t>(eRT_Audio));
  const std::string ids = ReadAll(device.media->ResIdPath(eRT_Audio));
  // A leading tag word and nine counters. The counter of a type sits at word 1 + type, so audio is
  // found at offset 8.
  ASSERT_EQ(ids.size(), 40u);
  EXPECT_EQ(WordAt(ids, 0), 0x00444952u);
  EXPECT_EQ(WordAt(ids, 8), 2u);
  EXPECT_TRUE(Exists(device.Music("mvwgaudio_2.wav")));
  // A finished recording has moved the capture to its final name and removed its journal, so the
  // next start has nothing to replay.
  EXPECT_FALSE(Exists(device.media->temporaryAudioName()));
  EXPECT_FALSE(Exists(device.media->JournalPath(eRT_Audio)));

  device.Restart();
  EXPECT_EQ(device.media->GetResInfoList(eRT_Audio).size(), 2u);
  // The 16-byte audio record has no room for a name, so loading has to rebuild it from the type
  // and the id.
  EXPECT_EQ(device.media->GetResInfo(eRT_Audio, 2, false)->mName, "mvwgaudio_2.wav");
}

TEST(MediaCenterIndex, VersionsByType) {
  MediaDevice device;
  // Version 0 is refused for audio but accepted for eRT_SpecificFolderAudio, whose records also
  // carry a name length and the name itself.
  WriteAll(device.Index(eRT_Audio), Words({0, 1, 3, eRT_Audio, 0, 0}));
  const std::string name = device.folder / "song.wav";
  WriteAll(device.Index(eRT_SpecificFolderAudio),
           Words({0, 1, 4, eRT_SpecificFolderAudio, 0, static_cast<uint32_t>(name.size())}) + name);
  testing::internal::CaptureStdout();
  device.Restart();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("File version is not same:" + device.Index(eRT_Audio)), std::string::npos);
  EXPECT_TRUE(device.media->GetResInfoList(eRT_Audio).empty());
  ASSERT_EQ(device.media->GetResInfoList(eRT_SpecificFolderAudio).size(), 1u);
  EXPECT_EQ(device.media->GetResInfoList(eRT_SpecificFolderAudio).front().mName, name);
}

TEST(MediaCenterIndex, ForeignOrDamagedIndexIsSetAsideNotSavedOver) {
  // The first file has a version that audio does not accept. The second has the right version and
  // claims three records, but ends after two words of the second one.
  const std::string foreign = Words({0, 1, 3, eRT_Audio, 0, 0});
  const std::string cut = Words({0x8C95F2, 3, 3, eRT_Audio, 0, 0, 9, eRT_Audio});  // second record cut short
  for (const std::string& bytes : {foreign, cut}) {
    MediaDevice device;
    WriteAll(device.Index(eRT_Audio), bytes);
    device.Restart();
    // The bytes move unchanged to a ".bad" file, so the save made by the next recording cannot
    // destroy them.
    EXPECT_EQ(ReadAll(device.Index(eRT_Audio) + ".bad"), bytes);
    const int id = RecordAudio(device);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ReadAll(device.Index(eRT_Audio) + ".bad"), bytes) << "kept after the next save";
    device.Restart();
    EXPECT_NE(device.media->GetResInfo(eRT_Audio, id, false), nullptr);
  }
  // What a damaged index held before the damage stays listed.
  MediaDevice device;
  WriteAll(device.Index(eRT_Audio), cut);
  device.Restart();
  ASSERT_EQ(device.media->GetResInfoList(eRT_Audio).size(), 1u);
  // Record 3 was complete before the cut and still counts, so the next id is 4; starting again at
  // 1 could reuse the file name of an existing take.
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio)->mResId, 4);
}

TEST(MediaCenterIndex, HugeCountsAndStringsStopAtTheEndOfTheFile) {
  MediaDevice device;
  // Both the record count and the name length reach far beyond the two name bytes that follow. The
  // load has to stop at the end of the file and not list the half-read record.
  WriteAll(device.Index(eRT_SpecificFolderAudio),
           Words({0, 0x7FFFFFFF, 1, eRT_SpecificFolderAudio, 0, 0xFFFFFFF0}) + "ab");
  device.Restart();
  EXPECT_TRUE(device.media->GetResInfoList(eRT_SpecificFolderAudio).empty());

  // A record of a type outside the table carries only the three common fields.
  WriteAll(device.Index(eRT_SpecificFolderAudio), Words({0, 2, 1, 655368, 0, 3, eRT_SpecificFolderAudio, 0, 0}));
  device.Restart();
  // The unknown record ends after its third word. Were a fourth word read for it, the 3 that
  // starts the next record would be swallowed and everything after it would shift.
  ASSERT_EQ(device.media->GetResInfoList(eRT_SpecificFolderAudio).size(), 2u);
  EXPECT_EQ(device.media->GetResInfoList(eRT_SpecificFolderAudio).back().mResId, 3);
}

TEST(MediaCenterIndex, IdFileIsReadBeforeTheCleanedIndexIsSaved) {
  MediaDevice device;
  PutPhoto(device, 1, /*withThumb=*/false);
  WriteAll(device.Index(eRT_Photo), PhotoIndex({1}));
  // The stored counters, 30 for photos and 20 for audio, are higher than anything the index would
  // suggest. Saving the cleaned index before they are read could write lower values over them.
  WriteAll(device.media->ResIdPath(eRT_Photo), Words({0x00444952, 30, 20, 0, 0, 0, 0, 0, 0, 0}));
  testing::internal::CaptureStdout();
  device.Restart({eRT_Photo});
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Res Corrupted, Refresh the *.bin file\n"), std::string::npos);
  EXPECT_TRUE(device.media->GetResInfoList(eRT_Photo).empty()) << "a photo without thumbnail is dropped";
  // The dropped photo leaves only the header, so the index shrinks from 28 bytes to 8.
  EXPECT_EQ(ReadAll(device.Index(eRT_Photo)), Words({0x8C95F2, 0}));
  const std::string ids = ReadAll(device.media->ResIdPath(eRT_Photo));
  EXPECT_EQ(WordAt(ids, 4), 30u);
  EXPECT_EQ(WordAt(ids, 8), 20u) << "the other types keep their counters";
}

TEST(MediaCenterIndex, ShortIdFileRaisesOnlyTheTypesItHolds) {
  MediaDevice device;
  // The tag and only four counters, for types 0 to 3. Each type reads word 1 + type, which gives 5
  // + type; the scrapbook's word is absent, so its counter stays at 0.
  WriteAll(device.media->ResIdPath(eRT_Audio), Words({0x00444952, 5, 6, 7, 8}));
  device.Restart();
  for (EResType type : {eRT_Photo, eRT_Audio, eRT_Video, eRT_Art})
    EXPECT_EQ(device.media->GetMaxIdIndex(type), 5u + type);
  EXPECT_EQ(device.media->GetMaxIdIndex(eRT_ScrapBook), 0u);
}

TEST(MediaCenterIndex, XmlFormRoundTrips) {
  MediaDevice device;
  RecordAudio(device);
  device.media->GetResInfo(eRT_Audio, 1, false)->mLength = 2.5f;
  device.media->SaveResInfoToXml(eRT_Audio);
  // The same version as in the binary index: 0x8C95F2 is 9213426 in decimal.
  EXPECT_NE(ReadAll(device.media->IndexXmlPath(eRT_Audio)).find("<WidgetAudio Version=\"9213426\">"),
            std::string::npos);
  // Emptied first, so that the record checked below can only have come from the XML file.
  device.media->GetResInfoList(eRT_Audio).clear();
  device.media->LoadResInfoFromXml(eRT_Audio);
  ASSERT_EQ(device.media->GetResInfoList(eRT_Audio).size(), 1u);
  EXPECT_FLOAT_EQ(device.media->GetResInfoList(eRT_Audio).front().mLength, 2.5f);
  EXPECT_EQ(device.media->GetResInfoList(eRT_Audio).front().mName, "mvwgaudio_1.wav");
}

// A create that was cut off keeps its record only if there is something to back it: the final
// file, or a capture that can still be moved into place.
TEST(MediaCenterJournal, CreateReplay) {
  struct Case {
    bool file, capture;
    bool kept;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    MediaDevice device;
    // The index already lists take 5, so the replay has to remove the record again where neither
    // file exists.
    WriteAll(device.Index(eRT_Audio), Words({0x8C95F2, 1, 5, eRT_Audio, 0, 0}));
    WriteAll(device.media->JournalPath(eRT_Audio), Journal(ePOT_Create, eRT_Audio, 5));
    if (c.file) WriteAll(device.Music("mvwgaudio_5.wav"), "take");
    if (c.capture) WriteAll(device.media->temporaryAudioName(), "capture");
    device.Restart();
    SCOPED_TRACE(testing::Message() << "file " << c.file << " capture " << c.capture);
    EXPECT_EQ(device.media->GetResInfo(eRT_Audio, 5, false) != nullptr, c.kept);
    EXPECT_FALSE(Exists(device.media->JournalPath(eRT_Audio)));
    // Header and one 16-byte record make 24 bytes; the header alone makes 8.
    EXPECT_EQ(ReadAll(device.Index(eRT_Audio)).size(), c.kept ? 24u : 8u);
    if (c.capture) {
      EXPECT_EQ(ReadAll(device.Music("mvwgaudio_5.wav")), "capture") << "the replay files the capture";
      EXPECT_FALSE(Exists(device.media->temporaryAudioName()));
    }
    if (c.kept) {
      // The replay also adds the upload line, which the interrupted recording had not written.
      EXPECT_EQ(ReadAll(device.archive.mMusicPkgPath + "UploadAudioList.txt"), device.Music("mvwgaudio_5.wav") + "\n");
    }
  }
}

TEST(MediaCenterJournal, DeleteReplayFinishesTheDeletion) {
  // The cut may have come before or after the index was saved without the photo. Both must end in
  // the same state, so the replay cannot depend on finding the record: the file names have to
  // follow from the id alone.
  for (bool stillIndexed : {true, false}) {
    MediaDevice device;
    PutPhoto(device, 3);
    WriteAll(device.Index(eRT_Photo), stillIndexed ? PhotoIndex({3}) : PhotoIndex({}));
    WriteAll(device.media->JournalPath(eRT_Photo), Journal(ePOT_Delete, eRT_Photo, 3));
    device.Restart({eRT_Photo});
    SCOPED_TRACE(stillIndexed ? "record indexed" : "record already gone from the index");
    EXPECT_TRUE(device.media->GetResInfoList(eRT_Photo).empty());
    EXPECT_FALSE(Exists(device.archive.mPhotoPath + "mvwgphoto_3.jpg"));
    EXPECT_FALSE(Exists(device.archive.mPhotoThumbPath + "mvwgphoto_thumb_3.jpg"));
    EXPECT_EQ(ReadAll(device.archive.mPhotoPkgPath + "UploadPhotoList.txt"), "");
    EXPECT_EQ(ReadAll(device.Index(eRT_Photo)), PhotoIndex({}));
    EXPECT_FALSE(Exists(device.media->JournalPath(eRT_Photo)));
  }
}

TEST(MediaCenterJournal, OddJournalsAreLeftOrDropped) {
  MediaDevice device;
  // Shorter than the twelve bytes of a journal, so it is neither replayed nor removed.
  WriteAll(device.media->JournalPath(eRT_Audio), "1234567");
  device.Restart();
  EXPECT_EQ(ReadAll(device.media->JournalPath(eRT_Audio)), "1234567") << "a 7-byte journal stays";

  // A complete journal, but it names a photo in the audio journal's place. It is dropped without
  // being carried out.
  WriteAll(device.media->JournalPath(eRT_Audio), Journal(ePOT_Delete, eRT_Photo, 3));
  device.Restart();
  EXPECT_FALSE(Exists(device.media->JournalPath(eRT_Audio))) << "a journal of another type describes nothing";
}

TEST(MediaCenterJournal, NothingOutsideTheMediaFoldersIsDeleted) {
  MediaDevice device;
  const std::string outside = device.folder / "Title/config.par";
  WriteAll(outside, "keep");
  // The record's name is a full path, so it can point anywhere. The replayed delete removes the
  // record but must check the path before it touches the file.
  WriteAll(device.Index(eRT_SpecificFolderAudio),
           Words({0, 1, 2, eRT_SpecificFolderAudio, 0, static_cast<uint32_t>(outside.size())}) + outside);
  WriteAll(device.media->JournalPath(eRT_SpecificFolderAudio), Journal(ePOT_Delete, eRT_SpecificFolderAudio, 2));
  device.Restart();
  EXPECT_EQ(ReadAll(outside), "keep");
  EXPECT_TRUE(device.media->GetResInfoList(eRT_SpecificFolderAudio).empty());
}

TEST(MediaCenterStore, FailedStoresAreReported) {
  // A move into a missing folder: the capture stays and the record goes.
  {
    MediaDevice device;
    // Resources of this type carry a full path as their name, so each block can choose where the
    // store tries to move the capture.
    ResInfo* res = device.media->CreateNewRes(eRT_SpecificFolderAudio);
    res->mName = device.archive.mPlayerDataPath + "missing/take.wav";
    WriteAll(device.media->temporaryAudioName(), "capture");
    EXPECT_FALSE(device.media->StoreRecording(eRT_SpecificFolderAudio, res->mResId));
    EXPECT_EQ(ReadAll(device.media->temporaryAudioName()), "capture");
    EXPECT_TRUE(device.media->GetResInfoList(eRT_SpecificFolderAudio).empty());
    // The failed store takes its journal back as well; the restart below shows that nothing of the
    // attempt returns.
    EXPECT_FALSE(Exists(device.media->JournalPath(eRT_SpecificFolderAudio)));
    device.Restart();
    EXPECT_TRUE(device.media->GetResInfoList(eRT_SpecificFolderAudio).empty());
  }
  // A destination outside the media and player-data folders is never written.
  {
    MediaDevice device;
    ResInfo* res = device.media->CreateNewRes(eRT_SpecificFolderAudio);
    res->mName = device.folder / "Title/take.wav";
    WriteAll(device.media->temporaryAudioName(), "capture");
    EXPECT_FALSE(device.media->StoreRecording(eRT_SpecificFolderAudio, res->mResId));
    EXPECT_FALSE(Exists(device.folder / "Title/take.wav"));
  }
  // A journal that cannot be written: nothing is stored.
  {
    MediaDevice device;
    // A directory with the journal's name makes it impossible to write a file there. As the
    // journal comes before the other steps, neither the capture nor the index is touched.
    std::filesystem::create_directories(device.media->JournalPath(eRT_Audio));
    EXPECT_EQ(RecordAudio(device), INVALID_RES_ID);
    EXPECT_TRUE(Exists(device.media->temporaryAudioName()));
    EXPECT_FALSE(Exists(device.Index(eRT_Audio)));
  }
  // An index that cannot be written: the journal stays for the next start-up.
  {
    MediaDevice device;
    // The same trick on the index path. The journal has been written by the time the index fails,
    // and it stays together with the capture, while the record leaves the list in memory.
    std::filesystem::create_directories(device.Index(eRT_Audio));
    EXPECT_EQ(RecordAudio(device), INVALID_RES_ID);
    EXPECT_TRUE(Exists(device.media->JournalPath(eRT_Audio)));
    EXPECT_TRUE(Exists(device.media->temporaryAudioName()));
    EXPECT_TRUE(device.media->GetResInfoList(eRT_Audio).empty());
  }
}

TEST(MediaCenterStore, DeletingAPhotoRemovesEverything) {
  MediaDevice device;
  PutPhoto(device, 3);
  WriteAll(device.Index(eRT_Photo), PhotoIndex({3}));
  device.Restart({eRT_Photo});
  ASSERT_NE(device.media->GetResInfo(eRT_Photo, 3, false), nullptr);
  // An id that is not listed reports failure and must leave photo 3 alone, as the next call still
  // finds it.
  EXPECT_FALSE(device.media->DeleteRes(eRT_Photo, 4));
  EXPECT_TRUE(device.media->DeleteRes(eRT_Photo, 3));
  EXPECT_FALSE(Exists(device.archive.mPhotoPath + "mvwgphoto_3.jpg"));
  EXPECT_FALSE(Exists(device.archive.mPhotoThumbPath + "mvwgphoto_thumb_3.jpg"));
  EXPECT_EQ(ReadAll(device.Index(eRT_Photo)), PhotoIndex({}));
  EXPECT_EQ(ReadAll(device.archive.mPhotoPkgPath + "UploadPhotoList.txt"), "");
  EXPECT_FALSE(Exists(device.media->JournalPath(eRT_Photo)));
}

TEST(MediaCenterStore, DerivedPictureNames) {
  MediaDevice device;
  // The folder "Thumb" goes in front of the file name and "_thumb" in front of the last
  // underscore, so the id stays at the end.
  EXPECT_EQ(device.media->GetThumbImageName("/m/Photos/mvwgphoto_12.jpg"), "/m/Photos/Thumb/mvwgphoto_thumb_12.jpg");
  EXPECT_EQ(device.media->GetCoverPhotoName("/m/Videos/mvwgvideo_3.avi"), "/m/Videos/Cover/mvwgvideo_cover_3.jpg");
  // With backslashes the inserted folder still gets a forward slash, while the separator before
  // the file name is kept.
  EXPECT_EQ(device.media->GetCoverPhotoName("c:\\v\\clip_1.avi"), "c:\\v/Cover\\clip_cover_1.jpg");
  EXPECT_EQ(device.media->GetThumbImageName("/p/a_1.jpeg"), "/p/Thumb/a_thumb_1.jpgg") << "four characters replaced";
}

TEST(MediaCenterUpload, ListsHoldEachFileOnce) {
  MediaDevice device;
  const std::string list = device.archive.mMusicPkgPath + "UploadAudioList.txt";
  const int id = RecordAudio(device);
  ResInfo* res = device.media->GetResInfo(eRT_Audio, id, false);
  // RecordAudio has already added the line, so this second call must find it and append nothing.
  device.media->WriteUploadFileIncreased(res);
  EXPECT_EQ(ReadAll(list), device.Music("mvwgaudio_1.wav") + "\n");

  WriteAll(list, device.Music("mvwgaudio_1.wav") + "\r\n");
  device.media->WriteUploadFileIncreased(res);
  EXPECT_EQ(ReadAll(list), device.Music("mvwgaudio_1.wav") + "\r\n") << "a CRLF line matches";

  // Both neighbours begin with the path to be deleted, so only a comparison of whole lines removes
  // the right one. The CRLF of the line that stays is preserved.
  WriteAll(list, "/m/Music/mvwgaudio_1.wav\n/m/Music/mvwgaudio_12.wav\r\n/m/Music/mvwgaudio_1.wav.bak\n");
  device.media->UploadFileDeleteItem(eRT_Audio, "/m/Music/mvwgaudio_1.wav");
  EXPECT_EQ(ReadAll(list), "/m/Music/mvwgaudio_12.wav\r\n/m/Music/mvwgaudio_1.wav.bak\n");

  testing::internal::CaptureStdout();
  device.media->UploadFileDeleteItem(eRT_SpecificFolderAudio, "x");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Delete item in type 8 is not supported.\n");
}

TEST(MediaCenterUpload, FirstUploadMarksTheFolder) {
  MediaDevice device;
  WriteTitleMeta(device);
  RecordAudio(device);
  ExpectMarked(device);

  // A later upload of the same title finds the marks in place and leaves the file alone.
  const std::string metaFile = device.archive.mMusicPkgPath + "MetaInfo.json";
  const std::string marked = ReadAll(metaFile);
  // The inode tells a file left alone from one replaced by a new file with equal content, which a
  // comparison of the bytes could not.
  struct stat before, after;
  ASSERT_EQ(stat(metaFile.c_str(), &before), 0);
  RecordAudio(device);
  ASSERT_EQ(stat(metaFile.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "not replaced";
  EXPECT_EQ(ReadAll(metaFile), marked);
}

// Older builds saved the six marks one at a time and stopped marking once the
// package id matched: a cut after that save left the file without the rest
// for good, with the cut save's temporary beside it.
TEST(MediaCenterUpload, AMarkingACutLeftIncompleteIsCompletedByTheNextTake) {
  // All four already hold the matching package id, so a check of that alone would take the marking
  // as complete. The last one also has an upload path that points elsewhere.
  const char* const leftByCuts[] = {
      R"({"packageId": "BOOK-7"})",
      R"({"deviceType": "Handheld", "packageType": "Audio", "packageId": "BOOK-7"})",
      R"({"deviceType": "Handheld", "packageType": "Audio", "packageId": "BOOK-7", "productId": 2001})",
      (R"({"deviceType": "Handheld", "packageType": "Audio", "packageId": "BOOK-7", "productId": 2001,)"
       R"( "tagStrings": {"PathToUploadContentList": "/elsewhere/UploadAudioList.txt"}})"),
  };
  for (const char* left : leftByCuts) {
    SCOPED_TRACE(left);
    MediaDevice device;
    WriteTitleMeta(device);
    WriteAll(device.archive.mMusicPkgPath + "MetaInfo.json", left);
    // A temporary of a cut write is the target's name, a dot, six letters or digits and ".tmp".
    // Notes.tmp lacks that middle part and has to survive.
    WriteAll(device.archive.mMusicPkgPath + "MetaInfo.json.k3Xa9Q.tmp", R"({"deviceType": "Hand)");
    WriteAll(device.archive.mMusicPkgPath + "Notes.tmp", "not a temporary of the platform's");
    RecordAudio(device);
    ExpectMarked(device);
    EXPECT_EQ(TemporariesIn(device.archive.mMusicPkgPath), std::vector<std::string>{"Notes.tmp"});
  }
}

TEST(MediaCenterUpload, StartUpRemovesTemporariesOfCutWritesOnly) {
  MediaDevice device;
  const std::string index = device.archive.mFileIndexPath;
  WriteAll(index + "mvwgAudioResInfo.bin.Zz09aB.tmp", "cut index");
  WriteAll(device.archive.mMusicPkgPath + "UploadAudioList.txt.Q1w2E3.tmp", "cut list");
  WriteAll(index + "keep.Zz09a.tmp", "five letters: not the pattern");
  // Both the index folder and the music package folder are swept here; the name with only five
  // characters before ".tmp" is kept.
  device.Restart();
  EXPECT_EQ(TemporariesIn(index), std::vector<std::string>{"keep.Zz09a.tmp"});
  EXPECT_TRUE(TemporariesIn(device.archive.mMusicPkgPath).empty());
}

// A take on disk that the index lacks (another process saved an older index
// over it) is filed at the next start, once; names the library never gives
// are left alone.
TEST(MediaCenterIndex, StartUpFilesTakesTheIndexLacks) {
  MediaDevice device;
  ASSERT_EQ(RecordAudio(device), 1);
  // Only the first name is one the library would give. The others have a leading zero, a letter,
  // no number, a number too large for an int, and a foreign prefix.
  for (const char* name : {"mvwgaudio_5.wav", "mvwgaudio_05.wav", "mvwgaudio_x.wav", "mvwgaudio_.wav",
                           "mvwgaudio_99999999999.wav", "other.wav"})
    WriteAll(device.Music(name), "RIFF");
  // The second start finds take 5 already indexed and must add neither a second record nor a
  // second upload line.
  for (int start = 0; start < 2; ++start) {
    device.Restart();
    std::vector<int> ids;
    for (const ResInfo& res : device.media->GetResInfoList(eRT_Audio)) ids.push_back(res.mResId);
    // Sorted because the order in which the filed take joins the list is not what is tested.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 5}));
    EXPECT_EQ(ReadAll(device.media->UploadListPath(eRT_Audio)),
              device.Music("mvwgaudio_1.wav") + "\n" + device.Music("mvwgaudio_5.wav") + "\n");
  }
  EXPECT_EQ(RecordAudio(device), 6) << "ids go on after the filed take";
}

// The library's lock is one process's at a time (each library opens it as a
// process does); a holder may take it again.
TEST(MediaCenterIndex, OneLibraryAtATimeHoldsTheLock) {
  MediaDevice device;
  MediaCenter other(nullptr);
  // Works on the same archive, and so on the same lock, but with a handle of its own; that lets
  // one process play two.
  other.Initialize(&device.archive);
  ASSERT_TRUE(device.media->LockLibrary());
  EXPECT_TRUE(device.media->LockLibrary());
  EXPECT_FALSE(other.LockLibrary());
  // Locks are counted: two successful calls need two unlocks before the other library gets its
  // turn.
  device.media->UnlockLibrary();
  EXPECT_FALSE(other.LockLibrary()) << "still held once";
  device.media->UnlockLibrary();
  EXPECT_TRUE(other.LockLibrary());
  EXPECT_FALSE(device.media->LockLibrary());
}
