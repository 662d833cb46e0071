#pragma once
// The document of a data-file window: the file it opened (its variables go
// into the project's data; the grid shows them, or a workbook's sheets as
// they stand), and the save side. Save and Save As write what the window's
// own grid shows into a workbook (a new one or another sheet of an existing
// one), or what its chart shows into a chart file; the document also
// registers the grid's data as project variables and saves every matrix of
// the project's data.
#include <QString>
#include <functional>

#include "app/shell/Document.h"

class CDataFrame;
class CRightGraph;
class CRightSheet;
class CSSGraphForm;

class CDataDoc : public Document {
  Q_OBJECT
 public:
  CDataDoc();
  ~CDataDoc() override;

  int m_bExcelTranspose = 0;
  int m_bExcelChart = 0;
  // The format of the document's own Save: 2 workbook, 3 the earlier
  // product's data (which a grid is not saved to).
  int m_nSaveFormat = 2;
  // The recent-file list that receives the names the document saves to.
  int m_nRecentList = 1;

  // The frame whose forms the document saves (the window's own, never
  // whichever window happens to be active).
  void SetFrame(CDataFrame* frame) { m_pFrame = frame; }
  CDataFrame* Frame() const { return m_pFrame; }
  // Another window built of graph forms (a report page, the regression
  // window) saves through a document of its own: its active form and its
  // grid.
  void SetForms(std::function<CSSGraphForm*()> activeForm, std::function<CRightSheet*()> sheet) {
    m_activeForm = std::move(activeForm);
    m_sheet = std::move(sheet);
  }

  // A new, empty document.
  bool OnNewDocument();
  // Loads the file's variables into the project's data and shows them; a
  // workbook shows its sheets. False (no window stays) for other kinds or a
  // failed load; with keepUnloadedBook a workbook whose blocks are no data
  // is shown all the same (the table builder picks blocks from any book).
  bool OnOpenDocument(const QString& path, bool keepUnloadedBook = false);

  // Asks to save unsaved changes: false when the user cancelled or the save
  // failed (the window stays).
  bool SaveModified() override;
  // Save (path given) and Save As (empty path) of the frame's active form:
  // a chart form saves its chart, a grid form its grid.
  bool DoSave(const QString& path, bool replace);
  bool SaveChartAs(CRightGraph* chart);
  // Writes the grid into a workbook; a failure is reported with the path.
  bool SaveSheetToWorkbook(const QString& path, bool transpose, int sheet);
  // The grid's variables as a binary data file; a failure says why.
  bool SaveSheetAsBinaryData(const QString& path);
  // 10038: the grid's data become project variables (through a workbook
  // in a temporary folder of its own).
  bool OnRegisterShownData();
  // 10046 and 10047: every matrix of the project's data.
  bool OnSaveAllToNumbrook();
  bool OnSaveAllToExcel();

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // The workbook prompt (the data-file dialog in its workbook mode): name
  // in and out, the sheet out (from 0); false when cancelled. Tests replace
  // it.
  struct WorkbookChoice {
    QString path;
    bool transpose = false;
    bool chart = false;
    int sheet = 0;
    bool binaryData = false;  // the binary data kind was chosen
  };
  static std::function<bool(CDataDoc& doc, WorkbookChoice& choice)> promptWorkbook;
  // The chart-file prompt (Save As title, chart files); false when cancelled.
  static std::function<bool(QString& path)> promptChartFile;
  // The save-all prompt: the name and the file type chosen (2 workbook, 3
  // the earlier product's data); false when cancelled.
  static std::function<bool(CDataDoc& doc, int type, QString& path, int& chosenType)> promptSaveAll;

  // The proposed workbook name of a Save As.
  QString ProposedWorkbookPath() const;

 private:
  CSSGraphForm* ActiveForm() const;
  CRightSheet* Sheet() const;
  bool PromptForWorkbook(WorkbookChoice& choice);

  CDataFrame* m_pFrame = nullptr;
  std::function<CSSGraphForm*()> m_activeForm;
  std::function<CRightSheet*()> m_sheet;
};
