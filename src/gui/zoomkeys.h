// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class ImageWidget;
class QWidget;

// The keys that zoom and pan the main canvas: Ctrl+Plus (and Ctrl+=, and the keypad's) zooms
// in, Ctrl+Minus out, Ctrl+0 shows the whole picture again, Alt+arrows pan while zoomed. They
// are the window's shortcuts, so that they work wherever the focus is in it.
class ZoomKeys : public QObject
{
    Q_OBJECT

public:
    ZoomKeys(QWidget *window, ImageWidget *canvas);

private:
    ImageWidget *canvas;
};
