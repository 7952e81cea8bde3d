#pragma once
// A clinic document shown in the clinic's box as its screen shows it, and what that cost; the
// elements of the document generator (fuzz/repeats/RtfRepeats.h), each repeated many times after a
// long text, held to the budget of time and memory.
#include "clinic/ClinicTextEdit.h"
#include "fuzz/repeats/RtfRepeats.h"
#include "support/ReadBudget.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace faunora::test {
namespace {

// Generous for the sanitized build; the release build takes a fraction of it.
constexpr double kSecondsAllowed = 20;
constexpr int64_t kMiBAllowed = 300;

struct Shown {
    bool ok = false;
    QString error;
    QStringList notices;
    ReadCost cost;
};

// The document loaded into the clinic's box, laid out whole and painted, as its screen shows it.
Shown showInBox(const QByteArray& rtf)
{
    ClinicTextEdit box(nullptr, QStringLiteral("rtxt_Teste"));
    box.resize(800, 600);
    box.show();
    Shown shown;
    shown.cost = measureRead([&] {
        shown.ok = box.loadRtf(rtf, &shown.error, &shown.notices);
        QApplication::processEvents();
        box.document()->documentLayout()->documentSize();
        box.viewport()->grab();
    });
    return shown;
}

// Each element `which` takes a hundred, ten thousand and a million times (up to 8 MB of document): the
// document is refused with a message or shown within the budget.
void showEachRepeated(const std::function<bool(const repeats::RtfElement&)>& which)
{
    constexpr qsizetype kLargestDocument = 8 * 1024 * 1024;
    for (const repeats::RtfElement& element : repeats::rtfElements()) {
        if (!which(element))
            continue;
        for (int times : {100, 10'000, 1'000'000}) {
            const qsizetype each = element.repeated.size() + element.closing.size();
            const int fitting = int(std::min<qsizetype>(times, kLargestDocument / each));
            const Shown shown = showInBox(repeats::rtfDocument(element, fitting));
            std::printf("[ figures  ] %-40s x%-8d %8.2f s %5lld MiB %s\n", element.name, fitting, shown.cost.seconds,
                        static_cast<long long>(shown.cost.peakGrowthMiB), shown.ok ? "shown" : qPrintable(shown.error));
            EXPECT_LE(shown.cost.seconds, kSecondsAllowed) << element.name << " x" << fitting;
            EXPECT_LE(shown.cost.peakGrowthMiB, kMiBAllowed) << element.name << " x" << fitting;
            EXPECT_TRUE(shown.ok || !shown.error.isEmpty()) << element.name << " x" << fitting;
        }
    }
}

} // namespace
} // namespace faunora::test
