#include "app/shell/DocumentManager.h"

#include <QFileInfo>

#include "app/shell/Document.h"
#include "app/logic/FileTypeTable.h"
#include "datafile/InsertVariables.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "util/DocumentKind.h"

namespace {

// The window kinds whose templates the application registers, by slot.
constexpr std::array<std::pair<int, int>, 7> kTemplateIds{{
    {kSlotProject, 6101}, {kSlotData, 6102},    {kSlotProgram, 6103}, {kSlotResult, 6104},
    {kSlotDrawing, 6105}, {kSlotWebPage, 6111}, {kSlotRegression, 6106},
}};

// "All files" at the end of every prompt's filter list.
constexpr int kAllFilesString = 64010;

}  // namespace

CDocTemplate::CDocTemplate(int slot, int resourceId) : m_nSlot(slot), m_nResourceId(resourceId) {}

QString CDocTemplate::GetDocString(int field) const {
  QStringList fields = Str(m_nResourceId).split('\n');
  return field >= 0 && field < fields.size() ? fields[field] : QString();
}

Document* CDocTemplate::OpenDocumentFile(const QString& path) {
  if (!m_factory) return nullptr;
  Document* doc = m_factory(path);
  if (doc) doc->SetDocTemplate(this);
  return doc;
}

namespace {

// A template's filter as the dialog lists it: its filter name without the
// pattern it spells out, and the patterns of its extension string, each
// "*." and the extension (".xls;*txt;*.rtf;*.cbd" gives
// "*.xls *.txt *.rtf *.cbd": the string's "*txt" lacks its dot).
QString TemplateFilter(const CDocTemplate& tpl) {
  QString name = tpl.GetDocString(3);
  if (int open = static_cast<int>(name.indexOf('(')); open > 0) name = name.left(open).trimmed();
  QStringList patterns;
  for (QString pattern : tpl.GetDocString(4).split(';', Qt::SkipEmptyParts)) {
    pattern = pattern.trimmed();
    while (pattern.startsWith('*') || pattern.startsWith('.')) pattern.remove(0, 1);
    if (!pattern.isEmpty()) patterns << "*." + pattern;
  }
  return QString("%1 (%2)").arg(name, patterns.join(' '));
}

}  // namespace

QStringList CDocManager::PromptFilters(const CDocTemplate* only) const {
  QStringList filters;
  if (only) {
    filters << TemplateFilter(*only);
  } else {
    for (auto [slot, id] : kTemplateIds)
      if (slot != kSlotRegression && m_templates[slot]) filters << TemplateFilter(*m_templates[slot]);
    // Chart files have no template of their own: the data-file window
    // opens them into its chart.
    if (const DocFileType* chart = FindFileType(kDocChartOrResult))
      filters << QString("%1 (%2)").arg(QString::fromStdString(chart->GetTypeString(0)).trimmed(),
                                        QString::fromStdString(chart->GetTypeString(2)));
  }
  filters << Str(kAllFilesString) + " (*)";
  return filters;
}

CDocManager::CDocManager() {
  for (auto [slot, id] : kTemplateIds) m_templates[slot] = std::make_unique<CDocTemplate>(slot, id);
}

CDocTemplate* CDocManager::GetTemplate(int slot) const {
  return slot >= 0 && slot < kSlotCount ? m_templates[slot].get() : nullptr;
}

void CDocManager::SayCannotOpen(const QString& path) {
  // Every kind of this workbench has its window; a template left without
  // one (a reduced build, a test) refuses the file rather than show nothing.
  QString text = QStringLiteral("File format not supported!");
  if (!path.isEmpty()) text += "\n\n" + path;
  ShowMessageBox(text, kIconExclamation);
}

Document* CDocManager::OpenDocumentFile(const QString& request, int openFileKind, bool fromCommandLine) {
  const QByteArray bytes = request.toUtf8();
  SameNameFlags flags;
  Document* last = nullptr;
  for (const std::string& path :
       SplitOpenRequest(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), fromCommandLine)) {
    if (Document* doc = OpenOne(QString::fromStdString(path), openFileKind, flags)) last = doc;
  }
  return last;
}

Document* CDocManager::OpenOne(const QString& path, int openFileKind, SameNameFlags& flags) {
  OpenSituation situation;
  situation.openInWindow = windowShowing && windowShowing(path);
  situation.loadingStopped = flags.cancelled != 0;
  lastRoute = RouteOpenedFile(path.toStdString(), openFileKind, situation);
  CDocTemplate* tpl = GetTemplate(lastRoute.slot);
  switch (lastRoute.target) {
    case OpenRoute::kBringForward:
    case OpenRoute::kSkip:
      return nullptr;
    case OpenRoute::kProjectDocument:
      if (projectOpener) {
        projectOpener(path);
      } else {
        SayCannotOpen(path);
      }
      return nullptr;
    case OpenRoute::kProjectData:
      if (dataLoader) {
        dataLoader(path, flags);
      } else {
        SayCannotOpen(path);
      }
      return nullptr;
    case OpenRoute::kChartFile:
      if (!chartOpener) {
        SayCannotOpen(path);
        return nullptr;
      }
      return chartOpener(path);
    case OpenRoute::kWindow:
      break;
  }
  if (!tpl->IsAvailable()) {
    SayCannotOpen(path);
    return nullptr;
  }
  return tpl->OpenDocumentFile(path);
}

Document* CDocManager::OpenNewDocument(int slot) {
  CDocTemplate* tpl = GetTemplate(slot);
  if (!tpl) return nullptr;
  if (!tpl->IsAvailable()) {
    SayCannotOpen(QString());
    return nullptr;
  }
  return tpl->OpenDocumentFile(QString());
}

Document* CDocManager::OpenWithTemplate(int slot, const QString& path) {
  CDocTemplate* tpl = GetTemplate(slot);
  if (!tpl) return nullptr;
  if (!tpl->IsAvailable()) {
    SayCannotOpen(path);
    return nullptr;
  }
  return tpl->OpenDocumentFile(path);
}
