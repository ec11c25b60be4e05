// The login data load and the flat camera lists, against a bare parse of the same bytes.
#include "account/CameraLists.h"
#include "account/ServiceDocument.h"
#include "account/SessionModel.h"
#include "platform/base/TextCodec.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <pugixml.hpp>

namespace {

constexpr int kStores = 100;
constexpr int kCamerasPerStore = 10;
constexpr int kPages = 20;
constexpr int kPositions = 16;

QString value(const QString& name, const QString& text) {
    return QStringLiteral("<%1>%2</%1>\r\n").arg(name, text);
}

QString presetList(int camera) {
    QString xml = QStringLiteral("<PRESETLIST>\r\n");
    for (int slot = 1; slot <= PresetSlots::kCount; ++slot) {
        xml += QStringLiteral("<PRESET>\r\n") + value("PRENO", QString::number(slot)) +
               value("PRENM", QStringLiteral("カメラ%1のプリセット%2").arg(camera).arg(slot)) +
               QStringLiteral("</PRESET>\r\n");
    }
    return xml + QStringLiteral("</PRESETLIST>\r\n");
}

// The values of a camera and its store, named with the prefix of camera rows ("USER") or of
// selection rows ("SEL"), then its preset list.
QString cameraValues(const QString& prefix, int camera) {
    const int store = camera / kCamerasPerStore;
    const auto field = [&](const char* name, const QString& text) {
        return value(prefix + QLatin1String(name), text);
    };
    return field("BID", QStringLiteral("%1").arg(store, 3, 10, QLatin1Char('0'))) +
           field("BURL", QStringLiteral("127.0.0.1")) +
           field("BNM", QStringLiteral("店舗%1").arg(store)) +
           field("CAMID", QStringLiteral("C%1").arg(camera, 4, 10, QLatin1Char('0'))) +
           field("CAMUID", QStringLiteral("view")) +
           field("CAMPWD", QStringLiteral("pw%1").arg(camera)) +
           field("CAMNM", QStringLiteral("カメラ%1").arg(camera)) +
           field("CAMURL", QStringLiteral("127.0.0.1")) +
           field("CAMGURL", QStringLiteral("127.0.0.1")) +
           field("CAMPORT", QString::number(18000 + camera)) +
           field("CAMTYPE", QStringLiteral("T1")) + field("SOUND", QString::number(camera % 2)) +
           field("RECMODE", QString::number(camera % 3 == 0 ? 0 : 1)) +
           field("RECSTRGSIZE", QStringLiteral("40000")) + presetList(camera);
}

// 1,000 cameras in 100 stores, eight presets each, and a full layout of 20 pages of 16
// positions, in Shift_JIS as the service sends it.
QByteArray loginDocument() {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<INETINF1>\r\n"
                                 "<COMPANY>\r\n") +
                  value("COMPANYNM", QStringLiteral("デモ商事")) + value("RECUMU", "1") +
                  value("RECSIZE", "100000") + value("KENGEN", "0") + value("SPFLG", "1") +
                  value("BID", "001") + QStringLiteral("</COMPANY>\r\n<CAMLIST>\r\n");
    for (int camera = 0; camera < kStores * kCamerasPerStore; ++camera) {
        xml += QStringLiteral("<CAM>\r\n") + cameraValues(QStringLiteral("USER"), camera) +
               QStringLiteral("</CAM>\r\n");
    }
    xml += QStringLiteral("</CAMLIST>\r\n<SELLIST>\r\n");
    for (int page = 0; page < kPages; ++page) {
        for (int position = 0; position < kPositions; ++position) {
            xml += QStringLiteral("<SEL>\r\n") + value("SELPAGE", QString::number(page)) +
                   value("SELPOS", QString::number(position)) +
                   cameraValues(QStringLiteral("SEL"), page * kPositions + position) +
                   QStringLiteral("</SEL>\r\n");
        }
    }
    xml += QStringLiteral("</SELLIST>\r\n</INETINF1>\r\n");
    return textcodec::toShiftJis(xml);
}

const QByteArray& document() {
    static const QByteArray bytes = loginDocument();
    return bytes;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document parsed;
        benchmark::DoNotOptimize(
            parsed.load_buffer(document().constData(), static_cast<size_t>(document().size())));
    }
    state.SetBytesProcessed(state.iterations() * document().size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

// The decoding and parsing part of the load, to tell it from the walk over the rows.
void BM_DocumentParse(benchmark::State& state) {
    for (auto _ : state) {
        ServiceDocument parsed;
        benchmark::DoNotOptimize(parsed.parse(document()));
    }
    state.SetBytesProcessed(state.iterations() * document().size());
}
BENCHMARK(BM_DocumentParse)->Unit(benchmark::kMillisecond);

// Counts the faults the loads find; the generated document must have none.
int gFaults = 0;
const servicedoc::Reporter kCountFaults = [](const ErrorInfo&) { ++gFaults; };

void BM_LoginLoad(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadLoginDocument(document(), kCountFaults));
        BuildCameraLists();
    }
    state.SetBytesProcessed(state.iterations() * document().size());
}
BENCHMARK(BM_LoginLoad)->Unit(benchmark::kMillisecond);

// Prints as usual, and at the end the load's CPU time as a multiple of the bare parse's (the
// median when repetitions are asked for).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                m_cpuTime[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto parse = m_cpuTime.find("BM_BareParse");
        const auto load = m_cpuTime.find("BM_LoginLoad");
        if (parse != m_cpuTime.end() && load != m_cpuTime.end()) {
            std::printf("document %lld bytes; login load / bare parse (CPU time ratio) = %.2f\n",
                        static_cast<long long>(document().size()), load->second / parse->second);
        }
    }

private:
    std::map<std::string, double> m_cpuTime;
};

// The generated document must load completely and without a single fault.
bool documentLoadsCleanly() {
    const bool loaded = LoadLoginDocument(document(), kCountFaults);
    BuildCameraLists();
    return loaded && gStores.size() == kStores && gCamId.size() == kStores * kCamerasPerStore &&
           gSelTable.size() == kPages * kPositions && gFaults == 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!documentLoadsCleanly()) {
        std::fprintf(stderr, "the generated document does not load cleanly\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return gFaults == 0 ? 0 : 1;
}
