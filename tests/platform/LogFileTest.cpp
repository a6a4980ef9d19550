#include <gtest/gtest.h>

#include "CLogFile.h"
#include "LogData/Quernelle.h"
#include "TempFolder.h"

TEST(LogFile, EachRecordIsOneLineInOrder) {
  TempFolder dir;
  CLogFile log(dir / "usage.log");
  LogData::Quernelle::CTitleStart start(1001, "FX-1", "1.0", 1);
  LogData::Quernelle::CActivityStart activity("quiz\tone", "read\nto me", "2");
  LogData::Quernelle::CWrongAnswerTimed wrong(7, "p", "a", static_cast<unsigned short>(70000 & 0xffff));
  ASSERT_EQ(log.Append(start), 0);
  ASSERT_EQ(log.Append(activity), 0);
  ASSERT_EQ(log.Append(wrong), 0);

  const std::string text = ReadAll(dir / "usage.log");
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 3u) << "a field's tab or line end must not split a record";
  EXPECT_NE(lines[0].find("\tTitleStart\t1001\tFX-1\t1.0\t1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\tActivityStart\tquiz one\tread to me\t2"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\tWrongAnswerTimed\t7\tp\ta\t4464"), std::string::npos) << lines[2];

  CLogFile nowhere(dir / "no/such/dir/usage.log");
  EXPECT_NE(nowhere.Append(start), 0);
}
