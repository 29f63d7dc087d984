/*
 * Sends every report of the lower layers to one installed reporter, a raw pointer the caller keeps
 * alive. With none installed, reports go into a mutex-guarded log capped at 100 entries, and
 * questions get their default button's answer. TVyReporterScope saves the pointer and puts it back
 * around a scope. The recording reporter collects reports so they can be checked later by kind.
 */
#include "framework/model/system/VyReporter.h"

#include <deque>
#include <mutex>

#include "framework/model/system/VyDialogs.h"

namespace {

TVyReporter *g_reporter = nullptr;

constexpr size_t kKeptReports = 100;

// Reports may come from a painter thread of the options dialog.
std::mutex &LogMutex()
{
    static std::mutex m;
    return m;
}

std::deque<TVyReport> &Log()
{
    static std::deque<TVyReport> log;
    return log;
}

}  // namespace

void SetReporter(TVyReporter *Reporter)
{
    g_reporter = Reporter;
}

TVyReporter *InstalledReporter()
{
    return g_reporter;
}

namespace {

int Deliver(const TVyReport &report)
{
    if (g_reporter) return g_reporter->Report(report);
    std::lock_guard<std::mutex> lock(LogMutex());
    Log().push_back(report);
    // Drops the oldest entry once the log passes kKeptReports, so the 101st report pushes out the
    // first.
    if (Log().size() > kKeptReports) Log().pop_front();
    return DefaultMessageBoxAnswer(report.Flags);
}

}  // namespace

int ReportToUser(const QString &Text, const QString &Caption, int Flags)
{
    return Deliver({Text, Caption, Flags, TVyReportKind::General});
}

void ReportFailure(const QString &Text, TVyReportKind Kind)
{
    Deliver({Text, QStringLiteral("Error"), MB_OK | MB_ICONERROR, Kind});
}

std::vector<TVyReport> TakeReports()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    // Copies oldest first, then empties the log under the same lock, so no report is handed out
    // twice.
    std::vector<TVyReport> out(Log().begin(), Log().end());
    Log().clear();
    return out;
}

int TVyDialogsReporter::Report(const TVyReport &Report)
{
    return ShowMessageBox(Report.Text, Report.Caption, Report.Flags);
}

int TVyRecordingReporter::Report(const TVyReport &Report)
{
    Reports.push_back(Report);
    return DefaultMessageBoxAnswer(Report.Flags);
}

bool TVyRecordingReporter::Has(TVyReportKind Kind) const
{
    for (const TVyReport &r : Reports)
        if (r.Kind == Kind) return true;
    return false;
}

TVyReporterScope::TVyReporterScope(TVyReporter &Reporter) : previous_(InstalledReporter())
{
    SetReporter(&Reporter);
}

TVyReporterScope::~TVyReporterScope()
{
    SetReporter(previous_);
}
