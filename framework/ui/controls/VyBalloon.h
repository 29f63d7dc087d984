// Speech-balloon hints: TBalloonControl holds the settings and shows at most
// one TBalloon, a borderless top-most window that does not take the focus,
// with rounded corners, an arrow pointing at a control or a screen point,
// an icon, a bold title and a text; it closes itself after Duration seconds.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

enum TBalloonHoriz { blnLeft, blnMiddle, blnRight };
enum TBalloonVert { blnTop, blnCenter, blnBottom };
enum TBalloonPosition {
    blnArrowTopLeft,
    blnArrowTopRight,
    blnArrowBottomLeft,
    blnArrowBottomRight
};
enum TBalloonType { blnInfo, blnError, blnWarning };

class TBalloon : public QWidget {
public:
    static constexpr int ArrowWidth = 20;

    explicit TBalloon(QWidget *owner = nullptr);

    // Places and shapes the balloon with its tip at (X, Y) and shows it.
    void ShowBalloon(int x, int y, const QString &title, const QString &text, TBalloonType type,
                     int duration, TBalloonPosition position, bool arrow = true);

    QLabel *TitleLabel() const { return title_; }
    QLabel *TextLabel() const { return text_; }
    QLabel *Image() const { return image_; }
    QTimer *Timer() { return &timer_; }
    // The arrow's tip in screen coordinates, as placed.
    QPoint ArrowTip() const { return tip_; }
    QPolygon ArrowPolygon() const { return arrowPolygon_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *title_;
    QLabel *text_;
    QLabel *image_;
    QTimer timer_;
    QPoint tip_;
    QPolygon arrowPolygon_;
    QRect body_;
};

class TBalloonControl : public QObject {
public:
    explicit TBalloonControl(QObject *owner = nullptr);
    ~TBalloonControl() override;

    QString About() const;

    QStringList Text;
    QString Title;
    int Duration = 0;
    TBalloonHoriz Horizontal = blnLeft;
    TBalloonVert Vertical = blnTop;
    TBalloonPosition Position = blnArrowTopLeft;
    QWidget *Control = nullptr;
    int PixelCoordinateX = 0;
    int PixelCoordinateY = 0;
    TBalloonType BalloonType = blnInfo;

    void ShowAtControl(bool hide);
    void RefreshAtControl();
    void ShowAtPixel(bool hide);
    void RefreshAtPixel();
    // Shows (or refreshes) the balloon inside the control, hanging from a
    // point just inside its top-left corner, so it covers nothing around it.
    void RefreshInsideControl();

    // The balloon shown now, or none.
    TBalloon *Balloon() const { return balloon_; }

private:
    void ShowAt(int x, int y, TBalloonPosition position, QWidget *owner);
    void AnchorOnControl(int &x, int &y, TBalloonPosition &position) const;
    void Release();

    QPointer<TBalloon> balloon_;
};
