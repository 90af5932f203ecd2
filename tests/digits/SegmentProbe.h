#pragma once
// Reads a rendered digit control back as characters: for every position, which of the seven
// segments show the lit colour, the unlit colour or the background, sampled at segment centres
// found from the face's own "8" outline.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <array>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class SegmentDigit;

enum class Shade { Back, Unlit, Lit };

struct SegmentProbe {
    // Segment centres a..g of one position in the face's coordinates (cell at (0, 0)).
    std::array<QPointF, 7> centres;
    QFont font;
    qreal advance = 0; // of one position, in the face's coordinates
    qreal sx = 1, sy = 1; // face coordinates -> control pixels
    qreal ascent = 0;

    // The probe for a control as it is now (panel or preview geometry).
    static SegmentProbe forControl(const SegmentDigit& control);

    // Which of segments a..g a character lights, from the face's outline of it.
    std::array<bool, 7> segmentsOf(QChar c) const;
    // Pixel position of segment k of position i.
    QPoint pixel(int position, int k) const;
};

// The nearest of the three colours.
Shade classify(QRgb pixel, const QColor& back, const QColor& unlit, const QColor& lit);

// Compares each position of image with expected ('_' = dark position, else the lit character):
// every segment must be Lit where the character's outline has it and Unlit elsewhere. Returns
// an empty text when all match, else a description of the first mismatches.
QString checkPositions(const SegmentDigit& control, const QImage& image, const QString& expected);
