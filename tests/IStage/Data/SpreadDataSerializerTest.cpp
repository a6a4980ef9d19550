/*
 * Checks the binary form of a spread against files built by hand, word by word, and against files
 * the program saved itself. The byte builder produces valid, damaged and truncated input, and the
 * plain fixture loads it while catching the trace text. A wrong magic or schema must fail the load
 * and leave the lists empty, while data that ends anywhere after those two words still loads,
 * keeping what was read. The round-trip fixture saves a full spread once per test and then reads
 * back the whole, its pages only, or a prefix of it.
 */
#include "IStage/Data/SpreadDataSerializer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "IStage/Data/ISSpreadData.h"
#include "SpreadFixtures.h"

namespace {

using IStage::SpreadData;

// A ".spd" file written word by word.
struct Bytes {
  std::string data;
  Bytes& word(std::uint32_t w) {
    // The low byte goes first whatever the host's byte order, so 0x53504454 is appended as 54 44
    // 50 53.
    for (int i = 0; i < 4; ++i) data += static_cast<char>((w >> (8 * i)) & 0xFF);
    return *this;
  }
  // A string is its length, its bytes and zeros up to a whole word. "r0" takes 4 + 2 + 2 = 8
  // bytes; the outer remainder keeps a length that is already a multiple of 4 from gaining four
  // more zeros.
  Bytes& text(const std::string& t) {
    word(static_cast<std::uint32_t>(t.size()));
    data += t;
    data.append((4 - t.size() % 4) % 4, '\0');
    return *this;
  }
  // Magic, schema, source, time, page count and the seven resource strings.
  Bytes& header(std::uint32_t schema = 16) {
    // The header ends just before the page list, so the next word a caller appends is the number
    // of page records. The 2 written here is the total page number, a separate value that need not
    // match that list.
    word(0x53504454).word(schema).text("Spread03.xml").word(99).word(2);
    for (int i = 0; i < 7; ++i) text("r" + std::to_string(i));
    return *this;
  }
  std::vector<unsigned char> bytes() const { return std::vector<unsigned char>(data.begin(), data.end()); }
};

class SpreadFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return mFolder.write(name, bytes); }
  // The trace output of a load.
  std::string Load(SpreadData& data, const std::string& path, bool& loaded) {
    // Each capture must be ended by GetCapturedStdout before another one starts, so the load runs
    // between the two with nothing that could return early.
    testing::internal::CaptureStdout();
    loaded = data.load(path);
    return testing::internal::GetCapturedStdout();
  }

  ScopedTempFolder mFolder;
};

TEST_F(SpreadFile, HeaderFailuresTraceAndLeaveTheObjectCleared) {
  // "TDP" is the start of the stored magic, one byte short of a word. A file that ends right after
  // a good magic is reported as a different schema, not as a bad header.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty.spd", "", "[SpreadData]: Invalid file header. Abort loading."},
      {"short.spd", "TDP", "[SpreadData]: Invalid file header. Abort loading."},
      {"magic.spd", Bytes().word(0x12345678).word(16).data, "[SpreadData]: Invalid file header. Abort loading."},
      {"schema15.spd", Bytes().word(0x53504454).word(15).data, "[SpreadData]: Different schema. Abort loading."},
      {"noschema.spd", Bytes().word(0x53504454).data, "[SpreadData]: Different schema. Abort loading."},
  };
  for (const auto& c : cases) {
    SpreadData data;
    // The object is filled and the flag set to true beforehand, so the empty lists and the false
    // result can only come from the load.
    spreadtest::FillEveryKind(data);
    bool loaded = true;
    const std::string out = Load(data, Write(c.name, c.bytes), loaded);
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
    EXPECT_TRUE(data.m_nPageInfoList.empty() && data.m_nActivityInfoList.empty()) << c.name;
  }
  SpreadData data;
  bool loaded = true;
  const std::string out = Load(data, mFolder / "missing.spd", loaded);
  EXPECT_FALSE(loaded);
  EXPECT_NE(out.find("[SpreadData]: Saved data not available."), std::string::npos) << out;
}

TEST_F(SpreadFile, MagicAndSchemaAloneLoadEmpty) {
  SpreadData data;
  data.m_sSourceFile = "old.xml";
  // Eight bytes are enough for a successful load. Everything after them reads as zero or empty,
  // and the old source name is overwritten rather than kept.
  ASSERT_TRUE(data.load(Write("bare.spd", Bytes().word(0x53504454).word(16).data)));
  EXPECT_EQ(data.m_sSourceFile, "");
  EXPECT_EQ(data.m_nSourceTime, 0u);
  EXPECT_EQ(data.m_nTotalPageNum, 0);
  EXPECT_EQ(data.m_nSpreadResource.m_sPath0, "");
  EXPECT_TRUE(data.m_nPageInfoList.empty());
  EXPECT_TRUE(data.m_nActivityInfoList.empty());
}

TEST_F(SpreadFile, StringsArePaddedToWholeWords) {
  // The expected sizes include the length word: 4 + 5 + 3 for "abcde", 4 for the empty string, and
  // 4 + 4 for "abcd", which needs no padding.
  for (const auto& c : {std::make_pair(std::string("abcde"), 12L), std::make_pair(std::string(), 4L),
                        std::make_pair(std::string("abcd"), 8L)}) {
    IStage::SpreadDataSerializer out;
    out << c.first;
    const std::string path = mFolder / "string.bin";
    ASSERT_TRUE(out.writeFile(path));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, c.second) << '"' << c.first << '"';
  }
  IStage::SpreadDataSerializer out;
  out << std::string("abcde");
  const std::string path = mFolder / "abcde.bin";
  ASSERT_TRUE(out.writeFile(path));
  // The length 12 has to be given because the literal contains zero bytes and would otherwise end
  // after the first one.
  EXPECT_EQ(ScopedTempFolder::read(mFolder / "abcde.bin"), std::string("\x05\0\0\0abcde\0\0\0", 12));
}

TEST_F(SpreadFile, RecordPointerFlags) {
  // A null prompt sound is written as one zero word: the page is 8 words.
  IStage::SpreadDataSerializer out;
  IStage::PageInfo page;
  out << page;
  ASSERT_TRUE(out.writeFile(mFolder / "page.bin"));
  // The eight words are the type, the next spread and next page (both -1), the prompt's length,
  // the null flag, the number of choices, the number of spread ids and the length of their text.
  EXPECT_EQ(ScopedTempFolder::read(mFolder / "page.bin"),
            Bytes().word(0).word(0xFFFFFFFF).word(0xFFFFFFFF).text("").word(0).word(0).word(0).text("").data);

  // A flag of 2 reads as null, and the next word is the next field.
  Bytes file;
  file.header().word(1);
  file.word(1).word(5).word(1).text("Go?").word(2);  // type, next spread, next page, prompt, flag 2
  file.word(0).word(1).word(7).text("7");            // no choices, spread ids {7}, their text
  SpreadData data;
  ASSERT_TRUE(data.load(Write("flag2.spd", file.data)));
  ASSERT_EQ(data.m_nPageInfoList.size(), 1u);
  const IStage::PageInfo* read = data.m_nPageInfoList[0];
  // Had the flag 2 been taken for a present sound, the words after it would have been read as its
  // fields. The spread id 7 and its text in their right places show that nothing was skipped.
  EXPECT_EQ(read->m_pPromptAudio, nullptr);
  EXPECT_TRUE(read->m_nSelectionList.empty());
  EXPECT_EQ(read->m_nSpreadIdList, std::vector<std::int32_t>{7});
  EXPECT_EQ(read->m_sSpreadIds, "7");
  EXPECT_EQ(read->m_sPromptText, "Go?");
}

TEST_F(SpreadFile, CountsAndLengthsBeyondTheFileEndTheData) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The numbers are chosen to defeat 32-bit arithmetic. 0x40000000 records of four bytes or more
  // would need 2^32 bytes, which wraps to 0. The bad string length ends at offset 108, and 108 +
  // 0xFFFFFFF0 wraps to 92, which lies inside the file.
  std::vector<Case> cases;
  cases.push_back({"pages 0xFFFFFFFF", Bytes().header().word(0xFFFFFFFF)});
  cases.push_back({"controls 0x40000000", Bytes().header().word(0).word(0x40000000).word(1)});
  cases.push_back({"string 0xFFFFFFF0", Bytes().header().word(1).word(1).word(2).word(3).word(0xFFFFFFF0)});
  for (const Case& c : cases) {
    SpreadData data;
    // Damage behind the schema is not a failed load: the result is true and "r6", the last header
    // string, is kept.
    ASSERT_TRUE(data.loadBytes(c.bytes.bytes())) << c.name;
    EXPECT_EQ(data.m_nSpreadResource.m_sPath6, "r6") << c.name;
    EXPECT_TRUE(data.m_nControlList.empty()) << c.name;
    EXPECT_TRUE(data.m_nActivityInfoList.empty()) << c.name;
  }
  // The string case: the page list's record was created, then the data ended.
  SpreadData data;
  ASSERT_TRUE(data.loadBytes(cases[2].bytes.bytes()));
  ASSERT_EQ(data.m_nPageInfoList.size(), 1u);
  // The words 1, 2, 3 before the bad length are the type, next spread and next page, so they
  // survive in the record.
  EXPECT_EQ(data.m_nPageInfoList[0]->m_nNextPageId, 3);
  EXPECT_EQ(data.m_nPageInfoList[0]->m_sPromptText, "");
}

TEST_F(SpreadFile, FileCutShortGivesCompleteListsOfPartlyDefaultRecords) {
  // Two controls announced; the first has its id and page only.
  SpreadData data;
  // No pages, then two controls, with data for two fields only. Unlike the huge counts above, this
  // count is honoured and both records exist; the first has -1 as its control type because the
  // data ended before that field.
  ASSERT_TRUE(data.loadBytes(Bytes().header().word(0).word(2).word(11).word(3).bytes()));
  ASSERT_EQ(data.m_nControlList.size(), 2u);
  EXPECT_EQ(data.m_nControlList[0]->m_nId, 11);
  EXPECT_EQ(data.m_nControlList[0]->m_nPageId, 3);
  EXPECT_EQ(data.m_nControlList[0]->m_nControlType, -1);
  EXPECT_EQ(data.m_nControlList[1]->m_nId, 0);
  EXPECT_TRUE(data.m_nAnimationInfoList.empty());
}

// Each test starts from a spread already saved to disk. The source file must exist before the
// save, because its modification time goes into the saved header.
class SpreadRoundTrip : public SpreadFile {
 protected:
  void SetUp() override {
    spreadtest::FillEveryKind(mOriginal);
    mSource = Write("Spread03.xml", "<Spread/>");
    struct stat st;
    ASSERT_EQ(::stat(mSource.c_str(), &st), 0);
    mSourceTime = static_cast<std::uint32_t>(st.st_mtime);
    mTarget = mFolder / "Spread03.spd";
    ASSERT_TRUE(mOriginal.save(mTarget, mSource));
  }

  SpreadData mOriginal;
  std::string mSource;
  std::string mTarget;
  std::uint32_t mSourceTime = 0;
};

TEST_F(SpreadRoundTrip, EveryRecordComesBackFieldForField) {
  // Saving also stores the source name and time in the object being saved, so the original and the
  // loaded spread can be compared on those fields too.
  EXPECT_EQ(mOriginal.m_sSourceFile, mSource);
  EXPECT_EQ(mOriginal.m_nSourceTime, mSourceTime);
  SpreadData loaded;
  ASSERT_TRUE(loaded.load(mTarget));
  spreadtest::ExpectSame(mOriginal, loaded);
  EXPECT_EQ(loaded.m_sSourceFile, mSource);
  EXPECT_EQ(loaded.m_nSourceTime, mSourceTime);
  // The flags use the top and the bottom bit, so a value cut short or changed on its way would
  // show.
  EXPECT_EQ(loaded.m_nControlList[0]->m_nUsageFlags, 0x80000001u);
  EXPECT_EQ(loaded.m_nVDInfoList[0]->m_pSentenceText, nullptr);
}

TEST_F(SpreadRoundTrip, LoadPageInfoFillsOnlyThePages) {
  SpreadData pages;
  // The total page number and the resource strings come along because they stand in front of the
  // page list in the file; reading ends after that list.
  ASSERT_TRUE(pages.loadPageInfo(mTarget));
  spreadtest::ExpectSame(mOriginal.m_nPageInfoList, pages.m_nPageInfoList);
  EXPECT_EQ(pages.m_nTotalPageNum, 2);
  EXPECT_EQ(pages.m_nSpreadResource.m_sXuiFile, "Spread03.xui");
  EXPECT_TRUE(pages.m_nControlList.empty());
  EXPECT_TRUE(pages.m_nAnimationInfoList.empty());
  EXPECT_TRUE(pages.m_nPageClueList.empty());
  EXPECT_TRUE(pages.m_nAudioInfoList.empty());
  EXPECT_TRUE(pages.m_nTextInfoList.empty());
  EXPECT_TRUE(pages.m_nContainerInfoList.empty());
  EXPECT_TRUE(pages.m_nVDInfoList.empty());
  EXPECT_TRUE(pages.m_nActivityInfoList.empty());
}

TEST_F(SpreadRoundTrip, EveryPrefixOfTheFileLoadsWithoutReadingPastIt) {
  const std::string whole = ScopedTempFolder::read(mFolder / "Spread03.spd");
  // The prefixes start at 8 because anything shorter lacks the magic or the schema and would fail.
  // A step of 3 passes through all four positions within a word, and each prefix is copied to a
  // vector of exactly its size, so a memory checker can notice a read past the end.
  for (std::size_t size = 8; size < whole.size(); size += 3) {
    SpreadData data;
    EXPECT_TRUE(data.loadBytes(std::vector<unsigned char>(whole.begin(), whole.begin() + size))) << size;
  }
}

TEST_F(SpreadRoundTrip, SaveFailuresKeepTheOldFile) {
  const std::string before = ScopedTempFolder::read(mFolder / "Spread03.spd");
  SpreadData other;
  // A missing source makes the save fail without touching the target. Since the other spread is
  // empty, a write would have changed the bytes compared here.
  EXPECT_FALSE(other.save(mTarget, mFolder / "no-such-source.xml"));
  EXPECT_EQ(ScopedTempFolder::read(mFolder / "Spread03.spd"), before);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(other.save(mFolder / "no-folder/Spread03.spd", mSource));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("An error has occurred when saving data"), std::string::npos);
}

}  // namespace
