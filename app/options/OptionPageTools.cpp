/*
 * Supplies what the option pages share: factories that create controls and name them by kind and
 * id, readers that check number fields, conversions for colours and font names, and the font and
 * colour choosers. A chooser asks an installed hook first and opens the Qt dialog only when there
 * is none. The hooks are process-wide state, replaced through the two setters at the end.
 */
#include "app/options/OptionPageTools.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"

namespace {

// The function-local static is created on first use, so a hook can be set during static
// initialisation too. Returning a reference lets the setter replace it in place.
FontChooserHook& FontHook() {
  static FontChooserHook hook;
  return hook;
}

ColorChooserHook& ColorHook() {
  static ColorChooserHook hook;
  return hook;
}

// Shows the message, then selects the whole entry so that typing replaces it. The constant false
// lets the readers refuse in one return statement.
bool Refuse(QLineEdit* edit, const QString& message) {
  ShowMessageBox(message, kIconExclamation);
  edit->setFocus();
  edit->selectAll();
  return false;
}

}  // namespace

QCheckBox* MakeCheck(QWidget* parent, int id, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(QString("check%1").arg(id));
  return box;
}

QRadioButton* MakeRadio(QWidget* parent, int id, const char* text) {
  auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
  radio->setObjectName(QString("radio%1").arg(id));
  return radio;
}

QPushButton* MakeButton(QWidget* parent, int id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString("button%1").arg(id));
  // In a dialog, push buttons are auto-default, and Enter in an edit could then press this button.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* MakeEdit(QWidget* parent, int id, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString("edit%1").arg(id));
  edit->setReadOnly(readOnly);
  return edit;
}

QComboBox* MakeCombo(QWidget* parent, int id, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString("combo%1").arg(id));
  combo->setEditable(editable);
  return combo;
}

QGroupBox* MakeGroup(QWidget* parent, const char* text, int id) {
  auto* group = new QGroupBox(QString::fromUtf8(text), parent);
  // An id of 0 means the group gets no object name.
  if (id) group->setObjectName(QString("group%1").arg(id));
  return group;
}

QLabel* MakeLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

// The caller receives the created boxes through its own pointers. A null fileName leaves that box
// out, for pages without such an option.
QGroupBox* MakePrintGroup(QWidget* parent, QCheckBox*& pages, QCheckBox** fileName, QCheckBox*& date) {
  auto* print = MakeGroup(parent, "打印", 5100);
  auto* layout = new QHBoxLayout(print);
  pages = MakeCheck(print, 2014, "页数(&P)");
  layout->addWidget(pages);
  if (fileName) {
    *fileName = MakeCheck(print, 2017, "文件名(&F)");
    layout->addWidget(*fileName);
  }
  date = MakeCheck(print, 2019, "时间(&D)");
  layout->addWidget(date);
  return print;
}

bool ReadIntField(QLineEdit* edit, int low, int high, int& value) {
  bool ok = false;
  // Empty text, 1.5 or a number too large for int makes ok false, and value keeps what the caller
  // had. The limits checked next are inclusive.
  const int read = edit->text().trimmed().toInt(&ok);
  if (!ok) return Refuse(edit, "Please enter an integer.");
  if (read < low || read > high)
    return Refuse(edit, QString("Please enter an integer between %1 and %2.").arg(low).arg(high));
  value = read;
  return true;
}

bool ReadRealField(QLineEdit* edit, double low, double high, double& value) {
  bool ok = false;
  const double read = edit->text().trimmed().toDouble(&ok);
  if (!ok) return Refuse(edit, "Please enter a number.");
  if (read < low || read > high)
    return Refuse(edit, QString("Please enter a number between %1 and %2.").arg(RealText(low), RealText(high)));
  value = read;
  return true;
}

// With %g, trailing zeros vanish and six significant digits remain: 0.1 gives 0.1, and 1234567
// gives 1.23457e+06.
QString RealText(double value) { return QString::asprintf("%g", value); }

QColor ToQColor(ColorRef color) {
  // Red sits in the lowest byte, then green, then blue: 0xFF8000 is red 0, green 128, blue 255.
  // Passing the number straight to QColor would swap red and blue.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

ColorRef FromQColor(const QColor& color) {
  // The exact reverse of ToQColor; the alpha of the QColor is dropped.
  return static_cast<ColorRef>(color.red()) | (static_cast<ColorRef>(color.green()) << 8) |
         (static_cast<ColorRef>(color.blue()) << 16);
}

CColorSample::CColorSample(QWidget* parent, int id) : QFrame(parent) {
  setObjectName(QString("sample%1").arg(id));
  setFrameShape(QFrame::Box);
  setMinimumSize(40, 20);
  // Without this the widget would not paint the Window colour that SetColor puts into its palette.
  setAutoFillBackground(true);
  SetColor(m_color);
}

void CColorSample::SetColor(ColorRef color) {
  m_color = color;
  // Works on a copy of the palette; setPalette is what puts the new colour into effect.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  setPalette(palette);
}

QString FaceText(const char* field, std::size_t size) {
  // strnlen stops at the field's end, so a name that fills the field without a terminating zero is
  // read no further than size.
  return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, size)));
}

void SetFaceField(char* field, std::size_t size, const QString& text) {
  SetFaceName(field, size, text.toUtf8().constData());
}

bool ChooseFont(QWidget* parent, FontChoice& choice, bool withStyle) {
  // A hook takes over the whole choice, including its result, and no dialog is opened.
  if (FontHook()) return FontHook()(choice, withStyle);
  // QFont needs a positive point size, so an unset size of 0 starts the dialog at 10.
  QFont initial(choice.face, choice.sizePoints > 0 ? choice.sizePoints : 10);
  if (withStyle) {
    initial.setBold(choice.bold);
    initial.setItalic(choice.italic);
  }
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial, parent, QString(), QFontDialog::ScalableFonts |
                                                                       QFontDialog::NonScalableFonts);
  if (!ok) return false;
  choice.face = font.family();
  // pointSize() is -1 for a font sized in pixels; the earlier size is kept then. The charSet of
  // the choice is not changed by the dialog path.
  choice.sizePoints = font.pointSize() > 0 ? font.pointSize() : choice.sizePoints;
  if (withStyle) {
    choice.bold = font.bold();
    choice.italic = font.italic();
  }
  return true;
}

bool ChooseColor(QWidget* parent, ColorRef& color) {
  if (ColorHook()) return ColorHook()(color);
  const QColor chosen = QColorDialog::getColor(ToQColor(color), parent);
  // A cancelled dialog returns an invalid colour, and the caller's value stays as it was.
  if (!chosen.isValid()) return false;
  color = FromQColor(chosen);
  return true;
}

void ConnectColorButton(QWidget* page, QPushButton* button, CColorSample* sample) {
  // Passing page as the context object ends the connection when the page is destroyed, so the
  // lambda cannot run with a dangling page.
  QObject::connect(button, &QPushButton::clicked, page, [page, sample] {
    // The chooser works on a local copy, and the sample is repainted only after a confirmed
    // choice.
    ColorRef color = sample->color();
    if (ChooseColor(page, color)) sample->SetColor(color);
  });
}

FontChooserHook SetFontChooserHook(FontChooserHook hook) {
  // The old hook is handed back so that a caller can install its own for a while and restore the
  // former one afterwards.
  FontChooserHook previous = std::move(FontHook());
  FontHook() = std::move(hook);
  return previous;
}

ColorChooserHook SetColorChooserHook(ColorChooserHook hook) {
  ColorChooserHook previous = std::move(ColorHook());
  ColorHook() = std::move(hook);
  return previous;
}
