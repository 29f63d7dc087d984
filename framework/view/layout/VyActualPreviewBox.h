// TVyActualPreviewBox: the page preview's view. A sheet larger than the
// printer's paper is divided into printer pages (TVyPreviewBox::PageCount,
// GetPageRect); this view shows one of them at a time on a sheet of its own
// with a shadow, the printable area outlined, and prints all pages or the
// current one.
#pragma once

#include <QPointer>

#include <memory>

#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/layout/VyPreviewBox.h"

class QPrinter;
class TVyCAD;

class TVyActualPreviewBox : public TVyBaseDrawBox {
public:
    explicit TVyActualPreviewBox(QWidget *parent = nullptr);
    ~TVyActualPreviewBox() override;

    // The page view whose pages are shown (not owned; forgotten when it
    // goes away).
    TVyPreviewBox *DrawBox() const { return box_.data(); }
    void SetDrawBox(TVyPreviewBox *box);

    int CurrentPage() const { return page_; }
    int PageCount() const { return box_ ? box_->PageCount() : 0; }
    void FirstPage() { GotoPage(0); }
    void LastPage() { GotoPage(PageCount() - 1); }
    // Makes page index (from 0) current and zooms to it; other indexes
    // are ignored.
    void GotoPage(int index);
    // The current page's rectangle grown by the box's margins.
    TVyRect CurrentSheet() const;
    // The current sheet with a margin of 1/50 of its size.
    void ZoomToCurrentPage();
    // The current sheet with a margin of 1/50 of the printer paper's size.
    void FitPaper();

    // Every page in order, rows left to right then top to bottom, each on
    // its own printer page; nothing while a print job runs.
    void PrintAll(QPrinter &printer);
    // The current page on one printer page.
    void PrintCurrentPage(QPrinter &printer);

    void RegenRect(const TVyRect &rect) override;

private:
    QRect DeviceBox(const TVyRect &r);

    QPointer<TVyPreviewBox> box_;
    std::unique_ptr<TVyCAD> ownMap_;
    int page_ = 0;
    bool destroying_ = false;
};
