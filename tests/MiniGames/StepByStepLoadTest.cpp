// Reading a step-by-step game: the book's entry, the game description, the
// inner spread's steps and controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "EngineTestSupport.h"
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"
#include "StepByStepFixtures.h"

namespace {

using IStage::ISStepbyStepMGMonitor;

class StepByStepLoadTest : public ::testing::Test {
 protected:
  BareEngine mEngine;
  ScopedTempFolder mTitle{true};
};

// Seven control containers: by position Animation, Audio, Text, RewardPage,
// VDPage, (skipped), Container.
std::string const kSteps =
    "<Step>"
    "<A><Animation Id=\"1\" ControlType=\"0\" Type=\"5\" TriggerType=\"1\" SourceName=\"choice\" "
    "StartFrameLabel=\"3\"/>"
    "<Animation Id=\"2\" ControlType=\"0\" Type=\"2\" TriggerType=\"1\" SourceName=\"later\" StartFrameLabel=\"x\">"
    "<PreTrigger Id=\"1\" ControlType=\"0\"/></Animation>"
    "<Animation Id=\"3\" ControlType=\"0\" Type=\"2\" SourceName=\"no trigger type\" StartFrameLabel=\"x\"/>"
    "<Animation Id=\"4\" ControlType=\"0\" Type=\"2\" TriggerType=\"1\" StartFrameLabel=\"x\"/></A>"
    "<B><Audio Id=\"5\" ControlType=\"1\" Type=\"8\" TriggerType=\"0\" FilePath=\"a\\hold.wav\"/>"
    "<Audio Id=\"6\" ControlType=\"1\" Type=\"0\" TriggerType=\"1\" FilePath=\"r.wav\" Volume=\"40\">"
    "<PreTrigger Id=\"7\" ControlType=\"2\"/></Audio>"
    "<Animation Id=\"99\" ControlType=\"0\" Type=\"2\" TriggerType=\"1\" SourceName=\"s\" StartFrameLabel=\"x\"/></B>"
    "<C><Text Id=\"7\" ControlType=\"2\" Type=\"1\" TriggerType=\"0\" Content=\"9\" SubId=\"3\"/></C>"
    "<D/><E/>"
    "<F><Container Id=\"98\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"skipped\"/></F>"
    "<G><Container Id=\"0\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"box0\" CAIDs=\"1,2,3\"/>"
    "<Container Id=\"1\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"box1\"/>"
    "<Container Id=\"2\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"box2\" CAIDs=\"12\"/></G>"
    "</Step>";

TEST_F(StepByStepLoadTest, TheFirstReadableEntryGivesTheGamesScene) {
  // Two of the book's entries match spread 1 page 2. The first names Missing.xml, which is never
  // written, so the loader has to go on to the later one, Game1.xml.
  WriteStepGameBook(InnerSpread(kSteps));
  ISStepbyStepMGMonitor::_ISMGSceneInitData found;
  ASSERT_EQ(1, ISStepbyStepMGMonitor::LoadGlobalConfig("Data/B/", 1, 2, found));
  // The base path is the folder of the inner spread file, and the scene and skin names are joined
  // to it. Backslashes in the XML come out as forward slashes.
  EXPECT_EQ("Data/B/MiniGame/Inner/", found.m_sBasePath);
  EXPECT_EQ("Data/B/MiniGame/Inner/Game.xui", found.m_sXuiFile);
  EXPECT_EQ("Data/B/MiniGame/Inner/GameSkin.xui", found.m_sXuiSkinFile);
  EXPECT_EQ("Data/B/Audio/MG1/", found.m_sAudioFolderPath) << "sounds lie below the book folder";

  ISStepbyStepMGMonitor::_ISMGSceneInitData none;
  // A marker value: after three failed loads it must still be there, showing that a failure leaves
  // the caller's scene file name as it was.
  none.m_sXuiFile = "kept";
  EXPECT_EQ(0, ISStepbyStepMGMonitor::LoadGlobalConfig("Data/B/", 1, 3, none)) << "its description is missing";
  // Here no entry matches the spread, and in the next call there is no book configuration to read
  // at all.
  EXPECT_EQ(0, ISStepbyStepMGMonitor::LoadGlobalConfig("Data/B/", 4, 2, none));
  EXPECT_EQ(0, ISStepbyStepMGMonitor::LoadGlobalConfig("Data/Nobook/", 1, 2, none));
  EXPECT_EQ("kept", none.m_sXuiFile);
}

TEST_F(StepByStepLoadTest, PathsLeavingTheTitleAreRefused) {
  WriteStepGameBook(InnerSpread(kSteps));
  // This replaces the book written above. Three steps up from Data/B/ end one folder above the
  // title, so the entry's own path is what gets refused.
  WriteTitleFile("Data/B/BookConfig.xml",
                 "<Book><MiniGame SpreadId=\"1\" PageId=\"2\" FilePath=\"../../../Game1.xml\"/></Book>");
  ISStepbyStepMGMonitor::_ISMGSceneInitData found;
  EXPECT_EQ(0, ISStepbyStepMGMonitor::LoadGlobalConfig("Data/B/", 1, 2, found));
  WriteTitleFile("Data/B/BookConfig.xml", "<Book><MiniGame SpreadId=\"1\" PageId=\"2\" FilePath=\"G.xml\"/></Book>");
  // Now the description itself lies inside the title and can be read, but the inner spread it
  // names is an absolute path.
  WriteTitleFile("Data/B/G.xml", "<Game><GameInnerSpreadFile>/etc/passwd</GameInnerSpreadFile></Game>");
  EXPECT_EQ(0, ISStepbyStepMGMonitor::LoadGlobalConfig("Data/B/", 1, 2, found));
}

TEST_F(StepByStepLoadTest, ControlsAreReadByTheirContainersPosition) {
  WriteStepGameBook(InnerSpread(kSteps));
  ISStepbyStepMGMonitor monitor;
  monitor.Load("Data/B/", 1, 2);

  std::vector<int> ids;
  for (IStage::CommonControlInfo const* c : monitor.m_nStepControlList) ids.push_back(c->m_nId);
  // The ids follow document order: animations 1 and 2, audio 5 and 6, text 7, containers 0 to 2.
  // Animation 3 lacks its TriggerType, 4 its SourceName, 99 sits in the audio container and 98 in
  // the sixth one. Ids repeat between kinds, as 1 and 2 do here, so a lookup needs the kind as
  // well.
  EXPECT_EQ((std::vector<int>{1, 2, 5, 6, 7, 0, 1, 2}), ids)
      << "no control without its trigger type or source, none under the wrong or the sixth container";
  EXPECT_EQ(2, monitor.GetPageId()) << "the entry's spread and page";
  EXPECT_EQ(1, monitor.GetSpreadId());
  EXPECT_EQ(1, monitor.m_nStepControlList[0]->m_nPageId) << "the inner page";
  EXPECT_EQ(2, monitor.m_nStepControlList[0]->m_nLevel);

  ASSERT_EQ(3u, monitor.GetContainerInfoTank().size());
  // "1,2,3" is split at the commas, a container without CAIDs gets the single entry -1, and "12"
  // stays one number rather than becoming 1 and 2.
  EXPECT_EQ((IStage::NumberList{1, 2, 3}), monitor.GetContainerInfoTank()[0]->m_nCorrectIdList);
  EXPECT_EQ((IStage::NumberList{-1}), monitor.GetContainerInfoTank()[1]->m_nCorrectIdList);
  EXPECT_EQ((IStage::NumberList{12}), monitor.GetContainerInfoTank()[2]->m_nCorrectIdList);

  ASSERT_EQ(2u, monitor.m_nStepAudioInfoList.size());
  // Audio 5 has no Volume attribute and gets 255; audio 6 keeps its own 40.
  EXPECT_EQ(255, monitor.m_nStepAudioInfoList[0]->m_nVolume);
  EXPECT_EQ("a/hold.wav", monitor.m_nStepAudioInfoList[0]->m_sFilePath);
  EXPECT_EQ(40, monitor.m_nStepAudioInfoList[1]->m_nVolume);
  EXPECT_EQ("Data/B/Audio/MG1/", monitor.m_SceneInitData.m_sAudioFolderPath);

  // Only the press animation without pre-triggers is offered to elements.
  ASSERT_EQ(1u, monitor.GetAnimationInfoTank().size());
  EXPECT_EQ("choice", monitor.GetAnimationInfoTank()[0]->m_sSourceName);
  // Text 7 and audio 5 have trigger type 0, and audio 6 waits for a pre-trigger, so neither kind
  // is offered although all three are in the control list.
  EXPECT_TRUE(monitor.GetTextInfoTank().empty());
  EXPECT_TRUE(monitor.GetAudioInfoTank().empty());
  EXPECT_TRUE(monitor.GetVDInfoTank().empty());

  // The press audio keyed by a text is a response; no Type 0 text, no step.
  ASSERT_EQ(1u, monitor.m_nResponseAudioList.size());
  EXPECT_EQ(6, monitor.m_nResponseAudioList[0]->m_nId);
  EXPECT_EQ(-1, monitor.m_nCurrentStep);

  // No animation has the id 7, so kind 0 finds nothing, while kind 7 reaches the text.
  EXPECT_EQ(7, monitor.findInfoNode(7, 7)->m_nId) << "kind 7 matches any kind";
  EXPECT_EQ(nullptr, monitor.findInfoNode(7, 0));
  EXPECT_EQ(1, monitor.GetTriggerType(1));
  // Audio 5 exists with trigger type 0, yet the answer is 2: only containers are searched, and 2
  // stands for not found.
  EXPECT_EQ(2, monitor.GetTriggerType(5)) << "no container of that id";
}

TEST_F(StepByStepLoadTest, ATypeZeroTextStartsTheSteps) {
  // The empty A and B must stay, because a container's position decides what is read from it and
  // texts belong to the third. The text differs from the one in kSteps by its Type of 0, which
  // moves the current step from -1 to 0.
  WriteStepGameBook(InnerSpread(
      "<Step><A/><B/><C><Text Id=\"7\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"1\" SubId=\"1\"/>"
      "</C></Step>"));
  ISStepbyStepMGMonitor monitor;
  monitor.Load("Data/B/", 1, 2);
  EXPECT_EQ(0, monitor.m_nCurrentStep);
  monitor.Unload();
  EXPECT_TRUE(monitor.m_nStepControlList.empty());
  EXPECT_TRUE(monitor.m_nStepTextInfoList.empty());
}

}  // namespace
