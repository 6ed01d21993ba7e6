// search_bench: the search and replace engine over a synthetic project in the stand-in host.
//
// Builds one project of N modules of M lines of VB code (declarations, procedures, comments,
// string literals), a chosen share of whose lines hold the search text "CustomerTotal(...)",
// and runs through the task of a result page: common-mode searches (no match, with matches),
// a pattern search, regular-expression searches (no match, few matches, many matches) and a
// Replace All in both line modes. One line per scenario: lines per second, matches, matches
// per second, the best time of the repeats and the peak memory of the process so far.
//
//   search_bench [--modules N] [--lines M] [--share S] [--repeat R] [--export DIR] [--compare]
//                [--only TEXT]
//
// --share is the fraction of lines that hold the search text (0.01, or 1%). --export writes
// the corpus as DIR/ModuleNNNN.bas (CR LF, the VB_Name attribute first), so that other tools
// can be timed on the same text; --compare then times grep -F -c -r and grep -P -c -r on the
// exported files (best of the repeats) beside the engine's matching scenarios; without
// --export it exports them to a scratch folder of its own, removed at the end.
//
// No result window is attached: the page's results have no filter and no list behind them,
// so the figures are the engine's own (with the host's find and the regular-expression
// object it calls).
#include "core/addin/Globals.h"
#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/Utilities.h"
#include "forms/DTab.h"
#include "host/HostCodeModule.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "ui/result_window/Page.h"
#include "EndToEndBench.h"
#include "RenderBench.h"
#include "StartupBench.h"
#include "vbrt/DoEvents.h"
#include "vbrt/Error.h"
#include "vbscript/RegExp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Options {
    int modules = 1000;
    int lines = 1000;
    double share = 0.01;
    int repeat = 3;
    QString exportDir;
    bool compare = false;
    QString only;  // run only the scenarios whose name holds this text
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr,
                 "search_bench: %s\n"
                 "usage: search_bench [--modules N] [--lines M] [--share S] [--repeat R] [--export DIR] [--compare]\n"
                 "                    [--only TEXT]\n"
                 "  --share: the fraction of lines holding the search text (0.01 or 1%%)\n"
                 "  --only: run only the scenarios whose name holds TEXT\n",
                 why);
    std::exit(2);
}

Options ParseOptions(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                Usage("an option lacks its value");
            return args[++i];
        };
        bool ok = true;
        if (a == "--modules")
            o.modules = value().toInt(&ok);
        else if (a == "--lines")
            o.lines = value().toInt(&ok);
        else if (a == "--share") {
            QString v = value();
            const bool percent = v.endsWith('%');
            if (percent)
                v.chop(1);
            o.share = v.toDouble(&ok) / (percent ? 100.0 : 1.0);
        } else if (a == "--repeat")
            o.repeat = value().toInt(&ok);
        else if (a == "--export")
            o.exportDir = value();
        else if (a == "--compare")
            o.compare = true;
        else if (a == "--only")
            o.only = value();
        else if (a == "--help" || a == "-h")
            Usage("help");
        else
            Usage("unknown option");
        if (!ok)
            Usage("an option's value is not a number");
    }
    if (o.modules < 1 || o.lines < 8 || o.share < 0 || o.share > 1 || o.repeat < 1)
        Usage("modules >= 1, lines >= 8, share within 0..1, repeat >= 1");
    if (o.compare && !o.only.isEmpty())
        Usage("--compare needs every scenario");
    return o;
}

// ---- The corpus ----

// Writes plausible VB code: a declarations section, then procedures with comments, string
// literals, conditions and loops. Lines marked as statements may take the search text.
class CodeWriter {
public:
    explicit CodeWriter(uint32_t seed) : m_rng(seed) {}

    // The lines of one module and which of them are plain statements.
    void Module(int index, int count, QStringList& lines, std::vector<bool>& statement)
    {
        lines.clear();
        statement.clear();
        auto add = [&](const QString& s, bool isStatement = false) {
            lines << s;
            statement.push_back(isStatement);
        };
        const QString name = QStringLiteral("Module%1").arg(index, 4, 10, QLatin1Char('0'));
        add("Option Explicit");
        add("");
        add("' " + name + ": order bookkeeping of the shop.");
        add("Private Const MODULE_NAME As String = \"" + name + "\"");
        add("Private mlngCount As Long");
        add("Private mstrTitle As String");
        add("Private mcolItems As Collection");
        add("");
        int proc = 0;
        while (lines.size() < count) {
            const QString procName = Pick(kVerbs) + Pick(kNouns) + QString::number(++proc);
            const bool isFunction = Roll(2) == 0;
            add("' " + Pick(kComments));
            add(QStringLiteral("%1 %2 %3(ByVal lngIndex As Long, ByVal strKey As String)%4")
                    .arg(Roll(3) ? "Public" : "Private", isFunction ? "Function" : "Sub", procName,
                         isFunction ? " As Long" : ""));
            add("    Dim lngSum As Long");
            add("    Dim strText As String");
            add("    Dim objItem As Object");
            const int body = 6 + Roll(14);
            for (int b = 0; b < body && lines.size() < count - 2; ++b)
                Statement(add);
            if (isFunction)
                add("    " + procName + " = lngSum");
            add(isFunction ? "End Function" : "End Sub");
            if (lines.size() < count)
                add("");
        }
        while (lines.size() > count) {
            lines.removeLast();
            statement.pop_back();
        }
    }

    static QString Needle(int k)
    {
        static const char* const vars[] = {"lngIndex", "mlngCount", "lngSum", "7"};
        return QStringLiteral("CustomerTotal(%1)").arg(vars[k % 4]);
    }

    // A statement line holding the search text, in code, in a string or in a comment.
    static QString NeedleLine(int k)
    {
        switch (k % 5) {
        case 3:
            return "    strText = \"Total: \" & CStr(" + Needle(k) + ")";
        case 4:
            return "    lngSum = lngSum + 1   ' see " + Needle(k);
        default:
            return "    lngSum = lngSum + " + Needle(k);
        }
    }

private:
    template <class Add>
    void Statement(Add& add)
    {
        switch (Roll(12)) {
        case 0:
            add("    If strKey = \"" + Pick(kWords) + "\" Then");
            add("        strText = \"Order \" & CStr(lngIndex) & \" is " + Pick(kWords) + "\"", true);
            add("    Else");
            add("        strText = Left$(strKey, 4) & \"-\" & mstrTitle", true);
            add("    End If");
            break;
        case 1:
            add("    For lngIndex = 1 To " + QString::number(2 + Roll(40)));
            add("        lngSum = lngSum + lngIndex   ' running total", true);
            add("    Next lngIndex");
            break;
        case 2:
            add("    ' " + Pick(kComments));
            break;
        case 3:
            add("    Set objItem = mcolItems.Item(strKey)", true);
            break;
        case 4:
            add("    mlngCount = mlngCount + " + QString::number(1 + Roll(9)), true);
            break;
        case 5:
            add("    strText = Replace(strText, \"" + Pick(kWords) + "\", \"" + Pick(kWords) + "\")", true);
            break;
        case 6:
            add("    Debug.Print MODULE_NAME & \": \" & strText", true);
            break;
        case 7:
            add("    lngSum = lngSum * " + QString::number(2 + Roll(7)) + " Mod 1000", true);
            break;
        case 8:
            add("    If objItem Is Nothing Then Exit " + QString(Roll(2) ? "Function" : "Sub"));
            break;
        case 9:
            add("    mstrTitle = UCase$(\"" + Pick(kWords) + " \" & strKey)", true);
            break;
        case 10:
            add("    Call " + Pick(kVerbs) + Pick(kNouns) + "(lngIndex, strText)", true);
            break;
        default:
            add("    lngSum = lngSum + Len(strText)", true);
            break;
        }
    }

    int Roll(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }
    template <size_t N>
    QString Pick(const char* const (&list)[N])
    {
        return QString::fromLatin1(list[Roll(static_cast<int>(N))]);
    }

    static constexpr const char* kVerbs[] = {"Load", "Save", "Compute", "Check", "Update", "Print", "Find", "Sort"};
    static constexpr const char* kNouns[] = {"Order", "Invoice", "Item", "Stock", "Price", "Report", "Account"};
    static constexpr const char* kWords[] = {"alpha", "beta", "ready", "pending", "closed", "open", "north", "south"};
    static constexpr const char* kComments[] = {
        "Computes the running total of the order.", "Keep the title in step with the key.",
        "The caller checks the index first.",       "Nothing to do for an empty collection.",
        "Rounds to whole units, as the old report did.",
    };

    std::mt19937 m_rng;
};

struct Corpus {
    std::shared_ptr<host::HostVBProject> project;
    std::vector<std::shared_ptr<host::HostCodeModule>> modules;
    qint64 lines = 0;
    qint64 needleLines = 0;
};

// How often the text stands in the corpus's modules.
qint64 Occurrences(const Corpus& corpus, const QString& text)
{
    qint64 n = 0;
    for (const auto& m : corpus.modules)
        n += m->Lines(1, m->CountOfLines()).count(text);
    return n;
}

Corpus Build(const std::shared_ptr<host::HostVBE>& vbe, const Options& o)
{
    Corpus c;
    c.project = vbe->AddProject("BenchProject");
    CodeWriter writer(20261226);
    QStringList lines;
    std::vector<bool> statement;
    double owed = 0;  // the search-text lines still due, carried from module to module
    int k = 0;
    for (int i = 1; i <= o.modules; ++i) {
        writer.Module(i, o.lines, lines, statement);
        owed += o.share * lines.size();
        std::vector<int> places;
        for (int j = 0; j < static_cast<int>(statement.size()); ++j)
            if (statement[static_cast<size_t>(j)])
                places.push_back(j);
        const int want = std::min(static_cast<int>(owed), static_cast<int>(places.size()));
        owed -= want;
        for (int n = 0; n < want; ++n) {
            const int j = places[static_cast<size_t>(static_cast<int64_t>(n) * static_cast<int64_t>(places.size()) / want)];
            lines[j] = CodeWriter::NeedleLine(k++);
        }
        c.needleLines += want;
        auto component = c.project->AddComponent(QStringLiteral("Module%1").arg(i, 4, 10, QLatin1Char('0')),
                                                 vbide::vbext_ct_StdModule);
        component->Module()->SetLines(lines);
        c.modules.push_back(component->Module());
        c.lines += lines.size();
    }
    return c;
}

void Export(const Corpus& c, const QString& dir)
{
    QDir().mkpath(dir);
    for (const auto& m : c.modules) {
        const QString name = m->Component()->Name();
        QFile f(dir + "/" + name + ".bas");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "search_bench: cannot write %s\n", qPrintable(f.fileName()));
            std::exit(1);
        }
        QByteArray bytes = "Attribute VB_Name = \"" + name.toLatin1() + "\"\r\n";
        for (const auto& line : m->StoredLines())
            bytes += line.text.toLatin1() + "\r\n";
        f.write(bytes);
    }
}

// ---- Measuring ----

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

// The best of `repeat` runs, in seconds.
double Best(int repeat, const std::function<void()>& body)
{
    double best = 1e300;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer t;
        t.start();
        body();
        best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

void Header()
{
    std::printf("%-40s %14s %10s %14s %10s %9s\n", "scenario", "lines/s", "matches", "matches/s", "time ms",
                "peak MB");
}

void Line(const char* scenario, qint64 lines, qint64 matches, double seconds)
{
    std::printf("%-40s %14.0f %10lld %14.0f %10.2f %9.1f\n", scenario, static_cast<double>(lines) / seconds,
                static_cast<long long>(matches), matches ? static_cast<double>(matches) / seconds : 0.0,
                seconds * 1000.0, PeakMegabytes());
    std::fflush(stdout);
}

struct Scenario {
    const char* name;
    gsMode mode;
    QString text;
    bool matchCase;
    int tt;  // 1 search, 2 Replace All
    bool singleLine = false;
    QString replacement = {};
};

double TimeGrep(int repeat, const QStringList& args)
{
    return Best(repeat, [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start("grep", args);
        p.waitForFinished(-1);
        p.readAllStandardOutput();
    });
}

// Lines of grep -c -r output ("file:count") added up.
qint64 GrepCount(const QStringList& args)
{
    QProcess p;
    p.start("grep", args);
    p.waitForFinished(-1);
    qint64 total = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (const auto colon = line.lastIndexOf(':'); colon >= 0)
            total += line.mid(colon + 1).toLongLong();
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("TROVEX_REGISTRY"))
        qputenv("TROVEX_REGISTRY", (scratch.path() + "/registry.db").toUtf8());
    vb::UseUnixEventDispatcher();
    QApplication app(argc, argv);
    Options o = ParseOptions(app.arguments());
    if (o.compare && o.exportDir.isEmpty())
        o.exportDir = scratch.path() + "/corpus";
    LanguageManager::SetConfigFolderForTesting(scratch.path());

    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    gobjVBE = vbe;
    gobjUtilities = std::make_shared<Utilities>();
    gobjErrorManager = std::make_shared<ErrorManager>();
    gobjSetting = std::make_shared<GlobalSetting>();
    gobjLanguage()->Language = 1;

    QElapsedTimer buildTime;
    buildTime.start();
    const Corpus corpus = Build(vbe, o);
    std::printf("corpus: %d modules x %d lines = %lld lines, %lld hold the search text (share %.4f), built in %.0f ms\n",
                o.modules, o.lines, static_cast<long long>(corpus.lines), static_cast<long long>(corpus.needleLines),
                o.share, static_cast<double>(buildTime.elapsed()));
    if (!o.exportDir.isEmpty()) {
        Export(corpus, o.exportDir);
        std::printf("exported to %s\n", qPrintable(o.exportDir));
    }

    // A result page as the engine sees it: its tab, its results, its snapshot, its task.
    auto page = std::make_shared<Page>();
    page->mobjTab = std::make_shared<vb::forms::DTab>(QStringLiteral("Bench"));
    page->mcolResult = std::make_shared<ResultCollection>();
    page->mobjCondSnap = std::make_shared<ConditionSnap>();
    page->mobjTask = std::make_shared<TaskManager>();
    page->mobjCondSnap->Setup(page);
    page->mcolResult->Setup(page);
    page->mobjTask->Setup(page);
    auto replaceTask = std::make_shared<TaskManager>();

    const QString many = QStringLiteral("\\b(?:str|lng|obj)[A-Z]\\w*");
    const std::vector<Scenario> scenarios{
        {"common, no match", gsCommon, "NoSuchIdentifier", false, 1},
        {"common, no match, match case", gsCommon, "NoSuchIdentifier", true, 1},
        {"common", gsCommon, "CustomerTotal", false, 1},
        {"common, match case", gsCommon, "CustomerTotal", true, 1},
        {"pattern", gsPattern, "Customer?otal(*)", false, 1},
        {"regexp, no match", gsRegular, "NoSuchIdentifier", true, 1},
        {"regexp, few matches", gsRegular, "CustomerTotal\\(\\w+\\)", true, 1},
        {"regexp, many matches", gsRegular, many, true, 1},
        {"replace all, multi-line", gsRegular, "CustomerTotal\\(", true, 2, false, "CustomerSum("},
        {"replace all, single-line", gsRegular, "CustomerSum\\(", true, 2, true, "CustomerTotal("},
    };

    Header();
    std::vector<double> seconds(scenarios.size(), -1.0);
    std::vector<qint64> matches(scenarios.size(), -1);
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const Scenario& s = scenarios[i];
        if (!QString::fromLatin1(s.name).contains(o.only))
            continue;
        GlobalSetting& g = *gobjSetting;
        g.mstrSearchStr = s.text;
        g.menumMode = s.mode;
        g.menumArea = gsCurProject;
        g.menumIgnoreComment = gsIncludeComment;
        g.mblnMatchCase = s.matchCase;
        g.mblnWholeWord = false;
        g.mblnRegSingleLine = s.singleLine;
        g.mstrReplaceStr = s.replacement;
        // A Replace All changes the corpus: it runs once.
        const int repeat = s.tt == 2 ? 1 : o.repeat;
        const qint64 before = s.tt == 2 ? Occurrences(corpus, s.replacement) : 0;
        try {
            seconds[i] = Best(repeat, [&] { (s.tt == 2 ? replaceTask : page->mobjTask)->Run(s.tt); });
        } catch (const vb::Error& e) {
            std::fprintf(stderr, "search_bench: %s failed: %d %s\n", s.name, e.Number(), qPrintable(e.Description()));
            return 1;
        }
        // A Replace All produces no results: its matches are the occurrences of the replacement
        // it added to the modules, counted outside the timing.
        matches[i] = s.tt == 2 ? Occurrences(corpus, s.replacement) - before : page->mcolResult->Count();
        Line(s.name, corpus.lines, matches[i], seconds[i]);
    }
    page->mcolResult->Clear();
    if (QStringLiteral("render").contains(o.only))
        RenderScenario(page, many, o.repeat, Best);
    if (QStringLiteral("end to end").contains(o.only))
        EndToEndScenario(vbe, page, QStringLiteral("CustomerTotal\\(\\w+\\)"), o.repeat, Best);
    if (QStringLiteral("start-up").contains(o.only))
        StartupScenario(TROVEX_BENCH_ADDIN, scratch.path(), o.repeat);

    // The engine's own cost per match: the many-match search less the regular-expression
    // object's own work on the same texts (each module's text read once and executed).
    if (seconds[7] >= 0) {
        vbscript::RegExp re;
        re.setGlobal(true);
        re.setMultiline(true);
        re.setIgnoreCase(false);
        re.setPattern(many);
        qint64 executed = 0;
        const double executeOnly = Best(o.repeat, [&] {
            executed = 0;
            for (const auto& m : corpus.modules) {
                const QString text = m->Lines(1, m->CountOfLines());
                executed += re.Execute(text).Count();
            }
        });
        const double perMatch = (seconds[7] - executeOnly) / static_cast<double>(std::max<qint64>(matches[7], 1));
        std::printf("\nregexp, many matches: the regular expression alone %.2f ms for %lld matches; the engine %.3f us "
                    "per match\n",
                    executeOnly * 1000.0, static_cast<long long>(executed), perMatch * 1e6);
    }
    if (matches[3] > 0 && seconds[1] >= 0)
        std::printf("common, match case: %.3f us per match over the no-match scan\n",
                    (seconds[3] - seconds[1]) / static_cast<double>(matches[3]) * 1e6);
    // The yield after a match, alone.
    const int yields = 1000000;
    const double yieldTime = Best(1, [&] {
        for (int n = 0; n < yields; ++n)
            vb::DoEvents();
    });
    std::printf("one yield to the message loop: %.3f us\n", yieldTime / yields * 1e6);

    if (o.compare) {
        const QString dir = o.exportDir;
        struct Pair {
            const char* what;
            size_t scenario;
            QStringList grep;
        };
        const std::vector<Pair> pairs{
            {"common, no match, match case / grep -F", 1, {"-F", "-c", "-r", "NoSuchIdentifier", dir}},
            {"common, no match / grep -F -i", 0, {"-F", "-i", "-c", "-r", "NoSuchIdentifier", dir}},
            {"common, match case / grep -F", 3, {"-F", "-c", "-r", "CustomerTotal", dir}},
            {"regexp, no match / grep -P", 5, {"-P", "-c", "-r", "NoSuchIdentifier", dir}},
            {"regexp, few matches / grep -P", 6, {"-P", "-c", "-r", "CustomerTotal\\(\\w+\\)", dir}},
            {"regexp, many matches / grep -P", 7, {"-P", "-c", "-r", many, dir}},
        };
        std::printf("\n%-44s %10s %10s %8s %14s\n", "engine / grep", "engine ms", "grep ms", "ratio", "grep lines");
        for (const Pair& p : pairs) {
            const double g = TimeGrep(o.repeat, p.grep);
            std::printf("%-44s %10.2f %10.2f %8.2f %14lld\n", p.what, seconds[p.scenario] * 1000.0, g * 1000.0,
                        seconds[p.scenario] / g, static_cast<long long>(GrepCount(p.grep)));
        }
    }

    page->mobjTask->TearDown();
    page->mcolResult->TearDown();
    page.reset();
    replaceTask.reset();
    gobjSetting.reset();
    gobjErrorManager.reset();
    gobjUtilities.reset();
    gobjVBE.reset();
    return 0;
}
