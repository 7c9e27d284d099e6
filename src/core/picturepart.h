// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <memory>

class PicturePyramid;

// A rectangle of a picture that is copied out only when someone asks for the copy. Fitting it
// into a canvas reads the picture in place, and while the rectangle moves with the pointer a
// draft can be averaged from the picture's pyramid at a cost that follows the canvas, not the
// picture. Copies share the one copy of the rectangle once it has been made.
class PicturePart
{
public:
    PicturePart() = default;
    // The whole picture.
    explicit PicturePart(const QPixmap &picture);

    bool isNull() const { return picture.isNull(); }
    QSize size() const { return rect.size(); }
    // Same picture data and same rectangle: the same pixels.
    bool isSameAs(const PicturePart &other) const;
    // Parts of the same picture data, whatever their rectangles.
    bool sharesPicture(const PicturePart &other) const;
    // Lets go of the picture and of `levels`. A large picture's pixels may go with them, and
    // handing that many pages back to the system would hold up the GUI thread for milliseconds:
    // these shares of them are dropped on a pool thread instead.
    void release(std::shared_ptr<const PicturePyramid> levels = {});

    // The part of this part that QPixmap::copy(rect) would copy out of pixmap(): `rect` cut to
    // the part, the whole part when `rect` is empty or misses it. `moving` marks a part that is
    // about to be replaced by the next one, which may then be drawn as a draft from `pyramid`.
    PicturePart part(const QRect &rect, bool moving,
                     const std::shared_ptr<const PicturePyramid> &pyramid = {}) const;
    bool isMoving() const { return moving; }
    // The pyramid of the whole picture this is a part of, for part().
    std::shared_ptr<const PicturePyramid> buildPyramid() const;

    // The pixels of the part as their own picture.
    QPixmap pixmap() const;
    // The part fitted into `target` with its aspect ratio kept, without copying it out: by the
    // Resampler when `mode` is smooth, as QPixmap::scaled() does when it is fast; then in sRGB.
    QPixmap scaled(const QSize &target, Qt::TransformationMode mode) const;
    // The size that scaled() gives.
    QSize scaledSize(const QSize &target) const;
    // An area-averaged stand-in for scaled(target, Qt::SmoothTransformation) in sRGB, read from the
    // pyramid level chosen for `levelTarget` (empty: `target`); null when there is no pyramid
    // or it has no level coarser than the picture. A canvas on a high-density screen drafts at
    // its device size from the level of its size in canvas pixels, which costs what the draft
    // costs at ratio 1.
    QImage draft(const QSize &target, const QSize &levelTarget = QSize()) const;

private:
    QPixmap picture;
    QRect rect;
    bool moving = false;
    std::shared_ptr<const PicturePyramid> pyramid;
    // Shared by the copies of this part, so that the rectangle is copied out once.
    std::shared_ptr<QPixmap> copy = std::make_shared<QPixmap>();
};
