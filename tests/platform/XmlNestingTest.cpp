#include "XmlNesting.h"

#include <sys/stat.h>
#include <unistd.h>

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

// Markup the parser ends sooner (or later) than its look suggests hides no
// level: each form holds one level past the limit that the parser opens.
TEST(XmlNesting, FindsTheLevelsMarkupWouldHide) {
  const std::string deep = Nested(XmlNesting::kMaxDepth + 1, "<a>", "");
  struct Case {
    const char* what;
    std::string text;
    XmlNesting::Parser parser;
  } const cases[] = {
      // The document parser ends these at their first '>'.
      {"processing instruction", "<r><?pi >" + deep + "?></r>", XmlNesting::Parser::kText},
      {"quote after '<'", "<r><\"a>" + deep + "\"></r>", XmlNesting::Parser::kText},
      {"declaration", "<?xml version='1.0' >" + deep + "?>", XmlNesting::Parser::kText},
      // A character reference runs to the first ';', past a closing quote.
      {"reference", "<r b='&#x' c=\"x;'>" + deep + "\"/>", XmlNesting::Parser::kText},
      // A UTF-8 lead byte takes the quote after it; loaded as a file, "\r\n"
      // is one byte.
      {"UTF-8 character", "\xEF\xBB\xBF<r b='\xE0' '>" + deep + "'/>", XmlNesting::Parser::kText},
      {"line end in a character", "<?xml?><r b='\xE0\r\n' c='>" + deep + "'/>", XmlNesting::Parser::kFile},
      // The in-place parser ends a processing instruction at "?>" only, and
      // takes a quote for part of a name.
      {"in-place quote name", "<r><\"a>" + deep, XmlNesting::Parser::kInSitu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ("nested deeper than 256 levels", XmlNesting::Refusal(c.text.data(), c.text.size(), 256, c.parser))
        << c.what;
  }
  // Where the markup does hold the elements, they do not count.
  EXPECT_TRUE(XmlNesting::Within("<r><!-- " + deep + " --></r>"));
  const std::string hidden = "<r><?pi " + deep + "?></r>";
  EXPECT_EQ("", XmlNesting::Refusal(hidden, 256, XmlNesting::Parser::kInSitu));
}

TEST(XmlNesting, RefusesAnElementOfTooManyAttributesWithItsLine) {
  std::string many = "<r>\n<e";
  for (int i = 0; i < 100000; ++i) many += " a" + std::to_string(i) + "='1'";
  many += "/></r>";
  EXPECT_EQ("an element at line 2 has more than 256 attributes", XmlNesting::Refusal(many));
  std::string enough = "<e";
  for (int i = 0; i < XmlNesting::kMaxAttributes; ++i) enough += " a" + std::to_string(i) + "='1'";
  EXPECT_TRUE(XmlNesting::Within(enough + "/>"));
  // A UTF-8 character cut short by the end would have the parser read past it.
  EXPECT_EQ("cut short inside a character", XmlNesting::Refusal("\xEF\xBB\xBF<r a='\xF0"));
}

// The parser drops an '&' that starts no reference without a word, in a
// value or in text; every reference it reads passes.
TEST(XmlNesting, RefusesABareAmpersandWithItsLine) {
  const char* const refused = "an '&' at line 2 starts no reference: write \"&amp;\" for the character itself";
  EXPECT_EQ(refused, XmlNesting::Refusal("<r>\n<t Content=\"Dot & the duck\"/></r>"));
  EXPECT_EQ(refused, XmlNesting::Refusal("<r>\n<t>Dot &the duck</t></r>"));
  EXPECT_EQ("", XmlNesting::Refusal("<r a='&amp;&lt;&gt;&quot;&apos;&#38;&#x26;'>&amp;</r>"));
  EXPECT_EQ("", XmlNesting::Refusal("<r><!-- & --><![CDATA[&]]></r>"));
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
  // A sparse file past the bound is refused unread.
  const std::string huge = write("huge.xml", "<cues>");
  ASSERT_EQ(0, truncate(huge.c_str(), static_cast<off_t>(XmlNesting::kMaxFileBytes) + 1));
  EXPECT_FALSE(XmlNesting::AdmitFile(huge));
  EXPECT_EQ(dir / "deep.xml: nested deeper than 256 levels\n" + pipe + ": is not a regular file\n" + dir.Path() +
                ": is not a regular file\n" + huge + ": is larger than 64 MiB\n",
            ::testing::internal::GetCapturedStderr());
}

}  // namespace
