// How the lower layers (model, storage) tell the user something: they never
// show a box themselves; they hand the text to the installed reporter, with
// a caption and message-box flags (VyDialogs.h) saying what kind of report
// it is, and get an answer back for their yes/no questions. The user
// interface installs a reporter that shows the reports as boxes
// (TVyDialogsReporter, through the installed dialogs). Without one, every
// report is kept in a log (the last 100, TakeReports) and a question gets
// its default button's answer.
//
// A failure may carry a kind, so that a caller which acts on one particular
// failure (the main window refusing a file that is not a map document)
// looks at the kind and never at the wording of the text.
#pragma once

#include <QString>

#include <vector>

enum class TVyReportKind {
    General,
    // The file read as a map document is not one (wrong FileID or Version).
    NotAMapDocument,
};

struct TVyReport {
    QString Text;
    QString Caption;
    int Flags = 0;
    TVyReportKind Kind = TVyReportKind::General;
};

class TVyReporter {
public:
    virtual ~TVyReporter() = default;
    // Answers IDOK, IDYES, ... as a box of those flags would.
    virtual int Report(const TVyReport &Report) = 0;
};

// The installed reporter (not owned); none restores the log.
void SetReporter(TVyReporter *Reporter);
TVyReporter *InstalledReporter();

// A report of the lower layers; answered as the box of these flags.
int ReportToUser(const QString &Text, const QString &Caption, int Flags);
// A failure: the text under the caption "Error" with the error icon.
void ReportFailure(const QString &Text, TVyReportKind Kind = TVyReportKind::General);
// The reports kept while no reporter was installed, oldest first (emptied).
std::vector<TVyReport> TakeReports();

// Shows every report as a message box through the installed dialogs.
class TVyDialogsReporter : public TVyReporter {
public:
    int Report(const TVyReport &Report) override;
};

// Keeps every report (answering each with its default button) and shows
// nothing: for work whose messages are held back, e.g. reading a file once
// to check it.
class TVyRecordingReporter : public TVyReporter {
public:
    int Report(const TVyReport &Report) override;
    bool Has(TVyReportKind Kind) const;
    std::vector<TVyReport> Reports;
};

// Installs a reporter for the length of a scope, restoring the previous one.
class TVyReporterScope {
public:
    explicit TVyReporterScope(TVyReporter &Reporter);
    ~TVyReporterScope();
    TVyReporterScope(const TVyReporterScope &) = delete;
    TVyReporterScope &operator=(const TVyReporterScope &) = delete;

private:
    TVyReporter *previous_;
};
