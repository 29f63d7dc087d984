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

int ReportToUser(const QString &Text, const QString &Caption, int Flags)
{
    const TVyReport report{Text, Caption, Flags};
    if (g_reporter) return g_reporter->Report(report);
    std::lock_guard<std::mutex> lock(LogMutex());
    Log().push_back(report);
    if (Log().size() > kKeptReports) Log().pop_front();
    return DefaultMessageBoxAnswer(Flags);
}

void ReportFailure(const QString &Text)
{
    ReportToUser(Text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

std::vector<TVyReport> TakeReports()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    std::vector<TVyReport> out(Log().begin(), Log().end());
    Log().clear();
    return out;
}

int TVyDialogsReporter::Report(const TVyReport &Report)
{
    return ShowMessageBox(Report.Text, Report.Caption, Report.Flags);
}

TVyReporterScope::TVyReporterScope(TVyReporter &Reporter) : previous_(InstalledReporter())
{
    SetReporter(&Reporter);
}

TVyReporterScope::~TVyReporterScope()
{
    SetReporter(previous_);
}
