// Printing parts of a sheet at their nominal scale. One inch of the page
// is one inch on the printed paper: the part's top-left corner goes on the
// paper's top-left corner and whatever lies in the printer's unprintable
// border is cut off (clipped to the printable area) rather than shrinking
// the whole part into it, so a map frame prints at the scale it states.
// The printed page keeps the orientation of the part (landscape when it is
// wider than high), whatever orientation the printer was left in.
#pragma once

#include <QPainter>

#include "framework/model/core/VyTypes.h"

class QPrinter;
class TVyBaseGIS;
class TVySelection;

// One print job on a printer: begins on construction (raises "Printer is
// busy" while another job of the program runs, "Printing failed" when the
// printer does not start) and ends on destruction, also after a failure.
class TVyPrintJob {
public:
    // The page orientation follows the first part's width and height;
    // without refuseWhenBusy the job starts even while another runs.
    TVyPrintJob(QPrinter &printer, double firstWidth, double firstHeight,
                bool refuseWhenBusy = true);
    ~TVyPrintJob();
    TVyPrintJob(const TVyPrintJob &) = delete;
    TVyPrintJob &operator=(const TVyPrintJob &) = delete;

    // Draws the entities of page (a page map) inside part (page inches)
    // on the current printer page, at one inch per inch.
    void DrawPart(TVyBaseGIS &page, const TVyRect &part, TVySelection *selection);
    // Starts a new printer page.
    void NewPage();
    QPainter &Canvas() { return canvas_; }

    // A job of the program is under way.
    static bool Busy();

private:
    QPrinter &printer_;
    bool wasBusy_ = false;
    QPainter canvas_;
};
