/*
 * Turns a block selected in a workbook sheet into a text entry, and turns entries back into table
 * references, load statements or actual loads. BlockNames reads the block's cells, sets the label
 * counts and the name flag in the settings and returns the dotted names, which BlockEntry writes
 * into one string with the range and the source. The checks, the load statements and the loading
 * all read such strings through ParseEntry. ReferenceOf applies the shared settings as they stand
 * when it is called, so they must suit every entry in the list by then.
 */
#include "windows/logic/data/TableBuilder.h"

#include <cstdio>
#include <cstdlib>

#include "datafile/workbook/WorkbookReader.h"
#include "matrix/RaiseError.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"

namespace {

// Divides the names from the quoted path in an entry. BlockEntry writes this run and ParseEntry
// and RenameEntry search for it, so all three must use the same length.
const std::string kBlanks(100, ' ');

std::string WithoutBlanks(std::string text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The workbook name cut before its first "." (when that is not the first
// character), without blanks.
std::string BookPart(const std::string& bookName) {
  // "My Data.v2.xls" gives "MyData"; ".xls" has its dot at position 0 and is kept whole.
  const std::size_t dot = bookName.find('.');
  return WithoutBlanks(dot != std::string::npos && dot >= 1 ? bookName.substr(0, dot) : bookName);
}

std::string SheetPart(std::string sheetName) {
  // A dot separates name components, so one inside a sheet name would add a component: "Q1.2000"
  // becomes "Q1_2000".
  for (char& c : sheetName)
    if (c == '.') c = '_';
  return WithoutBlanks(sheetName);
}

std::vector<std::string> SplitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // The part is stored before the end test, so empty text gives one empty part rather than none.
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::string Range(int r1, int c1, int r2, int c2) {
  // Four 32-bit numbers of up to 11 characters, five fixed characters and the terminator need 50
  // bytes.
  char text[96];
  std::snprintf(text, sizeof text, "R%dC%d:R%dC%d", r1, c1, r2, c2);
  return text;
}

}  // namespace

std::string BlockNames(const SelectedBlock& block, TableBuilderSettings& settings) {
  const int R = block.Rows();
  const int C = block.Columns();
  if (R < 2 || C < 2 || !block.cell) return {};
  const std::string book = BookPart(block.bookName);
  const std::string sheet = SheetPart(block.sheetName);
  // A text cell without text, as WorkbookBlockCell gives for an error value, looks the same here
  // as a number or an empty cell.
  auto textOf = [&](int r, int c) {
    BlockCell cell = block.cell(r, c);
    return cell.kind == BlockCell::kText ? cell.text : std::string();
  };
  auto joined = [&](const std::string& x) {
    return settings.fourDimensional ? settings.groupName + "." + book + "." + x : book + "." + x;
  };
  // The top left cell decides the names: without text the sheet name serves, text with a dot after
  // its first character is the full name, and other text is a title only when the second and the
  // last cell of its row are empty.
  const std::string t = textOf(1, 1);
  std::string names;
  if (t.empty()) {
    names = joined(sheet);
    settings.firstRowIsName = false;
  } else if (t.find('.') != std::string::npos && t.find('.') >= 1) {
    // A name that carries its own dots is taken as it stands, and the label
    // counts stay as they are.
    settings.firstRowIsName = block.cell(1, 2).kind == BlockCell::kEmpty;
    return t;
  } else if (block.cell(1, 2).kind == BlockCell::kEmpty && block.cell(1, C).kind == BlockCell::kEmpty) {
    names = joined(t);
    settings.firstRowIsName = true;
  } else {
    names = joined(sheet);
    settings.firstRowIsName = false;
  }
  // Label rows are counted down the last column, away from the labels on the left: a first number
  // in row 3 gives 2. Without a number there the earlier count stays. The next loop does the same
  // for columns along the last row.
  for (int r = 1; r <= R; ++r)
    if (block.cell(r, C).kind == BlockCell::kNumber) {
      settings.labelRows = r - 1;
      break;
    }
  for (int c = 1; c <= C; ++c)
    if (block.cell(R, c).kind == BlockCell::kNumber) {
      settings.labelColumns = c - 1;
      break;
    }
  // A number in the very first row or column gives a count of 0, which is raised to one label row
  // or column.
  if (settings.labelRows < 1) settings.labelRows = 1;
  if (settings.labelColumns < 1) settings.labelColumns = 1;
  return names;
}

void ShowNames(const std::string& names, TableBuilderSettings& settings) {
  const std::vector<std::string> parts = SplitDots(names);
  // Missing components clear their edit, and components beyond the last edit are dropped.
  auto at = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
  if (settings.fourDimensional) {
    settings.groupName = at(0);
    settings.bookName = at(1);
    settings.sheetName = at(2);
  } else {
    settings.bookName = at(0);
    settings.sheetName = at(1);
  }
}

std::string BlockEntry(const SelectedBlock& block, const std::string& names) {
  return "[" + block.bookName + "]" + block.sheetName + "!" +
         Range(block.firstRow, block.firstColumn, block.lastRow, block.lastColumn) + "#" + names + kBlanks + "\"" +
         block.bookPath + "\"," + std::to_string(block.sheetPosition);
}

std::string ParsedEntry::FirstName() const { return names.substr(0, names.find('.')); }

namespace {

// The four numbers of "R%dC%d:R%dC%d".
bool ParseRange(const std::string& range, int numbers[4]) {
  int n = std::sscanf(range.c_str(), "R%dC%d:R%dC%d", &numbers[0], &numbers[1], &numbers[2], &numbers[3]);
  return n == 4;
}

}  // namespace

// Undoes BlockEntry. ok is set only after the range has been read, so a result without it may
// still hold the names, source or path found up to that point.
ParsedEntry ParseEntry(const std::string& entry) {
  ParsedEntry out;
  const std::size_t hash = entry.find('#');
  if (hash == std::string::npos || hash < 1) return out;
  const std::size_t blanks = entry.find(kBlanks, hash);
  if (blanks == std::string::npos) return out;
  out.names = entry.substr(hash + 1, blanks - hash - 1);
  std::string source = entry.substr(blanks);
  std::size_t first = source.find_first_not_of(' ');
  out.source = first == std::string::npos ? std::string() : source.substr(first);
  // The last comma is the one before the sheet position, so a path may hold commas itself.
  const std::size_t comma = out.source.rfind(',');
  if (comma == std::string::npos) return out;
  for (char c : out.source.substr(0, comma))
    if (c != '"') out.path += c;
  out.sheetPosition = std::atoi(out.source.c_str() + comma + 1);
  // Searched backwards from the "#", so a "!" within the sheet name does not cut the range short.
  const std::size_t bang = entry.rfind('!', hash);
  if (bang == std::string::npos) return out;
  int numbers[4];
  if (!ParseRange(entry.substr(bang + 1, hash - bang - 1), numbers)) return out;
  out.firstRow = numbers[0];
  out.firstColumn = numbers[1];
  out.lastRow = numbers[2];
  out.lastColumn = numbers[3];
  out.ok = true;
  return out;
}

bool RenameEntry(std::string& entry, const std::string& names) {
  const std::size_t hash = entry.find('#');
  if (hash == std::string::npos || hash < 1) return false;
  const std::size_t blanks = entry.find(kBlanks, hash);
  if (blanks == std::string::npos) return false;
  // Range and source are carried over unchanged; an entry that fails the tests above is left as it
  // was.
  entry = entry.substr(0, hash + 1) + names + entry.substr(blanks);
  return true;
}

EntryCheck CheckEntries(const std::vector<std::string>& entries, const TableBuilderSettings& settings) {
  EntryCheck check;
  if (entries.size() < 2) return check;
  // Every other entry is compared with the first one, and the first difference found ends the
  // check.
  const ParsedEntry e0 = ParseEntry(entries[0]);
  const int rows0 = e0.lastRow - e0.firstRow + 1;
  const int cols0 = e0.lastColumn - e0.firstColumn + 1;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const ParsedEntry ei = ParseEntry(entries[i]);
    check.other = static_cast<int>(i) + 1;
    // The order matters: once the sizes are known to be equal, testing rows0 and cols0 against the
    // label counts covers both entries. With 3 label rows a block needs at least 4 rows.
    if (ei.lastRow - ei.firstRow + 1 != rows0) check.message = 5421;
    else if (ei.lastColumn - ei.firstColumn + 1 != cols0) check.message = 5422;
    else if (!(rows0 > settings.labelRows)) check.message = 5423;
    else if (!(cols0 > settings.labelColumns)) check.message = 5424;
    else if (!EqualIgnoringCase(ei.FirstName(), e0.FirstName())) check.message = 5425;
    if (check.message) return check;
  }
  // The loop leaves the last entry's number here, so it is cleared when nothing failed.
  check.other = 0;
  return check;
}

std::string EntryCheckText(const EntryCheck& check, const std::string& messageText) {
  char text[512];
  std::snprintf(text, sizeof text, check.message == 5421 ? "%s\n\n(Table %d)?\n(Table %d)?" : "%s\n\n(Table %d)\n(Table %d)?",
                messageText.c_str(), check.first, check.other);
  return text;
}

EntryReference ReferenceOf(const ParsedEntry& entry, const TableBuilderSettings& settings) {
  EntryReference out;
  // A title row moves labels and data down by one, but not sideways. For R1C1:R9C4 with one label
  // row and column, the label cell is row 1 and the data R2C2:R9C4; with a title row they are row
  // 2 and R3C2:R9C4.
  const int f = settings.firstRowIsName ? 1 : 0;
  out.labelRow = entry.firstRow + f;
  out.labelColumn = entry.firstColumn;
  out.dataRange = Range(entry.firstRow + settings.labelRows + f, entry.firstColumn + settings.labelColumns,
                        entry.lastRow, entry.lastColumn);
  out.axes = settings.fourDimensional ? settings.axisZ2 + "." + settings.axisZ + "." + settings.axisY + "." + settings.axisX
                                      : settings.axisZ + "." + settings.axisY + "." + settings.axisX;
  out.reference = "Table#" + entry.names + "#" + out.axes + "#" + out.dataRange;
  return out;
}

std::string LoadProgramText(const std::vector<std::string>& entries, const TableBuilderSettings& settings) {
  std::string text;
  for (const std::string& entry : entries) {
    const ParsedEntry parsed = ParseEntry(entry);
    // An entry that cannot be parsed is passed over here, whereas LoadTableEntries stops at it.
    if (!parsed.ok) continue;
    const EntryReference ref = ReferenceOf(parsed, settings);
    text += "LoadData " + parsed.source + "," + std::to_string(ref.labelRow) + "/" + std::to_string(ref.labelColumn) +
            ", \"" + ref.reference + "\";\n";
  }
  return text;
}

int LoadTableEntries(CSymbolHouse& house, const std::vector<std::string>& entries,
                     const TableBuilderSettings& settings) {
  int loaded = 0;
  for (const std::string& text : entries) {
    const ParsedEntry entry = ParseEntry(text);
    if (!entry.ok) break;
    const EntryReference reference = ReferenceOf(entry, settings);
    WorkbookSameNameFlags flags;
    int result = 0;
    try {
      // Entries count sheet, row and column from 1, while the call takes each of them less one.
      result = LoadExcelDataFile(house, entry.path, flags, entry.sheetPosition - 1, reference.labelRow - 1,
                                 reference.labelColumn - 1, reference.reference + ";");
    } catch (const CalcError&) {
      result = 0;  // the reader has said why
    }
    // Tables loaded before this one are not taken back; a count below the number of entries tells
    // the caller that loading stopped early.
    if (!result) break;
    ++loaded;
  }
  return loaded;
}
