#pragma once
// The live frames of one window kind and the one of them that is current.
// The workbench is told the current frame's sub-window under the kind's
// number; a frame becomes current when its sub-window is activated, and
// when the current one closes another takes its place.
//
// Frame is a QWidget with SubWindow() (its QMdiSubWindow, null on its own)
// that watches that sub-window with its own eventFilter.
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/shell/Workbench.h"

template <class Frame>
class CurrentFrameList {
 public:
  explicit CurrentFrameList(int kind) : m_kind(kind) {}

  void Add(Frame* frame) { m_frames.append(frame); }
  void Remove(Frame* frame) {
    m_frames.removeIf([frame](const QPointer<Frame>& p) { return !p || p == frame; });
  }

  // Every live frame, in the order they were made.
  QList<Frame*> All() const {
    QList<Frame*> out;
    for (const QPointer<Frame>& frame : m_frames)
      if (frame) out << frame;
    return out;
  }

  // The current frame, null when none.
  Frame* Current() const { return m_last; }
  // Marks a frame current without telling the workbench.
  void SetCurrent(Frame* frame) { m_last = frame; }

  // The frame becomes the current one; its sub-window, once it has one, is
  // told to the workbench and watched (once) for its activation.
  void MakeCurrent(Frame* frame, bool& watchingSubWindow) {
    m_last = frame;
    if (QMdiSubWindow* sub = frame->SubWindow()) Workbench().SetCurrentFrame(m_kind, sub);
    WatchSubWindow(frame, watchingSubWindow);
  }

  // The frame watches its sub-window, once it has one, for its activation;
  // watchingSubWindow says it does already.
  static void WatchSubWindow(Frame* frame, bool& watchingSubWindow) {
    if (watchingSubWindow) return;
    if (QMdiSubWindow* sub = frame->SubWindow()) {
      watchingSubWindow = true;
      sub->installEventFilter(frame);
    }
  }

  // A closing frame that is current (or when none is) hands over: to the
  // workbench's active frame of this kind, else to the first other frame
  // that may take it, else to none.
  template <class MayTake>
  void FindOther(Frame* closing, MayTake mayTake) {
    if (m_last && m_last != closing) return;
    Frame* next = nullptr;
    if (QWidget* active = Workbench().ActiveChildFrame())
      if (auto* frame = qobject_cast<Frame*>(active); frame && frame != closing) next = frame;
    if (!next)
      for (Frame* frame : All())
        if (frame != closing && mayTake(frame)) {
          next = frame;
          break;
        }
    m_last = next;
    Workbench().SetCurrentFrame(m_kind, next ? next->SubWindow() : nullptr);
  }
  void FindOther(Frame* closing) {
    FindOther(closing, [](Frame*) { return true; });
  }

 private:
  int m_kind;
  QList<QPointer<Frame>> m_frames;
  QPointer<Frame> m_last;
};
