// TfrmAlignPalette ("Alignment palette"): a tool window over the layout
// editor whose buttons align, centre on the paper or space equally the
// selected entities of a page view (the first selected is the reference).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "framework/ui/layout/VyAlignment.h"

class QToolButton;
class TVyPreviewBox;

class TfrmAlignPalette : public QWidget {
public:
    explicit TfrmAlignPalette(QWidget *owner = nullptr);

    // Binds the palette to a page view and shows it.
    void Enter(TVyPreviewBox *box);
    // Moves the selected entities as the button of that alignment does.
    void Align(TVyAlignment alignment);
    QToolButton *Button(TVyAlignment alignment) const { return buttons_[alignment]; }
    // Runs when the palette closes (the editor forgets it).
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<TVyPreviewBox> box_;
    QToolButton *buttons_[AlignmentCount] = {};
};
