// The main window driven and timed as a store keeper feels it, shared by
// the benchmarks of a folder and of a server store: each operation from its
// key event (or click) until the events it left behind are done.
#pragma once

#include "app/ui/Tfrm_Main.h"
#include "base/Prompter.h"
#include "store/ui/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Questions are answered yes and counted; the posting asks none.
class YesPrompter : public Prompter
{
public:
    PromptAnswer ask(const Prompt& p) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(p.text));
        return {true, p.value};
    }
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Peak resident memory of the process so far, in MB.
double peakRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The operation being timed, for the statement trace.
std::string g_operation;
// The store filter on while the store panel is driven, named in its operations.
std::string g_filter;

// whole: the operation and the events after it; wall, cpu: its longest block.
struct Block {
    double wall = 0;
    double cpu = 0;
    double whole = 0;
};

Block maxOf(Block a, Block b)
{
    return {std::max(a.wall, b.wall), std::max(a.cpu, b.cpu), std::max(a.whole, b.whole)};
}

Block timeOne(const std::function<void()>& f)
{
    QElapsedTimer t;
    const double c0 = threadCpuMs();
    t.start();
    f();
    return {t.nsecsElapsed() / 1e6, threadCpuMs() - c0};
}

// The operation itself, then every round of the events it leaves behind,
// each a block of its own.
Block longestBlock(const std::string& operation, const std::function<void()>& op)
{
    g_operation = operation;
    QElapsedTimer whole;
    whole.start();
    Block worst = timeOne(op);
    for (int round = 0; round < 3; ++round)
        worst = maxOf(worst, timeOne([] { QApplication::processEvents(); }));
    worst.whole = whole.nsecsElapsed() / 1e6;
    g_operation.clear();
    return worst;
}

struct Result {
    std::string operation;
    Block block;
};
std::vector<Result> g_results;

void record(const std::string& operation, Block b)
{
    for (Result& r : g_results) {
        if (r.operation == operation) {
            r.block = maxOf(r.block, b);
            return;
        }
    }
    g_results.push_back({operation, b});
}

void typeChar(QWidget* w, QChar ch)
{
    const int key = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
}

const char* panelName(int panel)
{
    return panel == 0 ? "store" : panel == 1 ? "workers" : "movements";
}

DataGrid* gridOf(Tfrm_Main& w, int panel)
{
    return panel == 0 ? w.storeGrid() : panel == 1 ? w.activeWorkerGrid() : w.movementGrid();
}

// A title click on every column, and after each the search box typed into
// with the start of a value from the middle of the list.
void sortAndSearch(Tfrm_Main& w, int panel, bool record_)
{
    DataGrid* grid = gridOf(w, panel);
    const int columns = grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        const std::string title = grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        const std::string clickName = std::string(panelName(panel)) + " title click: " + title + g_filter;
        const Block click = longestBlock(clickName, [&] { Q_EMIT grid->horizontalHeader()->sectionClicked(c); });
        if (record_)
            record(clickName, click);
        const int rows = grid->model()->rowCount();
        if (rows == 0)
            continue;
        QString sample = grid->model()->index(rows / 2, c).data().toString().trimmed().left(3);
        if (sample.isEmpty())
            sample = QStringLiteral("a");
        QLineEdit* box = w.searchBox(panel);
        box->clear();
        box->setFocus();
        Block typing;
        const std::string typingName = std::string(panelName(panel)) + " search, per key, sorted by: " + title + g_filter;
        for (const QChar ch : sample)
            typing = maxOf(typing, longestBlock(typingName, [&] { typeChar(box, ch); }));
        if (record_)
            record(typingName, typing);
    }
    // Back to the list's first order, as the next visit expects it.
    longestBlock("back to the first order", [&] { Q_EMIT grid->horizontalHeader()->sectionClicked(panel == 0 ? 1 : 0); });
}

std::unique_ptr<Tfrm_Main> startMainWindow()
{
    auto w = std::make_unique<Tfrm_Main>();
    w->setSplashEnabled(false);
    if (!w->startOnOpenDatabase()) {
        std::fprintf(stderr, "the main window did not start\n");
        std::exit(1);
    }
    w->show();
    QApplication::processEvents();
    return w;
}

// Every operation's worst repeat, then the worst of all with its ratio.
void printResults()
{
    std::printf("\n%-96s %9s %9s %9s %8s\n", "operation (worst repeat)", "whole ms", "block ms", "cpu ms",
                "/100 ms");
    for (const Result& r : g_results)
        std::printf("%-96s %9.1f %9.1f %9.1f %8.2f\n", r.operation.c_str(), r.block.whole, r.block.wall, r.block.cpu,
                    r.block.whole / 100.0);
    double worst = 0;
    std::string worstName;
    for (const Result& r : g_results) {
        if (r.block.whole > worst)
            worstName = r.operation;
        worst = std::max(worst, r.block.whole);
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("worst whole operation (%s): %.1f ms, ratio to 100 ms: %.2f (target <= 1)\n", worstName.c_str(), worst,
                worst / 100.0);
}

}
