/*
 * Shrinks a picture row by row by averaging boxes. The constructor maps each source column to a
 * target column once. AddRow adds each source row's channels into per-column sums, and EmitRow
 * writes the rounded means when the last source row of a target row arrives, then clears the sums
 * for the next band.
 */
#include "imaging/RowReducer.h"

#include <algorithm>

namespace {

// The target row or column that source index `i` of `from` falls into, of `to`.
int Band(qint64 i, int from, int to) {
    // qint64 keeps i × to from overflowing; with from 5 and to 2, indices 0 to 4 fall into bands
    // 0, 0, 0, 1, 1.
    return int(i * to / from);
}

} // namespace

RowReducer::RowReducer(QSize sourceSize, QSize targetSize, bool alpha)
    : source(sourceSize), target(targetSize.boundedTo(sourceSize)) {
    if (source.isEmpty() || target.isEmpty())
        return;
    image = QImage(target, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return;
    column.resize(size_t(source.width()));
    columnSize.assign(size_t(target.width()), 0);
    for (int x = 0; x < source.width(); ++x) {
        column[size_t(x)] = Band(x, source.width(), target.width());
        // Because target is bounded to source, each band gets at least one column, so EmitRow
        // never divides by zero; in the example above the counts are 3 and 2.
        ++columnSize[size_t(column[size_t(x)])];
    }
    sums.assign(size_t(target.width()) * 4, 0);
}

void RowReducer::AddRow(const QRgb* pixels) {
    if (image.isNull() || row >= source.height())
        return;
    const int width = source.width();
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x];
        quint64* sum = &sums[size_t(column[size_t(x)]) * 4];
        sum[0] += qBlue(p);
        sum[1] += qGreen(p);
        sum[2] += qRed(p);
        sum[3] += qAlpha(p);
    }
    ++rowsInBand;
    ++row;
    // The last source row of this target row.
    if (row == source.height() || Band(row, source.height(), target.height()) !=
                                      Band(row - 1, source.height(), target.height()))
        EmitRow();
}

void RowReducer::EmitRow() {
    const int y = Band(row - 1, source.height(), target.height());
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < target.width(); ++x) {
        const quint64 count = quint64(columnSize[size_t(x)]) * quint64(rowsInBand);
        quint64* sum = &sums[size_t(x) * 4];
        const auto mean = [count](quint64 total) { return int((total + count / 2) / count); };
        out[x] = qRgba(mean(sum[2]), mean(sum[1]), mean(sum[0]), mean(sum[3]));
    }
    std::fill(sums.begin(), sums.end(), 0);
    rowsInBand = 0;
}
