// Page files over arbitrary bytes: the file goes through YGUIGrid::LoadFromXml,
// then the page is updated, played, given touches and keys and drawn in both
// orientations. It runs in an empty scratch folder, so no picture is found.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "Canvas/CanvasLayer.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIMessage.h"

namespace {

std::string gPagePath;
CanvasLayer* gLayer = nullptr;

YGUIMessage Message(int kind, int key, int x, int y) {
  YGUIMessage message;
  message.mKind = kind;
  message.mKey = key;
  message.mX = static_cast<int16_t>(x);
  message.mY = static_cast<int16_t>(y);
  return message;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/fuzz-widget-page-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  gPagePath = std::string(folder) + "/page.xml";
  // The loader traces what it skips; that would drown the fuzzer's reports.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  gLayer = new CanvasLayer;
  gLayer->Initialize(0, 0, 480, 272);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(gPagePath.c_str(), "wb");
  if (!file) std::abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  YGUIGrid grid(nullptr);
  try {
    grid.LoadFromXml(gPagePath);
  } catch (const std::exception&) {
    grid.Destroy();
    return 0;
  }
  grid.EnableFuntion(EFT_AutoUnfocus);
  for (const char* name : {"in", "loop", "", "out"})
    if (grid.IsAnimationExist(name)) grid.PlayDelayAnime(name);
  for (int i = 0; i < grid.GetControlNum(); ++i)
    if (YGUIControl* control = dynamic_cast<YGUIControl*>(grid.GetControl(i))) {
      grid.RequestFocus(control);
      if (i % 2) control->Disable();
    }
  const YGUIMessage messages[] = {Message(4, -1, 10, 10), Message(7, -1, 300, 200), Message(5, -1, 10, 10),
                                  Message(2, 2, 0, 0),    Message(2, 1, 0, 0),      Message(2, 4, 0, 0)};
  int step = 0;
  for (const YGUIMessage& message : messages) {
    grid.DealMessage(message);
    grid.Update(step++ % 2 ? 0.0333f : 0.25f);
    gLayer->Clear();
    grid.Render(*gLayer, step % 2 ? eOrientationLandscape : eOrientationPortrait);
  }
  grid.Destroy();
  return 0;
}
