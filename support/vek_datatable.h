#pragma once
// TDataTable: a numeric data table with a state byte per cell, row and column names and
// attributes, a measurement scale per column with labels for the label-valued scales, and a
// comment. This is the table the numeric table editor shows.
//
// Cell state bits: csInvalid ($01, shown "-nan-"), csEmpty ($02), any other bit of $3F an
// error, csMarkA ($40), csMarkB ($80). A cell holds a number when (state and $03) is 0.
// Indices are 1-based: columns 1 .. NrOfColumns, rows 1 .. NrOfRows; outside, getters give
// 0 / an empty text and setters do nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/vek_matrix.h"
#include "support/vek_types.h"

namespace vek {

/// Bits of a cell state.
enum TCellStateBits : uint8_t {
  csInvalid = 0x01, ///< the value is not valid
  csEmpty = 0x02,   ///< the cell is empty
  csMarkA = 0x40,   ///< mark A
  csMarkB = 0x80,   ///< mark B
};

/// Measurement scale of a column; nominal and ordinal columns hold label ordinals 1..25.
enum TMScaleType : uint8_t {
  mstInterval, ///< 0: numbers on an interval scale (the default)
  mstNominal,  ///< 1: labels without order
  mstOrdinal,  ///< 2: ordered labels
  mstRatio,    ///< 3: numbers with a natural zero
};
/// Names of the scale types, indexed by TMScaleType.
inline constexpr std::array<const char*, 4> MScaleTypeNames = {"interval", "nominal", "ordinal", "ratio"};

/// What OnSortExchange reports as exchanged.
enum TSortExchangeKind : int32_t {
  sekColumns = 1, ///< two columns
  sekRows = 2,    ///< two rows
};

/// Resized notification: the size before and after.
using TDataTableResizeEvent =
    std::function<void(TObject* Sender, int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows)>;
/// Exchange during a sort: Kind (TSortExchangeKind) and the two indices about to be exchanged.
using TDataTableExchangeEvent = std::function<void(TObject* Sender, int32_t Kind, int32_t Index1, int32_t Index2)>;

/// Numeric data table with cell states, names, attributes, scale types and labels.
class TDataTable : public TObject {
public:
  /// Longest row or column name; longer names are cut.
  static constexpr int32_t MaxNameLength = 50;
  /// Longest label of a nominal or ordinal column.
  static constexpr int32_t MaxNominalLength = 10;
  /// Number of labels per column (ordinals 1 .. 25).
  static constexpr int32_t MaxNominals = 25;

  /// A table of Cols x Rows zeros with state 0.
  explicit TDataTable(int32_t Cols = 1, int32_t Rows = 1);

  // Size
  /// Changes the size (negative counts as 0); values, states, names, attributes, scale types
  /// and labels of the overlapping part stay, new cells are 0 with state 0. Raises EVEKError
  /// when the memory cannot be had; the table is then unchanged. Fires OnResized.
  void Resize(int32_t Cols, int32_t Rows);
  /// Number of columns.
  int32_t GetNrOfColumns() const { return Data_.GetNrOfColumns(); }
  /// Number of rows.
  int32_t GetNrOfRows() const { return Data_.GetNrOfRows(); }
  /// Every value 0 and every state 0 (marks included); names, attributes, scale types, labels
  /// and the comment stay. Fires OnDataChanged.
  void Clear();

  // Cells
  /// Value of a cell; 0.0 outside.
  double GetElem(int32_t Col, int32_t Row) const { return Data_.GetVal(Col, Row); }
  /// Stores a value (the state is left as it is). Fires OnDataChanged.
  void SetElem(int32_t Col, int32_t Row, double Value);
  /// State byte of a cell; 0 outside.
  uint8_t GetCellState(int32_t Col, int32_t Row) const;
  /// Stores the state byte. Fires OnDataChanged.
  void SetCellState(int32_t Col, int32_t Row, uint8_t State);
  /// True when the cell holds a number: (state and $03) = 0. False outside.
  bool GetIsNumber(int32_t Col, int32_t Row) const;
  /// True when the empty bit is set.
  bool GetIsEmpty(int32_t Col, int32_t Row) const { return (GetCellState(Col, Row) & csEmpty) != 0; }
  /// Sets or clears the empty bit. Fires OnDataChanged.
  void SetIsEmpty(int32_t Col, int32_t Row, bool Empty);
  /// True when mark A is set.
  bool GetMarkedA(int32_t Col, int32_t Row) const { return (GetCellState(Col, Row) & csMarkA) != 0; }
  /// True when mark B is set.
  bool GetMarkedB(int32_t Col, int32_t Row) const { return (GetCellState(Col, Row) & csMarkB) != 0; }
  /// Sets or clears mark A. Fires OnSetupChanged.
  void SetMarkedA(int32_t Col, int32_t Row, bool On);
  /// Sets or clears mark B. Fires OnSetupChanged.
  void SetMarkedB(int32_t Col, int32_t Row, bool On);
  /// Clears both marks of every cell. Fires OnSetupChanged.
  void UnmarkAllCells();
  /// The value matrix, for whole-table operations such as Fill. Its size follows the table;
  /// resize the table, never the matrix.
  TMatrix& DataMat() { return Data_; }
  /// The value matrix, read only.
  const TMatrix& DataMat() const { return Data_; }

  // Names and attributes
  /// Name of column Col; empty outside.
  std::string GetColName(int32_t Col) const;
  /// Sets the name of column Col (cut to 50 characters). Fires OnSetupChanged.
  void SetColName(int32_t Col, const std::string& Name);
  /// Name of row Row; empty outside.
  std::string GetRowName(int32_t Row) const;
  /// Sets the name of row Row (cut to 50 characters). Fires OnSetupChanged.
  void SetRowName(int32_t Row, const std::string& Name);
  /// Attribute byte of column Col; 0 outside.
  uint8_t GetColAttrib(int32_t Col) const;
  /// Sets the attribute byte of column Col. Fires OnSetupChanged.
  void SetColAttrib(int32_t Col, uint8_t Value);
  /// Attribute byte of row Row; 0 outside.
  uint8_t GetRowAttrib(int32_t Row) const;
  /// Sets the attribute byte of row Row. Fires OnSetupChanged.
  void SetRowAttrib(int32_t Row, uint8_t Value);

  // Scale types and labels
  /// Scale type of column Col; mstInterval outside.
  TMScaleType GetMScaleType(int32_t Col) const;
  /// Sets the scale type of column Col (values above mstRatio are ignored). Fires OnSetupChanged.
  void SetMScaleType(int32_t Col, TMScaleType Value);
  /// Label Ordinal (1 .. 25) of column Col; empty outside.
  std::string GetNominalID(int32_t Col, int32_t Ordinal) const;
  /// Sets label Ordinal of column Col (cut to 10 characters). Fires OnSetupChanged.
  void SetNominalID(int32_t Col, int32_t Ordinal, const std::string& Label);
  /// Ordinal (1 .. 25) of the first label of column Col equal to Label (without regard to
  /// case when IgnoreCase; blanks around Label are ignored); 0 when none matches or Label is
  /// empty.
  int32_t OrdinalOfNominalID(int32_t Col, const std::string& Label, bool IgnoreCase) const;

  // Comment
  /// The free-text comment.
  const std::string& GetComment() const { return Comment_; }
  /// Sets the comment. Fires OnSetupChanged.
  void SetFComment(const std::string& Text);

  // Rows and columns
  /// Inserts a row of zeros (state 0, empty name) before row Row (1 .. NrOfRows + 1).
  void InsertRow(int32_t Row);
  /// Removes row Row (1 .. NrOfRows).
  void RemoveRow(int32_t Row);
  /// Inserts a column of zeros before column Col (1 .. NrOfColumns + 1).
  void InsertColumn(int32_t Col);
  /// Removes column Col (1 .. NrOfColumns).
  void RemoveColumn(int32_t Col);
  /// Reverses the order of the rows (values, states, names and attributes).
  void MirrorRows();
  /// Reverses the order of the columns (with names, attributes, scale types and labels).
  void MirrorColumns();
  /// Exchanges two rows with everything that belongs to them. Fires OnDataChanged.
  void ExchangeRows(int32_t Row1, int32_t Row2);
  /// Exchanges two columns with everything that belongs to them. Fires OnDataChanged.
  void ExchangeColumns(int32_t Col1, int32_t Col2);
  /// Sorts rows FirstRow .. LastRow (clamped to the table) by their values in column KeyCol,
  /// stable; cells that hold no number go last. OnSortExchange (sekRows) is fired before each
  /// exchange; OnDataChanged at the end.
  void SortRows(int32_t KeyCol, bool Ascending, int32_t FirstRow, int32_t LastRow);
  /// Sorts columns FirstCol .. LastCol by their values in row KeyRow, as SortRows does
  /// (OnSortExchange with sekColumns).
  void SortCols(int32_t KeyRow, bool Ascending, int32_t FirstCol, int32_t LastCol);

  // Notifications
  TNotifyEvent OnDataChanged;             ///< values or states changed
  TNotifyEvent OnSetupChanged;            ///< names, attributes, marks, scale types, labels or comment changed
  TDataTableResizeEvent OnResized;        ///< the size changed (also by insert and remove)
  TDataTableExchangeEvent OnSortExchange; ///< a sort is about to exchange two rows or columns

private:
  struct ColumnInfo {
    std::string Name;
    uint8_t Attrib = 0;
    TMScaleType ScaleType = mstInterval;
    std::array<std::string, MaxNominals> Labels{};
  };
  struct RowInfo {
    std::string Name;
    uint8_t Attrib = 0;
  };
  size_t StateIx(int32_t Col, int32_t Row) const;
  bool InTable(int32_t Col, int32_t Row) const;
  void DataChanged();
  void SetupChanged();
  void Resized(int32_t OldCols, int32_t OldRows);
  void Rebuild(const std::vector<int32_t>& colMap, const std::vector<int32_t>& rowMap);
  template <class Less>
  void SortPermutation(int32_t first, int32_t last, int32_t kind, Less less);

  TMatrix Data_;
  std::vector<uint8_t> States_; // row-major like Data_
  std::vector<ColumnInfo> Columns_;
  std::vector<RowInfo> Rows_;
  std::string Comment_;
};

} // namespace vek
