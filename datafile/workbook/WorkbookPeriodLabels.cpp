/*
 * Turns the text of a time cell into a period label by trying fixed forms in turn: year with Q or
 * M, then a date, else the text unchanged. A date alone does not show its frequency, so DateStep
 * runs first and its result goes into ReadPeriodLabel. No state is kept between calls.
 */
#include "datafile/workbook/WorkbookPeriodLabels.h"

#include <cctype>

namespace {

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  if (text.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Callers check the range with Digits first, since std::stoi throws on text without a number; "03"
// gives 3.
int Number(const std::string& text, std::size_t from, std::size_t count) {
  return std::stoi(text.substr(from, count));
}

// "YYYY-MM-DD", as date cells read (a time of day may follow).
bool Date(const std::string& text, int& year, int& month) {
  if (!Digits(text, 0, 4) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2) || text[7] != '-' ||
      !Digits(text, 8, 2) || (text.size() > 10 && text[10] != ' ' && text[10] != 'T'))
    return false;
  year = Number(text, 0, 4);
  month = Number(text, 5, 2);
  return month >= 1 && month <= 12;
}

// "YYYY" followed by a letter (any case) and the sub-period's digits.
bool LetterForm(const std::string& text, char letter, int largest, int& year, int& sub) {
  if (!Digits(text, 0, 4) || text.size() < 6 || text.size() > 7 ||
      std::toupper(static_cast<unsigned char>(text[4])) != letter || !Digits(text, 5, text.size() - 5))
    return false;
  year = Number(text, 0, 4);
  sub = Number(text, 5, text.size() - 5);
  return sub >= 1 && sub <= largest;
}

std::string Label(int year, int sub) { return std::to_string(year) + "." + std::to_string(sub); }

}  // namespace

int DateStep(const std::string& first, const std::string& second) {
  int year = 0, month = 0, nextYear = 0, nextMonth = 0;
  if (!Date(first, year, month) || !Date(second, nextYear, nextMonth)) return 0;
  // Days are ignored, and year ends are bridged: 2001-11 to 2002-02 gives 12 + (2 - 11) = 3.
  return (nextYear - year) * 12 + (nextMonth - month);
}

PeriodLabel ReadPeriodLabel(const std::string& text, int dateStep) {
  int year = 0, sub = 0;
  if (LetterForm(text, 'Q', 4, year, sub)) return {Label(year, sub), 4};
  if (LetterForm(text, 'M', 12, year, sub)) return {Label(year, sub), 12};
  int month = 0;
  if (!Date(text, year, month)) return {text, 0};
  // Integer division groups the months by three: April gives (4 - 1) / 3 + 1 = 2.
  if (dateStep == 3) return {Label(year, (month - 1) / 3 + 1), 4};
  if (dateStep == 1) return {Label(year, month), 12};
  // Every other step, including 0, 12 or a negative one, keeps only the year.
  return {std::to_string(year), 0};
}

bool LooksLikePeriod(const std::string& label) {
  if (!Digits(label, 0, 4) || label[0] == '0') return false;
  if (label.size() == 4) return true;
  // Digits has ensured four characters and length 4 has returned, so label[4] exists; "2001."
  // fails on its length.
  return label[4] == '.' && (label.size() == 6 || label.size() == 7) && Digits(label, 5, label.size() - 5);
}
