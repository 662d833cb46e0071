/*
 * Holds the drawing's objects in one owning list, along with its page layout and paper colour, and
 * tells an optional observer about changes. List order matters: a search by point starts at the
 * end, a search by name at the front. Adding an object sets its back pointer to the model and
 * removing it clears that pointer, so an object can report its own changes through ObjectChanged,
 * which also makes attached connectors follow.
 */
#include "draw/logic/DrawingModel.h"

#include <algorithm>

#include "util/TextCase.h"

DrawingModel::DrawingModel() : m_pSummary(std::make_unique<CDocSummaryInfo>()) {}

// The observer is dropped first, so DeleteAll sends it no notifications during destruction.
DrawingModel::~DrawingModel() {
  m_pObserver = nullptr;
  DeleteAll();
}

CDrawObj* DrawingModel::Add(std::unique_ptr<CDrawObj> object, bool tail) {
  CDrawObj* obj = object.get();
  obj->m_pDocument = this;
  if (tail) {
    m_drawObjects.push_back(std::move(object));
  } else {
    m_drawObjects.insert(m_drawObjects.begin(), std::move(object));
  }
  if (m_pObserver) m_pObserver->ObjectAdded(obj);
  SetModifiedFlag();
  return obj;
}

int DrawingModel::IndexOf(const CDrawObj* object) const {
  for (std::size_t i = 0; i < m_drawObjects.size(); ++i)
    if (m_drawObjects[i].get() == object) return static_cast<int>(i);
  return -1;
}

// Hands ownership to the caller, or returns null when the object is not in the list. The observer
// is told while the object is still alive and still points to this model, but is already out of
// the list.
std::unique_ptr<CDrawObj> DrawingModel::Remove(CDrawObj* object) {
  const int index = IndexOf(object);
  if (index < 0) return nullptr;
  std::unique_ptr<CDrawObj> taken = std::move(m_drawObjects[static_cast<std::size_t>(index)]);
  m_drawObjects.erase(m_drawObjects.begin() + index);
  if (m_pMarked1 == object) m_pMarked1 = nullptr;
  if (m_pMarked2 == object) m_pMarked2 = nullptr;
  if (m_pObserver) m_pObserver->ObjectRemoved(object);
  taken->m_pDocument = nullptr;
  SetModifiedFlag();
  return taken;
}

void DrawingModel::Delete(CDrawObj* object) { Remove(object).reset(); }

void DrawingModel::DeleteAll() {
  m_pMarked1 = m_pMarked2 = nullptr;
  while (!m_drawObjects.empty()) {
    std::unique_ptr<CDrawObj> last = std::move(m_drawObjects.back());
    m_drawObjects.pop_back();
    if (m_pObserver) m_pObserver->ObjectRemoved(last.get());
    last->m_pDocument = nullptr;
  }
}

CDrawObj* DrawingModel::FindObjectAt(DrawPoint point) const {
  // The point becomes a 1 x 1 rectangle: (10, 20) tests (10, 20, 11, 21).
  const DrawRect unit(point.x, point.y, point.x + 1, point.y + 1);
  for (auto it = m_drawObjects.rbegin(); it != m_drawObjects.rend(); ++it)
    if ((*it)->Intersects(unit)) return it->get();
  return nullptr;
}

CDrawObj* DrawingModel::FindObjectByName(const std::string& name) const {
  for (const auto& obj : m_drawObjects)
    if (EqualIgnoringCase(obj->m_strName, name)) return obj.get();
  return nullptr;
}

void DrawingModel::MoveToIndex(CDrawObj* object, int index) {
  const int from = IndexOf(object);
  if (from < 0) return;
  // The index is the final position, counted after the erase: in A B C D, moving A to 2 gives B C
  // A D, and 9 is clamped to 3.
  index = std::clamp(index, 0, static_cast<int>(m_drawObjects.size()) - 1);
  if (from == index) return;
  std::unique_ptr<CDrawObj> taken = std::move(m_drawObjects[static_cast<std::size_t>(from)]);
  m_drawObjects.erase(m_drawObjects.begin() + from);
  m_drawObjects.insert(m_drawObjects.begin() + index, std::move(taken));
  if (m_pObserver) m_pObserver->OrderChanged();
  SetModifiedFlag();
}

DrawSize DrawingModel::GetSize() const {
  return {m_nPagesAcross * m_sizePage.cx, m_nPagesDown * m_sizePage.cy};
}

void DrawingModel::SetPageCount(int across, int down) {
  // Counts below one become one, so 0 across and 3 down gives 1 x 3 and a summary count of 3.
  m_nPagesAcross = std::max(1, across);
  m_nPagesDown = std::max(1, down);
  if (m_pSummary) m_pSummary->SetPageCountProperty(static_cast<std::uint32_t>(m_nPagesAcross * m_nPagesDown));
  if (m_pObserver) m_pObserver->LayoutChanged();
}

bool DrawingModel::SetPageSize(DrawSize size) {
  if (size == m_sizePage || size.cx <= 0 || size.cy <= 0) return false;
  m_sizePage = size;
  if (m_pObserver) m_pObserver->LayoutChanged();
  return true;
}

void DrawingModel::SetPaperColor(ColorRef color) {
  m_crPaper = color;
  if (m_pObserver) m_pObserver->LayoutChanged();
  SetModifiedFlag();
}

void DrawingModel::ObjectChanged(CDrawObj* object) {
  if (m_pObserver) m_pObserver->ObjectChanged(object);
  // Connectors attached to the object follow it at once.
  if (!m_bFollowing && !object->m_connectors.empty()) {
    // While this is set, nested ObjectChanged calls still notify but start no further following,
    // so connectors attached to each other cannot recurse endlessly.
    m_bFollowing = true;
    // Looping over a copy keeps the iteration valid if an update alters the object's connector
    // list.
    const std::vector<CDrawObj*> connectors = object->m_connectors;
    for (CDrawObj* connector : connectors) connector->UpdateConnectorEnds();
    m_bFollowing = false;
  }
  SetModifiedFlag();
}

void DrawingModel::SetModifiedFlag() {
  if (m_pObserver) m_pObserver->Modified();
}
