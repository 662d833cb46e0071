#pragma once
// What a drawing holds without its windows: the pages across and down,
// the page size, the paper colour, the objects in painting order (the
// first is painted first, the last lies on top), the two objects the tools
// mark while a line end is dragged, and the summary information.
//
// The drawing document of the workbench owns one and listens to it: every
// change of an object, of the list or of the pages reaches the observer,
// which marks the document modified and redraws its views.
#include <memory>
#include <string>
#include <vector>

#include "draw/logic/DrawObjects.h"
#include "draw/logic/SummaryInfo.h"

class DrawingObserver {
 public:
  virtual ~DrawingObserver() = default;
  // An object's geometry or attributes changed (it stays in the list).
  virtual void ObjectChanged(CDrawObj* object) {}
  // An object joined the list or left it, or the order changed.
  virtual void ObjectAdded(CDrawObj* object) {}
  virtual void ObjectRemoved(CDrawObj* object) {}
  virtual void OrderChanged() {}
  // The pages, the page size or the paper changed.
  virtual void LayoutChanged() {}
  // Something the file keeps changed.
  virtual void Modified() {}
};

class DrawingModel {
 public:
  static constexpr DrawSize kDefaultPage{850, 1100};

  DrawingModel();
  ~DrawingModel();
  DrawingModel(const DrawingModel&) = delete;
  DrawingModel& operator=(const DrawingModel&) = delete;

  void SetObserver(DrawingObserver* observer) { m_pObserver = observer; }

  // --- the object list
  const std::vector<std::unique_ptr<CDrawObj>>& Objects() const { return m_drawObjects; }
  std::size_t Count() const { return m_drawObjects.size(); }
  // Takes the object into the list, at the tail (painted last) or at the
  // head; it belongs to this drawing from then on.
  CDrawObj* Add(std::unique_ptr<CDrawObj> object, bool tail = true);
  // Takes the object out of the list and hands it back (not deleted).
  std::unique_ptr<CDrawObj> Remove(CDrawObj* object);
  // Removes and deletes.
  void Delete(CDrawObj* object);
  void DeleteAll();
  // The topmost object whose Intersects accepts the unit square at point.
  CDrawObj* FindObjectAt(DrawPoint point) const;
  // The first object, head to tail, whose name equals name ignoring case.
  CDrawObj* FindObjectByName(const std::string& name) const;
  // The position in the list, -1 when the object is not in it.
  int IndexOf(const CDrawObj* object) const;
  // Moves the object to a new position in the list (z-order).
  void MoveToIndex(CDrawObj* object, int index);

  // --- pages
  // (pages across x page width, pages down x page height)
  DrawSize GetSize() const;
  // Stores the counts and puts their product into the summary's page count.
  void SetPageCount(int across, int down);
  // A page size from the printer; false when it is the one kept.
  bool SetPageSize(DrawSize size);
  void SetPaperColor(ColorRef color);

  // Called by the objects.
  void ObjectChanged(CDrawObj* object);
  void SetModifiedFlag();

  int m_nPagesAcross = 1;
  int m_nPagesDown = 1;
  CDrawObj* m_pMarked1 = nullptr;
  CDrawObj* m_pMarked2 = nullptr;
  std::unique_ptr<CDocSummaryInfo> m_pSummary;
  DrawSize m_sizePage = kDefaultPage;
  ColorRef m_crPaper = 0xFFFFFF;
  // Entries of the file's root storage that are not the drawing's own,
  // written back as they were read.
  std::vector<CompoundEntry> m_keptRootEntries;

 private:
  std::vector<std::unique_ptr<CDrawObj>> m_drawObjects;
  DrawingObserver* m_pObserver = nullptr;
  // Set while connectors are moved after their objects, so that a ring of
  // attachments cannot recurse.
  bool m_bFollowing = false;
};
