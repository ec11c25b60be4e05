// The client's memory while fetches of a body that never ends are cut at each kind's cap.
#include "DemoService.h"
#include "core/RequestChannel.h"
#include "platform/base/HttpTransfer.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

testsupport::DemoService* gDemo = nullptr;
// Not a text type, which the service would compress on the way.
const QString kEndlessPath = QStringLiteral("/download/endless.bin");

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in MB.
double statusMb(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':')) {
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

// Runs in order of growing caps: the peak (VmHWM) only grows, so each row's peak is the one
// its own cap reached.
void BM_EndlessBodyCut(benchmark::State& state) {
    const qint64 cap = state.range(0);
    HttpTransfer inet;
    const QString url = gDemo->baseUrl() + kEndlessPath.mid(1);
    const double before = statusMb("VmRSS");
    for (auto _ : state) {
        if (FetchBytes(inet, url, cap) || !inet.error() || inet.error()->number != 12017) {
            state.SkipWithError("the body was not cut at its cap");
            return;
        }
    }
    state.counters["cap_MB"] = static_cast<double>(cap) / (1024 * 1024);
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = statusMb("VmHWM");
}
BENCHMARK(BM_EndlessBodyCut)
    ->Arg(kVersionFileLimit)
    ->Arg(kReplyLimit)
    ->Arg(kPictureLimit)
    ->Arg(kDocumentLimit)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testsupport::DemoService demo({"--no-ftp"});
    if (!demo.isReady()) {
        return 1;
    }
    gDemo = &demo;
    testsupport::DemoFault endless;
    endless.body = "<a>";
    endless.raw = true;
    endless.endless = true;
    demo.setFault(kEndlessPath, endless);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
