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
// can be timed on the same text; --compare then times, best of the repeats, the tools a user
// would run instead (grep -F, grep -P, grep -P -o -b -n, sed -E -i on a fresh copy of the
// files) beside the engine's scenarios that ran, and the common-mode search beside the
// regular-expression search for the same word; without --export it exports the corpus to a
// scratch folder of its own, removed at the end. Scenarios and comparisons are two tables
// (Scenarios, Comparisons): a new scenario is one line in each.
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
#include "RegularCondition.h"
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
#include <map>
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
    QString only;  // run only the scenarios whose name holds this text (or one of TEXT|TEXT...)

    bool Selected(const QString& scenario) const
    {
        for (const QString& part : only.split(u'|'))
            if (scenario.contains(part))
                return true;
        return false;
    }
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr,
                 "search_bench: %s\n"
                 "usage: search_bench [--modules N] [--lines M] [--share S] [--repeat R] [--export DIR] [--compare]\n"
                 "                    [--only TEXT]\n"
                 "  --share: the fraction of lines holding the search text (0.01 or 1%%)\n"
                 "  --only: run only the scenarios whose name holds TEXT, or one of TEXT|TEXT...\n"
                 "          (--compare then compares those)\n",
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
        case 3: return "    strText = \"Total: \" & CStr(" + Needle(k) + ")";
        case 4: return "    lngSum = lngSum + 1   ' see " + Needle(k);
        default: return "    lngSum = lngSum + " + Needle(k);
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
        case 2: add("    ' " + Pick(kComments)); break;
        case 3: add("    Set objItem = mcolItems.Item(strKey)", true); break;
        case 4: add("    mlngCount = mlngCount + " + QString::number(1 + Roll(9)), true); break;
        case 5: add("    strText = Replace(strText, \"" + Pick(kWords) + "\", \"" + Pick(kWords) + "\")", true); break;
        case 6: add("    Debug.Print MODULE_NAME & \": \" & strText", true); break;
        case 7: add("    lngSum = lngSum * " + QString::number(2 + Roll(7)) + " Mod 1000", true); break;
        case 8: add("    If objItem Is Nothing Then Exit " + QString(Roll(2) ? "Function" : "Sub")); break;
        case 9: add("    mstrTitle = UCase$(\"" + Pick(kWords) + " \" & strKey)", true); break;
        case 10: add("    Call " + Pick(kVerbs) + Pick(kNouns) + "(lngIndex, strText)", true); break;
        default: add("    lngSum = lngSum + Len(strText)", true); break;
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
        "Computes the running total of the order.",
        "Keep the title in step with the key.",
        "The caller checks the index first.",
        "Nothing to do for an empty collection.",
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
            const int j =
                places[static_cast<size_t>(static_cast<int64_t>(n) * static_cast<int64_t>(places.size()) / want)];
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
    std::printf("%-40s %14s %10s %14s %10s %9s\n", "scenario", "lines/s", "matches", "matches/s", "time ms", "peak MB");
}

void Line(const char* scenario, qint64 lines, qint64 matches, double seconds)
{
    std::printf("%-40s %14.0f %10lld %14.0f %10.2f %9.1f\n", scenario, static_cast<double>(lines) / seconds,
                static_cast<long long>(matches), matches ? static_cast<double>(matches) / seconds : 0.0,
                seconds * 1000.0, PeakMegabytes());
    std::fflush(stdout);
}

// ---- Scenarios ----

struct Scenario {
    const char* name;
    gsMode mode;
    QString text;
    bool matchCase;
    int tt;  // 1 search, 2 Replace All
    bool singleLine = false;
    QString replacement = {};
    bool wholeWord = false;
};

const QString kMany = QStringLiteral("\\b(?:str|lng|obj)[A-Z]\\w*");
const QString kFew = QStringLiteral("CustomerTotal\\(\\w+\\)");

// The engine's scenarios, in the order they run. A Replace All changes the corpus, so the
// two replace scenarios come last, the second undoing the first.
std::vector<Scenario> Scenarios()
{
    return {
        {"common, no match", gsCommon, "NoSuchIdentifier", false, 1},
        {"common, no match, match case", gsCommon, "NoSuchIdentifier", true, 1},
        {"common", gsCommon, "CustomerTotal", false, 1},
        {"common, match case", gsCommon, "CustomerTotal", true, 1},
        {"common, whole word", gsCommon, "CustomerTotal", false, 1, false, {}, true},
        {"common, whole word, match case", gsCommon, "CustomerTotal", true, 1, false, {}, true},
        {"pattern", gsPattern, "Customer?otal(*)", false, 1},
        {"regexp, no match", gsRegular, "NoSuchIdentifier", true, 1},
        {"regexp, word", gsRegular, "CustomerTotal", true, 1},
        {"regexp, word, ignore case", gsRegular, "CustomerTotal", false, 1},
        {"regexp, few matches", gsRegular, kFew, true, 1},
        {"regexp, many matches", gsRegular, kMany, true, 1},
        {"replace all, multi-line", gsRegular, "CustomerTotal\\(", true, 2, false, "CustomerSum("},
        {"replace all, single-line", gsRegular, "CustomerSum\\(", true, 2, true, "CustomerTotal("},
    };
}

// What one scenario gave: its best time and its matches (-1 when it did not run).
struct Figures {
    double seconds = -1.0;
    qint64 matches = -1;
};
using Results = std::map<QString, Figures>;

// The page's task, as a result page runs it (type 1), or a Replace All on a bare task (2).
struct Engine {
    std::shared_ptr<Page> page;
    std::shared_ptr<TaskManager> replaceTask;
};

Engine MakeEngine()
{
    // A result page as the engine sees it: its tab, its results, its snapshot, its task.
    Engine e;
    e.page = std::make_shared<Page>();
    e.page->mobjTab = std::make_shared<vb::forms::DTab>(QStringLiteral("Bench"));
    e.page->mcolResult = std::make_shared<ResultCollection>();
    e.page->mobjCondSnap = std::make_shared<ConditionSnap>();
    e.page->mobjTask = std::make_shared<TaskManager>();
    e.page->mobjCondSnap->Setup(e.page);
    e.page->mcolResult->Setup(e.page);
    e.page->mobjTask->Setup(e.page);
    e.replaceTask = std::make_shared<TaskManager>();
    return e;
}

Figures RunScenario(const Scenario& s, const Corpus& corpus, const Engine& e, int repeats)
{
    UseCondition(s.text, s.mode, s.matchCase, s.wholeWord, s.singleLine, s.replacement);
    // A Replace All changes the corpus: it runs once.
    const int repeat = s.tt == 2 ? 1 : repeats;
    const qint64 before = s.tt == 2 ? Occurrences(corpus, s.replacement) : 0;
    Figures f;
    try {
        f.seconds = Best(repeat, [&] { (s.tt == 2 ? e.replaceTask : e.page->mobjTask)->Run(s.tt); });
    } catch (const vb::Error& err) {
        std::fprintf(stderr, "search_bench: %s failed: %d %s\n", s.name, err.Number(), qPrintable(err.Description()));
        std::exit(1);
    }
    // A Replace All produces no results: its matches are the occurrences of the replacement
    // it added to the modules, counted outside the timing.
    f.matches = s.tt == 2 ? Occurrences(corpus, s.replacement) - before : e.page->mcolResult->Count();
    return f;
}

Results RunScenarios(const Corpus& corpus, const Engine& e, const Options& o)
{
    Header();
    Results results;
    for (const Scenario& s : Scenarios()) {
        if (!o.Selected(QString::fromLatin1(s.name)))
            continue;
        const Figures f = RunScenario(s, corpus, e, o.repeat);
        results[QString::fromLatin1(s.name)] = f;
        Line(s.name, corpus.lines, f.matches, f.seconds);
    }
    e.page->mcolResult->Clear();
    return results;
}

// The engine's own cost per match (the many-match search less the regular-expression
// object's own work on the same texts, each module's text read once and executed) and the
// cost of the yield after a match, alone.
void PrintCosts(const Corpus& corpus, const Results& results, int repeat)
{
    const auto many = results.find("regexp, many matches");
    if (many != results.end()) {
        vbscript::RegExp re;
        re.setGlobal(true);
        re.setMultiline(true);
        re.setIgnoreCase(false);
        re.setPattern(kMany);
        qint64 executed = 0;
        const double executeOnly = Best(repeat, [&] {
            executed = 0;
            for (const auto& m : corpus.modules)
                executed += re.Execute(m->Lines(1, m->CountOfLines())).Count();
        });
        const double perMatch =
            (many->second.seconds - executeOnly) / static_cast<double>(std::max<qint64>(many->second.matches, 1));
        std::printf(
            "\nregexp, many matches: the regular expression alone %.2f ms for %lld matches; the engine %.3f us "
            "per match\n",
            executeOnly * 1000.0, static_cast<long long>(executed), perMatch * 1e6);
    }
    const auto found = results.find("common, match case");
    const auto none = results.find("common, no match, match case");
    if (found != results.end() && none != results.end() && found->second.matches > 0)
        std::printf("common, match case: %.3f us per match over the no-match scan\n",
                    (found->second.seconds - none->second.seconds) / static_cast<double>(found->second.matches) * 1e6);
    const int yields = 1000000;
    const double yieldTime = Best(1, [&] {
        for (int n = 0; n < yields; ++n)
            vb::DoEvents();
    });
    std::printf("one yield to the message loop: %.3f us\n", yieldTime / yields * 1e6);
}

// ---- Beside the tools a user would run instead ----

// A scenario of the engine against a command on the exported corpus (DIR in its arguments
// stands for the corpus's folder), or against another scenario of the engine. A command
// marked `fresh` changes the files: every run gets a fresh copy, made outside the timing.
struct Comparison {
    const char* scenario;
    QStringList command;          // program and arguments, or empty
    const char* other = nullptr;  // the engine's scenario to compare with instead
    bool fresh = false;
};

std::vector<Comparison> Comparisons()
{
    const QString sedMulti = QStringLiteral("s/CustomerTotal\\(/CustomerSum(/g");
    return {
        {"common, no match, match case", {"grep", "-F", "-c", "-r", "NoSuchIdentifier", "DIR"}},
        {"common, no match", {"grep", "-F", "-i", "-c", "-r", "NoSuchIdentifier", "DIR"}},
        {"regexp, no match", {"grep", "-P", "-c", "-r", "NoSuchIdentifier", "DIR"}},
        {"common, match case", {"grep", "-F", "-c", "-r", "CustomerTotal", "DIR"}},
        {"common", {"grep", "-F", "-i", "-c", "-r", "CustomerTotal", "DIR"}},
        {"common, whole word, match case", {"grep", "-F", "-w", "-c", "-r", "CustomerTotal", "DIR"}},
        {"common, whole word", {"grep", "-F", "-w", "-i", "-c", "-r", "CustomerTotal", "DIR"}},
        {"common, match case", {}, "regexp, word"},
        {"common", {}, "regexp, word, ignore case"},
        {"regexp, few matches", {"grep", "-P", "-c", "-r", kFew, "DIR"}},
        {"regexp, many matches", {"grep", "-P", "-c", "-r", kMany, "DIR"}},
        {"regexp, many matches", {"grep", "-P", "-o", "-b", "-n", "-r", kMany, "DIR"}},
        {"replace all, multi-line", {"sed", "-E", "-i", sedMulti, "FILES"}, nullptr, true},
    };
}

// The command's arguments with DIR (the folder) and FILES (every file in it) put in.
QStringList Arguments(const QStringList& command, const QString& dir)
{
    QStringList args;
    for (qsizetype i = 1; i < command.size(); ++i) {
        if (command[i] == "DIR")
            args << dir;
        else if (command[i] == "FILES")
            for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name))
                args << dir + "/" + f;
        else
            args << command[i];
    }
    return args;
}

// The output of one run of the command, read to its end as a user's terminal would.
QByteArray RunCommand(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    p.waitForFinished(-1);
    return p.readAllStandardOutput();
}

// A fresh copy of the exported corpus, for a command that changes the files.
QString FreshCopy(const QString& dir)
{
    const QString copy = dir + ".fresh";
    QDir(copy).removeRecursively();
    QDir().mkpath(copy);
    for (const QString& f : QDir(dir).entryList(QDir::Files))
        QFile::copy(dir + "/" + f, copy + "/" + f);
    return copy;
}

// The best time of the command, and what it counted: the sum of grep -c's "file:count" lines,
// or the lines of its output otherwise (one per match with -o).
double TimeCommand(const Comparison& c, const QString& dir, int repeat, qint64& counted)
{
    const QString program = c.command.front();
    const bool countOnly = c.command.contains("-c");
    double best = 1e300;
    for (int r = 0; r < repeat; ++r) {
        const QString where = c.fresh ? FreshCopy(dir) : dir;
        const QStringList args = Arguments(c.command, where);
        QElapsedTimer t;
        t.start();
        const QByteArray out = RunCommand(program, args);
        best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e9);
        counted = 0;
        for (const QByteArray& line : out.split('\n'))
            if (countOnly) {
                if (const auto colon = line.lastIndexOf(':'); colon >= 0)
                    counted += line.mid(colon + 1).toLongLong();
            } else if (!line.isEmpty()) {
                ++counted;
            }
        if (c.fresh)
            QDir(where).removeRecursively();
    }
    return best;
}

void Compare(const Results& results, const QString& dir, int repeat)
{
    std::printf("\n%-34s %-34s %10s %10s %7s %10s\n", "engine", "against", "engine ms", "other ms", "ratio", "counted");
    for (const Comparison& c : Comparisons()) {
        const auto mine = results.find(QString::fromLatin1(c.scenario));
        if (mine == results.end())
            continue;
        double other = -1;
        qint64 counted = -1;
        QString against;
        if (c.other) {
            const auto theirs = results.find(QString::fromLatin1(c.other));
            if (theirs == results.end())
                continue;
            other = theirs->second.seconds;
            counted = theirs->second.matches;
            against = QString::fromLatin1(c.other);
        } else {
            other = TimeCommand(c, dir, repeat, counted);
            against = c.command.mid(0, c.command.size() - 2).join(' ');
            if (c.fresh)
                against += " (fresh copy)";
        }
        // sed counts nothing: its row shows no count.
        const QString count = c.fresh ? QStringLiteral("-") : QString::number(counted);
        std::printf("%-34s %-34s %10.2f %10.2f %7.2f %10s\n", c.scenario, qPrintable(against),
                    mine->second.seconds * 1000.0, other * 1000.0, mine->second.seconds / other, qPrintable(count));
        std::fflush(stdout);
    }
}

// ---- The run ----

// The add-in's globals that the engine reaches, over a new stand-in host.
std::shared_ptr<host::HostVBE> MakeHost()
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    gobjVBE = vbe;
    gobjUtilities = std::make_shared<Utilities>();
    gobjErrorManager = std::make_shared<ErrorManager>();
    gobjSetting = std::make_shared<GlobalSetting>();
    gobjLanguage()->Language = 1;
    return vbe;
}

Corpus MakeCorpus(const std::shared_ptr<host::HostVBE>& vbe, const Options& o)
{
    QElapsedTimer buildTime;
    buildTime.start();
    Corpus corpus = Build(vbe, o);
    std::printf(
        "corpus: %d modules x %d lines = %lld lines, %lld hold the search text (share %.4f), built in %.0f ms\n",
        o.modules, o.lines, static_cast<long long>(corpus.lines), static_cast<long long>(corpus.needleLines), o.share,
        static_cast<double>(buildTime.elapsed()));
    if (!o.exportDir.isEmpty()) {
        Export(corpus, o.exportDir);
        std::printf("exported to %s\n", qPrintable(o.exportDir));
    }
    return corpus;
}

void Release(Engine& e)
{
    e.page->mobjTask->TearDown();
    e.page->mcolResult->TearDown();
    e.page.reset();
    e.replaceTask.reset();
    gobjSetting.reset();
    gobjErrorManager.reset();
    gobjUtilities.reset();
    gobjVBE.reset();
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

    const auto vbe = MakeHost();
    const Corpus corpus = MakeCorpus(vbe, o);
    Engine engine = MakeEngine();
    const Results results = RunScenarios(corpus, engine, o);
    if (o.Selected(QStringLiteral("render")))
        RenderScenario(engine.page, kMany, o.repeat, Best);
    if (o.Selected(QStringLiteral("end to end")))
        EndToEndScenario(vbe, engine.page, kFew, o.repeat, Best);
    if (o.Selected(QStringLiteral("start-up")))
        StartupScenario(TROVEX_BENCH_ADDIN, scratch.path(), o.repeat);
    PrintCosts(corpus, results, o.repeat);
    if (o.compare)
        Compare(results, o.exportDir, o.repeat);
    Release(engine);
    return 0;
}
