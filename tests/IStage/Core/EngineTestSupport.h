#pragma once
#include <filesystem>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "IStage/Core/IStageContext.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/DeviceStorage.h"

// A device root of its own for the player, and an engine context made by
// hand (no module), as a started book's, as the facade's global for the
// life of the object.
class BareEngine {
 public:
  explicit BareEngine(tPlayerID player = 1, char const* book = "T") {
    ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), player);
    *GetTitleArchiver()->data_of<ArchiveLevel>() = ArchiveLevel();
    mContext = new IStage::IStageContext;
    mContext->m_sBookName = book;
    mContext->m_bSaveOnDestroy = false;
    mContext->m_bBookStarted = true;
    IStage::g_pIStageContext = mContext;
  }
  ~BareEngine() {
    IStage::g_pIStageContext = nullptr;
    delete mContext;
  }
  BareEngine(BareEngine const&) = delete;
  BareEngine& operator=(BareEngine const&) = delete;

  IStage::IStageContext& context() { return *mContext; }
  std::string const& device() const { return mDevice.path(); }

 private:
  ScopedTempFolder mDevice;
  IStage::IStageContext* mContext = nullptr;
};
