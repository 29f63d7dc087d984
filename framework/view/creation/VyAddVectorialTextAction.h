// TAddVectorialTextAction ("JUSTIFTEXT", "FITTEDTEXT", "BANNER",
// "CALLOUTTEXT", "BULLETLEADER"): a frame clicked corner by corner or
// dragged, then the text asked for in the vector text dialog; a justified
// text fills the frame with lines of the given height, a fitted one is
// stretched to it (with a banner, callout or bullet-leader frame).
#pragma once

#include <QPoint>

#include <cstdint>
#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRectangle;

class TAddVectorialTextAction : public TVyAction {
public:
    TAddVectorialTextAction(TVyCmdLine *cmdLine, bool justified, uint8_t style);
    ~TAddVectorialTextAction() override;

    int Count() const { return count_; }
    bool Justified() const { return justified_; }
    uint8_t Style() const { return style_; }

private:
    void Place(const TVyPoint &p);
    // Asks for the text and stores it; false when cancelled or empty.
    bool CreateText();
    void Refresh();

    std::unique_ptr<TVyRectangle> frame_;
    int count_ = 0;
    QPoint down_;  // device position of the first corner's press
    bool justified_ = true;
    uint8_t style_ = 0;
    bool moved_ = false;
};
