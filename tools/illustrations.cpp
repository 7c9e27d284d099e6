// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Makes the six pictures of the help page from the real main window, run offscreen, and
// writes them as palette PNGs into the resource folder given on the command line:
//     illustrations <res folder>
// The photo on show is painted here rather than taken from the sample photos, so the pictures
// do not change when the samples do.

#include "geometry.h"
#include "imagewidget.h"
#include "wdtmain.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Call-out colours shared by callout() and paintArrow(), so labels and arrows match.
const QColor calloutFill(255, 204, 0);
const QColor calloutText(34, 34, 34);
const QColor calloutRim(0, 0, 0);
// drawPhoto paints at this size and Stage::onPhoto assumes it when locating photo points on the
// canvas; the two must agree.
const QSize photoSize(1600, 1200);

// Runs a local event loop for `ms` milliseconds so posted paints, layouts and timers are handled;
// with 0 it handles what is already queued and quits when the zero timer fires.
void settle(int ms = 0)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- the photo ----------------------------------------------------------------------------

void paintSunflower(QPainter &p, const QPointF &centre, qreal radius, qreal turn)
{
    p.save();
    p.translate(centre);
    p.rotate(turn);
    // 22 petals per ring, in two rings.
    const int petals = 22;
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < petals; ++i) {
            p.save();
            // The second ring is turned half a petal step (180/22 ≈ 8.2°) so its petals fill the
            // gaps of the first.
            p.rotate(360.0 * i / petals + ring * 180.0 / petals);
            QPainterPath petal;
            const qreal inner = radius * 0.45;
            // Back-ring petals are 0.86 as long, so the front ring shows at their tips.
            const qreal length = radius * (ring == 0 ? 1.0 : 0.86);
            // Each petal is a lens along +x from 0.45 radius; for the front ring its tip lies at
            // 0.45 + 0.62 + 0.4 = 1.47 radii.
            petal.moveTo(inner, 0);
            petal.cubicTo(inner + length * 0.3, -radius * 0.16, inner + length * 0.8, -radius * 0.1,
                          inner + length * 0.62 + radius * 0.4, 0);
            petal.cubicTo(inner + length * 0.8, radius * 0.1, inner + length * 0.3, radius * 0.16,
                          inner, 0);
            QLinearGradient g(inner, 0, inner + length, 0);
            g.setColorAt(0, ring == 0 ? QColor(230, 150, 10) : QColor(210, 120, 10));
            g.setColorAt(1, ring == 0 ? QColor(255, 215, 40) : QColor(250, 190, 30));
            p.fillPath(petal, g);
            p.restore();
        }
    }
    // The disc's radius of 0.5 covers the petal roots at 0.45.
    QRadialGradient disc(QPointF(0, 0), radius * 0.5);
    disc.setColorAt(0, QColor(70, 40, 15));
    disc.setColorAt(0.8, QColor(110, 65, 20));
    disc.setColorAt(1, QColor(140, 90, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), radius * 0.5, radius * 0.5);
    // Seeds on a golden-angle spiral.
    p.setBrush(QColor(50, 28, 10));
    for (int i = 0; i < 260; ++i) {
        // The radius grows with the square root of the index, which spreads the 260 seeds evenly
        // over the disc's area.
        const qreal r = radius * 0.46 * std::sqrt(i / 260.0);
        const qreal a = i * 2.39996;
        p.drawEllipse(QPointF(r * std::cos(a), r * std::sin(a)), radius * 0.018, radius * 0.018);
    }
    p.restore();
}

void paintStem(QPainter &p, const QPointF &top, const QPointF &bottom, qreal width)
{
    QPainterPath stem;
    stem.moveTo(top);
    // The two control points are pushed twice the width to opposite sides, giving the stem a
    // gentle S-curve.
    stem.cubicTo(top + QPointF(width * 2, (bottom.y() - top.y()) * 0.4),
                 bottom + QPointF(-width * 2, -(bottom.y() - top.y()) * 0.4), bottom);
    p.strokePath(stem, QPen(QColor(60, 120, 30), width, Qt::SolidLine, Qt::RoundCap));
    for (int side = -1; side <= 1; side += 2) {
        // Left leaf at 45% of the way down the stem, right leaf at 60%.
        const QPointF base = top + (bottom - top) * (side < 0 ? 0.45 : 0.6);
        QPainterPath leaf;
        leaf.moveTo(base);
        leaf.cubicTo(base + QPointF(side * width * 4, -width * 4),
                     base + QPointF(side * width * 9, -width * 1),
                     base + QPointF(side * width * 11, width * 2));
        leaf.cubicTo(base + QPointF(side * width * 7, width * 3),
                     base + QPointF(side * width * 3, width * 2), base);
        p.fillPath(leaf, QColor(70, 140, 40));
    }
}

QImage drawPhoto()
{
    // No alpha channel; the sky fill below covers every pixel.
    QImage image(photoSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = image.width();
    const qreal h = image.height();

    // The gradient runs over the top 60%; below it the last colour continues.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(40, 110, 200));
    sky.setColorAt(1, QColor(170, 210, 240));
    p.fillRect(image.rect(), sky);

    // The glow fades to alpha 0 at its rim, so the disc has no hard edge.
    QRadialGradient sun(QPointF(w * 0.18, h * 0.16), h * 0.12);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.5, QColor(255, 240, 180, 200));
    sun.setColorAt(1, QColor(255, 240, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.18, h * 0.16), h * 0.12, h * 0.12);

    p.setBrush(Qt::white);
    // Each cloud is three overlapping white ellipses.
    for (const QPointF &c : {QPointF(w * 0.45, h * 0.12), QPointF(w * 0.8, h * 0.2)}) {
        p.drawEllipse(c, w * 0.07, h * 0.035);
        p.drawEllipse(c + QPointF(w * 0.04, -h * 0.02), w * 0.05, h * 0.04);
        p.drawEllipse(c + QPointF(-w * 0.04, h * 0.005), w * 0.045, h * 0.025);
    }

    // The hills are painted first and the meadow over their lower part.
    QPainterPath hills;
    hills.moveTo(0, h * 0.55);
    hills.cubicTo(w * 0.2, h * 0.4, w * 0.35, h * 0.5, w * 0.5, h * 0.47);
    hills.cubicTo(w * 0.7, h * 0.42, w * 0.85, h * 0.52, w, h * 0.45);
    hills.lineTo(w, h);
    hills.lineTo(0, h);
    p.fillPath(hills, QColor(90, 140, 110));

    QLinearGradient field(0, h * 0.55, 0, h);
    field.setColorAt(0, QColor(120, 170, 50));
    field.setColorAt(1, QColor(60, 110, 30));
    QPainterPath meadow;
    meadow.moveTo(0, h * 0.62);
    meadow.cubicTo(w * 0.3, h * 0.56, w * 0.6, h * 0.64, w, h * 0.58);
    meadow.lineTo(w, h);
    meadow.lineTo(0, h);
    p.fillPath(meadow, field);

    // Distant flowers first, the big one last.
    const struct
    {
        // x and y are fractions of the photo's width and height, r a fraction of its height, turn
        // is in degrees.
        qreal x, y, r, turn;
    } far[] = {{0.08, 0.7, 0.045, 10}, {0.22, 0.66, 0.035, 30}, {0.33, 0.74, 0.05, 5},
               {0.86, 0.68, 0.04, 20}, {0.95, 0.76, 0.055, 0},  {0.14, 0.86, 0.07, 15},
               {0.42, 0.9, 0.065, 25}, {0.8, 0.9, 0.075, 12}};
    for (const auto &f : far) {
        // Stems run to 1.05 of the height, below the bottom edge, so none ends in view; stem width
        // is 0.18 of the flower radius.
        paintStem(p, QPointF(w * f.x, h * f.y), QPointF(w * f.x, h * 1.05), h * f.r * 0.18);
        paintSunflower(p, QPointF(w * f.x, h * f.y), h * f.r, f.turn);
    }
    // The big flower comes last, centred at (960, 480) with a radius of 0.19 × 1200 = 228 pixels.
    paintStem(p, QPointF(w * 0.6, h * 0.4), QPointF(w * 0.57, h * 1.05), h * 0.03);
    paintSunflower(p, QPointF(w * 0.6, h * 0.4), h * 0.19, 7);
    return image;
}

// ---- drawing helpers --------------------------------------------------------------------------

QFont calloutFont(int pixels)
{
    // The same family as desktopCaption, framed and the application font set in main.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// A yellow label centred on `centre` with a line to `target`; returns the label's rectangle.
QRectF callout(QPainter &p, const QString &text, const QPointF &centre, const QPointF &target,
               int pixels = 11)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = calloutFont(pixels);
    const QFontMetricsF metrics(font);
    // The label is 10 pixels wider and 4 taller than the text.
    const QSizeF box(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    const QRectF label(centre - QPointF(box.width() / 2, box.height() / 2), box);

    // A null point means no leader line; such labels serve as plain captions.
    if (!target.isNull()) {
        // Leave the label from the edge that faces the target.
        QPointF from = label.center();
        const QPointF d = target - from;
        // Compares the target's direction with the box's diagonal without dividing: for a 60×20
        // box, d = (50, −10) gives 1000 > 600 and leaves from the right edge, while d = (30, −15)
        // gives 600 < 900 and leaves from the top.
        if (std::abs(d.x()) * box.height() > std::abs(d.y()) * box.width())
            from.rx() += d.x() > 0 ? box.width() / 2 : -box.width() / 2;
        else
            from.ry() += d.y() > 0 ? box.height() / 2 : -box.height() / 2;
        // A wide dark line with a narrower yellow one over it gives a yellow line with a dark
        // outline.
        p.setPen(QPen(calloutRim, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, target);
        p.setPen(QPen(calloutFill, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, target);
        p.setPen(QPen(calloutRim, 1.2));
        p.setBrush(calloutFill);
        p.drawEllipse(target, 2.6, 2.6);
    }
    // The label is drawn after the line, so it covers the line's start.
    p.setPen(QPen(calloutRim, 1.2));
    p.setBrush(calloutFill);
    p.drawRoundedRect(label, 4, 4);
    p.setFont(font);
    p.setPen(calloutText);
    p.drawText(label, Qt::AlignCenter, text);
    p.restore();
    return label;
}

// The classic arrow pointer with its tip at `tip`.
void paintPointer(QPainter &p, const QPointF &tip, qreal scale = 1.0)
{
    // Outline in pixels with the tip at the origin, scaled and moved to `tip`.
    const QPointF shape[]
            = {{0, 0}, {0, 16}, {4, 12.5}, {7, 19}, {9.5, 18}, {6.5, 11.5}, {11.5, 11.5}};
    QPolygonF pointer;
    for (const QPointF &point : shape)
        pointer << tip + point * scale;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(pointer);
    p.restore();
}

// An arrow along a gentle curve from `from` to `to`.
void paintArrow(QPainter &p, const QPointF &from, const QPointF &to, qreal bend, qreal width)
{
    const QPointF mid = (from + to) / 2;
    // The normal is as long as from→to, so `bend` is a fraction of the distance; from (0, 0) to
    // (100, 0) with bend −0.12 puts the control point at (50, −12).
    const QPointF normal(-(to - from).y(), (to - from).x());
    const QPointF control = mid + normal * bend;
    QPainterPath path(from);
    path.quadTo(control, to);
    // The head follows the curve's direction at its end, which points from the control point to
    // `to`.
    const QPointF direction = to - control;
    const qreal length = std::hypot(direction.x(), direction.y());
    const QPointF unit = direction / length;
    const QPointF side(-unit.y(), unit.x());
    const qreal head = width * 3.2;
    QPolygonF tip;
    // The triangle's tip lies 0.4 head lengths beyond `to`, its base one head length behind with a
    // half-width of 0.6 head lengths.
    tip << to + unit * head * 0.4 << to - unit * head + side * head * 0.6
        << to - unit * head - side * head * 0.6;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shaft;
    shaft.moveTo(from);
    // The shaft stops 0.8 head lengths short of `to`, under the triangle, so its round cap does
    // not poke out past the head.
    shaft.quadTo(control, to - unit * head * 0.8);
    p.setPen(QPen(QColor(0, 0, 0, 150), width + 2.4, Qt::DashLine, Qt::RoundCap));
    p.drawPath(shaft);
    p.setPen(QPen(calloutFill, width, Qt::DashLine, Qt::RoundCap));
    p.drawPath(shaft);
    p.setPen(QPen(calloutRim, 1.2));
    p.setBrush(calloutFill);
    p.drawPolygon(tip);
    p.restore();
}

// A picture file as file managers show it: a page with a turned corner and a preview on it.
QImage fileIcon(const QImage &photo, int width)
{
    // The page is 5/4 as tall as it is wide: 44 wide gives 55 tall.
    const int height = width * 5 / 4;
    QImage icon(width, height, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // The turned corner takes 28% of the width.
    const qreal fold = width * 0.28;
    QPainterPath page;
    page.moveTo(1, 1);
    page.lineTo(width - 1 - fold, 1);
    page.lineTo(width - 1, 1 + fold);
    page.lineTo(width - 1, height - 1);
    page.lineTo(1, height - 1);
    page.closeSubpath();
    // The shadow is the page shifted by (1, 1.5) and drawn first.
    p.fillPath(page.translated(1, 1.5), QColor(0, 0, 0, 90));
    p.fillPath(page, QColor(250, 250, 250));
    p.strokePath(page, QPen(QColor(120, 120, 120), 1));
    QPainterPath corner;
    corner.moveTo(width - 1 - fold, 1);
    corner.lineTo(width - 1 - fold, 1 + fold);
    corner.lineTo(width - 1, 1 + fold);
    corner.closeSubpath();
    p.fillPath(corner, QColor(205, 205, 210));
    p.strokePath(corner, QPen(QColor(120, 120, 120), 1));
    // The preview is 0.72 by 0.54 widths, 4:3 like the 1600×1200 photo.
    const QRectF picture(width * 0.14, height * 0.36, width * 0.72, width * 0.54);
    p.drawImage(picture, photo);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(picture);
    return icon;
}

// White text with a dark halo, as desktops label their icons.
void desktopCaption(QPainter &p, const QString &text, const QPointF &centreTop, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    p.save();
    p.setFont(font);
    const QFontMetricsF metrics(font);
    // The box is centred on centreTop.x with 2 pixels spare on each side; text is centred in it.
    const QRectF box(centreTop.x() - metrics.horizontalAdvance(text) / 2 - 2, centreTop.y(),
                     metrics.horizontalAdvance(text) + 4, metrics.height());
    p.setPen(QColor(0, 0, 0, 200));
    // A dark copy one pixel down and right is drawn first as the halo.
    p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// A window picture with a plain title bar above it, since grabs carry no frame.
QImage framed(const QImage &content, const QString &title, int bar)
{
    // One pixel of border at the left, right and bottom, plus the title bar on top.
    QImage image(content.width() + 2, content.height() + bar + 1, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, bar);
    g.setColorAt(0, QColor(78, 84, 94));
    g.setColorAt(1, QColor(52, 56, 64));
    // The whole image is filled dark first, and that dark shows as the one-pixel border around the
    // content.
    p.fillRect(image.rect(), QColor(40, 40, 40));
    p.fillRect(QRect(0, 0, image.width(), bar), g);
    p.drawImage(1, bar, content);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Title text is 60% of the bar height but at least 7 pixels.
    font.setPixelSize(std::max(7, bar * 6 / 10));
    p.setFont(font);
    p.setPen(QColor(235, 235, 235));
    // The title box stops four bar heights short of the right edge, leaving room for the three
    // dots.
    p.drawText(QRectF(bar * 0.5, 0, image.width() - bar * 4, bar), Qt::AlignVCenter | Qt::AlignLeft,
               title);
    const QColor dots[] = {QColor(230, 90, 80), QColor(240, 190, 60), QColor(100, 190, 90)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(dots[i]);
        // Dots are placed from the right: i = 2 sits 0.6 bars from the edge, with 0.9 bars between
        // dots; with bar 26, i = 0 is centred 62.4 pixels from the edge.
        p.drawEllipse(QPointF(image.width() - bar * (0.6 + 0.9 * (2 - i)), bar / 2.0), bar * 0.27,
                      bar * 0.27);
    }
    return image;
}

QImage desktop(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // A diagonal gradient from the top left to the bottom right corner.
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(32, 74, 110));
    g.setColorAt(1, QColor(20, 40, 70));
    p.fillRect(image.rect(), g);
    return image;
}

// ---- palette --------------------------------------------------------------------------------

// Median cut over the picture's colours: the help page pictures are mostly flat interface
// colours, which a fixed colour cube would dither.
QList<QRgb> medianCut(const QImage &image, int count)
{
    // One box of the cut: its pixel colours, plus the channel with the widest spread and that
    // spread, set by measure().
    struct Box
    {
        std::vector<QRgb> colours;
        int channel = 0;
        int range = 0;
        void measure()
        {
            int lo[3] = {255, 255, 255};
            int hi[3] = {0, 0, 0};
            for (QRgb c : colours) {
                const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], v[i]);
                    hi[i] = std::max(hi[i], v[i]);
                }
            }
            // Starting at −1 lets a box whose values are all equal still pick a channel, with
            // range 0.
            range = -1;
            for (int i = 0; i < 3; ++i) {
                if (hi[i] - lo[i] > range) {
                    range = hi[i] - lo[i];
                    channel = i;
                }
            }
        }
    };
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The first box holds every pixel, repeats included, so frequent colours weigh more in the
    // splits and the averages.
    std::vector<Box> boxes(1);
    boxes[0].colours.reserve(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        boxes[0].colours.insert(boxes[0].colours.end(), line, line + rgb.width());
    }
    boxes[0].measure();
    while (int(boxes.size()) < count) {
        // Picks the box with the largest range × pixel count, so large, spread-out boxes are split
        // first.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) {
            return qint64(a.range) * qint64(a.colours.size())
                    < qint64(b.range) * qint64(b.colours.size());
        });
        // A top product of zero means every box holds a single colour, so splitting stops with
        // fewer than `count` entries.
        if (widest->range <= 0)
            break;
        const int channel = widest->channel;
        auto key = [channel](QRgb c) {
            return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
        };
        std::vector<QRgb> &colours = widest->colours;
        // Splits at the median by count: 7 colours give index 3, the lower box keeps 3 and the
        // upper takes 4.
        const auto middle = colours.begin() + std::ptrdiff_t(colours.size() / 2);
        // nth_element only partitions: everything before `middle` is no greater on the chosen
        // channel than anything from `middle` on.
        std::nth_element(colours.begin(), middle, colours.end(),
                         [&key](QRgb a, QRgb b) { return key(a) < key(b); });
        Box upper;
        upper.colours.assign(middle, colours.end());
        colours.erase(middle, colours.end());
        widest->measure();
        upper.measure();
        // push_back may reallocate `boxes`, so `widest` and `colours` are not used past this
        // point; the loop finds them afresh.
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> palette;
    for (const Box &box : boxes) {
        qint64 sum[3] = {0, 0, 0};
        for (QRgb c : box.colours) {
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
        }
        const qint64 n = qint64(box.colours.size());
        // Each palette entry is the mean colour of its box, truncated by integer division.
        palette << qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
    }
    return palette;
}

bool writePalettePng(const QImage &image, const QString &path, const QSize &expected)
{
    // Catches a picture made at the wrong size, including the null image Stage::grab and
    // saveDialog return on trouble.
    if (image.size() != expected) {
        std::fprintf(stderr, "%s: made %dx%d, wanted %dx%d\n", qPrintable(path), image.width(),
                     image.height(), expected.width(), expected.height());
        return false;
    }
    // The palette is built from this very image, and ThresholdDither maps each pixel to a palette
    // colour without dither noise.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, medianCut(image, 256),
                                                 Qt::ThresholdDither);
    if (!indexed.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---- the window on stage ------------------------------------------------------------------------

class Stage
{
public:
    // The window is resized before it is shown and the photo opened after, then 50 ms of events
    // let the layout and the first paint run.
    Stage(const QString &photo, const QSize &windowSize)
        : requested(windowSize)
    {
        window.resize(windowSize);
        window.show();
        window.openImage(photo);
        settle(50);
    }

    // Looks a child up by object name; T defaults to ImageWidget, and the result is null when no
    // child matches.
    template<typename T = ImageWidget> T *part(const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    // A point of the child named `name`, in window coordinates; `at` is a fraction of its size.
    QPointF spot(const char *name, const QPointF &at = QPointF(0.5, 0.5))
    {
        // mapTo gives the child's origin in window coordinates; `at` then adds a fraction of its
        // size.
        QWidget *widget = part<QWidget>(name);
        return QPointF(widget->mapTo(&window, QPoint(0, 0)))
                + QPointF(widget->width() * at.x(), widget->height() * at.y());
    }

    // A point of the photo, given as a fraction of its size, in main-canvas coordinates.
    QPoint onPhoto(const QPointF &at)
    {
        ImageWidget *canvas = part("imgMain");
        // The photo is shown fitted to the canvas keeping its 4:3 shape, at the offset
        // Geometry::fitOffset gives; the result is in canvas coordinates, so callers add
        // spot("imgMain", (0, 0)) for window ones.
        const QSize fitted = photoSize.scaled(canvas->size(), Qt::KeepAspectRatio);
        const QPoint offset = Geometry::fitOffset(canvas->size(), fitted);
        return offset + QPoint(qRound(fitted.width() * at.x()), qRound(fitted.height() * at.y()));
    }

    // Draws a selection the way a user does: press, a few moves, release.
    void select(const QPointF &from, const QPointF &to)
    {
        ImageWidget *canvas = part("imgMain");
        const QPoint a = onPhoto(from);
        const QPoint b = onPhoto(to);
        // The press names the left button both as the cause and as held.
        send(canvas, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        // Paint between the moves, as on screen: the first paint changes the size label, whose
        // new width lays the window out afresh.
        for (int i = 1; i <= 8; ++i) {
            // Eight equal steps from a to b; at i = 4 the pointer is halfway. Moves report no
            // cause button but the left one held, as a drag does.
            send(canvas, QEvent::MouseMove, a + (b - a) * i / 8, Qt::NoButton, Qt::LeftButton);
            // repaint() paints at once instead of queueing, so each step is painted before the
            // next move.
            canvas->repaint();
            settle(5);
        }
        // The release leaves no buttons held.
        send(canvas, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        settle(20);
    }

    static void send(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        // Both positions are filled in: local to the canvas, and global through mapToGlobal.
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        // sendEvent delivers at once, bypassing the event queue.
        QApplication::sendEvent(target, &event);
    }

    QImage grab()
    {
        // The main canvas hands the cut to the previews while it paints, so the previews show
        // it from the second paint on.
        window.grab();
        settle(20);
        // The second grab, after the events have settled, is the one kept.
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The call-outs are placed for the requested shape; a window that could not take it
        // (larger fonts, a larger minimum size) would come out distorted.
        if (shot.size() != requested) {
            std::fprintf(stderr, "the window came out %dx%d instead of %dx%d\n", shot.width(),
                         shot.height(), requested.width(), requested.height());
            // The null image then fails the size check in writePalettePng.
            return QImage();
        }
        return shot;
    }

    // Declared before `window`, so it is set first; the window itself is set up in the constructor
    // body.
    const QSize requested;
    WdtMain window;
};

QImage scaledTo(const QImage &image, const QSize &size)
{
    // Ignores the aspect ratio; each caller picks a target close to its window's shape, for
    // example 1000×640 to 600×384, a factor of 0.6 both ways.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ---- the six pictures ---------------------------------------------------------------------------

QImage wholeWindow(const QString &photo)
{
    const QSize target(600, 384);
    Stage stage(photo, QSize(1000, 640));
    stage.select(QPointF(0.47, 0.22), QPointF(0.73, 0.57));
    const QImage shot = stage.grab();
    // k maps window coordinates into the scaled picture: 600/1000 = 0.6 here.
    const qreal k = qreal(target.width()) / shot.width();
    QImage image = scaledTo(shot, target);
    QPainter p(&image);
    auto at = [&](const char *name, const QPointF &where = QPointF(0.5, 0.5)) {
        return stage.spot(name, where) * k;
    };

    const char *buttons[] = {"imgWebsite", "imgDonate", "imgSettings", "imgHelp"};
    const char *names[] = {"web site", "donate", "settings", "online help"};
    // Labels end 62 pixels left of the website button; each centre sits half a label width left of
    // `right`, so all right edges line up there, stacked 19 pixels apart from y = 26.
    const qreal right = at("imgWebsite").x() - 62;
    for (int i = 0; i < 4; ++i) {
        const QFontMetricsF metrics(calloutFont(11));
        const qreal half = (metrics.horizontalAdvance(QLatin1String(names[i])) + 10) / 2;
        // The line points at 85% of the button's height.
        callout(p, QLatin1String(names[i]), QPointF(right - half, 26 + i * 19),
                at(buttons[i], QPointF(0.5, 0.85)));
    }
    callout(p, QStringLiteral("source image"), QPointF(90, 300),
            stage.onPhoto(QPointF(0.2, 0.6)) * k + stage.spot("imgMain", QPointF(0, 0)) * k);
    // A column of labels 48 pixels left of the imgFree preview's left edge.
    const qreal column = at("imgFree", QPointF(0, 0.5)).x() - 48;
    callout(p, QStringLiteral("selection image"), QPointF(column - 10, at("imgFree").y() + 42),
            at("imgFree", QPointF(0.12, 0.75)));
    callout(p, QStringLiteral("selection size"), QPointF(column - 8, at("lblSize").y() + 14),
            at("lblSize", QPointF(0.2, 0.5)));
    const struct
    {
        const char *name;
        const char *text;
    } previews[]
            = {{"img48", "48x48"}, {"img56", "56x56"}, {"img73", "73x73"}, {"img128", "128x128"}};
    // One label per preview, at that preview's height, pointing at its left side.
    for (const auto &preview : previews)
        callout(p, QLatin1String(preview.text), QPointF(column + 8, at(preview.name).y()),
                at(preview.name, QPointF(0.1, 0.5)));
    return image;
}

QImage doubleClickToOpen(const QString &photo)
{
    const QSize target(360, 244);
    Stage stage(photo, QSize(900, 610));
    const QImage shot = stage.grab();
    const qreal k = qreal(target.width()) / shot.width();
    QImage image = scaledTo(shot, target);
    QPainter p(&image);
    // The click point is at 32% across and 62% down the main canvas.
    const QPointF click = stage.spot("imgMain", QPointF(0.32, 0.62)) * k;
    p.setRenderHint(QPainter::Antialiasing);
    // Two rings for the two clicks.
    for (int ring = 1; ring <= 2; ++ring) {
        p.setPen(QPen(QColor(255, 255, 255, 230), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(click, 5.0 * ring, 5.0 * ring);
    }
    paintPointer(p, click, 1.1);
    callout(p, QStringLiteral("double click the source image"),
            QPointF(click.x() + 20, click.y() - 70), click + QPointF(0, -12), 12);
    return image;
}

QImage dragOntoWindow(const QString &photo, const QImage &picture)
{
    const QSize target(600, 156);
    QImage image = desktop(target);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // A 44-pixel-wide icon, 55 tall.
    const QImage icon = fileIcon(picture, 44);
    p.drawImage(QPointF(40, 34), icon);
    // The caption is centred at x = 62, the icon's centre (40 + 44/2), 3 pixels below it.
    desktopCaption(p, QStringLiteral("sunflower.jpg"), QPointF(62, 34 + icon.height() + 3), 10);

    Stage stage(photo, QSize(1000, 640));
    const QImage window = framed(stage.grab(), QStringLiteral(" Zavrix 1.0 >> sunflower.jpg"), 26);
    // The framed grab is 1002×667; fitting it to 132 in height makes it about 198 wide, placed 30
    // from the right and 12 from the top, ending at y = 144 inside the 156-pixel picture.
    const QImage small
            = window.scaled(QSize(1000, 132), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QPointF windowAt(target.width() - small.width() - 30, 12);
    // A translucent shadow offset by (3, 4) under the window.
    p.fillRect(QRectF(windowAt + QPointF(3, 4), small.size()), QColor(0, 0, 0, 90));
    p.drawImage(windowAt, small);

    // The icon as it travels under the pointer, over the window's picture.
    const QPointF drop = windowAt + QPointF(small.width() * 0.32, small.height() * 0.48);
    p.setOpacity(0.7);
    p.drawImage(drop - QPointF(icon.width() / 2.0, icon.height() / 2.0), icon);
    p.setOpacity(1.0);
    paintPointer(p, drop);
    // The arrow ends 8 pixels left of the ghost icon, so its head is not hidden under it.
    paintArrow(p, QPointF(100, 62), drop - QPointF(icon.width() / 2.0 + 8, 0), -0.12, 3);
    // No target, so this is a plain caption.
    callout(p, QStringLiteral("drag the image file onto the window"), QPointF(222, 130), QPointF(),
            12);
    return image;
}

QImage dragOntoProgramIcon(const QImage &picture, const QImage &emblem)
{
    const QSize target(272, 115);
    QImage image = desktop(target);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const QImage icon = fileIcon(picture, 36);
    p.drawImage(QPointF(22, 28), icon);
    desktopCaption(p, QStringLiteral("sunflower.jpg"), QPointF(40, 28 + icon.height() + 2), 9);

    // The program icon is 56 pixels square at (186, 22).
    const QRectF program(186, 22, 56, 56);
    p.drawImage(program, emblem);
    desktopCaption(p, QStringLiteral("Zavrix"), QPointF(program.center().x(), program.bottom() + 3),
                   9);
    // The dragged icon under the pointer, small enough to leave the emblem in sight.
    const QPointF drop = program.center() + QPointF(-6, 2);
    const QImage ghost = fileIcon(picture, 24);
    p.setOpacity(0.75);
    // The ghost sits mostly left of and above the pointer, 0.9 of its width to the left and 0.3 of
    // its height up, leaving the emblem in view.
    p.drawImage(drop - QPointF(ghost.width() * 0.9, ghost.height() * 0.3), ghost);
    p.setOpacity(1.0);
    paintPointer(p, drop, 0.9);
    paintArrow(p, QPointF(66, 46), QPointF(150, 50), -0.18, 2.5);
    callout(p, QStringLiteral("drop it on the program icon"), QPointF(112, 13), QPointF(), 10);
    return image;
}

QImage selection(const QString &photo)
{
    const QSize target(400, 267);
    Stage stage(photo, QSize(915, 611));
    stage.select(QPointF(0.45, 0.19), QPointF(0.75, 0.6));
    const QImage shot = stage.grab();
    const qreal k = qreal(target.width()) / shot.width();
    QImage image = scaledTo(shot, target);
    QPainter p(&image);
    // The bottom right corner of the selection, where the drag ended, mapped to window then
    // picture coordinates.
    const QPointF corner
            = (QPointF(stage.onPhoto(QPointF(0.75, 0.6))) + stage.spot("imgMain", QPointF(0, 0)))
            * k;
    paintPointer(p, corner, 0.9);
    const QPointF topLeft
            = (QPointF(stage.onPhoto(QPointF(0.45, 0.19))) + stage.spot("imgMain", QPointF(0, 0)))
            * k;
    // The label sits 45 pixels left of and 34 below the selection's top left corner and points 24
    // pixels down its left edge.
    callout(p, QStringLiteral("your selection"), QPointF(topLeft.x() - 45, topLeft.y() + 34),
            topLeft + QPointF(0, 24), 10);
    callout(p, QStringLiteral("dimmed outside"), QPointF(70, 225),
            stage.spot("imgMain", QPointF(0.1, 0.82)) * k, 10);
    const qreal column = stage.spot("imgFree", QPointF(0, 0.5)).x() * k - 40;
    callout(p, QStringLiteral("size"), QPointF(column - 16, stage.spot("lblSize").y() * k),
            stage.spot("lblSize", QPointF(0.02, 0.5)) * k, 10);
    callout(p, QStringLiteral("previews follow"), QPointF(column - 14, stage.spot("img73").y() * k),
            stage.spot("img73", QPointF(0.05, 0.5)) * k, 10);
    return image;
}

QImage saveDialog(const QString &photo)
{
    const QSize target(480, 347);
    Stage stage(photo, QSize(850, 615));
    stage.select(QPointF(0.47, 0.22), QPointF(0.73, 0.57));
    QImage shot = stage.grab();

    QImage dialogShot;
    // The double click below opens the file dialog modally and does not return until it closes;
    // this timer fires from inside that nested loop every 20 ms until the dialog is the active
    // modal widget.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watch.stop();
        dialog->resize(560, 380);
        // When no child has this name, the name field is left as it is.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("my-avatar.png"));
        // Let the folder view fill in from its background thread.
        settle(700);
        dialogShot = dialog->grab().toImage();
        // reject() closes the dialog and ends its modal loop, which lets the sends below return.
        dialog->reject();
    });
    watch.start();
    ImageWidget *avatar = stage.part("img128");
    // Press, release, double click, release: the order in which a real double click arrives.
    Stage::send(avatar, QEvent::MouseButtonPress, QPoint(64, 64), Qt::LeftButton, Qt::LeftButton);
    Stage::send(avatar, QEvent::MouseButtonRelease, QPoint(64, 64), Qt::LeftButton, Qt::NoButton);
    Stage::send(avatar, QEvent::MouseButtonDblClick, QPoint(64, 64), Qt::LeftButton,
                Qt::LeftButton);
    Stage::send(avatar, QEvent::MouseButtonRelease, QPoint(64, 64), Qt::LeftButton, Qt::NoButton);
    // No file dialog was grabbed; the null image fails the size check in main.
    if (dialogShot.isNull())
        return QImage();

    // Dialogs open over the middle of their parent; a grab knows nothing of where, so place
    // it there, a little to the left, leaving the previews in sight.
    const int bar = 24;
    const QImage dialog = framed(dialogShot, QStringLiteral("save an image file"), bar);
    QPainter w(&shot);
    // Centred on the window, then moved 70 pixels to the left.
    const QPoint at((shot.width() - dialog.width()) / 2 - 70,
                    (shot.height() - dialog.height()) / 2);
    // A translucent shadow offset by (6, 8) under the dialog.
    w.fillRect(QRect(at + QPoint(6, 8), dialog.size()), QColor(0, 0, 0, 120));
    w.drawImage(at, dialog);
    // The painter on `shot` is ended before `shot` is scaled below.
    w.end();

    const qreal k = qreal(target.width()) / shot.width();
    QImage image = scaledTo(shot, target);
    QPainter p(&image);
    const QPointF avatarAt = stage.spot("img128") * k;
    paintPointer(p, avatarAt, 0.9);
    callout(p, QStringLiteral("double click an avatar"), QPointF(avatarAt.x() - 85, 318),
            avatarAt + QPointF(-8, 10), 11);
    callout(p, QStringLiteral("on the right to save it"), QPointF(avatarAt.x() - 85, 336),
            QPointF(), 11);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Defaults to the offscreen platform so no display is needed; a platform set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: illustrations <res folder>\n");
        return 2;
    }
    // Made absolute now: the current folder changes below.
    const QDir res(QDir(args.at(1)).absolutePath());
    if (!res.mkpath(QStringLiteral("images"))) {
        std::fprintf(stderr, "cannot make %s/images\n", qPrintable(res.path()));
        return 1;
    }
    // A fixed application font keeps text sizes the same on every run; Stage::grab rejects windows
    // that come out at another size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    // The photo lives in a folder of its own with a few earlier avatars, which the save dialog
    // then lists.
    QTemporaryDir temporary;
    // A Pictures folder inside the temporary one; QTemporaryDir removes everything when main
    // returns.
    const QDir folder(temporary.filePath(QStringLiteral("Pictures")));
    if (!temporary.isValid() || !folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QImage picture = drawPhoto();
    const QString photo = folder.filePath(QStringLiteral("sunflower.jpg"));
    // JPEG at quality 92.
    bool ok = picture.save(photo, "JPEG", 92);
    for (int side : {48, 73, 128}) {
        const QString name = QStringLiteral("avatar-%1.png").arg(side);
        // Each avatar is the 560-pixel square from (700, 150), around the big sunflower's head at
        // (960, 480), scaled to its side.
        ok = picture.copy(700, 150, 560, 560)
                        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .save(folder.filePath(name))
                && ok;
    }
    // The photo's folder becomes the current one, so the save dialog opens among the photo and
    // avatars.
    QDir::setCurrent(folder.path());
    if (!ok) {
        std::fprintf(stderr, "cannot write the photo\n");
        return 1;
    }
    // The emblem comes from the Qt resource icons/quorly.
    const QImage emblem(QStringLiteral(":/icons/quorly"));

    const struct
    {
        const char *name;
        QSize size;
        // Each picture is made only when its turn comes, so only one Stage and window exist at a
        // time.
        std::function<QImage()> make;
    } pictures[] = {
            {"ph1",
             {600, 384},
             [&] {
                 return wholeWindow(photo);
             }},
            {"ph2",
             {360, 244},
             [&] {
                 return doubleClickToOpen(photo);
             }},
            {"ph3",
             {600, 156},
             [&] {
                 return dragOntoWindow(photo, picture);
             }},
            {"ph4",
             {272, 115},
             [&] {
                 return dragOntoProgramIcon(picture, emblem);
             }},
            {"ph5",
             {400, 267},
             [&] {
                 return selection(photo);
             }},
            {"ph6",
             {480, 347},
             [&] {
                 return saveDialog(photo);
             }},
    };
    for (const auto &item : pictures) {
        // The name has no extension; writePalettePng forces the PNG format.
        const QString path = res.filePath(QStringLiteral("images/") + QLatin1String(item.name));
        // `&& ok` comes last, so every picture is made and written even after an earlier failure.
        ok = writePalettePng(item.make(), path, item.size) && ok;
    }
    return ok ? 0 : 1;
}
