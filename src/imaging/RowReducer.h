#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// Makes a picture smaller while its rows arrive one after another, so that a decoder never holds
// the whole picture: every target pixel is the mean of the source pixels it covers.
class RowReducer {
public:
    // `target` is at most `source` in both directions. With `alpha` the rows are premultiplied
    // and so is the result (ARGB32_Premultiplied); otherwise it is RGB32.
    RowReducer(QSize source, QSize target, bool alpha);

    // The next row: `source.width()` pixels. Rows beyond the source's height are ignored.
    void AddRow(const QRgb* row);
    // The smaller picture; null until every row has come, or when it could not be allocated.
    QImage Result() const { return row == source.height() ? image : QImage(); }

private:
    void EmitRow();

    QSize source;
    QSize target;
    QImage image;
    std::vector<int> column;         // the target column of each source column
    std::vector<quint32> columnSize; // source columns per target column
    std::vector<quint64> sums;       // per target column: blue, green, red, alpha
    int row = 0;                     // source rows added
    int rowsInBand = 0;              // source rows summed for the current target row
};
