/*
 * Builds the button bar of an information tip and turns its clicks into calls on the shared
 * InfoTips object. The bar keeps no page or variable of its own: paging goes through Step, which
 * first asks InfoTips whether a variable is tipped, while Graph and Show pass straight on.
 */
#include "windows/forms/CTipNavigateDlg.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>

#include "editor/tips/CInfoTipCtrl.h"
#include "editor/tips/InfoTips.h"

CTipNavigateDlg::CTipNavigateDlg(CInfoTipCtrl* tip) : QWidget(tip), m_pTip(tip) {
  setObjectName(QStringLiteral("CTipNavigateDlg"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 2, 1, 1);
  layout->setSpacing(2);
  auto make = [&](int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAccessibleName(QString::fromUtf8(text));
    // Without focus the buttons can be clicked while the keyboard stays with the window the user
    // was working in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
  };
  m_pPrev = make(kPrev, "Prev");
  m_pNext = make(kNext, "Next");
  m_pGraph = make(kGraph, "Graph");
  m_pShow = make(kShow, "Show");
  layout->addStretch(1);
  connect(m_pPrev, &QPushButton::clicked, this, &CTipNavigateDlg::OnPrev);
  connect(m_pNext, &QPushButton::clicked, this, &CTipNavigateDlg::OnNext);
  connect(m_pGraph, &QPushButton::clicked, this, &CTipNavigateDlg::OnGraph);
  connect(m_pShow, &QPushButton::clicked, this, &CTipNavigateDlg::OnShow);
}

QPushButton* CTipNavigateDlg::button(int id) const {
  switch (id) {
    case kPrev: return m_pPrev;
    case kNext: return m_pNext;
    case kGraph: return m_pGraph;
    case kShow: return m_pShow;
    default: return nullptr;
  }
}

void CTipNavigateDlg::Step(int delta, int marker, QPushButton* pressed) {
  InfoTips& tips = InfoTips::Instance();
  if (!tips.TipVariable()) return;
  // The mode is stored before StepPage, so it is already in place while the page is turned: 1 for
  // Prev, 2 for Next.
  if (m_pTip) m_pTip->m_nBarMode = marker;
  tips.StepPage(delta);
  // The pointer goes back onto the pressed button of the tip shown now.
  CInfoTipCtrl* shown = tips.ChartTip()->isVisible() ? tips.ChartTip() : tips.TextTip();
  // The tip shown now may not be the one this bar sits on, and each tip has its own bar, so the
  // button is looked up there by its id.
  if (QPushButton* button = shown->bar()->button(pressed == m_pPrev ? kPrev : kNext))
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
}

void CTipNavigateDlg::OnPrev() { Step(-1, 1, m_pPrev); }

void CTipNavigateDlg::OnNext() { Step(+1, 2, m_pNext); }

void CTipNavigateDlg::OnGraph() { InfoTips::Instance().SwitchTextAndChart(); }

void CTipNavigateDlg::OnShow() { InfoTips::Instance().ShowTippedVariable(); }
