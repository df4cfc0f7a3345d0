#pragma once
// TStringArray: a table of short texts with attribute bytes and a sort permutation, the
// store behind the report list.
//
// Columns run 0 .. NrOfColumns (column 0 is an extra column that views do not show), rows
// 1 .. NrOfRows. Rows are addressed in display order: the sort permutation maps each
// displayed row to its row in unsorted order (GetSortOrder), and cells and row attributes
// travel with their rows when the array is sorted. Column attributes stay with their column.
//
// The sort is stable. Two cells that both hold numbers compare as numbers; a number sorts
// before a text; texts compare without regard to case (Western letters included). A second
// column, when given, decides between rows that the first column holds equal.
#include <cstdint>
#include <string>
#include <vector>

#include "support/vek_types.h"

namespace vek {

/// Table of texts of at most 255 characters, columns 0 .. NrOfColumns, rows 1 .. NrOfRows.
/// Indices outside the table read as empty text / 0 and are not written.
class TStringArray : public TObject {
public:
  /// Longest cell text; longer texts are cut.
  static constexpr int32_t MaxCellLength = 255;

  /// A table of Cols (+ column 0) x Rows empty cells; the storage grows by AllocRowsBy rows.
  explicit TStringArray(int32_t Cols = 1, int32_t Rows = 1, int32_t AllocRowsBy = 10);

  // Size
  /// Changes the size (negative sizes count as 0). Cells, row attributes and the order of the
  /// remaining rows are kept; rows beyond the new count are dropped from the permutation, new
  /// rows are appended in display order. Raises EVEKError when the memory cannot be had; the
  /// array is then unchanged. Fires OnChange.
  void Resize(int32_t Cols, int32_t Rows);
  /// Number of visible columns (column 0 comes on top).
  int32_t GetNrOfColumns() const { return Cols_; }
  /// Number of rows.
  int32_t GetNrOfRows() const { return Rows_; }
  /// Storage grows in steps of N rows (N < 1 counts as 1).
  void SetAllocRowsBy(int32_t N);
  /// The growth step in rows.
  int32_t GetAllocRowsBy() const { return AllocRowsBy_; }
  /// Empties every cell; sizes, attributes and the sort permutation stay. Fires OnChange.
  void Clear();

  // Cells
  /// Text of cell (Col, Row); empty outside the table.
  std::string GetString(int32_t Col, int32_t Row) const;
  /// Stores S (cut to 255 characters) in cell (Col, Row); nothing outside. Fires OnChange.
  void SetString(int32_t Col, int32_t Row, const std::string& S);
  /// The cell read as a number: the text without surrounding blanks as a real with "." or
  /// "," as separator; 0.0 when it is not a number or outside the table.
  double GetAsNumber(int32_t Col, int32_t Row) const;

  // Attributes (one byte per row and per column)
  /// Attribute of displayed row Row; 0 outside.
  uint8_t GetRowAttrib(int32_t Row) const;
  /// Sets the attribute of displayed row Row; nothing outside. Fires OnChange.
  void SetRowAttrib(int32_t Row, uint8_t Value);
  /// Attribute of column Col (0 .. NrOfColumns); 0 outside.
  uint8_t GetColAttrib(int32_t Col) const;
  /// Sets the attribute of column Col; nothing outside. Fires OnChange.
  void SetColAttrib(int32_t Col, uint8_t Value);

  // Order
  /// Row in unsorted order shown at display position Row; 0 outside.
  int32_t GetSortOrder(int32_t Row) const;
  /// Shows unsorted row Index at display position Row (both 1 .. NrOfRows, else nothing).
  /// Meant for restoring a saved permutation entry by entry.
  void SetSortOrder(int32_t Row, int32_t Index);
  /// Sorts the rows by column Col (0 .. NrOfColumns), then by ColSec when that is a valid
  /// column other than Col; stable; descending when Ascending is false. Fires OnPercentDone
  /// while it works, OnBeforeSortExchange before each exchange of two displayed rows, and
  /// OnChange at the end. An invalid Col does nothing.
  void Sort(int32_t Col, int32_t ColSec, bool Ascending);
  /// Restores the unsorted order. Fires OnChange.
  void UnSort();

  // Rows
  /// Inserts an empty row at display position Row (1 .. NrOfRows + 1; else nothing); in
  /// unsorted order it comes just before the row that was shown there. Fires OnChange.
  void InsertRow(int32_t Row);
  /// Removes displayed row Row (1 .. NrOfRows; else nothing). Fires OnChange.
  void RemoveRow(int32_t Row);

  // Notifications
  TNotifyEvent OnChange;                       ///< cells, attributes, size or order changed
  TOnPercentDoneEvent OnPercentDone;           ///< progress of Sort
  TBeforeSortExchgEvent OnBeforeSortExchange;  ///< a sort is about to exchange two displayed rows

private:
  std::string& Cell(int32_t Col, int32_t UnsortedRow);
  const std::string& Cell(int32_t Col, int32_t UnsortedRow) const;
  void Changed();
  void Reserve(int32_t Rows);

  int32_t Cols_ = 0;
  int32_t Rows_ = 0;
  int32_t AllocRowsBy_ = 10;
  std::vector<std::string> Cells_;   // unsorted rows, (Cols_ + 1) per row
  std::vector<uint8_t> RowAttrib_;   // per unsorted row
  std::vector<uint8_t> ColAttrib_;   // columns 0 .. Cols_
  std::vector<int32_t> Order_;       // display row -> unsorted row (1-based values)
};

} // namespace vek
