// The compiled spread file reader (SpreadData::load and loadPageInfo over
// memory); whatever was read is copied record by record and freed, so that a
// record left half-built shows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IStage/Data/ISSpreadData.h"

namespace {

template <class T>
void copyEach(const std::vector<T*>& records) {
  for (const T* record : records) {
    T* copy = IStage::SpreadData::_copy(new T, record);
    IStage::SpreadData::pointer_clear()(copy);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  IStage::SpreadData pages;
  pages.loadBytes(bytes, true);
  copyEach(pages.m_nPageInfoList);

  IStage::SpreadData spread;
  spread.loadBytes(bytes);
  copyEach(spread.m_nPageInfoList);
  copyEach(spread.m_nControlList);
  copyEach(spread.m_nPageClueList);
  copyEach(spread.m_nVDInfoList);
  copyEach(spread.m_nActivityInfoList);
  for (const IStage::TextInfo* text : spread.m_nTextInfoList) {
    IStage::TextInfo* copy = IStage::SpreadData::clone(text);
    IStage::SpreadData::clear(copy);
  }
  return 0;
}
