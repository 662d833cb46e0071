#pragma once
// The run log of a result window: a rich-text view of the modelling
// language (the program editor's view, so printed program text is coloured
// and its names answer tips) that shows what a
// program run printed between a start banner and an end banner, and that
// keeps the run's environment whose variables, models and tables the
// window's other pages list. It is the run hand-over's IRunLog: the program
// window clears it, begins and ends runs in it and hands it the finished
// run's environment.
#include <QElapsedTimer>
#include <QPointer>
#include <memory>
#include <vector>

#include "app/shell/RunResults.h"
#include "editor/program/CRightMathView.h"

class CEnvironment;
class CResultDoc;
class CResultFrame;
class ModelRecord;

inline constexpr int kResultViewKind = 11;

// The models a result shows: the run's latest models, then those of the run
// before that the latest do not replace (same model and case name).
std::vector<ModelRecord*> ResultModels(CEnvironment& env);

class CResultView : public CRightMathView, public IRunLog {
  Q_OBJECT
 public:
  explicit CResultView(CResultDoc* doc, QWidget* parent = nullptr);
  ~CResultView() override;

  CResultDoc* GetResultDocument() const;
  CResultFrame* Frame() const { return m_pFrame; }
  void SetFrame(CResultFrame* frame) { m_pFrame = frame; }

  // --- IRunLog
  QWidget* Window() override;
  QString DocumentName() override;
  HostHandle OutputView() override;
  CEnvironment* Environment() override { return m_pEnvironment.get(); }
  std::unique_ptr<CEnvironment> ReleaseEnvironment() override;
  void AdoptEnvironment(std::unique_ptr<CEnvironment> environment) override;
  void ClearResults() override;
  void BeginRun(QWidget* programView, CEnvironment& environment) override;
  void EndRun(int runErrors, int warnings) override;
  void FillVariableLists() override;

  // The banners (BeginRun and EndRun write them).
  void WriteStartRunBanner(const QString& sourceTitle, bool fromProgramFile);
  void WriteEndRunBanner(int runErrors, qint64 elapsedMilliseconds);

  // Whether the environment is the one running now (the window must not
  // close then).
  bool IsOwnRunWorking() const;

  int m_nRunStartPos = -1;
  int m_nRunFirstLine = 0;
  QPointer<QWidget> m_pSourceView;  // the program view that ran into the log last

 private:
  // Empties the pages that list the kept environment's variables.
  void ClearPages();
  void InsertAtEnd(const QString& text);

  std::unique_ptr<CEnvironment> m_pEnvironment;
  CEnvironment* m_pRunEnvironment = nullptr;  // the program view's, during a run
  CResultFrame* m_pFrame = nullptr;
  QElapsedTimer m_runTimer;
};
