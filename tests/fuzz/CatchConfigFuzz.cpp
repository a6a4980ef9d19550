// A catch game's configuration from its ".par" bytes: the records the catch
// games read, then 1000 seeded draws of the berry factory before and after
// the second half over a fixed tree of three berries and two worms, with its
// restores; then 1000 seeded draws each of the conveyor game's factory and
// of the turnstile game's, whose chosen types are tried against the sectors
// of the file's radio lines, with every gate and the entry point placed in a
// sector. Without a started framework no item frame can be made, so every
// draw that would create an item redraws: the bound on the draws is what is
// tried here, with the tree bookkeeping driven by what the file says. Last,
// storyloom-tool's "catch dump" lists the file (its output thrown away),
// with its checks of the belt's bonus lines, the sectors and the gates.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <string>

#include "Base/Math/float/tMath.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItemFactory.h"
#include "MiniGames/CatchObject/Gantrix/GantrixVehicle.h"
#include "ToolCommand.h"

namespace {

// The input as a file for the dump, in a fresh temporary folder; empty when
// none can be made.
std::string DumpFile() {
  static std::string name;
  if (name.empty()) {
    char folder[] = "/tmp/fuzz-catch-XXXXXX";
    if (mkdtemp(folder)) name = std::string(folder) + "/catch.par";
    // The dump prints every record: nobody reads it here.
    if (!std::freopen("/dev/null", "w", stdout)) name.clear();
  }
  return name;
}

void RunDump(const std::uint8_t* data, std::size_t size) {
  std::string const path = DumpFile();
  ToolCommand const* dump = ToolCommand::Find("catch", "dump");
  if (path.empty() || !dump) return;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  dump->Execute({path});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int const tables = tMath::generateFloatTrigonometricFunctionTable();
  (void)tables;
  CatchObjectParamReader::Destroy();
  CatchObjectParamReader& reader = CatchObjectParamReader::Get();
  reader.loadBinary(data, size);
  reader.Load(nullptr);
  tMath::iRandomSeed(static_cast<unsigned>(size));

  std::list<_XUIOBJ*> items;
  BerryCatchItemFactory factory;
  factory.Initial(nullptr, &items);
  factory.mTotal[0] = factory.mOnTree[0] = 3;
  factory.mTotal[1] = factory.mOnTree[1] = 2;
  factory.mMinOnTree[0] = reader.mBerryMinOnTree;
  factory.mMinOnTree[1] = reader.mWormMinOnTree;
  factory.mRestoreCount[0] = reader.mBerryRestoreCount;
  factory.mRestoreCount[1] = reader.mWormRestoreCount;
  for (int draw = 0; draw < 1000; ++draw) {
    if (draw == 500) factory.mSpeedUp = 1;
    factory.CreateOnce();
    factory.MakeItemFall(draw % 3 - 1);
    if (draw % 100 == 99) {
      factory.BerryRestore(INT_MAX, 0);
      factory.BerryRestore(INT_MAX, 1);
    }
  }
  factory.SetNextCreate();

  CatchObjectItemFactory belt;
  belt.Initial(nullptr, &items);
  GantrixItemFactory turnstile;
  turnstile.Initial(nullptr, &items);
  for (int draw = 0; draw < 1000; ++draw) {
    if (draw == 500) belt.mSpeedUp = turnstile.mSpeedUp = 1;
    belt.CreateOnce();
    turnstile.CreateOnce();
    turnstile.CheckCreateCondition();
  }
  for (CatchVec3 const& gate : reader.mGXGatePoints) GantrixVehicle::SectorOf(gate.x, gate.y);
  GantrixVehicle::SectorOf(reader.mGXEnterPoint.x, reader.mGXEnterPoint.y);
  CatchObjectParamReader::Destroy();
  RunDump(data, size);
  return 0;
}
