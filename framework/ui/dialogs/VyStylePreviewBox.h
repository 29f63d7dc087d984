// The preview area of the style dialogs: a paint box that asks its dialog
// to draw into it.
#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

class TVyStylePreviewBox : public QWidget {
public:
    TVyStylePreviewBox(QWidget *parent, std::function<void(QPainter &, const QRect &)> paint)
        : QWidget(parent), paint_(std::move(paint))
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        paint_(canvas, rect());
    }

private:
    std::function<void(QPainter &, const QRect &)> paint_;
};
