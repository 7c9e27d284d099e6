// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phototurn.h"

#include <QTest>

namespace {
// Ctrl+R, Ctrl+Shift+R and Ctrl+M as letters: "RRM" is right, right, mirror.
PhotoTurn fromKeys(const QString &keys)
{
    // A default PhotoTurn serves as the upright start; any character other than R, L or M is
    // skipped.
    PhotoTurn turn;
    for (const QChar key : keys) {
        // then() adds the next key after the turn built so far, in the same order that byHand()
        // applies the keys one at a time.
        if (key == u'R')
            turn = turn.then(PhotoTurn::right());
        else if (key == u'L')
            turn = turn.then(PhotoTurn::left());
        else if (key == u'M')
            turn = turn.then(PhotoTurn::mirror());
    }
    return turn;
}

// Every pixel different, wider than high, so that any turn or mirror shows.
QImage numbered(const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    // Red holds x and green holds y, so each pixel is distinct while x * 20 and y * 30 stay below
    // 256. That holds for the 5x3 and 7x5 images used here.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 20, y * 30, (x * 7 + y * 13) % 256));
    }
    return image;
}

// The image turned one step at a time, by hand: what each key must do to the picture.
QImage byHand(QImage image, const QString &keys)
{
    for (const QChar key : keys) {
        const QSize size = image.size();
        // A mirror keeps the size, and a quarter turn swaps the sides, so a 5x3 image becomes 3x5.
        QImage next(key == u'M' ? size : size.transposed(), image.format());
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // A mirror flips x. R sends (x, y) to (height - 1 - y, x), so on a 5x3 image the
                // top-left pixel (0, 0) lands at (2, 0), the top-right of the 3x5 result. L sends
                // (x, y) to (y, width - 1 - x).
                if (key == u'M')
                    next.setPixel(size.width() - 1 - x, y, pixel);
                else if (key == u'R')
                    next.setPixel(size.height() - 1 - y, x, pixel);
                else
                    next.setPixel(y, size.width() - 1 - x, pixel);
            }
        }
        // Each step writes into a fresh image, so it reads only the finished result of the step
        // before.
        image = next;
    }
    return image;
}

// The key strings shared by picture_data() and rects_data(): the upright case, each single key,
// and mixed sequences whose order matters, since "RM" and "MR" give different results.
const QString allKeys[] = {QString(),
                           QStringLiteral("R"),
                           QStringLiteral("L"),
                           QStringLiteral("M"),
                           QStringLiteral("RR"),
                           QStringLiteral("RM"),
                           QStringLiteral("MR"),
                           QStringLiteral("LM"),
                           QStringLiteral("RMRM"),
                           QStringLiteral("MRRL")};
} // namespace

class TestPhotoTurn : public QObject
{
    Q_OBJECT

private slots:
    void composition_data();
    void composition();
    void picture_data();
    void picture();
    void rects_data();
    void rects();
    void degrees_data();
    void degrees();
};

// quarterTurns counts right turns modulo 4, so L counts as 3. The rows show how a mirrored pair
// reads: "MR" gives 1 and true, while "RM" gives 3 and true. The pair is therefore a mirror
// followed by that many right turns.
void TestPhotoTurn::composition_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("quarterTurns");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("none") << QString() << 0 << false;
    QTest::newRow("right") << QStringLiteral("R") << 1 << false;
    QTest::newRow("left") << QStringLiteral("L") << 3 << false;
    QTest::newRow("right right is half a turn") << QStringLiteral("RR") << 2 << false;
    QTest::newRow("left left is half a turn") << QStringLiteral("LL") << 2 << false;
    QTest::newRow("four rights come round") << QStringLiteral("RRRR") << 0 << false;
    QTest::newRow("right then left undo") << QStringLiteral("RL") << 0 << false;
    QTest::newRow("three lefts are a right") << QStringLiteral("LLL") << 1 << false;
    QTest::newRow("mirror") << QStringLiteral("M") << 0 << true;
    QTest::newRow("two mirrors undo") << QStringLiteral("MM") << 0 << false;
    QTest::newRow("mirror then right") << QStringLiteral("MR") << 1 << true;
    QTest::newRow("right then mirror") << QStringLiteral("RM") << 3 << true;
    QTest::newRow("right mirror right") << QStringLiteral("RMR") << 0 << true;
    QTest::newRow("right mirror left") << QStringLiteral("RML") << 2 << true;
    QTest::newRow("half a turn then mirror") << QStringLiteral("RRM") << 2 << true;
    QTest::newRow("mirror right mirror is left") << QStringLiteral("MRM") << 3 << false;
}

void TestPhotoTurn::composition()
{
    QFETCH(QString, keys);
    QFETCH(int, quarterTurns);
    QFETCH(bool, mirrored);
    const PhotoTurn turn = fromKeys(keys);
    QCOMPARE(turn.quarterTurns(), quarterTurns);
    QCOMPARE(turn.isMirrored(), mirrored);
    // Only the pair of zero turns and no mirror counts as upright.
    QCOMPARE(turn.isUpright(), quarterTurns == 0 && !mirrored);
    // Undone by its inverse, from either side.
    QVERIFY(turn.then(turn.inverse()).isUpright());
    QVERIFY(turn.inverse().then(turn).isUpright());
}

void TestPhotoTurn::picture_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("format");
    for (const QString &keys : allKeys) {
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            // An empty key string is named "none" so that its row still has a readable name; the
            // format number tells the two rows for each key apart.
            QTest::addRow("%s %d", qPrintable(keys.isEmpty() ? QStringLiteral("none") : keys),
                          int(format))
                    << keys << int(format);
        }
    }
}

void TestPhotoTurn::picture()
{
    QFETCH(QString, keys);
    QFETCH(int, format);
    // The image is wider than high, so a wrong swap of width and height shows up as a size
    // mismatch.
    const QImage upright = numbered(QSize(5, 3), QImage::Format(format));
    const PhotoTurn turn = fromKeys(keys);
    const QImage turned = turn.apply(upright);
    const QImage expected = byHand(upright, keys);
    QCOMPARE(turned.size(), expected.size());
    // size() must predict the turned size from the upright size alone.
    QCOMPARE(turned.size(), turn.size(upright.size()));
    // The format a QPixmap shares without converting stays.
    QCOMPARE(turned.format(), upright.format());
    QCOMPARE(turned, expected);
    // The inverse brings back the upright image exactly, pixel for pixel.
    QCOMPARE(turn.inverse().apply(turned), upright);
}

void TestPhotoTurn::rects_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QRect>("rect");
    // The rectangles are the whole 7x5 image, an inner part, the rightmost column and the bottom
    // row; the edge strips catch off-by-one errors at the far sides.
    const QRect rects[]
            = {QRect(0, 0, 7, 5), QRect(1, 2, 3, 2), QRect(6, 0, 1, 5), QRect(2, 4, 4, 1)};
    for (const QString &keys : allKeys) {
        for (const QRect &rect : rects) {
            QTest::addRow("%s %d,%d %dx%d",
                          qPrintable(keys.isEmpty() ? QStringLiteral("none") : keys), rect.x(),
                          rect.y(), rect.width(), rect.height())
                    << keys << rect;
        }
    }
}

void TestPhotoTurn::rects()
{
    QFETCH(QString, keys);
    QFETCH(QRect, rect);
    const QImage upright = numbered(QSize(7, 5));
    const PhotoTurn turn = fromKeys(keys);
    const QImage turned = turn.apply(upright);
    // A part cut from the turned picture is that part of the upright one, turned.
    const QRect mapped = turn.mapRect(rect, upright.size());
    QCOMPARE(turned.copy(mapped), turn.apply(upright.copy(rect)));
    // uprightRect() undoes mapRect() for the same upright size.
    QCOMPARE(turn.uprightRect(mapped, upright.size()), rect);
    QCOMPARE(turn.mapRect(QRectF(rect), upright.size()), QRectF(mapped));
}

void TestPhotoTurn::degrees_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QString>("keys");
    // -90 and 450 are expected to wrap round to 270 and 90, the same turns as L and R.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("90 as Ctrl+R") << 90 << QStringLiteral("R");
    QTest::newRow("180") << 180 << QStringLiteral("RR");
    QTest::newRow("270 as Ctrl+Shift+R") << 270 << QStringLiteral("L");
    QTest::newRow("-90") << -90 << QStringLiteral("L");
    QTest::newRow("450") << 450 << QStringLiteral("R");
}

void TestPhotoTurn::degrees()
{
    QFETCH(int, degrees);
    QFETCH(QString, keys);
    // The comparison needs PhotoTurn equality, so a degree turn must equal the key-built turn as a
    // value.
    QCOMPARE(PhotoTurn::byDegrees(degrees), fromKeys(keys));
}

QTEST_MAIN(TestPhotoTurn)
#include "tst_phototurn.moc"
