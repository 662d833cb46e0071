#include "editor/richtext/CWordPadDoc.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "app/commands/Cmd.h"
#include "app/shell/ProjectDocument.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/application/WordDocumentText.h"
#include "app/ui/WaitCursor.h"
#include "datafile/AtomicFileWriter.h"
#include "editor/logic/LongestLine.h"
#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"
#include "editor/richtext/CWordPadView.h"
#include "editor/richtext/FileErrorText.h"
#include "editor/richtext/RtfTextDocument.h"
#include "host/HostTypes.h"
#include "host/RegularFile.h"
#include "util/DocumentKind.h"

namespace {

bool SameFile(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool EndsWithDoc(const QString& path) { return path.right(4).compare(".doc", Qt::CaseInsensitive) == 0; }

QString ReadErrorReason(rtf::ReadError error) {
  switch (error) {
    case rtf::ReadError::kNotRtf: return QString::fromUtf8("开头不是 {\\rtf");
    case rtf::ReadError::kUnbalanced: return QString::fromUtf8("文件不完整，括号没有配对");
    case rtf::ReadError::kTooDeep: return QString::fromUtf8("组嵌套太深");
    case rtf::ReadError::kBadControlWord: return QString::fromUtf8("控制字不合格式");
    case rtf::ReadError::kBadBinary: return QString::fromUtf8("二进制数据的长度不对");
    case rtf::ReadError::kObjectTooLarge: return QString::fromUtf8("嵌入的对象太大");
    case rtf::ReadError::kNone: break;
  }
  return QString();
}

}  // namespace

CWordPadDoc::CWordPadDoc(QObject* parent) : Document(parent), m_pText(new QTextDocument(this)) {
  // The text starts 5 pixels inside the window (a change of the document
  // margin is an undo step: it is set before there is any history).
  m_pText->setUndoRedoEnabled(false);
  m_pText->setDocumentMargin(5);
  m_pText->setUndoRedoEnabled(true);
  connect(m_pText, &QTextDocument::modificationChanged, this, [this](bool changed) {
    if (!m_bLoading) SetModifiedFlag(changed);
  });
}

CWordPadDoc::~CWordPadDoc() = default;

// ---------------------------------------------------------------- views

CWordPadView* CWordPadDoc::GetFirstView() const {
  for (const QPointer<CWordPadView>& view : m_views)
    if (view) return view;
  return nullptr;
}

void CWordPadDoc::AddView(CWordPadView* view) {
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.emplace_back(view);
}

void CWordPadDoc::RemoveView(CWordPadView* view) {
  std::erase_if(m_views, [view](const QPointer<CWordPadView>& v) { return !v || v.data() == view; });
}

// ---------------------------------------------------------------- kinds and options

void CWordPadDoc::SetFileKind(int kind, bool keepOptions) {
  m_bRTF = kind != kDocPlainText;
  if (kind == m_nFileKind) return;
  if (keepOptions) {
    m_nFileKind = kind;
    return;
  }
  SaveWrapOption(m_nFileKind);
  m_nFileKind = kind;
  RestoreWrapOption(kind);
}

void CWordPadDoc::SaveWrapOption(int kind) {
  if (kind == -2) kind = m_nFileKind;
  CWordPadView* view = GetFirstView();
  if (kind == -1 || !view) return;
  // One wrap mode serves every rich-text document, whatever its kind.
  Workbench().Options().GetDocOptions(kDocRichText).m_nWordWrap = view->GetWordWrap();
}

void CWordPadDoc::RestoreWrapOption(int kind) {
  CWordPadView* view = GetFirstView();
  if (kind == -1 || !view) return;
  const int wrap = Workbench().Options().GetDocOptions(kDocRichText).m_nWordWrap;
  if (wrap != view->GetWordWrap()) {
    view->SetWordWrap(wrap);
    view->WrapChanged();
  }
}

void CWordPadDoc::StoreViewMarks(const QString& path) {
  ProjectDocument* project = Workbench().Project();
  if (!project) return;
  QVector<quint16>& bookmarks = project->m_mapBookmarks[path];
  QVector<quint16>& stopLines = project->m_mapStopLines[path];
  bool changed = false;
  if (CWordPadView* view = GetFirstView()) {
    if (const QVector<quint16>* marks = view->LineMarks(CWordPadView::kBookmarks)) {
      // (Qt's list comparison hands memcmp a null pointer for an empty list.)
      changed = changed || !std::ranges::equal(bookmarks, *marks);
      bookmarks = *marks;
    }
    if (const QVector<quint16>* marks = view->LineMarks(CWordPadView::kStopLines)) {
      changed = changed || !std::ranges::equal(stopLines, *marks);
      stopLines = *marks;
    }
  }
  if (changed) project->SetModifiedFlag(true);
}

// ---------------------------------------------------------------- reading and writing

bool CWordPadDoc::ReadFile(const QString& path, int kind, QString& error) {
  // A text too large for the memory left is refused like a file too large
  // for its kind.
  try {
    return ReadFileContent(path, kind, error);
  } catch (const std::bad_alloc&) {
    m_pText->clear();
    error = FileRefusalText(path, {FileRefusal::kNoMemory});
    return false;
  }
}

bool CWordPadDoc::ReadFileContent(const QString& path, int kind, QString& error) {
  m_loadNotes.clear();
  std::string bytes;
  FileRefusal refusal;
  if (!ReadDocumentFile(QFile::encodeName(path).toStdString(),
                        kind == kDocRichText || kind == kDocWordDocument ? DocumentFile::kRichText : DocumentFile::kProgramText,
                        bytes, refusal)) {
    error = FileRefusalText(path, refusal);
    return false;
  }
  const std::string_view view(bytes);
  const bool textKind = kind == kDocProgram || kind == kDocPlainText || kind == kDocRichText ||
                        kind == kDocWordDocument;
  const std::string_view head = view.substr(0, kFileHeadBytes);
  if (textKind) {
    // Within the kinds of text the content decides; a name of another
    // kind (a regression or result file read as text) keeps the caller's.
    const int byContent = GetDocumentKind(path.toStdString(), head);
    if (byContent == kDocRichText || byContent == kDocPlainText || byContent == kDocWordDocument) kind = byContent;
  }
  m_nReadKind = kind;
  m_bForeignFile = false;
  if (kind == kDocWordDocument) {
    // A word processor's document: its text, never its bytes; the file
    // stays as it is (the save asks for a new name).
    std::string text, reason;
    if (!ReadDocxText(view, text, reason)) {
      // Not a package: the older binary format, which only the word processor reads.
      const bool package = view.substr(0, 2) == "PK";
      error = UnreadableWordDocumentText(
          path, package ? QString::fromStdString(reason)
                        : QString::fromUtf8("Word 97-2003 格式读不了，请在文字处理程序中另存为 .docx 或 .rtf"));
      return false;
    }
    m_bForeignFile = true;
    SetPlainText(QString::fromStdString(text).replace('\r', '\n'));
    return true;
  }
  if (kind == kDocRichText) {
    rtf::Document model;
    const rtf::ReadResult result = rtf::ReadRtf(view, model);
    if (!result.ok()) {
      error = DamagedRtfText(path, ReadErrorReason(result.error));
      return false;
    }
    m_loadNotes = model.notes;
    richtext::FillTextDocument(model, *m_pText);
    return true;
  }
  const PlainTextFile plain = DecodePlainTextFile(view);
  // A window lays out each line whole: one of millions of characters (a
  // binary file, a file of NUL bytes) would take minutes and gigabytes.
  if (const LongestLine longest = LongestLineOf(plain.text); longest.length > kMaxLineLength) {
    error = LineTooLongText(path, longest.line, longest.length);
    return false;
  }
  m_lineEnding = plain.lineEnding;
  m_bByteOrderMark = plain.byteOrderMark;
  m_bGb18030 = plain.fromGb18030;
  // Bytes that are no text are shown as they decode, never written back.
  m_bForeignFile = textKind && !LooksLikeProgramText(head);
  if (KeepsLargeTextInLineStore() && (m_pLargeText || IsLargeProgramText(plain.text))) {
    const QString text = QString::fromStdString(plain.text);
    std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    if (!m_pLargeText) m_pLargeText = std::make_unique<TextLineStore>();
    m_pLargeText->SetText(std::move(wide));
    SetPlainText(QString());
    return true;
  }
  SetPlainText(QString::fromStdString(plain.text));
  return true;
}

void CWordPadDoc::SetPlainText(const QString& text) {
  const bool undo = m_pText->isUndoRedoEnabled();
  m_pText->setUndoRedoEnabled(false);
  m_pText->setPlainText(text);
  m_pText->setUndoRedoEnabled(undo);
}

bool CWordPadDoc::WriteFile(const QString& path, int kind, QString& error) const {
  std::string bytes;
  if (kind != kDocPlainText && m_pLargeText) {
    // A large text saved as rich text: its characters, without colours.
    QTextDocument copy;
    copy.setPlainText(QString::fromStdU16String(m_pLargeText->Text()));
    bytes = rtf::WriteRtf(richtext::ModelOfTextDocument(copy));
  } else if (kind != kDocPlainText) {
    // The file keeps what the window shows (a program's colours).
    std::unique_ptr<QTextDocument> shown;
    if (const CWordPadView* view = GetFirstView()) {
      shown.reset(m_pText->clone());
      view->WriteShownFormatsInto(*shown);
    }
    bytes = rtf::WriteRtf(richtext::ModelOfTextDocument(shown ? *shown : *m_pText));
  } else {
    // Plain text keeps what the window shows: separators become line ends,
    // no-break spaces stay the characters they are.
    std::string utf8;
    if (m_pLargeText) {
      utf8 = QString::fromStdU16String(m_pLargeText->Text()).toStdString();
    } else {
      QString text = m_pText->toRawText();
      text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
      text.remove(QChar::ObjectReplacementCharacter);
      utf8 = text.toStdString();
    }
    // The file keeps the encoding it was read in, or is not written.
    if (m_bGb18030) {
      const std::string outside = FirstCharacterOutsideGb18030(utf8);
      if (!outside.empty()) {
        error = Gb18030RefusalText(path, QString::fromStdString(outside));
        return false;
      }
    }
    bytes = EncodePlainTextFile(utf8, m_lineEnding, m_bByteOrderMark, m_bGb18030);
  }
  AtomicFileWriter writer(QFile::encodeName(path).toStdString());
  errno = 0;
  bool ok = writer.Open();
  int code = ok ? 0 : errno;
  if (ok) {
    ok = writer.WriteText(bytes);
    if (!ok) code = errno;
  }
  if (ok) {
    ok = writer.Commit();
    if (!ok) code = errno;
  }
  if (!ok) error = FileErrorText(path, code, true, QString::fromStdString(writer.Error()));
  return ok;
}

void CWordPadDoc::ReportFileError(const QString& message) { ShowMessageBox(message, kIconExclamation); }

// ---------------------------------------------------------------- lifecycle

bool CWordPadDoc::OnNewDocument() {
  const bool undo = m_pText->isUndoRedoEnabled();
  m_pText->setUndoRedoEnabled(false);
  m_pText->clear();
  m_pText->setUndoRedoEnabled(undo);
  m_pText->setModified(false);
  if (m_pLargeText) m_pLargeText->SetText({});
  SetModifiedFlag(false);
  m_nFileKind = kDocRichText;
  m_nLoadKind = kDocRichText;
  SetFileKind(kDocRichText, false);
  return true;
}

bool CWordPadDoc::OnOpenDocument(const QString& path) {
  m_bOpening = true;
  m_nLoadKind = GetDocumentKind(path.toStdString());
  // Web addresses and pages are not texts of this window.
  if (m_nLoadKind == kDocWebAddress) {
    m_bOpening = false;
    ReportFileError(FileErrorText(path, ENOENT, false, QString()));
    return false;
  }
  m_bLoading = true;
  if (m_nLoadKind != kDocRichText) m_nLoadKind = kDocPlainText;
  const int previousKind = m_nFileKind;
  SetFileKind(m_nLoadKind, false);
  QString error;
  const bool read = ReadFile(path, m_nLoadKind, error);
  m_bLoading = false;
  if (!read) {
    SetFileKind(previousKind, false);
    m_bOpening = false;
    ReportFileError(error);
    return false;
  }
  // The content decides: RTF under another name is rich text, a Word
  // document's text is saved as rich text under a new name.
  m_nLoadKind = m_nReadKind == kDocPlainText || m_nReadKind == kDocRichText ? m_nReadKind
                : m_nReadKind == kDocWordDocument                        ? kDocRichText
                                                                          : m_nLoadKind;
  SetFileKind(m_nLoadKind, false);
  m_pText->setModified(false);
  SetModifiedFlag(false);
  m_bOpening = false;
  SetPathName(path);
  if (m_nProjectList == 2 || m_nProjectList == 3) Workbench().AddToRecentFileList(m_nProjectList, path);
  // A file without program text is no program of the project.
  if (ProjectDocument* project = Workbench().Project(); project && m_nProjectList > 0 && !m_bForeignFile)
    project->UpdateFileList(path, m_nProjectList, Workbench().OpenNormally());
  m_nFileKind = m_nLoadKind;

  if (CWordPadView* view = GetFirstView()) {
    view->OnDocumentLoaded(m_nFileKind);
    m_pText->clearUndoRedoStacks();
    m_pText->setModified(false);
    SetModifiedFlag(false);
    // The marks the project keeps for the file come back into the view.
    if (ProjectDocument* project = Workbench().Project()) {
      if (QVector<quint16>* marks = view->LineMarks(CWordPadView::kBookmarks); marks) {
        auto it = project->m_mapBookmarks.constFind(path);
        *marks = it != project->m_mapBookmarks.constEnd() ? *it : QVector<quint16>();
      }
      if (QVector<quint16>* marks = view->LineMarks(CWordPadView::kStopLines); marks) {
        auto it = project->m_mapStopLines.constFind(path);
        *marks = it != project->m_mapStopLines.constEnd() ? *it : QVector<quint16>();
      }
    }
  }
  m_pText->clearUndoRedoStacks();
  emit loaded();
  return true;
}

bool CWordPadDoc::DoSave(const QString& path, bool replace) {
  if (EndsWithDoc(GetPathName())) {
    ReportFileError(WordDocumentRefusalText(GetPathName()));
    return false;
  }
  WaitCursor wait;
  int type = m_nFileKind;
  QString name;
  // The file the text came from held no program text: the text goes to a
  // new file the user names.
  const QString foreign = m_bForeignFile ? GetPathName() : QString();
  bool saveAs = path.isEmpty() || (!foreign.isEmpty() && SameFile(path, foreign));
  if (!Workbench().PromptForSaveName(*this, type, name, saveAs, path, replace)) return false;
  if (EndsWithDoc(name)) {
    ReportFileError(WordDocumentRefusalText(name));
    return false;
  }
  if (!foreign.isEmpty() && SameFile(name, foreign)) {
    ReportFileError(ForeignFileRefusalText(foreign));
    return false;
  }
  if (type != kDocPlainText) type = kDocRichText;
  QString error;
  if (!WriteFile(name, type, error)) {
    ReportFileError(error);
    return false;
  }
  m_bRTF = type != kDocPlainText;
  SetFileKind(type, true);
  StoreViewMarks(name);
  if (replace) {
    m_bForeignFile = false;
    SetPathName(name);
    if (m_nProjectList == 2 || m_nProjectList == 3) Workbench().AddToRecentFileList(m_nProjectList, name);
    m_nFileKind = type;
    m_pText->setModified(false);
    if (m_pLargeText) m_pLargeText->MarkSaved();
    SetModifiedFlag(false);
    if (ProjectDocument* project = Workbench().Project()) {
      if (m_nProjectList > 0) project->UpdateFileList(name, m_nProjectList, Workbench().OpenNormally());
      // The file is the project's own now: no longer watched from outside.
      project->UpdateFileList(name, 4, false);
    }
  }
  return true;
}

bool CWordPadDoc::DoFileSave() { return DoSave(GetPathName(), true); }

bool CWordPadDoc::SaveModified() {
  if (!IsModified()) return true;
  const QString name = GetTitle().isEmpty() ? Str(61443) : GetTitle();
  const int answer =
      ShowMessageBox(QString::fromUtf8("是否保存对 %1 的更改？").arg(name), kBoxYesNoCancel | kIconExclamation);
  if (answer == kAnswerCancel) return false;
  if (answer == kAnswerYes) return DoFileSave();
  return true;
}

void CWordPadDoc::OnCloseDocument() { SaveWrapOption(); }

// ---------------------------------------------------------------- commands

bool CWordPadDoc::handleCommand(int id) {
  switch (id) {
    case 57603:  // save
      DoFileSave();
      return true;
    case 57604:  // save as
      DoSave(QString(), true);
      return true;
    case 57605:  // save a copy as
      DoSave(QString(), false);
      return true;
    default:
      return false;
  }
}

bool CWordPadDoc::updateCommand(int id, CommandState& state) {
  switch (id) {
    case 57603:
    case 57604:
    case 57605:
      state.enabled = true;
      return true;
    default:
      return false;
  }
}
