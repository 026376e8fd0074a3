// SPDX-License-Identifier: BSD-3-Clause
// Whether a font draws Chinese with glyphs: without a font that has them, Qt draws every
// character as the same box, so two different characters look alike.
#ifndef CORVESSA_GLYPHS_H
#define CORVESSA_GLYPHS_H

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

inline bool drawsChineseGlyphs(const QFont &font)
{
    const auto draw = [&font](const QString &character) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, character);
        return image;
    };
    return draw(QStringLiteral("你")) != draw(QStringLiteral("好"));
}

#endif // CORVESSA_GLYPHS_H
