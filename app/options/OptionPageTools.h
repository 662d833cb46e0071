#pragma once
// What the option pages share: controls named by their resource ids (tests
// and screenshots find them by "check2004", "edit1056" ...), the range
// checks of the data exchange with their standard messages, colour
// samples, and the font and colour dialogs (which tests answer through
// hooks).
#include <QFrame>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/logic/OptionRecords.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

QCheckBox* MakeCheck(QWidget* parent, int id, const char* text);
QRadioButton* MakeRadio(QWidget* parent, int id, const char* text);
QPushButton* MakeButton(QWidget* parent, int id, const char* text);
QLineEdit* MakeEdit(QWidget* parent, int id, bool readOnly = false);
QComboBox* MakeCombo(QWidget* parent, int id, bool editable = false);
QGroupBox* MakeGroup(QWidget* parent, const char* text, int id = 0);
// A label whose mnemonic ("&F") moves the focus to its buddy.
QLabel* MakeLabel(QWidget* parent, const char* text, QWidget* buddy);
// The "打印" group with its page-number, file-name and date switches in one
// row; a page without the file-name switch passes no fileName.
QGroupBox* MakePrintGroup(QWidget* parent, QCheckBox*& pages, QCheckBox** fileName, QCheckBox*& date);

// Reads an edit as an integer or a number within [low, high]. A text that
// is no number, or one outside the range, shows the standard message,
// selects the edit and gives false (the value is left as it was).
bool ReadIntField(QLineEdit* edit, int low, int high, int& value);
bool ReadRealField(QLineEdit* edit, double low, double high, double& value);
// A number as the edits show it ("%g").
QString RealText(double value);

QColor ToQColor(ColorRef color);
ColorRef FromQColor(const QColor& color);

// A small field filled with one colour (the pages' colour samples).
class CColorSample : public QFrame {
  Q_OBJECT
 public:
  CColorSample(QWidget* parent, int id);
  void SetColor(ColorRef color);
  ColorRef color() const { return m_color; }

 private:
  ColorRef m_color = 0xFFFFFF;
};

// The text of a NUL-padded face field, and back.
QString FaceText(const char* field, std::size_t size);
void SetFaceField(char* field, std::size_t size, const QString& text);

// What the font dialog edits. The size is in points.
struct FontChoice {
  QString face;
  int sizePoints = 10;
  bool bold = false;
  bool italic = false;
  std::uint8_t charSet = 134;
};

// The font dialog (withStyle offers bold and italic); true on OK. The
// character set is kept: fonts on this platform carry none of their own.
bool ChooseFont(QWidget* parent, FontChoice& choice, bool withStyle);
// The colour dialog opened with the current colour; true on OK.
bool ChooseColor(QWidget* parent, ColorRef& color);
// A button that opens the colour dialog on the sample's colour and shows
// the chosen one in the sample.
void ConnectColorButton(QWidget* page, QPushButton* button, CColorSample* sample);

using FontChooserHook = std::function<bool(FontChoice& choice, bool withStyle)>;
using ColorChooserHook = std::function<bool(ColorRef& color)>;
FontChooserHook SetFontChooserHook(FontChooserHook hook);
ColorChooserHook SetColorChooserHook(ColorChooserHook hook);
