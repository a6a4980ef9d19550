// A book drawn only where each frame changed (kept frames, redrawn regions,
// draws under an opaque full-screen picture left out) shows, frame for
// frame, the picture of the same run drawn whole in every frame.
#include <gtest/gtest.h>

#include "LanternFoxRun.h"

namespace {

using namespace LanternFoxRun;

struct BookRun {
  const char* what;
  int spread, page;  // where the book opens (page 0: its first)
  int frames;
  std::string events;
};

// The first frames at which the two runs' captures differ, as "FRAME (x, y)".
std::string Differences(const TempFolder& kept, const TempFolder& whole, int frames) {
  std::string differ;
  int count = 0;
  for (int f = 1; f <= frames; ++f) {
    Frame a, b;
    const std::string name = "cap/" + std::to_string(f) + ".png";
    if (!a.Read(kept / name) || !b.Read(whole / name)) return "frame " + std::to_string(f) + " not captured";
    for (size_t i = 0; i < a.rgba.size(); ++i)
      if (a.rgba[i] != b.rgba[i]) {
        const size_t pixel = i / 4;
        if (++count <= 8)
          differ += std::to_string(f) + " (" + std::to_string(pixel % 480) + ", " + std::to_string(pixel / 480) + ") ";
        break;
      }
  }
  return count ? std::to_string(count) + " frames differ, first " + differ : "";
}

TEST(KeptFramesRun, EveryFrameOfAPageRunAnIntroAndACardIsThePictureOfARunDrawingEveryFrameWhole) {
  const std::string fair = "150 buttons 0x1\n152 buttons 0\n" + Tap(300, "240 210");
  const BookRun runs[] = {
      {"the title page, its arrows pulsing", 0, 0, 240, ""},
      {"a story page read, then turned", 1, 0, 420, Swipe(360, 400, -20)},
      {"the bongo game's intro, its loading page and its tutorial card over the round", 7, 3, 460, fair},
  };
  for (const BookRun& run : runs) {
    SCOPED_TRACE(run.what);
    TempFolder kept, whole;
    const std::string args = "--virtual-clock --frames " + std::to_string(run.frames) + " --capture cap --capture-at " +
                             EveryFrame(run.frames) + " --events events.txt " + Quote(STORYLOOM_LIB) + " ";
    for (const TempFolder* dir : {&kept, &whole}) {
      const std::string book = CopyBook(*dir, run.spread);
      if (run.page > 0) {
        std::string xml = ReadAll(book + "/Data/config.xml");
        SetRootKey(xml, "StartPage", "int", std::to_string(run.page));
        WriteAll(book + "/Data/config.xml", xml);
      }
      WriteAll(*dir / "events.txt", run.events);
      const RunResult r = RunHost(*dir, (dir == &whole ? "--draw-every-frame " : "") + args + Quote(book), false);
      ASSERT_EQ(r.status, 0) << r.output;
    }
    EXPECT_EQ(Differences(kept, whole, run.frames), "");
  }
}

}  // namespace
