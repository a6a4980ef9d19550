/*
 * Checks how the media library numbers, names and finds its records, and how it judges free space.
 * Every test has its own scratch device, so ids and files from one cannot reach another. Where
 * stored state matters, a test writes the index or the id file as 32-bit words and then calls
 * Restart, so that a new library reads them.
 */
#include <climits>

#include "MediaTestDevice.h"

TEST(MediaCenterIds, FreshDeviceCountsFromOne) {
  MediaDevice device;
  ResInfo* first = device.media->CreateNewRes(eRT_Audio);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mResId, 1);
  EXPECT_EQ(first->mName, "mvwgaudio_1.wav");
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio)->mResId, 2);
  EXPECT_EQ(device.media->GetResInfo(eRT_Audio, "mvwgaudio_2.wav", false)->mResId, 2);
  // The name has to match whole: one trailing slash is enough to find nothing.
  EXPECT_EQ(device.media->GetResInfo(eRT_Audio, "mvwgaudio_2.wav/", false), nullptr);
}

TEST(MediaCenterIds, IdFileAndIndexGiveTheLargerCounter) {
  struct Case {
    uint32_t idFileAudio;
    int next;
  };
  for (const Case& c : {Case{12, 13}, Case{3, 8}}) {
    MediaDevice device;
    // The second word is the record count; the one record follows with its id, 7, first.
    WriteAll(device.Index(eRT_Audio), Words({0x8C95F2, 1, 7, eRT_Audio, 0, 0}));
    WriteAll(device.media->ResIdPath(eRT_Audio), Words({0x00444952, 0, c.idFileAudio, 0, 0, 0, 0, 0, 0, 0}));
    device.Restart();
    // The larger stored value plus one wins: max(12, 7) + 1 = 13 and max(3, 7) + 1 = 8.
    EXPECT_EQ(device.media->CreateNewRes(eRT_Audio)->mResId, c.next) << "id file " << c.idFileAudio;
  }
}

TEST(MediaCenterIds, NegativeIdsAreRefusedAndIdsStopAtIntMax) {
  MediaDevice device;
  // 0xFFFFFFFF is -1 as a signed id, so that record is dropped; id 4 stays and the next id is 5.
  WriteAll(device.Index(eRT_Audio), Words({0x8C95F2, 2, 0xFFFFFFFF, eRT_Audio, 0, 0, 4, eRT_Audio, 0, 0}));
  device.Restart();
  ASSERT_EQ(device.media->GetResInfoList(eRT_Audio).size(), 1u);
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio)->mResId, 5);

  // No int follows INT_MAX, so the generator must report INVALID_RES_ID instead of wrapping to a
  // negative id.
  device.media->RefreshMaxIdIndex(eRT_Audio, INT_MAX);
  EXPECT_EQ(device.media->GenerateNewResId(eRT_Audio), INVALID_RES_ID);
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio), nullptr);
}

TEST(MediaCenterIds, StoredNames) {
  MediaDevice device;
  EXPECT_EQ(device.media->GenerateResName(eRT_SpecificFolderArt, 4), "mvwspecificart_4.jpg");
  EXPECT_EQ(device.media->GenerateResName(eRT_SpecificFolderPhoto, 4), "");
  EXPECT_EQ(device.media->GenerateResName(eRT_Video, 3), "mvwgvideo_3.avi");
  EXPECT_EQ(device.media->GenerateResName(eRT_ScrapBook, 3), device.archive.mPlayerDataPath + "pkg/SD-1-3/");
  EXPECT_EQ(device.media->temporaryAudioName(), device.archive.mMusicPath + "audio.tmp");
}

TEST(MediaCenterSpace, ReserveAndVideoUnits) {
  MediaDevice device;
  // The limit is inclusive: exactly 524288000 free bytes are enough, one byte less is refused.
  device.archive.mFree = 524288000;
  EXPECT_EQ(device.media->RequestResSpace(eRT_Audio), eMEC_Ok);
  EXPECT_FLOAT_EQ(device.media->MediaConsumedRatio(), 1.0f);

  device.archive.mFree = 524288000 - 1;
  EXPECT_EQ(device.media->RequestResSpace(eRT_Audio), eMEC_NotEnoughSpace);
  testing::internal::CaptureStdout();
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not Enough Space to create ResInfo!\n");
  // With this second refusal, a library that used up an id each time would hand out 3 below
  // instead of 1.
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio), nullptr);
  device.archive.mFree = 6ull << 30;  // above 4 GiB: must not wrap to a small count
  EXPECT_EQ(device.media->RequestResSpace(eRT_Audio), eMEC_Ok);
  EXPECT_EQ(device.media->CreateNewRes(eRT_Audio)->mResId, 1) << "a refused creation takes no id";

  // One byte short of five units of 262144 gives 0, not 4; exactly five units give 5.
  device.archive.mFree = 20971520 + 5 * 262144 - 1;
  EXPECT_EQ(device.media->availableVideoDuration(), 0u);
  device.archive.mFree = 20971520 + 5 * 262144;
  EXPECT_EQ(device.media->availableVideoDuration(), 5u);
}

TEST(MediaCenterLookups, SpecificFolderPhotosComeFromTheListing) {
  MediaDevice device;
  const std::string folder = device.folder / "a";
  std::filesystem::create_directories(folder);
  // y is written before x, yet x must come first with id 0: ids here are positions in the name
  // order.
  WriteAll(folder + "/y.jpg", "y");
  WriteAll(folder + "/x.jpg", "x");
  device.media->InitResInfo(eRT_SpecificFolderPhoto, folder);
  const ResInfoList& list = device.media->GetResInfoList(eRT_SpecificFolderPhoto);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().mResId, 0);
  EXPECT_EQ(list.front().mName, folder + "/x.jpg");
  EXPECT_EQ(list.back().mResId, 1);
  EXPECT_EQ(list.back().mName, folder + "/y.jpg");
}

TEST(MediaCenterLookups, StoryBooksSortByVersionKeepingOrder) {
  MediaDevice device;
  ResInfoList& list = device.media->GetResInfoList(eRT_ScrapBook);
  // Ids 0 to 3 get versions 2, 1, 2, 1. A stable sort by version therefore gives 1, 3, 0, 2.
  for (int i = 0; i < 4; ++i) {
    ResInfo res;
    res.mResType = eRT_ScrapBook;
    res.mResId = i;
    res.mVersion = i % 2 ? 1 : 2;
    list.push_back(res);
  }
  device.media->SortQuillmereResInfo();
  std::vector<int> ids;
  for (const ResInfo& res : list) ids.push_back(res.mResId);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 0, 2}));
  // The end of version 1 is the start of version 2, so both lookups land on id 0; an absent
  // version gives end().
  EXPECT_EQ(device.media->GetQuillmereResInfoIt(2)->mResId, 0);
  EXPECT_EQ(device.media->GetQuillmereResInfoItEnd(1)->mResId, 0);
  EXPECT_EQ(device.media->GetQuillmereResInfoIt(7), list.end());
}
