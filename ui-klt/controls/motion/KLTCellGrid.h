// CKLTCellGrid: a two-dimensional grid of cells indexed (column, row) that grows on access and
// never shrinks, so cells beyond a smaller size keep their values for when it grows again.
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
class CKLTCellGrid
{
public:
    // Grows to at least columns x rows; new cells are value-initialised (false, empty).
    void Resize(int columns, int rows)
    {
        if (columns < 0 || rows < 0)
            return;
        if (m_columns.size() < size_t(columns))
            m_columns.resize(size_t(columns));
        for (auto& column : m_columns)
            if (column.size() < size_t(rows))
                column.resize(size_t(rows));
    }
    // The cell, growing the grid to hold it. Negative indexes are out of any grid: a scratch
    // cell stands in for them so nothing outside is touched.
    T& At(int column, int row)
    {
        if (column < 0 || row < 0) {
            m_scratch = T();
            return m_scratch;
        }
        Resize(column + 1, row + 1);
        return m_columns[size_t(column)][size_t(row)];
    }
    T Get(int column, int row) { return At(column, row); }
    void Set(int column, int row, const T& value) { At(column, row) = value; }
    void Assign(const CKLTCellGrid& other) { m_columns = other.m_columns; }
    int GetColumnCount() const { return int(m_columns.size()); }
    int GetRowCount() const { return m_columns.empty() ? 0 : int(m_columns.front().size()); }

private:
    std::vector<std::vector<T>> m_columns;
    T m_scratch{};
};
