/*
 * Builds a simulation program from the user's choices and inserts it into a program window. exec
 * fills the controls through OnInitDialog, which parses the project's program texts to offer the
 * models and subs they define. A change to a control then runs BuildProgramText, which reads the
 * controls through Choice and shows the result as a preview. The two add buttons build the text
 * again from the same controls. m_pTargetView has to be set before exec, since OnInitDialog uses
 * it to decide whether the current file can receive the text.
 */
#include "editor/program/CSimuHelpDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "app/shell/ProjectDocument.h"
#include "app/shell/DocumentManager.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "editor/program/CMathView.h"
#include "editor/program/ProgramWindows.h"
#include "editor/richtext/CWordPadDoc.h"
#include "host/Host.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/CrossReference.h"

namespace {

QComboBox* MakeCombo(QWidget* parent, const char* name, bool editable, bool sorted) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(editable);
  if (sorted) combo->setInsertPolicy(QComboBox::InsertAlphabetically);
  return combo;
}

// The text a combo shows: the selected entry, or what is typed.
QString ComboText(const QComboBox* combo) { return combo->currentText(); }

// Removing duplicates respects case while the sort ignores it, so "Base" and "BASE" both stay.
// addItems keeps the order it is given, so the sorting has to come first.
void AddSorted(QComboBox* combo, const QStringList& entries) {
  QStringList sorted = entries;
  sorted.removeDuplicates();
  sorted.sort(Qt::CaseInsensitive);
  combo->addItems(sorted);
}

// The models and subs the project's programs define: entries "name //file"
// and the bare names.
struct FoundBlocks {
  QStringList models, modelNames, cases, caseNames;
};

// Walks the environment's node chain and keeps the ElementAssign_Type nodes whose named variable
// is a model or a sub. Each one is recorded twice, with its file for the main lists and bare for
// the lists of the other model.
void CollectBlocks(const CEnvironment& env, FoundBlocks& found) {
  for (const ProgramNode* node = env.NodeChainHead(); node; node = node->allocationLink) {
    if (node->type != ElementAssign_Type) continue;
    const CVariable* variable = node->child1.variable();
    if (!variable || variable->GetName().empty()) continue;
    const int fileIndex = node->location.fileIndex;
    // An index outside m_aSourceFiles gives an empty file name: with two source files, 0 and 1 are
    // looked up, while -1 and 2 fall back.
    const std::string file = fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < env.m_aSourceFiles.size()
                                 ? env.m_aSourceFiles[static_cast<std::size_t>(fileIndex)]
                                 : std::string();
    const QString entry = QString::fromStdString(SimulationComboEntry(variable->GetName(), file));
    const QString name = QString::fromStdString(variable->GetName());
    // The definition node tells: a parse that met errors elsewhere (data
    // the text reads, statements that need a run) leaves the name's kind
    // unset.
    if (node->subtype == Model_Define_Node || variable->m_nKind == tok::MODEL_NAME) {
      found.models << entry;
      found.modelNames << name;
    } else if (node->subtype == Sub_Define_Node || variable->m_nKind == tok::SUB_NAME) {
      found.cases << entry;
      found.caseNames << name;
    }
  }
}

FoundBlocks FindProjectBlocks() {
  FoundBlocks found;
  // Open windows give their texts as they are now; the project's other
  // program files are read from disk.
  std::map<QString, std::string> texts;
  for (CMathView* view : OpenProgramViews()) texts[view->DocumentName()] = view->programText().toStdString();
  if (ProjectDocument* project = Workbench().Project()) {
    for (const QString& file : project->FileList(2)) {
      // The match is on the exact name string, and the open views must already be in the map, or
      // the disk copy would hide unsaved edits.
      if (texts.count(file)) continue;
      std::string text;
      if (Host().ReadProgramText(file.toStdString(), text)) texts[file] = std::move(text);
    }
  }
  for (const auto& [file, text] : texts) {
    std::unique_ptr<CEnvironment> env =
        CCrossReference::ParseProgramText(text, file.toStdString(), Workbench().ProjectData());
    // A text that yields no environment adds nothing; names from the other texts remain.
    if (env) CollectBlocks(*env, found);
  }
  return found;
}

}  // namespace

CSimuHelpDlg::CSimuHelpDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CSimuHelpDlg");
  setWindowTitle(QString::fromUtf8("模拟程序帮助"));
  m_pScenario = MakeCombo(this, "scenario", false, true);
  m_pModel = MakeCombo(this, "model", false, true);
  m_pOtherScenario = MakeCombo(this, "otherScenario", false, true);
  m_pOtherModel = MakeCombo(this, "otherModel", false, true);
  m_pEnd = MakeCombo(this, "end", true, false);
  m_pStart = MakeCombo(this, "start", true, false);
  m_pMethod = MakeCombo(this, "method", false, false);
  m_pAutoConst = new QCheckBox(QString::fromUtf8("自动切片修正(&C)"), this);
  m_pAutoConst->setObjectName("autoConst");
  m_pUseActual = new QCheckBox(QString::fromUtf8("使用实际值(&A)(如果有)"), this);
  m_pUseActual->setObjectName("useActual");
  m_pUseOther = new QCheckBox(QString::fromUtf8("使用(&U)"), this);
  m_pUseOther->setObjectName("useOther");
  m_pText = new QPlainTextEdit(this);
  m_pText->setObjectName("programText");
  m_pText->setReadOnly(true);
  m_pText->setMinimumSize(420, 90);
  m_pOtherScenario->setEnabled(false);
  m_pOtherModel->setEnabled(false);

  auto* period = new QHBoxLayout;
  period->addWidget(m_pStart, 1);
  period->addWidget(new QLabel("To", this));
  period->addWidget(m_pEnd, 1);
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("方法"), m_pMethod);
  form->addRow(QString::fromUtf8("期间"), period);
  form->addRow(QString::fromUtf8("模型(&M)"), m_pModel);
  form->addRow(QString::fromUtf8("方案(&C)"), m_pScenario);
  auto* options = new QHBoxLayout;
  options->addWidget(m_pAutoConst);
  options->addWidget(m_pUseActual);
  auto* other = new QGroupBox(QString::fromUtf8("使用其它模型的结果"), this);
  auto* otherLayout = new QHBoxLayout(other);
  otherLayout->addWidget(m_pUseOther);
  otherLayout->addWidget(m_pOtherModel, 1);
  otherLayout->addWidget(m_pOtherScenario, 1);
  auto* textGroup = new QGroupBox(QString::fromUtf8("相应程序"), this);
  auto* textLayout = new QVBoxLayout(textGroup);
  textLayout->addWidget(m_pText);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* toNew = buttons->addButton(QString::fromUtf8("加入新创文件(&N)"), QDialogButtonBox::AcceptRole);
  toNew->setObjectName("addToNew");
  toNew->setDefault(true);
  m_pAddToCurrent = buttons->addButton(QString::fromUtf8("加入当前文件(&I)"), QDialogButtonBox::ActionRole);
  m_pAddToCurrent->setObjectName("addToCurrent");
  m_pAddToCurrent->setEnabled(false);
  buttons->addButton(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
  // The add buttons are wired by their own clicks and the box's accepted signal is left
  // unconnected, so the AcceptRole button inserts once and closes through its handler.
  connect(toNew, &QPushButton::clicked, this, &CSimuHelpDlg::OnAddToNew);
  connect(m_pAddToCurrent, &QPushButton::clicked, this, &CSimuHelpDlg::OnAddToCurrent);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(options);
  layout->addWidget(other);
  layout->addWidget(textGroup);
  layout->addWidget(buttons);

  // The position in this list is the method number: Choice passes the index on and UpdateEnabling
  // compares it with kSimulationForecast, so the order of the ids matters. The items go in before
  // the connections are made, so filling the list triggers no rebuild.
  for (int id : {61538, 61540, 61539, 61537}) m_pMethod->addItem(Str(id));
  m_pMethod->setCurrentIndex(0);
  auto rebuild = [this] { BuildProgramText(); };
  connect(m_pMethod, &QComboBox::currentIndexChanged, this, [this] {
    UpdateEnabling();
    BuildProgramText();
  });
  // Typing need not change the index, so the two editable combos are watched for text edits too.
  for (QComboBox* combo : {m_pStart, m_pEnd}) {
    connect(combo, &QComboBox::currentIndexChanged, this, rebuild);
    connect(combo, &QComboBox::editTextChanged, this, rebuild);
  }
  for (QComboBox* combo : {m_pModel, m_pScenario, m_pOtherModel, m_pOtherScenario})
    connect(combo, &QComboBox::currentIndexChanged, this, rebuild);
  connect(m_pAutoConst, &QCheckBox::toggled, this, rebuild);
  connect(m_pUseActual, &QCheckBox::toggled, this, rebuild);
  connect(m_pUseOther, &QCheckBox::toggled, this, [this] {
    UpdateEnabling();
    BuildProgramText();
  });
}

int CSimuHelpDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CSimuHelpDlg::OnInitDialog() {
  const ModelSettings& settings = Workbench().Options().m_modelOptions;
  {
    // Blocked so that loading the defaults does not rebuild the text while the combos still await
    // their refill.
    QSignalBlocker a(m_pAutoConst), b(m_pUseActual);
    m_pAutoConst->setChecked(settings.AutoConst != 0);
    m_pUseActual->setChecked(settings.UseActualY != 0);
  }
  m_pStart->clear();
  m_pEnd->clear();
  if (CSymbolHouse* data = Workbench().ProjectData()) {
    const TimePeriod& period = data->m_tpCommon;
    // Without a usable period both lists stay empty and the range can only be typed. A period from
    // 2001 to 2004 gives four entries; whole years are listed whatever the frequency.
    if (period.frequency > 0 && period.startYear >= 1 && period.startYear <= period.endYear) {
      for (int year = period.startYear; year <= period.endYear; ++year) {
        m_pStart->addItem(QString::number(year));
        m_pEnd->addItem(QString::number(year));
      }
    }
  }
  // Adding the first item to an empty combo makes it current, so the selection and edit text are
  // cleared to start with no range chosen.
  m_pStart->setCurrentIndex(-1);
  m_pEnd->setCurrentIndex(-1);
  m_pStart->setEditText(QString());
  m_pEnd->setEditText(QString());

  const FoundBlocks found = FindProjectBlocks();
  m_pModel->clear();
  m_pScenario->clear();
  m_pOtherModel->clear();
  m_pOtherScenario->clear();
  AddSorted(m_pModel, found.models);
  AddSorted(m_pOtherModel, found.modelNames);
  AddSorted(m_pScenario, found.cases);
  AddSorted(m_pOtherScenario, found.caseNames);
  // Counted before the blank entry goes in, which would raise the scenario count by one. One model
  // and one sub make this true and empty both lists for the other model; two models and no sub
  // keep them.
  const bool few = m_pScenario->count() < 2 && m_pModel->count() < 2;
  m_pScenario->insertItem(0, QString());
  m_pOtherScenario->insertItem(0, QString());
  if (few) {
    m_pOtherModel->clear();
    m_pOtherScenario->clear();
  }
  m_pModel->setCurrentIndex(m_pModel->count() > 0 ? 0 : -1);
  // Inserting the blank at 0 moved an existing selection to 1, so this goes back to the blank and
  // starts with no scenario.
  m_pScenario->setCurrentIndex(0);
  m_pAddToCurrent->setEnabled(m_pTargetView != nullptr);
  UpdateEnabling();
  // The combo signals stay live during the refill and can build texts from half-filled controls;
  // this last call uses the finished state.
  BuildProgramText();
}

// These controls are open only for the forecast method, and the other model's two lists also need
// their checkbox on. Disabling a control keeps its value, and Choice reads it regardless of the
// enabled state.
void CSimuHelpDlg::UpdateEnabling() {
  const bool forecast = m_pMethod->currentIndex() == kSimulationForecast;
  m_pScenario->setEnabled(forecast);
  m_pUseOther->setEnabled(forecast);
  m_pAutoConst->setEnabled(forecast);
  m_pUseActual->setEnabled(forecast);
  const bool other = forecast && m_pUseOther->isChecked();
  m_pOtherModel->setEnabled(other);
  m_pOtherScenario->setEnabled(other);
}

SimulationHelpChoice CSimuHelpDlg::Choice() const {
  SimulationHelpChoice choice;
  choice.model = ComboText(m_pModel).toStdString();
  choice.scenario = ComboText(m_pScenario).toStdString();
  choice.start = ComboText(m_pStart).toStdString();
  choice.end = ComboText(m_pEnd).toStdString();
  // No selection, index -1, becomes 0, the first method.
  choice.method = std::max(0, m_pMethod->currentIndex());
  choice.autoConstant = m_pAutoConst->isChecked();
  choice.useActual = m_pUseActual->isChecked();
  choice.useOther = m_pUseOther->isChecked();
  choice.otherModel = ComboText(m_pOtherModel).toStdString();
  choice.otherScenario = ComboText(m_pOtherScenario).toStdString();
  return choice;
}

QString CSimuHelpDlg::ProgramText() const { return QString::fromStdString(BuildSimulationProgram(Choice())); }

// Only the preview has its line ends converted; the add handlers take ProgramText unchanged.
void CSimuHelpDlg::BuildProgramText() { m_pText->setPlainText(ProgramText().replace("\r\n", "\n")); }

// Replaces the view's current selection. The old start is kept because it marks where the new text
// begins, and the final SetSel runs from there to the selection start as it stands after the
// replacement. A null view is ignored.
void CSimuHelpDlg::InsertInto(CMathView* view, const QString& text) {
  if (!view) return;
  int start = 0, end = 0;
  view->GetSel(start, end);
  view->ReplaceSel(text, false);
  view->SetSel(start, view->selectionStart());
}

void CSimuHelpDlg::OnAddToNew() {
  const QString text = ProgramText();
  if (CDocManager* documents = Workbench().Documents()) {
    // A first view of another type becomes null in the cast, which InsertInto ignores; the dialog
    // closes as accepted either way.
    if (auto* doc = qobject_cast<CWordPadDoc*>(documents->OpenNewDocument(kSlotProgram)))
      InsertInto(dynamic_cast<CMathView*>(doc->GetFirstView()), text);
  }
  accept();
}

// OnInitDialog enables this button only when a target view is set.
void CSimuHelpDlg::OnAddToCurrent() {
  InsertInto(m_pTargetView, ProgramText());
  accept();
}
