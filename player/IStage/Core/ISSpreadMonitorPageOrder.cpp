// The page lookups of a loaded spread: which page follows or precedes the
// current one, and whether an end page is open to the reader yet.
#include <algorithm>
#include <climits>

#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiProgress.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace IStage {

// The index is zero-based, while page ids start at 1, so callers pass id - 1. Every page that is
// not an end page of these two kinds answers 1, as does an index outside the list or an empty
// slot.
int ISSpreadMonitor::checkIfEndPageAllowAccess(int index) const {
  if (index < 0 || index >= static_cast<int>(m_nPageInfoList.size()) || !m_nPageInfoList[index]) return 1;
  const PageInfo* page = m_nPageInfoList[index];
  if (page->m_nType == kPageEndVisited) {
    // All listed spreads must be visited; an empty list leaves the page open.
    for (const int spread : page->m_nSpreadIdList)
      if (!ISCore_IsSpreadVisited(spread)) return 0;
  } else if (page->m_nType == kPageEndClue) {
    const long long clue = ISCore_GetClueIndex();
    // Every listed number must equal the clue index plus one: at clue index 2 a list of just 3
    // opens the page, while a list of 3 and 4 stays shut at any index.
    for (const int number : page->m_nSpreadIdList)
      if (number != clue + 1) return 0;
  }
  return 1;
}

int ISSpreadMonitor::getNextPageId(int page) const {
  if (page == 0) return 1;
  const int count = static_cast<int>(m_nPageInfoList.size());
  const int current = m_nPageId;
  auto pageAt = [this, count](int n) -> const PageInfo* {
    return n >= 1 && n <= count ? m_nPageInfoList[n - 1] : nullptr;
  };

  // A branch of this spread whose choice led to the current page: the pages
  // of the choices not taken are skipped.
  const PageInfo* branch = nullptr;
  for (const PageInfo* p : m_nPageInfoList) {
    // The first choice alone decides whether a branch belongs to the current spread.
    if (!p || p->m_nType != kPageBranch || p->m_nSelectionList.empty() || !p->m_nSelectionList[0] ||
        p->m_nSelectionList[0]->m_nChoiceSpreadId != m_nSpreadId)
      continue;
    for (const BranchSelection* choice : p->m_nSelectionList)
      if (choice && choice->m_nChoicePageId == current) branch = p;
  }
  if (branch) {
    int result = current + 1;
    // The scan restarts after each step because the choices may stand in any order: with choice
    // pages 4, 6, 5 and current page 4, result goes 5, 6, 7. The bound keeps the increment from
    // overflowing.
    for (bool raised = true; raised && result <= INT_MAX - 1;) {
      raised = false;
      for (const BranchSelection* choice : branch->m_nSelectionList) {
        if (choice && choice->m_nChoicePageId == result) {
          ++result;
          raised = true;
          break;
        }
      }
    }
    return result;
  }

  // Is a fallback end page reached: none of its listed pages is accessible.
  auto fallbackOpen = [&](const PageInfo* p) {
    // Here the list holds page ids, not spreads; ids outside the spread are ignored.
    for (const int listed : p->m_nSpreadIdList)
      if (listed >= 1 && listed <= count && checkIfEndPageAllowAccess(listed - 1)) return false;
    return true;
  };
  const PageInfo* from = pageAt(current);
  for (int n = std::max(current, 0) + 1; n <= count; ++n) {
    const PageInfo* p = pageAt(n);
    const int type = p ? p->m_nType : kPagePlain;
    if (type == kPageEndVisited || type == kPageEndClue) {
      // End pages without a list that follow one of the same type are passed over, so from such a
      // page 5 a like page 6 is skipped.
      if (p->m_nSpreadIdList.empty() && from && from->m_nType == type) continue;
      if (checkIfEndPageAllowAccess(n - 1)) return n;
    } else if (type == kPageFallbackEnd) {
      if (p->m_nSpreadIdList.empty() || fallbackOpen(p)) return n;
    } else {
      return n;
    }
  }
  // One past the last page tells that no further page is open.
  return count + 1;
}

int ISSpreadMonitor::getNextPageId() {
  if (m_nSpreadId == 0) return m_nPageId = 1;
  m_nPageId = getNextPageId(m_nPageId);
  const int count = static_cast<int>(m_nPageInfoList.size());
  if (m_nPageId >= 1 && m_nPageId <= count && m_nPageInfoList[m_nPageId - 1]) {
    const int type = m_nPageInfoList[m_nPageId - 1]->m_nType;
    // Arriving at an end page marks its spread visited in the reading path.
    if ((type == kPageEndVisited || type == kPageEndClue) && m_nSpreadId >= 0)
      GetTitleArchiver()->data_of<ArchiveReadingPath>()->mVisitedSpreads.Set(m_nSpreadId);
  }
  return m_nPageId;
}

int ISSpreadMonitor::getPrePageId() {
  const int count = static_cast<int>(m_nPageInfoList.size());
  const int current = m_nPageId;
  if (current <= m_nTotalPageNum) {
    // A page reached by a choice goes back to its branch page, if visited: from choice page 5 of a
    // branch on page 3, back is 3, not 4.
    for (int p = std::min(current, count); p >= 1; --p) {
      const PageInfo* page = m_nPageInfoList[p - 1];
      if (!page) continue;
      for (const BranchSelection* choice : page->m_nSelectionList) {
        if (choice && choice->m_nChoiceSpreadId == m_nSpreadId && choice->m_nChoicePageId == current &&
            ISCore_IsPageVisited(m_nSpreadId, p - 1))
          return m_nPageId = p;
      }
    }
  }
  if (current <= 1) return m_nPageId = 0;
  auto fallbackOpen = [&](const PageInfo* p) {
    for (const int listed : p->m_nSpreadIdList)
      if (listed >= 1 && listed <= count && checkIfEndPageAllowAccess(listed - 1)) return false;
    return true;
  };
  for (int n = current - 1; n >= 1; --n) {
    const PageInfo* p = n <= count ? m_nPageInfoList[n - 1] : nullptr;
    const int type = p ? p->m_nType : kPagePlain;
    if (type == kPageEndVisited || type == kPageEndClue) {
      if (p->m_nSpreadIdList.empty() || checkIfEndPageAllowAccess(n - 1)) return m_nPageId = n;
    } else if (type == kPageFallbackEnd) {
      if (p->m_nSpreadIdList.empty() || fallbackOpen(p)) return m_nPageId = n;
    } else {
      return m_nPageId = n;
    }
  }
  // With every earlier page shut, it still steps back by one.
  return m_nPageId = current - 1;
}

}  // namespace IStage
