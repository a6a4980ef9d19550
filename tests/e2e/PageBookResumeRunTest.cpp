// PageBook's title page with a saved reading position, played by zuli-host:
// the page asks through the yes/no box before anything of it starts; "No"
// starts the title page's narration, "Yes" opens the saved spread and page
// in the reading mode the save names.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const Rgb kBox{200, 170, 230};
const Rgb kCover{230, 150, 30};
const double kTitleNarrationHz = 880, kAmbientHz = 330, kNarrationHz = 440;
const int kAnswerFrame = 40;

// The resume question's box, a lilac box at (140, 86), fading in and out,
// whose "Yes" (Button0) and "No" (Button1) sit at screen (150, 136) and
// (250, 136), 80 x 40 each.
const char kYesNoBox[] = R"(<XuiVisual><Properties><Id>XuiMessageBox_YesNo</Id></Properties>
<XuiMessageBox><Properties><Id>ResumeBox</Id><Position>140,86,0</Position><Width>200</Width><Height>100</Height>
</Properties>
<XuiImage><Properties><Id>Back</Id><Width>200</Width><Height>100</Height><ImagePath>box.png</ImagePath></Properties>
</XuiImage>
<XuiButton><Properties><Id>Button0</Id><Position>10,50,0</Position><Width>80</Width><Height>40</Height></Properties>
</XuiButton>
<XuiButton><Properties><Id>Button1</Id><Position>110,50,0</Position><Width>80</Width><Height>40</Height></Properties>
</XuiButton>
<Timelines><NamedFrames>
<NamedFrame><Name>TransTo</Name><Time>0</Time><Command>play</Command></NamedFrame>
<NamedFrame><Name>EndTransTo</Name><Time>10</Time><Command>stop</Command></NamedFrame>
<NamedFrame><Name>TransBackFrom</Name><Time>20</Time><Command>play</Command></NamedFrame>
<NamedFrame><Name>EndTransBackFrom</Name><Time>30</Time><Command>stop</Command></NamedFrame>
</NamedFrames>
<Timeline><Id>Back</Id><TimelineProp>Opacity</TimelineProp>
<KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame>
<KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>0</Prop></KeyFrame>
</Timeline></Timelines></XuiMessageBox></XuiVisual>
)";

// The title page as a story page (the fixture's is a plain scene) with its
// narration and the box in the default skin (boxes are looked up there), and
// a save of spread 3 page 1 in reading mode 5; the box's button at (x, 156)
// is touched at the answer frame.
std::string ResumeBook(const TempFolder& dir) {
  const std::string book = CopyPageBook(dir, 0);
  const std::string skin = book + "/Data/Xui/Skin/Default.xui";
  std::string visuals = ReadAll(skin);
  const std::size_t end = visuals.rfind("</XuiCanvas>");
  EXPECT_NE(end, std::string::npos);
  if (end != std::string::npos) visuals.insert(end, kYesNoBox);
  WriteAll(skin, visuals);
  const std::string scene = book + "/Data/PageBook/Spread00/Spread00.xui";
  std::string xml = ReadAll(scene);
  const std::string plain = "<Id>Spread00</Id><Width>480</Width><Height>272</Height>";
  const std::size_t at = xml.find(plain);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) xml.insert(at + plain.size(), "<ClassOverride>ISScene</ClassOverride>");
  WriteAll(scene, xml);
  std::system(("mkdir -p " + Quote(book + "/Data/PageBook/Audio")).c_str());
  EXPECT_TRUE(WriteTone(book + "/Data/PageBook/Audio/title.wav", kTitleNarrationHz, 1.0));
  EXPECT_TRUE(PrepareSave(dir, {{"read mode", 5}, {"latest spread", 3}, {"latest page", 1}}));
  return book;
}

RunResult Answer(const TempFolder& dir, int x, int frames) {
  const std::string book = ResumeBook(dir);
  WriteAll(dir / "events.txt", std::to_string(kAnswerFrame) + " touch " + std::to_string(x) + " 156\n" +
                                   std::to_string(kAnswerFrame + 6) + " release\n");
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") +
                          " --capture-at " + EveryFrame(frames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
}

TEST(PageBookResumeRun, NoStartsTheTitlePagesNarrationOnlyOnceAnswered) {
  TempFolder dir;
  RunResult run = Answer(dir, 290, 150);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(At(dir, kAnswerFrame - 5, 145, 90), kBox)) << At(dir, kAnswerFrame - 5, 145, 90);
  EXPECT_TRUE(Near(At(dir, 120, 145, 90), kCover)) << "the box closed over the title page";
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_LT(mix.Strength(1, kAnswerFrame, kTitleNarrationHz), 0.01) << "nothing of the page before the answer";
  EXPECT_GT(mix.Strength(kAnswerFrame + 30, kAnswerFrame + 70, kTitleNarrationHz), 0.1);
  EXPECT_EQ(SaveWord(dir, "latest spread"), 0);
}

TEST(PageBookResumeRun, YesOpensTheSavedPageReadingWithMeForSavedModeFive) {
  TempFolder dir;
  const int frames = 330;
  RunResult run = Answer(dir, 190, frames);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(At(dir, kAnswerFrame - 5, 145, 90), kBox));
  // Spread 3's page 1 (its mark at (25, 65)) to the end: reading with me
  // never turns it.
  const Rgb mark{60, 200, 190};
  EXPECT_TRUE(Near(At(dir, 100, 25, 65), mark)) << At(dir, 100, 25, 65);
  EXPECT_TRUE(Near(At(dir, frames, 25, 65), mark)) << At(dir, frames, 25, 65);
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_LT(mix.Strength(1, frames, kTitleNarrationHz), 0.01) << "the title page's narration never plays";
  // Mode 1: the narration plays, and the ambient comes in after the music.
  EXPECT_GT(mix.Strength(60, 100, kNarrationHz), 0.1);
  EXPECT_GT(mix.Strength(frames - 30, frames, kAmbientHz), 0.05);
  EXPECT_EQ(SaveWord(dir, "latest spread"), 3);
  EXPECT_EQ(SaveWord(dir, "latest page"), 1);
}

// Leaving while the question is open keeps the saved place for the next
// start, which asks again; however the run ends.
TEST(PageBookResumeRun, LeavingAtTheQuestionKeepsTheSavedPlace) {
  enum Way { kFramesRunOut, kExitEvent, kStopSignal };
  for (Way way : {kFramesRunOut, kExitEvent, kStopSignal}) {
    SCOPED_TRACE(way);
    TempFolder dir;
    const std::string book = ResumeBook(dir);
    const std::string app = Quote(STORYLOOM_LIB) + " " + Quote(book);
    if (way == kStopSignal) {
      // Stopped once the box is up, as a Ctrl-C would.
      const pid_t host = StartHost(dir, "--virtual-clock --capture " + Quote(dir / "cap") + " --capture-at 60 " + app);
      ASSERT_GT(host, 0);
      while (RealPath(dir / "cap/60.png").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_EQ(kill(host, SIGINT), 0);
      int raw = 0;
      ASSERT_EQ(waitpid(host, &raw, 0), host);
      EXPECT_TRUE(WIFEXITED(raw)) << ReadAll(dir / "host-output.txt");
    } else {
      WriteAll(dir / "events.txt", way == kExitEvent ? "300 exit\n" : "");
      RunResult run = RunHost(dir, "--virtual-clock --frames " + std::string(way == kExitEvent ? "900" : "300") +
                                       " --events " + Quote(dir / "events.txt") + " " + app);
      ASSERT_EQ(run.status, 0) << run.output;
    }
    EXPECT_EQ(SaveWord(dir, "latest spread"), 3);
    EXPECT_EQ(SaveWord(dir, "latest page"), 1);
    EXPECT_EQ(SaveWord(dir, "read mode"), 5);
    // The next start asks again.
    RunResult again =
        RunHost(dir, "--virtual-clock --frames 40 --capture " + Quote(dir / "again") + " --capture-at 35 " + app);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(Near(PixelOf(dir / "again/35.png", 145, 90), kBox)) << PixelOf(dir / "again/35.png", 145, 90);
  }
}

}  // namespace
