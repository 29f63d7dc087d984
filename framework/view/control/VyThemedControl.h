// TVyThemedCustomControl: a widget that draws its own border. With
// UseXPThemes and a style able to draw themed frames, the border is the
// style's edit-field frame (the frame of text inputs); otherwise it is a
// sunken edge of two pixels (one pixel for a static edge). The area inside
// the border is the control's client area; BorderWidth tells its inset.
#pragma once

#include <QWidget>

class QPainter;

enum TVyBorderStyle { bsNone, bsSingle };

class TVyThemedCustomControl : public QWidget {
public:
    explicit TVyThemedCustomControl(QWidget *parent = nullptr);

    bool UseXPThemes() const { return useXPThemes_; }
    // A change closes and opens the theme again and redraws the frame.
    void SetUseXPThemes(bool value);
    TVyBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TVyBorderStyle value);
    // The theme is open: the border is drawn by the style.
    bool Themed() const { return themed_; }
    // Pixels taken by the border on each side.
    int BorderWidth() const;

protected:
    // Opens the theme after the control is created and after every style
    // change; CloseTheme forgets it.
    virtual void OpenTheme();
    virtual void CloseTheme();
    // The frame geometry changed (border, theme, scroll bars).
    virtual void FrameChanged();
    // Draws the border around the whole control (nothing without one).
    void DrawBorder(QPainter &p);
    // A static edge (one pixel) instead of the sunken client edge.
    bool staticEdge_ = false;
    TVyBorderStyle borderStyle_ = bsSingle;

    void changeEvent(QEvent *event) override;

private:
    bool useXPThemes_ = true;
    bool themed_ = false;
};
