/*
 * Exercises the JSON document class: member access, saving and loading, the nesting limit, reading
 * a text that was cut short, and the metadata file built on top of it. Documents are made in
 * memory or written to a temporary folder, then read back and compared. Bad input must come back
 * as a false result, with the earlier document still in place after a failed load.
 */
#include <gtest/gtest.h>

#include "QVR/CJSonFile.h"
#include "QVR/CMetaInfo.h"
#include "TempFolder.h"

using QVR::CJSonFile;
using QVR::Value;

TEST(Json, MembersAreCreatedFoundAndReplaced) {
  CJSonFile doc;
  Value& root = doc.GetRoot();
  EXPECT_FALSE(root.isMember("limittime"));
  root["usedopengl"] = Value(false);
  root["audiofilename"] = Value("3_1.wav");
  root["limittime"] = Value(30);
  // Assigning to an existing key replaces its value, so 45 is read back and not 30.
  root["limittime"] = Value(45);
  EXPECT_TRUE(root.isMember("limittime"));
  EXPECT_EQ(root["limittime"].asInt(), 45);
  EXPECT_EQ(root["audiofilename"].asString(), "3_1.wav");
  EXPECT_FALSE(root["usedopengl"].asBool());

  Value local(QVR::nullValue);
  local = root["audiofilename"];
  // Overwrites only the local value; the member it was copied from must keep its text.
  local = Value("changed");
  EXPECT_EQ(root["audiofilename"].asString(), "3_1.wav") << "a copy is not a reference";

  const Value& constRoot = root;
  EXPECT_TRUE(constRoot["missing"].isNull());
  EXPECT_FALSE(constRoot.isMember("missing")) << "reading a missing key through const does not add it";
}

TEST(Json, SavesAtomicallyAndLoadsBack) {
  TempFolder dir;
  CJSonFile doc;
  doc["name"] = Value(Glib::ustring("Ünïcode"));
  doc["n"] = Value(-7);
  doc["list"].append(Value(1));
  doc["list"].append(Value("two"));
  ASSERT_TRUE(doc.Save(dir / "doc.json"));

  CJSonFile back;
  ASSERT_TRUE(back.Load(dir / "doc.json"));
  // Compares whole documents, so the non-ASCII name, the negative number and the mixed list must
  // all survive the trip through the file.
  EXPECT_TRUE(back.GetRoot() == doc.GetRoot());
  EXPECT_EQ(back["name"].asString(), "Ünïcode");

  WriteAll(dir / "bad.json", "{ \"n\": ");
  EXPECT_FALSE(back.Load(dir / "bad.json"));
  EXPECT_EQ(back["n"].asInt(), -7) << "a failed load keeps the document";
  EXPECT_FALSE(back.Load(dir / "missing.json"));
}

// Nesting past the platform's limit is refused like any malformed text,
// never with the JSON library's exception.
TEST(Json, NestingPastTheLimitIsRefusedLikeMalformedText) {
  // Builds depth brackets around a 1, so nested(2) is "[[1]]".
  auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  CJSonFile doc;
  EXPECT_TRUE(doc.Parse(nested(64)));
  EXPECT_EQ(doc.GetError(), "");
  // 65 is the first depth past the limit; the much larger ones must give the same short error
  // without exhausting the stack.
  for (int depth : {65, 1001, 100000}) {
    EXPECT_FALSE(doc.Parse(nested(depth))) << depth;
    EXPECT_EQ(doc.GetError(), "nested deeper than 64 levels") << depth;
  }
  EXPECT_FALSE(doc.Parse("[\"[[[[\", }"));
  // rfind with position 0 can only match at the start, which makes this a prefix test that leaves
  // the parser's own detail unchecked.
  EXPECT_EQ(doc.GetError().rfind("not valid JSON (", 0), 0u) << "brackets in a string do not count";
  TempFolder dir;
  WriteAll(dir / "deep.json", "{\"a\": " + nested(1001) + "}");
  EXPECT_FALSE(doc.Load(dir / "deep.json"));
  WriteAll(dir / "MetaInfo.json", "{\"productId\": 7, \"tags\": " + nested(1001) + "}");
  // The constructor has no result to return, so a file nested too deeply shows as an object that
  // is not valid, even though its productId comes first and is well formed.
  EXPECT_FALSE(QVR::CMetaInfo(dir.Path()).IsValid());
}

TEST(Json, TheBeginningOfATextCutShortIsRead) {
  struct Case {
    const char* text;
    const char* expected;  // the document read, on one line; "" when none
  } cases[] = {
      {R"({"a": [1, 2, 3], "b": {"c": "x, y"}, "d": 500)", R"({"a":[1,2,3],"b":{"c":"x, y"}})"},
      {"{\"a\": [1, 2, 3], \"d\": 500\n", R"({"a":[1,2,3],"d":500})"},
      {R"({"a": [1, 2, 3)", R"({"a":[1,2]})"},
      {R"({"a": "unfinished)", "{}"},
      {R"([[[[)", R"([[[[]]]])"},
      {"", ""},
      {"garbage", ""},
  };
  for (const Case& c : cases) {
    CJSonFile doc;
    // Whatever is surely complete is kept and the open brackets are closed. A number at the very
    // end may have lost digits, so "[1, 2, 3" gives [1,2] and a final 500 is dropped, but a line
    // end after the 500 proves it whole and it stays. ParseBeginning returns false when no
    // document could be read.
    EXPECT_EQ(doc.ParseBeginning(c.text), *c.expected != '\0') << c.text;
    if (*c.expected) EXPECT_EQ(doc.ToString(""), c.expected) << c.text;
  }
}

TEST(Json, MetaInfoNeedsItsFile) {
  TempFolder dir;
  EXPECT_FALSE(QVR::CMetaInfo(dir.Path()).IsValid());
  // The product id is above 2147483647, so it would not survive being read as a signed 32-bit
  // number.
  WriteAll(dir / "MetaInfo.json", R"({"productId": 4000000000, "partNumber": "P-1", "packageVersion": "2.1"})");
  // The folder is given with a trailing slash here and without one above; both forms must find the
  // file.
  QVR::CMetaInfo meta(dir.Path() + "/");
  ASSERT_TRUE(meta.IsValid());
  EXPECT_EQ(meta.GetProductId(), 4000000000ul);
  EXPECT_EQ(meta.GetPartNumber(), "P-1");
  EXPECT_EQ(meta.GetPackageVersion(), "2.1");
}
