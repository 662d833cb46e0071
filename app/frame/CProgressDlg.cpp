/*
 * Builds the small modeless dialog shown during long work, with a busy bar and two buttons that
 * are connected to nothing here.
 */
#include "app/frame/CProgressDlg.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CProgressDlg");
  setWindowTitle("Corbelline");
  setModal(false);
  // Customized hints with a title alone leave out the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QGridLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QIcon::fromTheme("system-run").pixmap(32, 32));
  // A busy bar stands for the running clip.
  m_pAnimation = new QProgressBar(this);
  // An equal minimum and maximum make Qt draw a moving busy bar, so no progress value is needed.
  m_pAnimation->setRange(0, 0);
  m_pAnimation->setTextVisible(false);
  m_pPause = new QPushButton(QString::fromUtf8("暂停"), this);
  m_pPause->setObjectName("pause");
  m_pCancel = new QPushButton(QString::fromUtf8("取消"), this);
  m_pCancel->setObjectName("cancel");
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
  // that lacks the focus.
  m_pPause->setAutoDefault(false);
  m_pCancel->setAutoDefault(false);
  layout->addWidget(picture, 0, 0);
  layout->addWidget(m_pAnimation, 0, 1);
  layout->addWidget(m_pPause, 1, 0);
  layout->addWidget(m_pCancel, 1, 1);
}
