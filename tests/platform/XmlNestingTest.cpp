#include "XmlNesting.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

std::string Nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(XmlNesting, CountsOnlyTheElementsTheParserDescendsInto) {
  const int deepest = XmlNesting::kMaxDepth;
  struct Case {
    const char* what;
    std::string text;
    bool within;
  } const cases[] = {
      {"as deep as allowed", Nested(deepest), true},
      {"one level more", Nested(deepest + 1), false},
      {"the crash's 50,000 levels", Nested(50000), false},
      {"opened and never closed", std::string(50000, '<') + "a", true},
      {"elements never closed", Nested(deepest + 1, "<a>", ""), false},
      {"siblings",
       [] {
         std::string t = "<r>";
         for (int i = 0; i < 5000; ++i) t += "<a x='1'/><b></b>";
         return t + "</r>";
       }(),
       true},
      {"empty elements", Nested(deepest + 1, "<a/>", ""), true},
      {"comments", Nested(deepest + 1, "<!-- <a> -->", ""), true},
      {"character data", Nested(deepest + 1, "<![CDATA[<a>]]>", ""), true},
      {"declarations", "<?xml version='1.0'?><!DOCTYPE r>" + Nested(deepest), true},
      // A "/>" or '>' inside a quoted value neither ends nor empties the tag.
      {"quoted ends", Nested(deepest + 1, "<a v=\"/>\" w='>'>", "</a>"), false},
      {"end tags cannot go below the top", Nested(100, "", "</a>") + Nested(deepest + 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.within, XmlNesting::Within(c.text)) << c.what;
  EXPECT_FALSE(XmlNesting::Within(Nested(5), 4));
}

TEST(XmlNesting, AdmitsOnlyRegularFilesNestedWithinTheBound) {
  TempFolder dir;
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  };
  const std::string pipe = dir / "pipe.xml";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0644));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(XmlNesting::AdmitFile(write("fine.xml", Nested(3))));
  EXPECT_TRUE(XmlNesting::AdmitFile(dir / "missing.xml")) << "the parser tells a missing file";
  EXPECT_FALSE(XmlNesting::AdmitFile(write("deep.xml", Nested(50000))));
  // A named pipe without a writer would hold a plain open for good.
  EXPECT_FALSE(XmlNesting::AdmitFile(pipe));
  EXPECT_FALSE(XmlNesting::AdmitFile(dir.Path()));
  EXPECT_EQ(dir / "deep.xml: nested deeper than 256 levels\n" + pipe + ": is not a regular file\n" + dir.Path() +
                ": is not a regular file\n",
            ::testing::internal::GetCapturedStderr());
}

}  // namespace
