/*
 * Tests the archive reader against archives built in memory, both valid ones and ones broken in a
 * single chosen way. The fixture writes the bytes to a file, opens it and keeps every member
 * handle, so that handles are closed before their archive. The tests go from hashing and plain
 * reads through seeking, shared use of one stream and XML loading to the limits: the directory is
 * checked when the archive is opened, block data only when a read or seek needs it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "External/waf/WafArchiveManager.h"
#include "External/waf/WafXmlDocument.h"
#include "External/waf/wafexp.h"
#include "src/External/waf/WafBytes.h"
#include "TempFolder.h"

namespace {

using WafBytes::Bytes;
using WafBytes::Member;

// Two full blocks whose bytes tell their position.
Bytes Counting(size_t n) {
  Bytes data(n);
  // The i / 65536 term tells the blocks apart. 7 * 65536 is a multiple of 256, so without it byte
  // 65536 would equal byte 0; with it they are 1 and 0.
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<unsigned char>((i * 7 + i / 65536) & 0xFF);
  return data;
}

class WafReader : public ::testing::Test {
 protected:
  // Closes what the previous Open left, then opens the bytes as an archive file.
  waf_archive* Open(const Bytes& bytes, int offset = 0) {
    Close();
    const std::string path = mDir / "a.waf";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened as an archive.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    mArchive = waf_archive_open(path.c_str(), offset);
    return mArchive;
  }
  // Members are closed before the archive they came from. Clearing the list and the pointer lets
  // Open and TearDown both call this without closing anything twice.
  void Close() {
    for (waf_file* f : mFiles) waf_close(f);
    mFiles.clear();
    waf_archive_close(mArchive);
    mArchive = nullptr;
  }
  void TearDown() override { Close(); }
  // Each call gives a new handle at position 0, which Close releases later; a missing member gives
  // null and is not recorded.
  waf_file* OpenMember(const char* name) {
    waf_file* f = waf_open(mArchive, name);
    if (f) mFiles.push_back(f);
    return f;
  }

  TempFolder mDir;
  waf_archive* mArchive = nullptr;
  std::vector<waf_file*> mFiles;
};

TEST(WafHash, NamesHashByOneHundredThirtyOne) {
  EXPECT_EQ(waf_strhash(""), 0u);
  EXPECT_EQ(waf_strhash("a"), 97u);
  // Each step multiplies by 131 and adds the next character: 97 * 131 + 98 = 12805.
  EXPECT_EQ(waf_strhash("ab"), 12805u);
  EXPECT_EQ(waf_strhash("\xff\xff\xff\xff\xff") & 0x80000000u, 0u) << "the top bit is cleared";
}

TEST_F(WafReader, TwoFullBlocksReadAndSeek) {
  const Bytes data = Counting(131072);
  ASSERT_TRUE(Open(WafBytes::Archive({WafBytes::Of("two.bin", data)})));
  waf_file* f = OpenMember("two.bin");
  ASSERT_TRUE(f);
  EXPECT_EQ(waf_size(f), 131072);
  Bytes out(131072 + 10);
  // Ten bytes more than the member holds are asked for; the read stops at the end and returns the
  // number delivered.
  ASSERT_EQ(waf_read(f, out.data(), 131072 + 10), 131072);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));

  // The last argument is the origin: 0 for the start, 1 for the current position, 2 for the end. A
  // successful seek returns 0, not the new position.
  EXPECT_EQ(waf_seek(f, 0, 2), 0);
  EXPECT_EQ(waf_read(f, out.data(), 10), 0);
  EXPECT_EQ(waf_seek(f, 65536, 0), 0);
  ASSERT_EQ(waf_read(f, out.data(), 10), 10);
  EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 65536, 10));
  // Back into the first block, then across the boundary in one read.
  EXPECT_EQ(waf_seek(f, 65530, 0), 0);
  // Takes six bytes from the end of the first block and six from the start of the second, after
  // the second block had been the one in use.
  ASSERT_EQ(waf_read(f, out.data(), 12), 12);
  EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 65530, 12));
  EXPECT_EQ(waf_tell(f), 65542);
  EXPECT_EQ(waf_seek(f, -2, 1), 0);
  EXPECT_EQ(waf_tell(f), 65540);

  EXPECT_EQ(waf_seek(f, 500000, 0), 0);
  EXPECT_EQ(waf_tell(f), 131072) << "past the end lands on the size";
  // 3 is not a known origin, so the seek fails.
  EXPECT_EQ(waf_seek(f, 0, 3), -1);
}

TEST_F(WafReader, MembersShareTheStream) {
  const Bytes a = Counting(70000), b = Bytes(300, 'b');
  ASSERT_TRUE(Open(WafBytes::Archive({WafBytes::Of("a", a), WafBytes::Of("b", b)})));
  waf_file* fa = OpenMember("a");
  waf_file* fb = OpenMember("b");
  ASSERT_TRUE(fa && fb);
  unsigned char x[100], y[100];
  ASSERT_EQ(waf_read(fa, x, 100), 100);
  ASSERT_EQ(waf_read(fb, y, 100), 100);
  EXPECT_EQ(y[99], 'b');
  // 69990 lies in the second block of "a". The read of "b" that follows moves the shared stream,
  // so "a" has to find its own place again for its last ten bytes.
  ASSERT_EQ(waf_seek(fa, 69990, 0), 0);
  ASSERT_EQ(waf_read(fb, y, 100), 100);
  ASSERT_EQ(waf_read(fa, x, 100), 10);
  EXPECT_EQ(0, std::memcmp(x, a.data() + 69990, 10));
  EXPECT_EQ(waf_open(mArchive, "c"), nullptr);
}

TEST_F(WafReader, EmptyMemberReadsNothingAndIsNoDocument) {
  ASSERT_TRUE(Open(WafBytes::Archive({WafBytes::Of("empty.xml", std::string())})));
  waf_file* f = OpenMember("empty.xml");
  ASSERT_TRUE(f);
  char c;
  EXPECT_EQ(waf_size(f), 0);
  EXPECT_EQ(waf_read(f, &c, 1), 0);
  EXPECT_EQ(waf_seek(f, 0, 2), 0);
  WafXmlDocument doc;
  // An empty member and a null handle both fail to load but leave different messages, so a caller
  // can tell them apart.
  EXPECT_FALSE(doc.LoadFile(f));
  EXPECT_STREQ(doc.ErrorDesc(), "Error document empty.");
  EXPECT_FALSE(doc.LoadFile(static_cast<waf_file*>(nullptr)));
  EXPECT_STREQ(doc.ErrorDesc(), "Failed to open file");
}

TEST_F(WafReader, CrLfAndLfDocumentsParseAlike) {
  const std::string lf = "<a>\n<b v=\"1\"/>\n<c/>\n</a>\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(Open(WafBytes::Archive({WafBytes::Of("lf.xml", lf), WafBytes::Of("crlf.xml", crlf),
                                      WafBytes::Of("bad.xml", std::string("<a><b></a>"))})));
  WafXmlDocument one, two, bad;
  ASSERT_TRUE(one.LoadFile(OpenMember("lf.xml")));
  ASSERT_TRUE(two.LoadFile(OpenMember("crlf.xml")));
  EXPECT_FALSE(bad.LoadFile(OpenMember("bad.xml")));
  const TiXmlElement* c1 = one.RootElement()->FirstChildElement("c");
  const TiXmlElement* c2 = two.RootElement()->FirstChildElement("c");
  ASSERT_TRUE(c1 && c2);
  // The c element stands on the third line. Counting CR and LF as separate line ends would give a
  // higher row for the second document.
  EXPECT_EQ(c1->Row(), 3);
  EXPECT_EQ(c2->Row(), c1->Row());
  EXPECT_STREQ(two.RootElement()->FirstChildElement("b")->Attribute("v"), "1");
}

TEST_F(WafReader, DirectoryRules) {
  // Duplicate names: the first entry wins.
  ASSERT_TRUE(
      Open(WafBytes::Archive({WafBytes::Of("dup", std::string("first")), WafBytes::Of("dup", std::string("second"))})));
  char text[16] = {};
  // "second" would have given 6 bytes. Reading at most 15 into the zeroed array of 16 keeps the
  // text terminated.
  EXPECT_EQ(waf_read(OpenMember("dup"), text, 15), 5);
  EXPECT_STREQ(text, "first");

  // Names of 260 bytes are kept whole; 261 refuse the archive.
  const std::string longest(260, 'n');
  ASSERT_TRUE(Open(WafBytes::Archive({WafBytes::Of(longest, std::string("x"))})));
  EXPECT_TRUE(OpenMember(longest.c_str()));
  EXPECT_FALSE(Open(WafBytes::Archive({WafBytes::Of(longest + "n", std::string("x"))})));

  // An archive inside a larger file, found by its offset.
  ASSERT_TRUE(Open(WafBytes::Archive({WafBytes::Of("in", std::string("inner"))}, 1000), 1000));
  EXPECT_EQ(waf_read(OpenMember("in"), text, 15), 5);
  EXPECT_EQ(std::string(text, 5), "inner");
  // At offset 0 the file has filler bytes where the archive's tag should be.
  EXPECT_FALSE(Open(WafBytes::Archive({WafBytes::Of("in", std::string("inner"))}, 1000), 0));
}

TEST_F(WafReader, RefusedArchives) {
  // With one member named "m" the layout is: tag at 0, version at 4, entry count at 8, name length
  // at 12, name at 16, size at 17, data offset at 21. The cases below change single bytes by these
  // positions, so another name would shift the later ones.
  const Bytes good = WafBytes::Archive({WafBytes::Of("m", std::string("data"))});
  struct Case {
    const char* what;
    size_t at;
    unsigned char value;
  } cases[] = {
      {"tag", 2, 'g'},
      {"version", 6, 2},
      {"entry count 0", 8, 0},
      {"name length 0", 12, 0},
      {"member offset past the file", 22, 0x70},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    // For the last case, 0x70 in the second byte of the offset turns 25 into 25 + 0x7000 = 28697,
    // far beyond this small file.
    bytes[c.at] = c.value;
    EXPECT_FALSE(Open(bytes)) << c.what;
  }
  // 14 bytes end in the middle of the name length.
  EXPECT_FALSE(Open(Bytes(good.begin(), good.begin() + 14))) << "short directory";
  EXPECT_EQ(waf_archive_open((mDir / "missing.waf").c_str(), 0), nullptr);

  // A directory size that no file of this length can hold: refused before
  // anything is allocated for it.
  Member huge = WafBytes::Of("m", std::string("data"));
  huge.size = 0x7fffffff;
  EXPECT_FALSE(Open(WafBytes::Archive({huge})));
}

TEST_F(WafReader, BlockLengthLimits) {
  uint32_t inflated = 0;
  Member biggest;
  biggest.name = "big";
  // The limit applies to the compressed length. This stream is exactly 0x11000 bytes long but
  // inflates to only 1001, so the inflated size plays no part.
  biggest.blocks = {WafBytes::PaddedStream(0x11000, inflated)};
  biggest.size = inflated;
  Member tooBig;
  tooBig.name = "toobig";
  tooBig.blocks = {WafBytes::PaddedStream(0x11001, inflated)};
  tooBig.size = inflated;
  ASSERT_TRUE(Open(WafBytes::Archive({biggest, tooBig})));
  Bytes out(2000);
  EXPECT_EQ(waf_read(OpenMember("big"), out.data(), 2000), static_cast<int>(biggest.size));
  EXPECT_EQ(out[0], 'x');
  // The archive opened although this member's block is one byte too long; the failure comes when
  // the block is loaded, whether by a read or by a seek.
  EXPECT_EQ(waf_read(OpenMember("toobig"), out.data(), 2000), -1);
  EXPECT_EQ(waf_seek(OpenMember("toobig"), 5, 0), -1);
}

TEST_F(WafReader, DamagedBlocksAnswerMinusOne) {
  // A first block that inflates short of 64 KiB would shift every later position.
  Member shortBlock;
  shortBlock.name = "short";
  shortBlock.size = 70000;
  // The two blocks add up to the 70000 bytes the directory states, so the short first block is the
  // only thing wrong.
  shortBlock.blocks = {WafBytes::Compress(Bytes(60000, 'a')), WafBytes::Compress(Bytes(10000, 'b'))};
  // The end marker before the size the directory gives.
  Member cut = WafBytes::Of("cut", Counting(70000));
  // Without its second block the member ends after 65536 of its 70000 bytes.
  cut.blocks.pop_back();
  // Data that is no zlib stream.
  Member junk;
  junk.name = "junk";
  junk.size = 10;
  junk.blocks = {Bytes(12, 0x55)};
  ASSERT_TRUE(Open(WafBytes::Archive({shortBlock, cut, junk})));
  Bytes out(80000);
  EXPECT_EQ(waf_read(OpenMember("short"), out.data(), 80000), -1);
  EXPECT_EQ(waf_seek(OpenMember("short"), 65536, 0), -1);
  EXPECT_EQ(waf_read(OpenMember("cut"), out.data(), 80000), -1);
  waf_file* j = OpenMember("junk");
  EXPECT_EQ(waf_read(j, out.data(), 0), -1) << "a read of 0 bytes still loads the block";
  EXPECT_EQ(waf_seek(j, 3, 0), -1);
  EXPECT_EQ(waf_tell(j), 0) << "a failed seek keeps the position";
  EXPECT_EQ(waf_read(nullptr, out.data(), 1), -1);
  EXPECT_EQ(waf_tell(nullptr), -1);
  EXPECT_EQ(waf_size(nullptr), -1);
  EXPECT_EQ(waf_seek(nullptr, 0, 0), -1);
}

TEST(WafArchiveManagerTest, MountsNothing) {
  WafArchiveManager::sCreate()->Initialize("/title/");
  // Initialize leaves all three slots without an archive, so callers must be ready for null.
  for (E_Archive slot : {eArchive0, eArchive1, eArchive2})
    EXPECT_EQ(WafArchiveManager::sInstance().getCompressedArchive(slot), nullptr);
  WafArchiveManager::sDestroy();
  EXPECT_FALSE(WafArchiveManager::sExists());
}

}  // namespace
