/*
 * Tests scene files in text and binary form. Text is parsed into an editable Xui::XUIData tree,
 * converted into a runtime tree of ::XUIObjectData nodes, and stored as a binary image that loads
 * back into such a tree; ExpectSameTree compares runtime trees, so one route can be checked
 * against another. Each test registers the scene's three classes and writes into a temporary
 * folder of its own. Loaded runtime trees belong to the test and end in Free, editable trees in
 * XuiReleaseFDataFrom, both before TearDown shuts the framework down.
 */
#include "Xui/Core/XuiSceneBinary.h"
#include "Xui/Core/XuiSceneText.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Base/ByteCursor.h"
#include "Base/Trace.h"
#include "Base/tStringID.h"
#include "ScopedTempFolder.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIData.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XuiSceneImages.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "XuiAnimTestKit.h"

using animtest::Animated;

namespace {

// The image level: a string row held interned and an unsigned row.
struct Picture : XuiObjectImplBase<Picture> {
  // Its row carries kXUIPropDefFlagFilePath, and the conversion test checks that the flag is still
  // visible through a loaded property's definition.
  char const* mImagePath = nullptr;
  std::uint32_t mSizeMode = 0;
  static std::int32_t DispatchMessage(Picture*, XUIMessage*) { return 0; }
  static XUIElementPropDef const* _GetPropDef(unsigned long* count) {
    static XUIElementPropDef rows[] = {
        XuiPropRow<Picture>("ImagePath", kXUIPropValTypeString, Xui::XuiPropOffset(&Picture::mImagePath),
                            XuiDefault_EmptyString(), kXUIPropDefFlagFilePath),
        XuiPropRow<Picture>("SizeMode", kXUIPropValTypeUint, Xui::XuiPropOffset(&Picture::mSizeMode),
                            XuiDefault_UnsignedZero()),
    };
    // Sorts once, on the first call. The 2 here and in *count must match the number of rows above.
    static bool const sorted = (Xui::XuiSortPropDefTable(rows, 2), true);
    (void)sorted;
    *count = 2;
    return rows;
  }
};

// The scene's root class. It has no rows of its own, so the root's Id, Width and Height are
// defined by its base, XuiElement.
struct Canvas : XuiObjectImplBase<Canvas> {
  static std::int32_t DispatchMessage(Canvas*, XUIMessage*) { return 0; }
};

// A scene with every property type, named frames of every command, an eased
// track and a track that names no child.
char const kScene[] = R"(<XuiCanvas version="000c">
  <Properties><Id>Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiImage>
    <Properties>
      <Id>Picture</Id><ImagePath>Data/fox.png</ImagePath><SizeMode>2</SizeMode><Opacity>0.5</Opacity>
      <Show>True</Show><TextColor>FF00FF00</TextColor><Position>10,20,0</Position>
      <Rotation>0,0,0.5,0.866</Rotation><Index>-3</Index><Text>Once upon a time</Text>
      <DesignTimeData>x</DesignTimeData><Bogus>1</Bogus>
    </Properties>
  </XuiImage>
  <XuiElement><Properties><Id>Label</Id><Show>1</Show></Properties></XuiElement>
  <Timelines>
    <NamedFrames>
      <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
      <NamedFrame><Name>Jump</Name><Time>10</Time><Command>GotoAndPlay</Command><CommandParams>End</CommandParams></NamedFrame>
      <NamedFrame><Name>Park</Name><Time>20</Time><Command>gotoandstop</Command><CommandParams>End</CommandParams></NamedFrame>
      <NamedFrame><Name>Back</Name><Time>25</Time><Command>Goto</Command><CommandParams>Normal</CommandParams></NamedFrame>
      <NamedFrame><Name>End</Name><Time>30</Time><Command>STOP</Command></NamedFrame>
      <NamedFrame><Name>Odd</Name><Time>31</Time><Command>dance</Command></NamedFrame>
    </NamedFrames>
    <Timeline>
      <Id>Picture</Id><TimelineProp>Opacity</TimelineProp><TimelineProp>Position</TimelineProp>
      <KeyFrame><Time>0</Time><Interpolation>3</Interpolation><Prop>0</Prop><Prop>0,0,0</Prop></KeyFrame>
      <KeyFrame><Time>30</Time><Interpolation>2</Interpolation><EaseIn>20</EaseIn><EaseOut>-30</EaseOut>
        <EaseScale>50</EaseScale><Prop>1</Prop><Prop>100,0,0</Prop></KeyFrame>
    </Timeline>
    <Timeline><Id>Missing</Id><TimelineProp>Opacity</TimelineProp></Timeline>
  </Timelines>
</XuiCanvas>)";

class SceneFiles : public ::testing::Test {
 protected:
  // XuiElement goes first, as the other two classes name it as their base. Parsing needs all
  // three: unknown properties are dropped and an unregistered root is refused.
  void SetUp() override {
    XuiInit(nullptr);
    XUIClass element = Animated::ClassRecord("XuiElement", nullptr);
    XUIClass canvas = Canvas::ClassRecord("XuiCanvas", "XuiElement");
    XUIClass picture = Picture::ClassRecord("XuiImage", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&element, &Animated::s_hClass), 0);
    ASSERT_EQ(XuiRegisterClass(&canvas, &Canvas::s_hClass), 0);
    ASSERT_EQ(XuiRegisterClass(&picture, &Picture::s_hClass), 0);
    // A folder of this test's own: parallel test processes share no files.
    mFolder = mTemp / "scene";
  }
  void TearDown() override {
    // These handles were filled through the output argument of XuiRegisterClass; clearing them
    // keeps the next test from starting with handles of a framework that has ended.
    Animated::s_hClass = Canvas::s_hClass = Picture::s_hClass = nullptr;
    XuiUninit();
  }
  // The suffix is joined to mFolder as plain text: ".xui" gives scene.xui and "a.xui" gives
  // scenea.xui beside it. Binary mode stores the bytes unchanged, and the temporary stream closes
  // at the end of its statement, so the file is complete on return.
  std::string Write(std::string const& suffix, std::string const& text) {
    std::string const path = mFolder + suffix;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // For nodes known to have children only: mChildren may be null on a node without any, a case
  // that ExpectSameTree handles and this does not.
  static ::XUIObjectData* Child(::XUIObjectData* node, std::uint32_t i) {
    return static_cast<::XUIObjectData*>(node->mChildren->Element(i));
  }
  // Goes through the array's own search by name, so it also tests the order that the search
  // depends on. The binary test below checks the result for null before using it.
  static XUIPropertyData* Property(::XUIObjectData* node, char const* name) {
    return static_cast<XUIPropertyData*>(XUIAllocatedArray_SearchByPropName(name, node->mProperties));
  }
  // Destruct releases what the node holds, then XuiFree returns the block itself. This is only for
  // nodes on the heap; those that a test builds on the stack are destructed and not freed.
  static void Free(::XUIObjectData* node) {
    XUIObjectData_Destruct(node);
    XuiFree(node);
  }
  ScopedTempFolder mTemp;
  std::string mFolder;
};

// Two scene-data trees hold the same classes, values, frames and tracks.
void ExpectSameTree(::XUIObjectData* a, ::XUIObjectData* b, std::string const& where) {
  // ASSERT guards what later lines rely on, above all the counts, since a mismatch would index
  // past the shorter array. It leaves only the current call, so after a failure in one child the
  // comparison of its siblings goes on.
  ASSERT_STREQ(a->mClassName, b->mClassName) << where;
  // A node without properties may have no array at all. Reducing both sides to a count makes a
  // null array equal to an empty one.
  std::uint32_t const props = a->mProperties ? a->mProperties->mCount : 0;
  ASSERT_EQ(props, b->mProperties ? static_cast<std::uint32_t>(b->mProperties->mCount) : 0u) << where;
  for (std::uint32_t i = 0; i < props; ++i) {
    XUIPropertyData const* pa = static_cast<XUIPropertyData const*>(a->mProperties->Element(i));
    XUIPropertyData const* pb = static_cast<XUIPropertyData const*>(b->mProperties->Element(i));
    // Compares addresses: both trees must refer to the very same row of a registered class, which
    // makes the type and the name equal as well.
    ASSERT_EQ(pa->mDefinition, pb->mDefinition) << where << " property " << i;
    EXPECT_TRUE(XUIElementPropVal_IsEqual(pa->mValue, pb->mValue)) << where << " " << pa->mDefinition->mName;
  }
  char const* idA = nullptr;
  char const* idB = nullptr;
  XUIObjectData_GetId(a, &idA);
  XUIObjectData_GetId(b, &idB);
  EXPECT_STREQ(idA, idB) << where;
  ASSERT_EQ(a->mNamedFrameCount, b->mNamedFrameCount) << where;
  for (std::int32_t i = 0; i < a->mNamedFrameCount; ++i) {
    // Frame names are interned, so plain equality is enough here, whereas the class names and ids
    // above are compared as text.
    EXPECT_EQ(a->mNamedFrames[i].mName, b->mNamedFrames[i].mName) << where;
    EXPECT_EQ(a->mNamedFrames[i].mTime, b->mNamedFrames[i].mTime) << where;
    EXPECT_EQ(a->mNamedFrames[i].mCommand, b->mNamedFrames[i].mCommand) << where;
    EXPECT_EQ(a->mNamedFrames[i].mParameter, b->mNamedFrames[i].mParameter) << where;
  }
  ASSERT_EQ(a->mTimelineCount, b->mTimelineCount) << where;
  for (std::int32_t t = 0; t < a->mTimelineCount; ++t) {
    XUISubtimelineData const& ta = a->mTimelines[t];
    XUISubtimelineData const& tb = b->mTimelines[t];
    EXPECT_EQ(ta.mId, tb.mId) << where;
    ASSERT_EQ(ta.mPathCount, tb.mPathCount) << where;
    for (std::int32_t p = 0; p < ta.mPathCount; ++p) {
      // Looks at the first definition of a path and compares it by name.
      EXPECT_STREQ(ta.mPaths[p].mDefinitions[0]->mName, tb.mPaths[p].mDefinitions[0]->mName) << where;
    }
    ASSERT_EQ(ta.mKeyframeCount, tb.mKeyframeCount) << where;
    for (std::int32_t k = 0; k < ta.mKeyframeCount; ++k) {
      XUIKeyframeData const& ka = ta.mKeyframes[k];
      XUIKeyframeData const& kb = tb.mKeyframes[k];
      EXPECT_EQ(ka.mTime, kb.mTime) << where;
      // The interpolation mode has no line of its own in this comparison;
      // XUIKeyframeData_Interpolation extracts it from the keyframe.
      EXPECT_EQ(ka.mBits, kb.mBits) << where;
      EXPECT_EQ(ka.mEaseIn, kb.mEaseIn) << where;
      EXPECT_EQ(ka.mEaseOut, kb.mEaseOut) << where;
      EXPECT_EQ(ka.mEaseScale, kb.mEaseScale) << where;
      ASSERT_EQ(ka.mValueCount, kb.mValueCount) << where;
      for (std::int32_t v = 0; v < ka.mValueCount; ++v) {
        EXPECT_TRUE(XUIElementPropVal_IsEqual(&ka.mValues[v], &kb.mValues[v])) << where << " key " << k;
      }
    }
  }
  std::uint32_t const children = a->mChildren ? a->mChildren->mCount : 0;
  ASSERT_EQ(children, b->mChildren ? static_cast<std::uint32_t>(b->mChildren->mCount) : 0u) << where;
  for (std::uint32_t i = 0; i < children; ++i) {
    // The location grows by child index, as in root/0, so a failure message names the node where
    // the trees differ.
    ExpectSameTree(static_cast<::XUIObjectData*>(a->mChildren->Element(i)),
                   static_cast<::XUIObjectData*>(b->mChildren->Element(i)), where + "/" + std::to_string(i));
  }
}

// Reads the file unchanged to its end. A file that cannot be opened gives an empty vector.
std::vector<unsigned char> Bytes(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads from memory, so that damaged images can be tried by the thousand without writing files.
std::int32_t LoadImage(std::vector<unsigned char> const& bytes, ::XUIObjectData** out) {
  return XuiLoadObjectDataFromBinaryImage(bytes.data(), bytes.size(), out);
}

}  // namespace

TEST_F(SceneFiles, XmlReadingRules) {
  Xui::XUIData* data = Xui::XuiLoadFromText(kScene, "scene.xui");
  ASSERT_NE(data, nullptr);
  Xui::XUIObjectData* root = data->mRoot;
  ASSERT_EQ(root->mChildren.size(), 2u);
  Xui::XUIObjectData* picture = root->mChildren[0];
  EXPECT_EQ(picture->mClassName, "XuiImage");
  // The Picture lists 12 elements; DesignTimeData and Bogus match no row, which leaves 10.
  EXPECT_EQ(picture->mProperties.mList.size(), 10u) << "unknown properties are skipped";
  EXPECT_EQ(picture->GetPropertie("Show")->mValue.mUint, 1u) << "True";
  EXPECT_EQ(root->mChildren[1]->GetPropertie("Show")->mValue.mUint, 0u) << "the digit 1 is false";
  EXPECT_EQ(picture->GetPropertie("Index")->mValue.mInt, -3);
  ASSERT_EQ(root->mNamedFrames.size(), 6u);
  // In scene order: play is 0, GotoAndPlay 3, gotoandstop 4, Goto 2 and STOP 1, while the unknown
  // dance falls back to 0, the same as play. The mixed spelling in the scene shows that case does
  // not matter.
  std::uint32_t const commands[] = {0, 3, 4, 2, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(root->mNamedFrames[i]->mCommand, commands[i]) << i;
  EXPECT_EQ(root->mNamedFrames[1]->mParameter, "End");
  ASSERT_EQ(root->mTimelines.size(), 2u);
  Xui::XUISubtimelineData* track = root->mTimelines[0];
  EXPECT_EQ(track->mTarget, picture);
  ASSERT_EQ(track->mKeyframes.size(), 2u);
  EXPECT_EQ(track->mKeyframes[0]->mInterpolation, 0) << "Interpolation 3 reads as 0";
  EXPECT_EQ(track->mKeyframes[1]->mInterpolation, 2);
  // Read as a signed byte because ease values can be negative.
  EXPECT_EQ(static_cast<std::int8_t>(track->mKeyframes[1]->mEaseOut), -30);
  EXPECT_EQ(track->mKeyframes[1]->mValues[1].mFloats[0], 100.0f);
  EXPECT_EQ(root->mTimelines[1]->mId, "Missing") << "a track without target is kept, empty";
  EXPECT_TRUE(root->mTimelines[1]->mPaths.empty());
  Xui::XuiReleaseFDataFrom(data);
}

TEST_F(SceneFiles, XmlFailuresAndTraces) {
  struct Case {
    char const* mText;
    bool mLoads;
  };
  // The track has one TimelineProp, but its keyframe has two Prop values. A value without a path
  // to belong to makes the whole load fail.
  std::string const extraProp = std::string(R"(<XuiCanvas><XuiElement><Properties><Id>A</Id></Properties></XuiElement>
    <Timelines><Timeline><Id>A</Id><TimelineProp>Opacity</TimelineProp>
    <KeyFrame><Time>0</Time><Prop>1</Prop><Prop>2</Prop></KeyFrame></Timeline></Timelines></XuiCanvas>)");
  // Far beyond the accepted nesting. The text with 300 elements is refused too, so the limit lies
  // below 301 nested objects, the canvas included.
  std::string deep = "<XuiCanvas>";
  for (int i = 0; i < 2000; ++i) deep += "<XuiElement>";
  for (int i = 0; i < 2000; ++i) deep += "</XuiElement>";
  deep += "</XuiCanvas>";
  std::string objects = "<XuiCanvas>";
  for (int i = 0; i < 300; ++i) objects += "<XuiElement>";
  for (int i = 0; i < 300; ++i) objects += "</XuiElement>";
  objects += "</XuiCanvas>";
  // The refused texts cover a surplus value, a root that is not XuiCanvas, an unclosed element,
  // empty input, nesting and a track with an empty id. The last two must load: one has a track
  // that comes before the child it names, the other an unknown element among the children.
  Case const cases[] = {
      {extraProp.c_str(), false},
      {"<XuiScene/>", false},
      {"<XuiCanvas><XuiElement>", false},
      {"", false},
      {deep.c_str(), false},
      {objects.c_str(), false},
      {"<XuiCanvas><Timelines><Timeline><Id/></Timeline></Timelines></XuiCanvas>", false},
      {"<XuiCanvas><Timelines><Timeline><Id>A</Id></Timeline></Timelines><XuiElement><Properties><Id>A</Id>"
       "</Properties></XuiElement></XuiCanvas>",
       true},
      {"<XuiCanvas><Unknown><XuiElement/></Unknown><XuiElement/></XuiCanvas>", true},
  };
  for (Case const& c : cases) {
    Xui::XUIData* data = Xui::XuiLoadFromText(c.mText, "case.xui");
    EXPECT_EQ(data != nullptr, c.mLoads) << std::string(c.mText).substr(0, 80);
    // Runs for the refused texts as well, where data is null.
    Xui::XuiReleaseFDataFrom(data);
  }
  ::XUIObjectData* out = reinterpret_cast<::XUIObjectData*>(1);
  // The output is preset to the address 1, which is never followed. That tells an untouched output
  // from one that was set to null.
  EXPECT_EQ(XuiLoadObjectDataFromText(Write(".xui", extraProp).c_str(), &out), XUI_E_FAIL);
  EXPECT_EQ(out, reinterpret_cast<::XUIObjectData*>(1)) << "no output written";

  // The level is saved here and put back after the capture, so later tests run with the traces
  // they would have had.
  unsigned const level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  testing::internal::CaptureStdout();
  Xui::XuiReleaseFDataFrom(Xui::XuiLoadFromText(kScene, "scene.xui"));
  std::string const printed = testing::internal::GetCapturedStdout();
  setTraceLevel(level);
  // Two messages tell the unknown properties apart: Bogus is reported as an unknown Runtime
  // Propertie, DesignTimeData only as an unknown Propertie. A change that merges the two would
  // break the second check.
  EXPECT_NE(printed.find("[Xui] Error: Unknown Runtime Propertie : Bogus"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Unknown Runtime Propertie : DesignTimeData"), std::string::npos);
  EXPECT_NE(printed.find("[Xui] Error: Unknown Propertie : DesignTimeData"), std::string::npos);
  EXPECT_NE(printed.find("this SubTimeline Missing is no target!"), std::string::npos);
}

// The reader that takes a text as the parser meets it keeps the document
// tree's rules: the same tree, or the same refusal, and the same traces,
// whether it reads the text itself or leaves it to the tree reader.
TEST_F(SceneFiles, StreamReadingKeepsTheTreeReadersRules) {
  std::string const picture = "<XuiImage><Properties><Id>P</Id><Show>true</Show></Properties></XuiImage>";
  std::string deep = "<XuiCanvas>";
  for (int i = 0; i < 300; ++i) deep += "<XuiElement>";
  for (int i = 0; i < 300; ++i) deep += "</XuiElement>";
  deep += "</XuiCanvas>";
  // No expected outcome is listed beside the texts, because the tree reader's result is the
  // yardstick. A new case needs only its text, whether it loads or is refused.
  std::string const cases[] = {
      kScene,
      // White space, entities, and what a field's first content is.
      "<XuiCanvas><Properties><Id>  Root \n\t of  all\r\n </Id><Width> 4 </Width></Properties>"
      "<XuiElement><Properties><Id>a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos;</Id></Properties></XuiElement>"
      "<XuiElement><Properties><Id><!-- first -->B</Id><Width>7<!-- c -->8</Width></Properties></XuiElement>"
      "<XuiElement><Properties><Id><b>x</b>y</Id><Width>5<b>6</b></Width><Height/></Properties></XuiElement>"
      "<XuiElement><Properties><Id>   </Id><Text>one <!-- - --> two</Text></Properties></XuiElement>"
      "</XuiCanvas>",
      // Unknown elements hold what they hold; lists read twice; tracks
      // before their targets; a track whose id names no child ends there.
      "<XuiCanvas><Unknown><XuiElement/>" + picture +
          "</Unknown><Properties><Id>R</Id></Properties>"
          "<Timelines><Timeline><Id>P</Id><TimelineProp>Opacity</TimelineProp></Timeline></Timelines>" +
          picture +
          "<Properties><Width>9</Width><Bogus>x</Bogus></Properties><Timelines><Junk><Timeline/></Junk>"
          "<NamedFrames><NamedFrame><Name/><Time>4</Time></NamedFrame><Other><Name>X</Name></Other></NamedFrames>"
          "<Timeline><KeyFrame><Time>3</Time></KeyFrame><Id>P</Id><Odd>1</Odd><TimelineProp>Position</TimelineProp>"
          "<KeyFrame><Time>5</Time><Prop><!-- none -->1,2,3</Prop><Wobble/></KeyFrame></Timeline>"
          "<Timeline><Id>Nobody</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Prop>1</Prop></KeyFrame></Timeline>"
          "</Timelines></XuiCanvas>",
      // What the tree reader reads for the stream reader.
      "<XuiCanvas><Properties><Id><![CDATA[ a  b ]]></Id><Text>x&#32;&#32;y &#233;</Text></Properties></XuiCanvas>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><XuiCanvas><Properties><Id>caf\xe9</Id></Properties></XuiCanvas>",
      "<XuiCanvas><Properties><Id>caf\xc3\xa9</Id></Properties></XuiCanvas>",
      "<!DOCTYPE x><XuiCanvas><?tool hint?>" + picture + "</XuiCanvas>",
      "<XuiCanvas>" + picture + "</XuiCanvas><XuiCanvas/>",
      "<XuiCanvas><Properties><Id>a & b</Id></Properties></XuiCanvas>",
      // Refusals: of the scene, of the XML after a traced start, of depth.
      "<XuiCanvas><Timelines><Timeline><Id/></Timeline></Timelines></XuiCanvas>",
      "<XuiCanvas><Properties><Bogus>1</Bogus></Properties>" + picture + "<Oops></XuiCanvas>",
      "<XuiImage/>",
      "",
      deep,
  };
  unsigned const level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  int n = 0;
  for (std::string const& text : cases) {
    // A file of its own for each reading: a line about a file is told once.
    std::string const streamPath = "stream" + std::to_string(n) + ".xui";
    std::string const treePath = "tree" + std::to_string(n++) + ".xui";
    testing::internal::CaptureStdout();
    Xui::XUIData* streamed = Xui::XuiLoadFromText(text.c_str(), streamPath.c_str());
    std::string streamTraces = testing::internal::GetCapturedStdout();
    // The file names appear in the traces, so stream3.xui is rewritten to tree3.xui before the two
    // outputs are compared. The loop ends because the replacement does not contain the name
    // searched for.
    for (std::size_t at; (at = streamTraces.find(streamPath)) != std::string::npos;)
      streamTraces.replace(at, streamPath.size(), treePath);
    testing::internal::CaptureStdout();
    Xui::XUIData* tree = Xui::XuiLoadFromTextAsTree(text.c_str(), treePath.c_str());
    std::string const treeTraces = testing::internal::GetCapturedStdout();
    std::string const what = text.substr(0, 90);
    EXPECT_EQ(streamTraces, treeTraces) << what;
    // After this line both readings have succeeded or both have failed, so testing one pointer
    // below is enough.
    ASSERT_EQ(streamed != nullptr, tree != nullptr) << what;
    if (tree) {
      std::string streamXml, treeXml;
      // Comparing the saved texts checks whole trees at once, including the order of elements, and
      // a failure prints both.
      ASSERT_TRUE(Xui::XuiSaveToText(streamed, streamXml));
      ASSERT_TRUE(Xui::XuiSaveToText(tree, treeXml));
      EXPECT_EQ(streamXml, treeXml) << what;
      // Scene data keeps what the text leaves out (a named frame without a name).
      ::XUIObjectData a, b;
      XUIObjectData_Construct(&a);
      XUIObjectData_Construct(&b);
      // The two statuses are compared with each other and not with 0. The targets are stack nodes,
      // so they are destructed below without XuiFree.
      EXPECT_EQ(XuiObjectDataConvert_r(streamed->mRoot, &a), XuiObjectDataConvert_r(tree->mRoot, &b)) << what;
      ExpectSameTree(&a, &b, what);
      XUIObjectData_Destruct(&a);
      XUIObjectData_Destruct(&b);
    }
    Xui::XuiReleaseFDataFrom(streamed);
    Xui::XuiReleaseFDataFrom(tree);
  }
  setTraceLevel(level);
}

TEST_F(SceneFiles, ConvertedSceneData) {
  ::XUIObjectData* root = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromText(Write(".xui", kScene).c_str(), &root), 0);
  // Fetched for the name pointer in the class record: the check below compares addresses, so a
  // loaded node must share the registered text and not hold a copy of it.
  XUIClass canvas;
  XuiGetClass(Canvas::s_hClass, &canvas);
  EXPECT_EQ(root->mClassName, canvas.mClassName) << "the registered class's own text";
  ASSERT_EQ(root->mChildren->mCount, 2);
  // The children's index is sorted by id: Label before Picture.
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("Label", root->mChildren), Child(root, 1));
  // The children keep the order of the file, and the sorted order lives in this separate index.
  // Entry 0 is 1 because Label, first by id, is child 1.
  ASSERT_NE(root->mChildren->mIndex, nullptr);
  EXPECT_EQ(root->mChildren->mIndex[0], 1u);
  ::XUIObjectData* picture = XUIObjectData_FindChildById(root, "Picture");
  ASSERT_NE(picture, nullptr);
  XUIPropertyData* color = Property(picture, "TextColor");
  ASSERT_NE(color, nullptr);
  // An exact comparison: ownership of the value is the one flag set on the record.
  EXPECT_EQ(color->mFlags, kXUIPropertyDataOwnsValue);
  // The scene has FF00FF00, with alpha first, which is opaque green; green is index 1.
  EXPECT_FLOAT_EQ(color->mValue->mFloats[1], 1.0f);
  EXPECT_STREQ(Property(picture, "ImagePath")->mValue->mString, "Data/fox.png");
  EXPECT_EQ(Property(picture, "ImagePath")->mDefinition->mFlags, kXUIPropDefFlagFilePath);
  // The root is marked as owner of its children and its properties, and the single Free at the end
  // relies on that.
  EXPECT_EQ(root->mFlags, kXUIObjectDataOwnsChildren | kXUIObjectDataOwnsProperties);
  EXPECT_EQ(root->mNamedFrames[2].mName, (tStringID<char, 1, 512>::AddString("Park")));
  XUISubtimelineData const& track = root->mTimelines[0];
  EXPECT_STREQ(track.mId, "Picture");
  EXPECT_STREQ(track.mPaths[1].mDefinitions[0]->mName, "Position");
  EXPECT_EQ(XUIKeyframeData_Interpolation(&track.mKeyframes[1]), 2u);
  EXPECT_EQ(track.mKeyframes[1].mEaseOut, -30);
  // The track called Missing survives conversion although it has no target; it simply has no
  // paths.
  EXPECT_EQ(root->mTimelines[1].mPathCount, 0);
  Free(root);
}

TEST_F(SceneFiles, XmlRoundTripKeepsEverything) {
  ::XUIObjectData* first = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromText(Write(".xui", kScene).c_str(), &first), 0);
  // The second route: parse the same text, save it to another file and load that. The comparison
  // is made on converted trees, so differences in layout between the two texts do not count.
  Xui::XUIData* data = Xui::XuiLoadFromText(kScene, "scene.xui");
  ASSERT_TRUE(Xui::XuiSaveToTextFile(data, (mFolder + "2.xui").c_str()));
  Xui::XuiReleaseFDataFrom(data);
  // The refused save names the file just written, and the load below still needs it, so a refusal
  // must not empty or replace that file.
  EXPECT_FALSE(Xui::XuiSaveToTextFile(nullptr, (mFolder + "2.xui").c_str()));
  ::XUIObjectData* second = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromText((mFolder + "2.xui").c_str(), &second), 0);
  ExpectSameTree(first, second, "root");
  Free(first);
  Free(second);
}

TEST_F(SceneFiles, BinaryRoundTripKeepsEverything) {
  ::XUIObjectData* first = nullptr;
  std::string const path = Write(".xui", kScene);
  ASSERT_EQ(XuiLoadObjectDataFromText(path.c_str(), &first), 0);
  // Neither this count nor the extra flag bit on child 0 can come from the XML. Finding them after
  // the load proves that the tree was read from the binary file.
  first->mRefCount = 3;
  Child(first, 0)->mFlags |= 0x40;
  ASSERT_EQ(XuiWriteObjectDataToBinary((mFolder + ".xub").c_str(), first), 0);
  ::XUIObjectData* second = nullptr;
  // The path still ends in .xui; the loader itself turns to scene.xub, which lies beside it.
  ASSERT_EQ(XuiLoadObjectDataFromBinary(path.c_str(), &second), 0) << "the twin is read";
  ExpectSameTree(first, second, "root");
  EXPECT_EQ(second->mRefCount, 3u);
  // The twin's values lie in their arrays' room, which the file never says.
  EXPECT_EQ(second->mFlags, first->mFlags | kXUIObjectDataValuesInRoom);
  EXPECT_EQ(Child(second, 0)->mFlags, Child(first, 0)->mFlags | kXUIObjectDataValuesInRoom) << "extra flag bits travel";
  std::vector<unsigned char> written;
  std::vector<unsigned char> rewritten;
  // Stricter than ExpectSameTree, which looks at neither flags nor reference counts: here both
  // trees must produce the same bytes.
  Xui::XuiWriteObjectDataImage(first, written);
  Xui::XuiWriteObjectDataImage(second, rewritten);
  EXPECT_EQ(rewritten, written) << "the twin writes the file it was read from";
  EXPECT_NE(Child(second, 0)->mFlags & 0x40u, 0u);
  char const* id = nullptr;
  XUIObjectData_GetId(second, &id);
  EXPECT_STREQ(id, "Root");
  // A value in the room still owns its text: renaming replaces it alone.
  EXPECT_TRUE(XUIObjectData_SetId(second, "Renamed"));
  XUIObjectData_GetId(second, &id);
  EXPECT_STREQ(id, "Renamed");
  Free(first);
  Free(second);
}

// The binary reader sorts an element's properties once per list of rows and
// hands the order on to later elements listing the same rows; elements that
// list them in another order, fewer of them, or more lists than it keeps,
// must still find each of their own properties by name.
TEST_F(SceneFiles, BinaryElementsFindEachPropertyByNameWhateverOrderTheyListThem) {
  // Lists 0, 1 and 7 are equal and list 2 is their exact reverse. Five other lists stand between 1
  // and 7, so the last element meets a list that the reader last saw long before. Id occurs in
  // each list because the elements are looked up by it.
  std::vector<std::vector<std::string>> const lists = {
      {"Show", "Id", "Opacity", "Width"},
      {"Show", "Id", "Opacity", "Width"},
      {"Width", "Opacity", "Id", "Show"},
      {"Id", "Width"},
      {"Height", "Id", "Index"},
      {"Text", "Id"},
      {"Frame", "Id", "Show"},
      {"Show", "Id", "Opacity", "Width"},
  };
  // Makes the text for the scene and the expected value from one rule, with values that depend on
  // the element. Element 2 gets Id E2, Show true, Text "words 2" and 3 for the rest, so a record
  // taken from a neighbour shows up.
  auto text = [](std::string const& name, std::size_t element) {
    if (name == "Id") return "E" + std::to_string(element);
    if (name == "Show") return std::string(element % 2 ? "false" : "true");
    if (name == "Text") return "words " + std::to_string(element);
    return std::to_string(element + 1);
  };
  std::string xml = R"(<XuiCanvas version="000c"><Properties><Id>Root</Id></Properties>)";
  for (std::size_t e = 0; e < lists.size(); ++e) {
    xml += "<XuiElement><Properties>";
    for (std::string const& name : lists[e]) xml += "<" + name + ">" + text(name, e) + "</" + name + ">";
    xml += "</Properties></XuiElement>";
  }
  xml += "</XuiCanvas>";
  std::string const path = Write(".xui", xml);
  ::XUIObjectData* tree = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromText(path.c_str(), &tree), 0);
  // Writes the binary file beside the .xui file, so the load by the .xui path below goes through
  // the binary reader under test.
  ASSERT_EQ(XuiWriteObjectDataToBinary((mFolder + ".xub").c_str(), tree), 0);
  Free(tree);
  ASSERT_EQ(XuiLoadObjectDataFromBinary(path.c_str(), &tree), 0);

  for (std::size_t e = 0; e < lists.size(); ++e) {
    SCOPED_TRACE("element " + std::to_string(e));
    ::XUIObjectData* element = XUIObjectData_FindChildById(tree, ("E" + std::to_string(e)).c_str());
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->mProperties->mCount, static_cast<std::int32_t>(lists[e].size()));
    for (std::string const& name : lists[e]) {
      XUIPropertyData const* record = Property(element, name.c_str());
      ASSERT_NE(record, nullptr) << name;
      // The member to read depends on the property's type: strings are in mString, Show and Frame
      // in mUint, Index in mInt, and the remaining numbers in mFloats[0].
      XUIElementPropVal const& value = *record->mValue;
      if (name == "Id" || name == "Text") {
        EXPECT_STREQ(value.mString, text(name, e).c_str());
      } else if (name == "Show") {
        EXPECT_EQ(value.mUint, e % 2 ? 0u : 1u);
      } else if (name == "Frame") {
        EXPECT_EQ(value.mUint, e + 1);
      } else if (name == "Index") {
        EXPECT_EQ(value.mInt, static_cast<std::int32_t>(e + 1));
      } else {
        EXPECT_EQ(value.mFloats[0], static_cast<float>(e + 1)) << name;
      }
    }
  }
  Free(tree);
}

TEST_F(SceneFiles, TwinSelection) {
  std::string const xml = Write(".xui", kScene);
  ::XUIObjectData* out = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromBinary(xml.c_str(), &out), 0) << "no twin: the XML";
  ::XUIObjectData* small = static_cast<::XUIObjectData*>(XuiAllocFunc(sizeof(::XUIObjectData)));
  XUIObjectData_Construct(small);
  // A root class unlike the XuiCanvas of the XML, so the class name alone tells which of the two
  // files was read.
  small->mClassName = "XuiImage";
  ASSERT_EQ(XuiWriteObjectDataToBinary((mFolder + ".xub").c_str(), small), 0);
  Free(small);
  Free(out);
  ASSERT_EQ(XuiLoadObjectDataFromBinary((xml + ".bak").c_str(), &out), 0);
  EXPECT_STREQ(out->mClassName, "XuiImage") << "x.xui.bak reads x.xub";
  EXPECT_EQ(out->mProperties, nullptr) << "no properties stored as size 0, count 0";
  Free(out);
  // The path of the binary file itself is not accepted; the loader expects the name of the .xui
  // file and finds the other from it.
  EXPECT_EQ(XuiLoadObjectDataFromBinary((mFolder + ".xub").c_str(), &out), XUI_E_FAIL);
}

// A scene file read from its XML is read again from its kept image while the
// file stays as it was: rewritten in place with its stamp put back, the old
// scene still loads; written anew, or a class registered, the XML is read.
TEST_F(SceneFiles, XmlReadAgainComesFromItsImageUntilTheFileOrTheClassesChange) {
  Xui::XuiSceneImages& images = Xui::XuiSceneImages::Instance();
  std::string const path = Write(".xui", kScene);
  // Child 0 is the Picture, whose Text is the part of the scene that this test rewrites.
  auto text = [](::XUIObjectData* tree) { return std::string(Property(Child(tree, 0), "Text")->mValue->mString); };
  ::XUIObjectData* first = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromBinary(path.c_str(), &first), 0);
  // Exactly one image, although the store is shared: registering the classes in SetUp drops
  // whatever was kept before, as the end of this test shows.
  EXPECT_EQ(images.Count(), 1u);
  EXPECT_GT(images.Bytes(), 0u);

  struct stat written {};
  ASSERT_EQ(stat(path.c_str(), &written), 0);
  std::string other = kScene;
  // Both phrases have nine characters, so the file keeps its size and only its content changes.
  other.replace(other.find("Once upon"), 9, "Long ago!");
  Write(".xui", other);
  // Puts back the access and modification times taken before the rewrite. utimensat works in
  // nanoseconds, so the stamp matches exactly and the change cannot be seen from it.
  timespec const times[2] = {written.st_atim, written.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  ::XUIObjectData* again = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromBinary(path.c_str(), &again), 0);
  ExpectSameTree(first, again, "root");
  EXPECT_EQ(text(again), "Once upon a time") << "the kept image, not the file";
  Free(again);

  // Ten characters replace nine, so the size differs as well as the time. The reload is then
  // noticed even if the clock is too coarse to give the two writes different stamps.
  std::string const newer = other.replace(other.find("Long ago!"), 9, "Long ago?!");
  Write(".xui", newer);
  ASSERT_EQ(XuiLoadObjectDataFromBinary(path.c_str(), &again), 0);
  EXPECT_EQ(text(again), "Long ago?! a time") << "a file written again is read again";
  Free(again);
  EXPECT_EQ(images.Count(), 1u) << "its image replaced";

  struct Later : XuiObjectImplBase<Later> {
    static std::int32_t DispatchMessage(Later*, XUIMessage*) { return 0; }
  };
  XUIClass const later = Later::ClassRecord("Later", "XuiElement");
  ASSERT_EQ(XuiRegisterClass(&later, nullptr), 0);
  EXPECT_EQ(images.Count(), 0u) << "a new class drops every image";
  EXPECT_EQ(XuiUnregisterClass("Later"), 0);
  Free(first);
}

// Kept images stay within their budget, the least recently used dropped.
TEST_F(SceneFiles, KeptImagesStayWithinTheirBudget) {
  ::XUIObjectData* tree = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromText(Write(".xui", kScene).c_str(), &tree), 0);
  std::vector<unsigned char> image;
  Xui::XuiWriteObjectDataImage(tree, image);
  // Room for two and a half images, so two fit and a third forces one out. This is a local store,
  // apart from the shared instance.
  Xui::XuiSceneImages images(2 * image.size() + image.size() / 2);
  std::vector<std::string> paths;
  // The same text goes into each file, so all images have one size and the byte total can be
  // checked as a multiple of it.
  for (char const* name : {"a.xui", "b.xui", "c.xui"}) paths.push_back(Write(name, kScene));
  images.Keep(paths[0].c_str(), tree);
  images.Keep(paths[1].c_str(), tree);
  ::XUIObjectData* out = nullptr;
  std::int32_t status = -1;
  // Loading counts as use: a becomes more recent than b, so b is the one to go when c is kept.
  ASSERT_TRUE(images.Load(paths[0].c_str(), &out, status));
  EXPECT_EQ(status, 0);
  Free(out);
  images.Keep(paths[2].c_str(), tree);
  EXPECT_EQ(images.Count(), 2u);
  EXPECT_EQ(images.Bytes(), 2 * image.size());
  EXPECT_FALSE(images.Load(paths[1].c_str(), &out, status)) << "the least recently used went";
  ASSERT_TRUE(images.Load(paths[0].c_str(), &out, status));
  Free(out);
  ASSERT_TRUE(images.Load(paths[2].c_str(), &out, status));
  Free(out);
  // With the file removed, its image is no longer served, and the failed load also drops it: the
  // byte total falls to one image, the one for a.
  std::remove(paths[2].c_str());
  EXPECT_FALSE(images.Load(paths[2].c_str(), &out, status)) << "a file gone is no image";
  EXPECT_EQ(images.Bytes(), image.size());
  Free(tree);
}

TEST_F(SceneFiles, BinaryGuards) {
  ::XUIObjectData* tree = nullptr;
  ASSERT_EQ(XuiLoadObjectDataFromText(Write(".xui", kScene).c_str(), &tree), 0);
  ASSERT_EQ(XuiWriteObjectDataToBinary((mFolder + ".xub").c_str(), tree), 0);
  Free(tree);
  std::vector<unsigned char> const good = Bytes(mFolder + ".xub");
  ::XUIObjectData* out = nullptr;
  // The unchanged image must load first; otherwise the refusals below would prove nothing about
  // the changed words.
  ASSERT_EQ(LoadImage(good, &out), 0);
  Free(out);

  // Copies the good image and overwrites four bytes at the given offset, lowest byte first: 0x101
  // at offset 8 becomes 01 01 00 00. The offset must leave room for all four bytes.
  auto patched = [&](std::size_t at, std::uint32_t word) {
    std::vector<unsigned char> bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(word >> (8 * i));
    return bytes;
  };
  std::size_t const fixed = 12 + 256;  // the root's words after its class name
  struct Case {
    char const* mWhat;
    std::vector<unsigned char> mBytes;
  };
  // Each case but the last changes one word. After the 12-byte header and 256-byte class name
  // come, counted from fixed, the property element size at 0, the property count at 4, the child
  // element size at 8, the resolved frames at 20 and the timeline count at 24; variable data
  // starts at 28. The 7 resolved frames exceed the scene's 6 named frames by one.
  std::vector<Case> const cases = {
      {"header longer than 8", patched(0, 12)},
      {"bad magic", patched(4, 0x58554231)},
      {"bad version", patched(8, 0x101)},
      {"bad property element size", patched(fixed, 24)},
      {"huge property count", patched(fixed + 4, 0x40000000)},
      {"bad child element size", patched(fixed + 8, 47)},
      {"more resolved frames than frames", patched(fixed + 20, 7)},
      {"huge timeline count", patched(fixed + 24, 0xFFFFFFFF)},
      {"huge string length", patched(fixed + 28 + 5, 0x7FFFFFFF)},
      {"empty body", std::vector<unsigned char>(good.begin(), good.begin() + 12)},
  };
  for (Case const& c : cases) {
    // A refusal may leave the preset address or write null, but must not hand out a partly built
    // tree.
    out = reinterpret_cast<::XUIObjectData*>(1);
    EXPECT_LT(LoadImage(c.mBytes, &out), 0) << c.mWhat;
    EXPECT_TRUE(out == nullptr || out == reinterpret_cast<::XUIObjectData*>(1)) << c.mWhat;
  }
  // Every truncation of the file is refused.
  for (std::size_t size = 0; size < good.size(); ++size) {
    // The loop stops one byte short of the full image, so it covers each shorter length, from the
    // empty input on.
    std::vector<unsigned char> const prefix(good.begin(), good.begin() + static_cast<long>(size));
    out = nullptr;
    // ASSERT ends the test at the first length that loads, and the printed size tells where the
    // cut was.
    ASSERT_LT(LoadImage(prefix, &out), 0) << size;
  }
  // A header length of 0 is accepted: the body follows the length word.
  std::vector<unsigned char> shortHeader = patched(0, 0);
  // A header length of 0 means that no magic or version follows, so those 8 bytes are taken out
  // and the body starts at offset 4.
  shortHeader.erase(shortHeader.begin() + 4, shortHeader.begin() + 12);
  ASSERT_EQ(LoadImage(shortHeader, &out), 0);
  Free(out);

  // Records nested deeper than the readers recurse are refused.
  std::vector<unsigned char> nested = {8, 0, 0, 0, '0', 'B', 'U', 'X', 0, 1, 0, 0};
  // Appends the fixed part of one node: 256 bytes of class name and seven 32-bit words, all zero
  // at first. Zero counts mean no properties, frames or timelines, so only the two child words
  // need to be set.
  auto record = [&](bool withChild) {
    std::vector<unsigned char> fixedPart(256 + 28, 0);
    // Copies the ten letters without a terminator; the zero fill behind them supplies it.
    std::memcpy(fixedPart.data(), "XuiElement", 10);
    if (withChild) {
      // The same places as fixed + 8 and fixed + 12 above, counted from the start of the node.
      // Writing the low byte is enough, since the words are stored lowest byte first: element size
      // 48, one child.
      fixedPart[256 + 8] = 48;
      fixedPart[256 + 12] = 1;
    }
    nested.insert(nested.end(), fixedPart.begin(), fixedPart.end());
  };
  // 400 nodes that each hold the next one, closed by a leaf, make 401 levels.
  for (int i = 0; i < 400; ++i) record(true);
  record(false);
  // Eight zero bytes for each of the 401 nodes stand behind the leaf, so that depth is what gets
  // the image refused and not data that ends too soon.
  for (int i = 0; i < 401 * 8; ++i) nested.push_back(0);
  EXPECT_LT(LoadImage(nested, &out), 0);
}
