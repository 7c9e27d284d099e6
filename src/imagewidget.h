// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QTimer;

// The one picture widget of the tool: the main canvas, the previews and the icon buttons. It
// fits its picture into its area, draws a border and a hover hint and, when selectable, lets
// the user draw a selection whose part of the picture it reports as the cut.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    bool loadPixmap(const QString &fileName);
    bool setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const;
    QPixmap scaledPixmap() const;
    QPixmap cutPixmap() const;
    QSize selectionSize() const;
    void setSelectable(bool on);
    void setSmoothTransformation(bool on);
    bool smoothTransformation() const;
    void setFrame(bool enabled, const QColor &color);
    void setHint(bool enabled, const QString &text, const QColor &textColor, int width, int height,
                 const QColor &background);
    bool isHintEnabled() const;

signals:
    void sigDoubleClick(ImageWidget *canvas);
    void sigCutChange(ImageWidget *canvas);
    void sigSingleClick(ImageWidget *canvas);

public slots:
    void sltKeyShift(bool down);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void hintVanish();

private:
    void renderHint();
    void paintSelection(QPainter &painter, const QPoint &offset);

    Qt::MouseButtons pressButtons = Qt::NoButton;
    QPoint pressPos {-1, -1};
    QPoint hoverPos {-1, -1};
    QPoint releasePos {-1, -1};
    QPoint lastHoverPos {-1, -1};
    QPoint currentPos {-1, -1};
    QPixmap sourcePix;
    QPixmap scaledPix;
    QPixmap cutPix;
    QPixmap hintPix;
    QSize selSize;
    QTimer *hintTimer = nullptr;
    bool selectable = false;
    bool selectionShown = false;
    bool released = false;
    bool frameEnabled = true;
    QColor frameColor {255, 255, 255, 127};
    bool hintEnabled = true;
    QString hintText = QStringLiteral("hint text");
    QColor hintTextColor {255, 0, 0, 255};
    QSize hintSize {20, 20};
    QColor hintBackground {255, 127, 127, 127};
    bool smooth = true;
    bool squareMode = false;
};
