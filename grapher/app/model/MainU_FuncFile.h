// The function-list file (.fls): both lists as line-oriented key=value text
// that a person can read and edit, lines ending CR LF. The writer and the
// reader work on text and records only; the main window chooses the file,
// reads and writes its bytes and hands the records to the driver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/MainU_Funcs.h"

namespace kx {

// The reader's bounds: the values of a data record's arrays (its points, its
// divided differences, its coefficients), and the size of a file it reads at
// all. No data table comes near the first.
constexpr int32_t MaxFileValues = 1000000;
constexpr int64_t MaxFuncFileSize = 64 * 1024 * 1024;
// Line widths a record may have; a file's other widths are brought inside.
constexpr int32_t MinLineWidth = 1, MaxLineWidth = 5;

// The message for a file that cannot be read as a function list, for lists
// whose file would be larger than the reader takes, and for lists holding a
// data table larger than it takes.
constexpr const char* BadFuncFileText = "Loi file hoac file dinh dang sai";
constexpr const char* FuncFileTooLargeText = "Danh sach ham so qua lon, khong luu duoc";
constexpr const char* DataTableTooLargeText = "Bang so lieu qua 1000000 diem, khong luu duoc";

// A real as the file writes it: 23 characters, a blank for a value that is
// not negative or "-", one digit, ".", 14 digits, "E", the exponent's sign
// and four digits, rounded to 15 significant digits (-15 is
// "-1.50000000000000E+0001"). Infinities and not-a-number are written " INF",
// "-INF" and " NAN".
std::string FuncFileReal(long double value);
// Reads a real of the file: an optional sign, digits, ".", digits and an
// optional exponent, or INF, -INF, NAN in any letter case. A point, divided
// difference or coefficient reads as the 80-bit real nearest to its text;
// a range field as the nearest 64-bit float. A finite number beyond the
// range of its type reads as the type's largest finite value.
bool TryParseFuncFileReal(std::string_view text, long double& value);
bool TryParseFuncFileReal(std::string_view text, double& value);

// Whether the reader takes every data record among entries 1..count of the
// two lists: none has more than MaxFileValues points or coefficients.
bool DataTablesFitFile(const TFuncList& list2D, int32_t count2D, const TFuncList& list3D, int32_t count3D);

// The whole file for entries 1..count of the plane and the space list.
std::string WriteFuncListText(const TFuncList& list2D, int32_t count2D, const TFuncList& list3D, int32_t count3D);

// The records of one file by section, in file order, each shown and without
// compilers.
struct TFuncFileRecords {
  std::vector<TFuncRec> Section2D, Section3D;
};

// Reads a whole file, all or nothing: false, with records left empty, on any
// format error (a key missing, a number that does not convert, a count or
// kind out of range, data arrays whose counts are not those of their record:
// TNCount - 1 divided differences, BacPT + 1 coefficients).
bool ReadFuncListText(std::string_view text, TFuncFileRecords& records);

}  // namespace kx
