// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests read off the main window and do to it as a user would.
#include "dialogdriver.h"
#include "geometry.h"
#include "imagewidget.h"
#include "phototurn.h"
#include "wdtmain.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSize>
#include <QString>
#include <QTest>

// The size label's text for a picture of `size`.
inline QString sizeText(const QSize &size)
{
    return QStringLiteral("<font size=16 color='yellowgreen'>%1x%2</font>")
            .arg(size.width())
            .arg(size.height());
}

inline ImageWidget *canvas(const WdtMain &window, const QString &name)
{
    return window.findChild<ImageWidget *>(name);
}

// Ctrl+R, Ctrl+Shift+R and Ctrl+M, pressed on the window as letters R, L and M.
inline void press(WdtMain &window, const QString &keys)
{
    for (const QChar key : keys) {
        if (key == u'R')
            QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        else if (key == u'L')
            QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        else if (key == u'M')
            QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    }
}

// The turn that press() gives `keys`.
inline PhotoTurn turnOf(const QString &keys)
{
    PhotoTurn turn;
    for (const QChar key : keys) {
        turn = turn.then(key == u'R' ? PhotoTurn::right()
                                     : (key == u'L' ? PhotoTurn::left() : PhotoTurn::mirror()));
    }
    return turn;
}

// Opens `path` in a window, turns it by `keys` (see press()), selects `selection` on the main
// canvas and saves the avatar preview of each of `sides` through the save dialog, as
// "folder/SIDE.format". `rect` gets the selection in the turned photo's pixels. The caller checks
// QTest::currentTestFailed() afterwards.
inline void saveFromWindow(const QString &path, const QString &keys, const QRect &selection,
                           const QList<int> &sides, const QString &folder, const QString &format,
                           QRect *rect)
{
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(path);
    press(window, keys);
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    QVERIFY(imgMain);
    imgMain->setSelection(selection);
    imgMain->grab();
    const QPixmap fitted = imgMain->scaledPixmap();
    *rect = Geometry::sourceRect(selection, Geometry::fitOffset(imgMain->size(), fitted.size()),
                                 imgMain->pixmap().height(), fitted.height())
                    .intersected(imgMain->pixmap().rect());
    QCOMPARE(imgMain->cutPixmap().size(), rect->size());

    QVERIFY(QDir().mkpath(folder));
    for (int side : sides) {
        ImageWidget *preview = canvas(window, QStringLiteral("img%1").arg(side));
        QVERIFY(preview);
        preview->grab();
        DialogDriver driver;
        driver.fileName = folder + QStringLiteral("/%1.%2").arg(side).arg(format);
        window.sltImgClickSave(preview);
        QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
        QVERIFY(QFileInfo::exists(driver.fileName));
    }
}
