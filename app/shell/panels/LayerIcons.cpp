/*
 * Paints the layer panel's icons into a transparent 16 x 16 pixmap and wraps it in an icon; an
 * index outside 0..3 answers a fully transparent icon.
 */
#include "app/shell/panels/LayerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon LayerPanelIcon(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        p.setBrush(QColor(0, 80, 200));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    case 1:
        p.setPen(QPen(Qt::darkGray, 1.2));
        // Arc angles are in sixteenths of a degree: 200 to 340 degrees is the lower curve, the
        // closed lid, with three lashes hanging below it.
        p.drawArc(QRectF(1.5, 2.5, 13, 9), 200 * 16, 140 * 16);
        for (int x : {4, 8, 12}) p.drawLine(QPointF(x, 10), QPointF(x - 1, 13));
        break;
    case 2:
    case 3: {
        QPainterPath arrow;
        arrow.moveTo(4, 1);
        arrow.lineTo(4, 13);
        arrow.lineTo(7, 10);
        arrow.lineTo(9.5, 15);
        arrow.lineTo(11.5, 14);
        arrow.lineTo(9, 9);
        arrow.lineTo(13, 9);
        arrow.closeSubpath();
        // Indexes 2 and 3 share the arrow outline; 3 draws it grey and adds a red stroke across
        // it.
        p.setPen(QPen(index == 2 ? Qt::black : Qt::gray, 1));
        p.setBrush(index == 2 ? QColor(Qt::white) : QColor(Qt::lightGray));
        p.drawPath(arrow);
        if (index == 3) {
            p.setPen(QPen(Qt::red, 1.5));
            p.drawLine(QPointF(2, 14), QPointF(14, 2));
        }
        break;
    }
    default: break;
    }
    p.end();
    return QIcon(pixmap);
}
