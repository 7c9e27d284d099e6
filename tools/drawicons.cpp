// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the program's emblem and button pictures and writes them, with the Windows icon,
// into the resource folder given on the command line:
//     drawicons <res folder>
// Everything is plain QPainter geometry (no fonts), so the output does not depend on the
// machine it is made on.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cstdio>

namespace {

QImage blankImage(int side)
{
    // QImage leaves new pixel data uninitialised; the transparent fill is what makes everything
    // outside the painted shapes see-through.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    // The same radius on both axes, in absolute pixels, so corners stay round however wide the
    // rectangle is.
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void fillVertical(QPainter &p, const QPainterPath &shape, const QColor &top, const QColor &bottom)
{
    const QRectF r = shape.boundingRect();
    // The gradient spans the shape's own bounding box, so `top` lands on the shape's top edge and
    // `bottom` on its bottom edge wherever the shape sits.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(shape, g);
}

void dropShadow(QPainter &p, const QPainterPath &shape, const QPointF &offset, int alpha)
{
    // The shadow is the same outline moved by `offset` in translucent black; callers paint it
    // before the body, so only the shifted sliver stays visible.
    p.fillPath(shape.translated(offset), QColor(0, 0, 0, alpha));
}

// The highlight band of a glossy surface: the upper part of a wide ellipse, kept inside the
// shape and fading out towards its middle.
void paintGloss(QPainter &p, const QPainterPath &shape)
{
    const QRectF r = shape.boundingRect();
    QPainterPath band;
    // The ellipse is 1.6 shape widths wide and its bottom edge lies at top − 0.62h + 1.12h = top +
    // 0.5h, so the band covers the upper half of the shape; for the 118-pixel tile it ends at y =
    // 64.
    band.addEllipse(QRectF(r.left() - r.width() * 0.3, r.top() - r.height() * 0.62, r.width() * 1.6,
                           r.height() * 1.12));
    QPainterPath inner;
    // Inset 5 pixels at the sides and 4 at the top so the highlight stops short of the rim stroke.
    inner.addRoundedRect(r.adjusted(5, 4, -5, 0), 18, 18);
    band = band.intersected(shape).intersected(inner);
    // The gradient ends at half height, where the band ends, so the highlight fades to nearly
    // clear at its lower edge.
    QLinearGradient g(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
    g.setColorAt(0, QColor(255, 255, 255, 165));
    g.setColorAt(1, QColor(255, 255, 255, 25));
    p.fillPath(band, g);
}

// A rounded tile with a vertical gradient, dark rim and gloss; the symbol is painted by the
// caller between body and gloss.
template<typename Symbol>
QImage glossyTile(const QColor &top, const QColor &bottom, const QColor &rim, Symbol symbol)
{
    // Every glossy tile is 128 pixels square.
    QImage image = blankImage(128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 118-pixel body with a 5-pixel margin leaves room for the 3-pixel rim and the 2-pixel
    // downward shadow.
    const QPainterPath body = roundedRect(QRectF(5, 5, 118, 118), 24);
    // The order is shadow, body, rim, symbol, gloss; the gloss comes last so it also lies over the
    // symbol.
    dropShadow(p, body, QPointF(0, 2), 70);
    fillVertical(p, body, top, bottom);
    p.strokePath(body, QPen(rim, 3));
    // `symbol` is any callable taking the painter; each caller passes a lambda.
    symbol(p);
    paintGloss(p, body);
    return image;
}

QImage drawWebsite()
{
    return glossyTile(QColor(0xff, 0xb3, 0x47), QColor(0xe0, 0x5a, 0x00), QColor(0x9a, 0x3a, 0x00),
                      [](QPainter &p) {
                          QPainterPath go;
                          // "G": an open ring with its bar turned in towards the middle.
                          const QRectF gRing(20, 40, 48, 48);
                          // Qt angles count counter-clockwise from three o'clock; starting at 42°
                          // and sweeping 318° ends the ring at 0°, leaving a 42° gap at the upper
                          // right.
                          go.arcMoveTo(gRing, 42);
                          go.arcTo(gRing, 42, 318);
                          // From the ring's end at three o'clock the bar runs left to 2 pixels
                          // right of the ring centre.
                          go.lineTo(gRing.center() + QPointF(2, 0));
                          // "o"
                          go.addEllipse(QPointF(94, 72), 14.5, 14.5);
                          QPen shadow(QColor(120, 40, 0, 150), 13, Qt::SolidLine, Qt::RoundCap,
                                      Qt::RoundJoin);
                          // The shadow is the same stroke shifted by (1.5, 2.5) and drawn first,
                          // so the white stroke covers all but its lower right edge.
                          p.strokePath(go.translated(1.5, 2.5), shadow);
                          QPen pen(Qt::white, 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                          p.strokePath(go, pen);
                      });
}

QImage drawDonate()
{
    return glossyTile(QColor(0xf4, 0xf4, 0xf4), QColor(0xb4, 0xb4, 0xb8), QColor(0x80, 0x80, 0x86),
                      [](QPainter &p) {
                          QPainterPath heart;
                          // The outline starts at the bottom tip and runs up the left lobe, down
                          // to the notch at (64, 38), over the right lobe and back; the two halves
                          // mirror each other about x = 64.
                          heart.moveTo(64, 104);
                          heart.cubicTo(52, 94, 20, 76, 20, 50);
                          heart.cubicTo(20, 34, 32, 24, 45, 24);
                          heart.cubicTo(55, 24, 61, 30, 64, 38);
                          heart.cubicTo(67, 30, 73, 24, 83, 24);
                          heart.cubicTo(96, 24, 108, 34, 108, 50);
                          heart.cubicTo(108, 76, 76, 94, 64, 104);
                          heart.closeSubpath();
                          // Shadow, gradient fill and rim are all built from the one heart path.
                          dropShadow(p, heart, QPointF(1.5, 2.5), 60);
                          fillVertical(p, heart, QColor(0xff, 0x4f, 0xc0),
                                       QColor(0xc0, 0x00, 0x78));
                          p.strokePath(heart, QPen(QColor(0x80, 0x00, 0x50), 2));
                      });
}

QImage drawSettings()
{
    return glossyTile(QColor(0x70, 0x70, 0x74), QColor(0x2a, 0x2a, 0x2e), QColor(0x10, 0x10, 0x12),
                      [](QPainter &p) {
                          const QPointF c(64, 65);
                          QPainterPath gear;
                          gear.addEllipse(c, 31, 31);
                          // Eight teeth at 45° steps, offset by 22.5° so none points straight up.
                          for (int i = 0; i < 8; ++i) {
                              QPainterPath tooth;
                              // The tooth spans 24 to 44 pixels from the centre, which overlaps
                              // the 31-pixel body by 7 pixels so the union joins it into one
                              // outline.
                              tooth.addRoundedRect(QRectF(-8.5, -44, 17, 20), 3, 3);
                              QTransform t;
                              t.translate(c.x(), c.y());
                              t.rotate(i * 45.0 + 22.5);
                              // Uniting builds a single outline, so the translucent shadow and the
                              // fill cover every pixel once with no darker overlaps.
                              gear = gear.united(t.map(tooth));
                          }
                          QPainterPath hole;
                          hole.addEllipse(c, 13, 13);
                          // The hole is cut out of the path, so the tile shows through it.
                          gear = gear.subtracted(hole);
                          dropShadow(p, gear, QPointF(1.5, 2.5), 110);
                          fillVertical(p, gear, Qt::white, QColor(0xd8, 0xd8, 0xdc));
                      });
}

QImage drawHelp()
{
    QImage image = blankImage(128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bubble body is only 90 tall, leaving room below for the tail that reaches y = 122.
    QPainterPath bubble = roundedRect(QRectF(5, 6, 118, 90), 38);
    QPainterPath tail;
    tail.moveTo(30, 80);
    tail.quadTo(34, 104, 16, 122);
    tail.quadTo(48, 114, 62, 90);
    tail.closeSubpath();
    // United into one path so the rim is stroked round the bubble and tail as a single outline.
    bubble = bubble.united(tail);
    dropShadow(p, bubble, QPointF(0, 2), 70);
    fillVertical(p, bubble, QColor(0x8e, 0xe0, 0x5a), QColor(0x24, 0x8c, 0x1e));
    p.strokePath(bubble, QPen(QColor(0x17, 0x5c, 0x12), 3));

    const QColor face(0xff, 0xff, 0xff);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QPointF(46, 42), 7.5, 9.5);
    p.drawEllipse(QPointF(82, 42), 7.5, 9.5);
    QPainterPath smile;
    const QRectF mouth(36, 36, 56, 38);
    // An arc from 200° to 340° passes through 270°, the bottom of the ellipse, giving the smile.
    smile.arcMoveTo(mouth, 200);
    smile.arcTo(mouth, 200, 140);
    p.strokePath(smile, QPen(face, 8, Qt::SolidLine, Qt::RoundCap));

    // The gloss gets the plain body: with the tail included its bounding box would reach y = 122
    // and stretch the highlight ellipse and gradient.
    paintGloss(p, roundedRect(QRectF(5, 6, 118, 90), 38));
    return image;
}

// A blue photo card with a small landscape on it.
void paintPictureCard(QPainter &p, const QRectF &rect)
{
    const QPainterPath card = roundedRect(rect, 9);
    dropShadow(p, card, QPointF(1.5, 2.5), 90);
    fillVertical(p, card, QColor(0x5c, 0xa8, 0xff), QColor(0x17, 0x56, 0xc4));
    p.strokePath(card, QPen(QColor(0x0c, 0x34, 0x80), 2.5));

    // The photo sits 8 pixels inside the card.
    const QRectF photo = rect.adjusted(8, 8, -8, -8);
    // save() and restore() keep the clip to the landscape, so the frame stroke after restore() and
    // later painting are not clipped.
    p.save();
    p.setClipPath(roundedRect(photo, 3));
    fillVertical(p, roundedRect(photo, 3), QColor(0xe4, 0xf4, 0xff), QColor(0x8c, 0xcc, 0xff));
    const qreal w = photo.width();
    const qreal h = photo.height();
    // Maps fractions of the photo to points; fractions beyond 0..1, such as −0.05 and 1.05, push
    // shapes past the edges so the clip cuts them cleanly.
    const auto at = [&](qreal fx, qreal fy) {
        return QPointF(photo.left() + fx * w, photo.top() + fy * h);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd0, 0x30));
    p.drawEllipse(at(0.76, 0.28), w * 0.11, w * 0.11);
    QPainterPath mountains;
    mountains.moveTo(at(-0.05, 1.05));
    mountains.lineTo(at(0.30, 0.38));
    mountains.lineTo(at(0.52, 0.72));
    mountains.lineTo(at(0.68, 0.52));
    mountains.lineTo(at(1.05, 1.05));
    mountains.closeSubpath();
    fillVertical(p, mountains, QColor(0x2f, 0x6a, 0xd0), QColor(0x10, 0x38, 0x8a));
    QPainterPath hill;
    hill.moveTo(at(-0.05, 1.05));
    hill.quadTo(at(0.45, 0.62), at(1.05, 0.86));
    hill.lineTo(at(1.05, 1.05));
    hill.closeSubpath();
    fillVertical(p, hill, QColor(0x5c, 0xc8, 0x5a), QColor(0x1f, 0x80, 0x30));
    p.restore();
    p.strokePath(roundedRect(photo, 3), QPen(QColor(0x0c, 0x34, 0x80, 160), 1.2));
}

// A box cutter drawn along the x axis, its handle from x = 0 and its blade pointing to +x.
void paintUtilityKnife(QPainter &p)
{
    // The blade runs from x = 84 to 134 and its root lies under the handle, which ends at x = 96;
    // the handle is painted afterwards and covers it.
    const QPainterPath blade = [] {
        QPainterPath path;
        path.moveTo(84, 5);
        path.lineTo(118, 5);
        path.lineTo(134, 18);
        path.lineTo(84, 18);
        path.closeSubpath();
        return path;
    }();
    dropShadow(p, blade, QPointF(1.5, 3), 90);
    fillVertical(p, blade, QColor(0xfa, 0xfa, 0xfc), QColor(0x94, 0x9a, 0xa4));
    p.strokePath(blade, QPen(QColor(0x40, 0x44, 0x4c), 1.6));
    // the snap-off lines of the segmented blade
    p.setPen(QPen(QColor(0x60, 0x66, 0x70), 1.4));
    // Two slanted lines, each 14 pixels across the blade.
    for (qreal x : {100.0, 112.0})
        p.drawLine(QPointF(x, 5.5), QPointF(x + 14, 17.5));

    const QPainterPath handle = roundedRect(QRectF(0, 0, 96, 24), 9);
    dropShadow(p, handle, QPointF(1.5, 3), 90);
    fillVertical(p, handle, QColor(0xff, 0x6a, 0x58), QColor(0xb8, 0x10, 0x08));
    p.strokePath(handle, QPen(QColor(0x6a, 0x06, 0x02), 2.4));
    // grip ridges and the slider that moves the blade
    p.setPen(QPen(QColor(0x7a, 0x08, 0x04, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {12.0, 20.0, 28.0})
        p.drawLine(QPointF(x, 8), QPointF(x, 19));
    // The slider starts at y = −4, so it stands 4 pixels above the handle's top edge.
    const QPainterPath slider = roundedRect(QRectF(48, -4, 20, 11), 4);
    fillVertical(p, slider, QColor(0x5a, 0x5e, 0x66), QColor(0x22, 0x24, 0x28));
    p.strokePath(slider, QPen(QColor(0x10, 0x10, 0x12), 1.4));
    // highlight along the top of the handle
    p.fillPath(roundedRect(QRectF(6, 3, 84, 7), 3.5), QColor(255, 255, 255, 80));
}

// The emblem is laid out on 160x160; other sizes are painted afresh at their own resolution,
// not shrunk from that picture, so edges stay crisp.
QImage drawEmblem(int side = 160)
{
    QImage image = blankImage(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The layout is in 160-unit coordinates; at side 64 the scale is 0.4, so every shape is drawn
    // directly at the smaller size.
    p.scale(side / 160.0, side / 160.0);
    // The second card overlaps the lower right of the first and is painted over it.
    paintPictureCard(p, QRectF(8, 36, 112, 84));
    paintPictureCard(p, QRectF(80, 88, 74, 60));
    p.save();
    // The knife turns −17° about its handle end at (12, 50); with y pointing down it tilts up
    // towards the blade.
    p.translate(12, 50);
    p.rotate(-17);
    paintUtilityKnife(p);
    p.restore();
    return image;
}

void appendLe16(QByteArray &out, quint16 value)
{
    // Low byte first, as the ICO and BMP formats store numbers.
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void appendLe32(QByteArray &out, quint32 value)
{
    // The low half goes first and each half is itself little endian, so the four bytes run from
    // least to most significant.
    appendLe16(out, quint16(value & 0xffff));
    appendLe16(out, quint16(value >> 16));
}

// One-image .ico with a 32-bit BGRA bitmap and its AND mask: the form every Windows version
// and resource compiler reads.
QByteArray icoFile(const QImage &source)
{
    // Straight-alpha ARGB32; each QRgb 0xAARRGGBB written low byte first comes out as the bytes B,
    // G, R, A.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int side = image.width();
    // Mask rows hold one bit per pixel padded to a multiple of 4 bytes: side 64 gives 8 bytes, and
    // side 48 (6 bytes of bits) also gives 8.
    const int maskStride = ((side + 31) / 32) * 4;

    QByteArray bitmap;
    appendLe32(bitmap, 40); // BITMAPINFOHEADER
    appendLe32(bitmap, quint32(side));
    // The height field counts both bitmaps stacked, the colour rows and the mask rows.
    appendLe32(bitmap, quint32(side * 2)); // colour rows plus mask rows
    appendLe16(bitmap, 1);
    appendLe16(bitmap, 32);
    appendLe32(bitmap, 0); // BI_RGB
    // Colour bytes plus mask bytes; for side 64 that is 16384 + 512 = 16896.
    appendLe32(bitmap, quint32(side * side * 4 + maskStride * side));
    // Resolution and colour-count fields left at zero.
    appendLe32(bitmap, 0);
    appendLe32(bitmap, 0);
    appendLe32(bitmap, 0);
    appendLe32(bitmap, 0);
    // Rows are written bottom-up, as bitmap data is stored.
    for (int y = side - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < side; ++x)
            appendLe32(bitmap, line[x]);
    }
    for (int y = side - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < side; ++x) {
            // Fully transparent pixels get a set mask bit, most significant bit first: x = 10 sets
            // 0x20 in byte 1.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        bitmap.append(row);
    }

    QByteArray out;
    appendLe16(out, 0); // reserved
    appendLe16(out, 1); // icon
    appendLe16(out, 1); // one image
    // Width and height take one byte each, where 0 stands for 256; side 64 writes 64.
    out.append(char(side < 256 ? side : 0));
    out.append(char(side < 256 ? side : 0));
    out.append(char(0)); // no palette
    out.append(char(0));
    appendLe16(out, 1); // planes
    appendLe16(out, 32);
    appendLe32(out, quint32(bitmap.size()));
    // A 6-byte header plus one 16-byte entry puts the bitmap at offset 22, right after this
    // directory.
    appendLe32(out, 6 + 16); // offset of the bitmap
    out.append(bitmap);
    return out;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A short write counts as a failure as well as an open error.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writePng(const QString &path, const QImage &image)
{
    // Converted to straight ARGB32 before saving; a failed save reports the path and returns
    // false.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Defaults to the offscreen platform so no display is needed; a platform set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Exactly one argument, the resource folder, besides the program name.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: drawicons <res folder>\n");
        return 2;
    }
    const QDir res(args.at(1));
    // mkpath creates the resource folder and icons inside it as needed, and succeeds when they
    // already exist.
    if (!res.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot make %s/icons\n", qPrintable(res.path()));
        return 1;
    }

    const QImage emblem = drawEmblem();
    // The name has no extension; writePng forces PNG, so the file keeps this exact name.
    bool ok = writePng(res.filePath(QStringLiteral("icons/quorly")), emblem);
    // writePng stands left of `&& ok` so it runs even after an earlier failure; every file is
    // attempted and ok stays false once any write fails.
    ok = writePng(res.filePath(QStringLiteral("icons/website")), drawWebsite()) && ok;
    ok = writePng(res.filePath(QStringLiteral("icons/donate")), drawDonate()) && ok;
    ok = writePng(res.filePath(QStringLiteral("icons/settings")), drawSettings()) && ok;
    ok = writePng(res.filePath(QStringLiteral("icons/help")), drawHelp()) && ok;
    // The Windows icon holds one 64-pixel emblem, painted afresh at that size.
    ok = writeFile(res.filePath(QStringLiteral("zavrix.ico")), icoFile(drawEmblem(64))) && ok;
    // The desktop's icon theme (hicolor) at the sizes its index lists.
    res.mkpath(QStringLiteral("hicolor"));
    // Each theme size is painted at its own resolution by drawEmblem.
    for (int side : {48, 64, 128, 256})
        ok = writePng(res.filePath(QStringLiteral("hicolor/zavrix-%1.png").arg(side)),
                      drawEmblem(side))
                && ok;
    // Exit code 1 when any file could not be written.
    return ok ? 0 : 1;
}
