#pragma once
// Book and spread descriptions for the spread monitor's XML readers: damaged
// ones and values past the readers' limits. They drive the readers' corpus
// test and seed their fuzz target.
#include <string>
#include <vector>

inline std::vector<std::string> SpreadXmlSeeds() {
  return {
      "<Book><LoadingScene>L</LoadingScene><Spread Id=\"0\" FilePath=\"S/\" Name=\"S.xml\"/>"
      "<MiniGame SpreadId=\"x\"/></Book>",
      "<Book><Spread Id=\"0\" FilePath=\"S/\" Name=\"\"/><Spread Id=\"1\" FilePath=\"\" Name=\"\"/></Book>",
      "<S><XuiFile>a</XuiFile><AudioFolderPath/><Page Id=\"2147483647\" Type=\"1\" ChoiceText=\",,,,\""
      " ChoiceSpreadId=\"\" ChoicePageId=\",\" ChoiceAudioFile=\"|\"/><Page Id=\"-5\" Type=\"2\" SpreadIDs=\",,\"/>"
      "<Page Id=\"1\" Type=\"3\" SpreadIDs=\"1 2 3 4 5 6 7 8 9 10 11 12 13, 1 2, 3 4 5 6,\"/></S>",
      "<S><Page Id=\"1\"><G Level=\"0\" Type=\"eET_ShowVDPage\"><A><Animation Id=\"1\" ControlType=\"0\" Type=\"12\""
      " VisualNum=\"100000\" Visual=\"&lt;\" ClueID=\"&lt;1,\" AudioFile=\"&lt;a, b, \"/>"
      "<X Id=\"2\" ControlType=\"2\" Type=\"4\" SubId=\"\" Content=\"a b\"/><Y ControlType=\"99\"/></A></G>"
      "<G Level=\"1\" Type=\"eET_Activity\"><Q><A/><B/><C/><D/><E/><F/><G><Container Id=\"3\" ControlType=\"6\""
      " CAIDs=\"9999999999999999,\"/></G><H/><I/></Q></G></Page></S>",
      "<S><Page Id=\"1\"><G><A><Animation Id=\"1\" ControlType=\"0\" Type=\"12\" VisualNum=\"2\" Visual=\"&lt;a&gt;\""
      " ClueID=\"&lt;1&gt;\" AudioFile=\"&lt;x&gt;\"/></A></G></Page></S>",
  };
}
