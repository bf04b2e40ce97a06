// The fields of one label record line: rotation, record type, multipliers, size, row, column
// and the type's own fields, then its data.
#pragma once

#include <string>
#include <string_view>

namespace kova::preview {

struct Record {
  enum class Type { Text, Barcode, Line, Box, Graphic, Qr, QrShort, Pdf417, Maxi, DataMatrix, Rss };
  Type type = Type::Text;
  int rotation = 1;
  char letter = 0;  // font character or barcode letter
  int hmul = 1, vmul = 1;
  int size = 0;  // the size field as a number
  int row = 0, col = 0;
  std::string data;
  // Line and box: width, height and the two frame thicknesses.
  int w = 0, h = 0, t1 = 0, t2 = 0;
  // QR Code: model (0 none given), error correction letter (0 none), mask (-1 none), input mode.
  int qrModel = 0;
  char qrEcc = 0;
  int qrMask = -1;
  char qrInput = 'A';
  // PDF417: 'F' normal or 'T' truncated, security level, ratio, rows, columns.
  char pdfKind = 'F';
  int pdfSecurity = 0, pdfRatio = 0, pdfRows = 0, pdfCols = 0;
  // MaxiCode: the structured carrier header as its digits.
  std::string postal, postalExt, country, service;
  // Data Matrix: rows and columns (0 automatic).
  int dmRows = 0, dmCols = 0;
  // RSS: type letter and digit, segments per row, the second data part ("|" and after).
  char rssType = 'R';
  int rssDigit = 0, rssSegments = 0;
  std::string second;
  bool hasSecond = false;
};

// A multiplier character: "0" to "9", then "A" to "Z" for 10 to 35, "a" to "z" for 36 to 61;
// -1 for any other byte.
int multiplierValue(char c);

// Reads a record line (without its CR LF); false and *error when it is not one.
bool parseRecord(std::string_view line, Record& r, std::string* error);

}  // namespace kova::preview
