// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ImageWidget;

// Makes a canvas that serves as an icon button read as a push button by screen readers, with a
// press action that clicks it. Qt describes a plain widget as a filler, which a screen reader
// neither names as a button nor offers to press.
namespace AccessibleButton {
void make(ImageWidget *canvas);
} // namespace AccessibleButton
