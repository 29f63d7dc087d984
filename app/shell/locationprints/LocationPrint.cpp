/*
 * Runs a location print: the map must be open, then a scoped guard sets the caller's busy flag and
 * lowers the window, the main view is saved as a JPEG in the private temporary folder, and the
 * caller's FormFor builds the report from that picture. The report is shown in the preview. Any
 * failure in these steps becomes a message through the context's reporter or a message box. The
 * guard restores the window on every exit.
 */
#include "app/shell/locationprints/LocationPrint.h"

#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyTempFiles.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/view/views/VyDrawBox.h"

#include <QDir>
#include <QWidget>

#include <stdexcept>

namespace {

// Uses the context's reporter when one is set and a modal error box otherwise, so failures reach
// the user either way.
void ShowError(const QString &text)
{
    if (TUserReporter *r = WorkContext().Reporter)
        r->Error(text);
    else
        ShowMessageBox(text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

// Same choice as ShowError, for the "open the map first" notice.
void ShowInfo(const QString &text)
{
    if (TUserReporter *r = WorkContext().Reporter)
        r->Info(text);
    else
        ShowMessageBox(text, QStringLiteral("Information"), MB_OK | MB_ICONINFORMATION);
}

// Sets the busy flag and takes the window out of the stay-on-top band for
// its lifetime, keeping its place and size.
class TPrintingWindow {
public:
    // The window's stay-on-top state is read before it is lowered, so the destructor restores
    // exactly that state. With a null window, only the flag changes.
    TPrintingWindow(QWidget *window, bool &busy) : window_(window), busy_(busy)
    {
        busy_ = true;
        if (window_) onTop_ = window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        SetOnTop(false);
    }
    // Runs when PrintLocationForm returns, after any error has been shown, so the error box is not
    // hidden behind a stay-on-top window.
    ~TPrintingWindow()
    {
        SetOnTop(onTop_);
        busy_ = false;
    }
    // A copy would restore the flags and clear busy a second time.
    TPrintingWindow(const TPrintingWindow &) = delete;
    TPrintingWindow &operator=(const TPrintingWindow &) = delete;

private:
    void SetOnTop(bool on)
    {
        // Returns at once when the window is already in the wanted state, so its flags are not
        // reset for nothing.
        if (!window_ || window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
        // Visibility and geometry are taken before the flag change because changing a top-level
        // window's flags hides it and can move it. Both are put back afterwards.
        const bool visible = window_->isVisible();
        const QRect geometry = window_->geometry();
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        window_->setGeometry(geometry);
        if (visible) window_->show();
    }

    QWidget *window_;
    bool &busy_;
    // The stay-on-top state on entry.
    bool onTop_ = false;
};

}  // namespace

TLocationRow LocationRowOf(const TVyQuery &query)
{
    TLocationRow row;
    // A closed query, or one past its last record, gives an empty row, so every label prints
    // empty.
    if (!query.Active() || query.Eof()) return row;
    for (const QString &field : query.FieldNames()) row.insert(field, query.AsString(field));
    return row;
}

QString LocationScratchImage()
{
    const QString folder = PrivateTempFolder();
    // An empty result makes PrintLocationForm stop with an error before the view is saved.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Temp.JPG"));
}

TVyReportForm FilledLocationForm(TLocationKind kind, const TLocationRow &row,
                                 const QString &imageFile)
{
    const TLocationFormInfo &info = LocationFormInfo(kind);
    TVyReportForm form = LocationPrintForm(kind);
    // Example: binding "REMARK" with a row key "Remark" misses the exact look-up and is then found
    // by the scan. If several keys match, the last one wins.
    for (const TLocationBinding &b : info.Bindings) {
        QString value = row.value(b.Field);
        if (value.isEmpty())  // Jet compares names without regard to case
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key().compare(b.Field, Qt::CaseInsensitive) == 0) value = it.value();
        form.SetText(b.Label, value);
    }
    // The picture element gets the file path, under the name the kind's form gave it.
    form.SetText(info.PictureName, imageFile);
    return form;
}

void PrintLocationMap(TLocationKind kind, QWidget *searchWindow, bool &busy,
                      const TLocationRow &row)
{
    // The row is captured by reference; this holds because FormFor is called only inside
    // PrintLocationForm, before it returns.
    PrintLocationForm(searchWindow, busy, [kind, &row](const QString &image) {
        return FilledLocationForm(kind, row, image);
    });
}

void PrintLocationForm(QWidget *window, bool &busy,
                       const std::function<TVyReportForm(const QString &imageFile)> &FormFor)
{
    const TWorkContext &context = WorkContext();
    // Returns before the guard exists, so busy is never set when the map is closed.
    if (!context.State || !context.State->MapOpened) {
        ShowInfo(QStringLiteral("지도를 먼저 여십시요!"));
        return;
    }
    // Made before the try, so its destructor runs after the catch.
    TPrintingWindow printing(window, busy);
    try {
        if (!context.View) throw std::runtime_error("no map view");
        const QString image = LocationScratchImage();
        if (image.isEmpty()) throw std::runtime_error("no temporary folder");
        // Saved before FormFor runs, so the form is built with a picture file that already exists.
        // Each print overwrites it.
        context.View->SaveAsJPEG(image);
        auto doc =
            std::make_shared<TVyReportDocument>(TVyReportDocument::Build(FormFor(image), nullptr));
        // The preview's parent is the window, or the context's host when there is no window.
        VyShowReportPreview(doc, window ? window : context.Host);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}
