#pragma once
#include <cstddef>
#include <cstdint>

// Fuzz targets for every parser of outside input. Each returns 0 and aborts
// (qFatal) when a property of the parser breaks; a crash is a finding too.
namespace FuzzTargets {
int IniFile(const uint8_t* data, size_t size);
int ConnectionString(const uint8_t* data, size_t size);
int SqlScript(const uint8_t* data, size_t size);
// A numbering rule and a last code, separated by a NUL byte; and money texts.
int NumberingRule(const uint8_t* data, size_t size);
int MoneyText(const uint8_t* data, size_t size);
// A stored house picture: the first byte picks the format (.jpg, .bmp, .ico),
// the rest is the data. Every input gives no image or a valid one.
int Photo(const uint8_t* data, size_t size);
// A stored grid style applied to a fixed set of columns.
int GridStyle(const uint8_t* data, size_t size);
// A stored document's source path: the file name made of it never leaves
// the folder it is written into.
int DocumentName(const uint8_t* data, size_t size);
// The desktop's input-method settings (fcitx 5, fcitx 4, IBus).
int InputMethodList(const uint8_t* data, size_t size);
// A stored report template (fuzz/reporttarget.cpp, on the report engine alone).
int ReportTemplate(const uint8_t* data, size_t size);
// An upgrade script: its lines, their kinds and the folder put in.
int UpgradeScript(const uint8_t* data, size_t size);
// Workbooks for import (.xls, .xlsx) and CSV text: every input is read or
// refused with a message, and every sheet read is a well-formed table.
int XlsWorkbook(const uint8_t* data, size_t size);
int XlsxWorkbook(const uint8_t* data, size_t size);
int CsvText(const uint8_t* data, size_t size);
}  // namespace FuzzTargets
